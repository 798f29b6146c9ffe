#pragma once

#include "memfile/backup_store.h"
#include "model/charger_settings.h"
#include "model/planned_change.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace velmora {

// One kept backup as the restore question offers it: when it was taken, what it holds and what
// restoring it would change against the reference, or why it cannot be read.
struct BackupOffer {
    QString path;
    QDateTime taken;
    ChargerSettings settings; // what the backup holds, when it can be loaded
    PlannedChanges changes;
    QString error; // set when the file cannot be loaded

    bool readable() const { return error.isEmpty(); }
};

// When a backup was taken, from its name ("charger-2024-05-01-143015.txt"), else from the file's
// time of last change.
QDateTime backupTakenAt(const QString &path);

// The store's backups, newest first, each measured against `reference`.
QList<BackupOffer> backupOffers(const BackupStore &store, const ChargerSettings &reference);

} // namespace velmora
