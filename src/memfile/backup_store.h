#pragma once

#include "model/charger_settings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace velmora {

// The folder that keeps the charger's settings from before each write: "backups" in the user's
// data folder for this program. Empty when the system knows no such folder.
QString defaultBackupFolder();

// Where a backup went, or why there is none.
struct BackupResult {
    QString path;  // the new file, when saved
    QString error; // a message naming the folder or file and the reason, when not

    bool saved() const { return error.isEmpty(); }
};

// Keeps what the charger held before a write as memory files, in one folder, so that Load and
// then Write ALL restore it. Files are named by the local date and time of the backup,
// "charger-2024-05-01-143015.txt", with "_02", "_03", ... for more in the same second.
//
// A name is no proof: anyone can give a file one. The store records each backup it made in an
// index in the folder (kIndexName), with the time it was made and a digest of its contents; only
// a file so recorded, still holding exactly those contents and loadable, is one of its backups.
// The newest kKept of them by recorded time stay; it never touches any other file. A backup is
// written under a temporary name and gets its own name only when it is whole on the disk.
class BackupStore {
public:
    static constexpr int kKept = 50;
    static constexpr const char *kIndexName = "backup-index.json";

    explicit BackupStore(QString folder = defaultBackupFolder());

    const QString &folder() const { return m_folder; }

    // Saves the ten memories and the calibration values exactly as a saved memory file,
    // creating the folder if needed, records it with the time `when`, then removes the oldest
    // backups beyond kKept (never the new one). A backup that cannot be removed stays: that
    // never stops a write. One that cannot be recorded is not kept: it could never be pruned.
    BackupResult save(const ChargerSettings &settings,
                      const QDateTime &when = QDateTime::currentDateTime()) const;

    // The paths of the store's own whole backups, oldest recorded first.
    QStringList backups() const;
    // Every backup the store recorded whose file is still there, whole or not, oldest recorded
    // first: what a restore may offer, saying why one no longer loads.
    QStringList recordedBackups() const;

    // The local date and time a backup's name gives, or an invalid time for a name the store
    // does not give.
    static QDateTime timeInName(const QString &path);

private:
    QString m_folder;
};

} // namespace velmora
