#include "app/backup_offers.h"

#include "memfile/memory_file.h"
#include "model/table_differences.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace velmora {

QDateTime backupTakenAt(const QString &path) {
    static const QRegularExpression stamp(
        QStringLiteral("^charger-(\\d{4}-\\d{2}-\\d{2}-\\d{6})(_\\d{2})?\\.txt$"));
    const QFileInfo file(path);
    const QRegularExpressionMatch match = stamp.match(file.fileName());
    if (match.hasMatch()) {
        const QDateTime taken =
            QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd-HHmmss"));
        if (taken.isValid())
            return taken;
    }
    return file.lastModified();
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
            offer.changes =
                tableDifferences(reference, referenceCalibration, offer.table, offer.calibration);
        offers.append(std::move(offer));
    }
    return offers;
}

} // namespace velmora
