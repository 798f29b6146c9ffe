#include "app/shortcut_guard.h"

#include <QAction>
#include <QKeyEvent>

namespace velmora {

ShortcutGuard::ShortcutGuard(QList<QAction *> actions, QObject *parent)
    : QObject(parent), m_actions(std::move(actions)) {}

void ShortcutGuard::guard(QObject *field) {
    field->installEventFilter(this);
}

QAction *ShortcutGuard::actionFor(QEvent *event) const {
    const auto *key = static_cast<QKeyEvent *>(event);
    const QKeySequence pressed(key->keyCombination());
    for (QAction *action : m_actions) {
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed)
            return action;
    }
    return nullptr;
}

bool ShortcutGuard::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ShortcutOverride) {
        if (actionFor(event)) {
            // Not accepted: the window's shortcut gets the key, not the field.
            event->ignore();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        // A menu key only reaches the field when its command is disabled.
        if (QAction *action = actionFor(event)) {
            emit refused(action);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
