#include "memfile/memory_file.h"

#include "memfile/file_access.h"
#include "memfile/memory_file_format.h"
#include "memfile/new_file.h"
#include "memfile/shown_text.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::MemoryFile)
};

QString cannotWrite(const QString &path, const QString &reason) {
    return Texts::tr("Cannot write \"%1\": %2").arg(shownFileName(path), reason);
}

QString cannotRead(const QString &path, const QString &reason) {
    return Texts::tr("Cannot read \"%1\": %2").arg(shownFileName(path), reason);
}

// Parses the whole file before the table or the fields change.
std::optional<QString> applyMemoryFile(const QByteArray &bytes, MemoryTable &table,
                                       CalibrationFields &calibration) {
    const MemoryFileParse parse = parseMemoryFile(bytes);
    if (!parse.contents)
        return parse.error;
    table.SetRows(1);
    for (const QString &rowText : parse.contents->rowTexts)
        table.AddItem(rowText);
    calibration.setMACalibration(parse.contents->mACalibration);
    calibration.setMVCalibration(parse.contents->mVCalibration);
    return std::nullopt;
}

// Why the table would not make a good memory file; `bytes` is the file it would make.
std::optional<QString> whyNotSaved(const MemoryTable &table, const CalibrationFields &calibration,
                                   const QByteArray &bytes) {
    // Only a read still filling the table leaves it short; a file of empty records would look
    // complete and load without complaint.
    if (auto missing = missingMemoryRows(table))
        return missing;
    if (auto unstorable = findUnstorableText(table, calibration))
        return unstorable;
    if (bytes.size() > kMaxMemoryFileBytes) {
        return Texts::tr("the texts make a file of %1 bytes, more than a memory file can "
                         "hold (at most %2)")
            .arg(bytes.size())
            .arg(kMaxMemoryFileBytes);
    }
    return std::nullopt;
}

// Writes a temporary file beside `path` and gives it that name only if nothing has it yet.
std::optional<QString> saveAsNewFile(const QString &path, const QByteArray &bytes) {
    WrittenTemporaryFile file(QFileInfo(path).absolutePath(), bytes);
    if (file.error())
        return cannotWrite(path, *file.error());
    QString reason;
    switch (file.placeWithoutReplacing(path, &reason)) {
    case WrittenTemporaryFile::Placed::Yes:
        return std::nullopt;
    case WrittenTemporaryFile::Placed::NameTaken:
        return cannotWrite(path, Texts::tr("a file of that name exists, so it was left as "
                                           "it is and nothing was saved"));
    case WrittenTemporaryFile::Placed::Failed:
        break;
    }
    return cannotWrite(path, reason);
}

} // namespace

std::optional<QString> whyTableCannotBeSaved(const MemoryTable &table,
                                             const CalibrationFields &calibration) {
    return whyNotSaved(table, calibration, formatMemoryFile(table, calibration));
}

std::optional<QString> checkSaveTarget(const QString &path) {
    if (auto reason = whyNotReplaceable(path))
        return cannotWrite(path, *reason);
    return std::nullopt;
}

std::optional<QString> saveMemoryFile(const QString &path, const MemoryTable &table,
                                      const CalibrationFields &calibration, ExistingFile existing) {
    const QByteArray bytes = formatMemoryFile(table, calibration);
    if (auto reason = whyNotSaved(table, calibration, bytes))
        return cannotWrite(path, *reason);
    if (auto error = checkSaveTarget(path))
        return error;
    if (existing == ExistingFile::Keep)
        return saveAsNewFile(path, bytes);

    if (auto reason = replaceFileWhole(path, bytes))
        return cannotWrite(path, *reason);
    return std::nullopt;
}

std::optional<QString> loadMemoryFile(const QString &path, MemoryTable &table,
                                      CalibrationFields &calibration) {
    const SmallFileRead read = readSmallRegularFile(path, kMaxMemoryFileBytes);
    if (!read.bytes)
        return cannotRead(path, read.error);

    if (auto error = applyMemoryFile(*read.bytes, table, calibration))
        return cannotRead(path, *error);
    return std::nullopt;
}

std::optional<QString> loadMemoryFileBytes(const QByteArray &bytes, const QString &source,
                                           MemoryTable &table, CalibrationFields &calibration) {
    const auto cannot = [&source](const QString &reason) {
        return Texts::tr("Cannot read %1: %2").arg(source, reason);
    };
    if (bytes.size() > kMaxMemoryFileBytes)
        return cannot(Texts::tr("it holds more than a memory file can (at most %1 bytes)")
                          .arg(kMaxMemoryFileBytes));
    if (auto error = applyMemoryFile(bytes, table, calibration))
        return cannot(*error);
    return std::nullopt;
}

MemoryFileBytes memoryFileBytes(const QString &target, const MemoryTable &table,
                                const CalibrationFields &calibration) {
    const QByteArray bytes = formatMemoryFile(table, calibration);
    if (auto reason = whyNotSaved(table, calibration, bytes))
        return {std::nullopt, Texts::tr("Cannot write %1: %2").arg(target, *reason)};
    return {bytes, {}};
}

} // namespace velmora
