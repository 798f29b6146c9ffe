#include "memfile/memory_file.h"

#include "memfile/memory_file_format.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace velmora {

namespace {

QString cannotWrite(const QString &path, const QString &reason) {
    return QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
}

QString cannotRead(const QString &path, const QString &reason) {
    return QStringLiteral("Cannot read \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

std::optional<QString> saveMemoryFile(const QString &path, const MemoryTable &table,
                                      const CalibrationFields &calibration) {
    // Only a read still filling the table leaves it short; a file of empty records would look
    // complete and load without complaint.
    if (const auto missing = missingMemoryRows(table))
        return cannotWrite(path, *missing);

    const QByteArray bytes = formatMemoryFile(table, calibration);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return cannotWrite(path, reason);
    }
    if (!file.commit())
        return cannotWrite(path, file.errorString());
    return std::nullopt;
}

std::optional<QString> loadMemoryFile(const QString &path, MemoryTable &table,
                                      CalibrationFields &calibration) {
    QByteArray bytes;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return cannotRead(path, file.errorString());
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return cannotRead(path, file.errorString());
    }

    const MemoryFileParse parse = parseMemoryFile(bytes);
    if (!parse.contents)
        return cannotRead(path, parse.error);

    table.SetRows(1);
    for (const QString &rowText : parse.contents->rowTexts)
        table.AddItem(rowText);
    calibration.setMACalibration(parse.contents->mACalibration);
    calibration.setMVCalibration(parse.contents->mVCalibration);
    return std::nullopt;
}

} // namespace velmora
