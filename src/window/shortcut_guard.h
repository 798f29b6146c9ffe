#pragma once

#include <QList>
#include <QObject>

class QAction;

namespace velmora {

// Text fields claim Ctrl+C, Ctrl+X and Ctrl+A for themselves; in this window the menu's
// shortcuts come first. Installed on a text field (or the window itself), the guard hands those
// keys to the menu. A menu key that still arrives as a key press, because the window's shortcut
// did not fire (say, the window is not the active one), runs its command when the command is
// enabled and is swallowed otherwise, so the field never copies, cuts or selects instead.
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
