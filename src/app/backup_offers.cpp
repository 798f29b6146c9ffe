#include "app/backup_offers.h"

#include "memfile/memory_file.h"
#include "model/table_differences.h"
#include "model/table_settings.h"

#include <QFileInfo>

#include <algorithm>

namespace velmora {

QDateTime backupTakenAt(const QString &path) {
    if (const QDateTime taken = BackupStore::timeInName(path); taken.isValid())
        return taken;
    return QFileInfo(path).lastModified();
}

QList<BackupOffer> backupOffers(const BackupStore &store, const MemoryTable &reference,
                                const CalibrationFields &referenceCalibration) {
    QList<BackupOffer> offers;
    // A recorded backup that no longer loads is offered with its reason; a file the store did not
    // write is no backup, whatever its name.
    const QStringList paths = store.recordedBackups();
    for (auto path = paths.crbegin(); path != paths.crend(); ++path) {
        BackupOffer offer;
        offer.path = *path;
        offer.taken = backupTakenAt(*path);
        if (const auto error = loadMemoryFile(*path, offer.table, offer.calibration))
            offer.error = *error;
        else
            offer.changes = tableDifferences(settingsOfTable(reference, referenceCalibration),
                                             settingsOfTable(offer.table, offer.calibration));
        offers.append(std::move(offer));
    }
    return offers;
}

} // namespace velmora
