#pragma once

#include "window/backup_offers.h"

#include <QDialog>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

// "Restore a backup": the kept backups by date and time, newest first, each with what it would
// change against the values the charger was last known to hold; the chosen one's changes value
// by value below. Accepted means load the chosen backup into the table; Cancel, the default
// button, changes nothing. Opened with open(): no nested event loop.
class RestoreDialog : public QDialog {
    Q_OBJECT
public:
    RestoreDialog(QList<BackupOffer> offers, QWidget *parent = nullptr);

    // The offer chosen; null when none is.
    const BackupOffer *chosen() const;
    void choose(int index);
    QString changeList() const;
    QListWidget *list() const { return m_list; }
    QPushButton *restoreButton() const { return m_restore; }

private:
    void showChosen();

    QList<BackupOffer> m_offers;
    QListWidget *m_list = nullptr;
    QPlainTextEdit *m_changes = nullptr;
    QPushButton *m_restore = nullptr;
};

// How a backup's time reads in the list and in messages: "2024-05-01 14:30:15".
QString shownBackupTime(const QDateTime &taken);

} // namespace velmora
