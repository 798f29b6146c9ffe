#pragma once

#include <QList>
#include <QObject>

class QAction;

namespace velmora {

// Text fields claim Ctrl+C, Ctrl+X and Ctrl+A for themselves; in this window the menu's
// shortcuts come first. Installed on a text field, the guard hands those keys to the menu, and
// swallows them while their command is disabled so the field does not copy, cut or select
// instead.
class ShortcutGuard : public QObject {
    Q_OBJECT
public:
    ShortcutGuard(QList<QAction *> actions, QObject *parent);

    void guard(QObject *field);

signals:
    // A shortcut of a disabled command reached a field and was swallowed.
    void refused(QAction *action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *actionFor(QEvent *event) const;

    QList<QAction *> m_actions;
};

} // namespace velmora
