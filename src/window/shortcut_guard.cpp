#include "window/shortcut_guard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace velmora {

ShortcutGuard::ShortcutGuard(QList<QAction *> actions, QObject *parent)
    : QObject(parent), m_actions(std::move(actions)) {}

void ShortcutGuard::guard(QObject *field) {
    field->installEventFilter(this);
}

namespace {
bool blockedByModalWindow(QObject *watched) {
    const QWidget *modal = QApplication::activeModalWidget();
    const auto *widget = qobject_cast<QWidget *>(watched);
    return modal && (!widget || widget->window() != modal);
}
} // namespace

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
        // The window's shortcut did not take the key: its command is disabled, or the shortcut
        // could not fire at all, as in a window that is not active.
        if (QAction *action = actionFor(event)) {
            if (static_cast<QKeyEvent *>(event)->isAutoRepeat())
                return true; // a held key starts its command once
            if (blockedByModalWindow(watched))
                return true; // the modal window has the say until it closes
            if (action->isEnabled())
                action->trigger();
            else
                emit refused(action);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
