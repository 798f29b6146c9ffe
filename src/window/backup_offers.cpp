#include "window/backup_offers.h"

#include "memfile/memory_file.h"
#include "model/table_differences.h"

#include <QFileInfo>

#include <algorithm>

namespace velmora {

QDateTime backupTakenAt(const QString &path) {
    if (const QDateTime taken = BackupStore::timeInName(path); taken.isValid())
        return taken;
    return QFileInfo(path).lastModified();
}

QList<BackupOffer> backupOffers(const BackupStore &store, const ChargerSettings &reference) {
    QList<BackupOffer> offers;
    // A recorded backup that no longer loads is offered with its reason; a file the store did not
    // write is no backup, whatever its name.
    const QStringList paths = store.recordedBackups();
    for (auto path = paths.crbegin(); path != paths.crend(); ++path) {
        BackupOffer offer;
        offer.path = *path;
        offer.taken = backupTakenAt(*path);
        MemoryFileLoad read = loadMemoryFile(*path);
        if (!read.settings) {
            offer.error = read.failure.detail;
        } else {
            offer.settings = std::move(*read.settings);
            offer.changes = tableDifferences(reference, offer.settings);
        }
        offers.append(std::move(offer));
    }
    return offers;
}

} // namespace velmora
