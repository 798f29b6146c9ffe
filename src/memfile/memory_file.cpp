/*
 * Turns a table of settings into the bytes of a file and back, with the form passed in supplying
 * the format, the parser and the size limit. Saving to a file and producing bytes for the caller
 * both format first and then run the same checks on table and bytes; only a file save goes on to
 * look at the target and write. A load bounds the size before it parses. Failures come back as
 * values whose text names the file or source, except from the check that runs before a name is
 * known.
 */
#include "memfile/memory_file.h"

#include "memfile/file_access.h"
#include "memfile/memory_file_format.h"
#include "memfile/new_file.h"
#include "memfile/shown_text.h"
#include "model/log_categories.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::MemoryFile)
};

// The place stays the whole table unless the caller has a value to point at, as saveMemoryFile()
// does for a text that cannot be stored.
Failure cannotWrite(const QString &path, const QString &reason, Place place = Place::table()) {
    return {Failure::Kind::FileUnwritable, place,
            Texts::tr("Cannot write \"%1\": %2").arg(shownFileName(path), reason)};
}

// The default kind is for bytes that could not be had at all; loadMemoryFile() passes
// FileMalformed once they were read but did not parse.
Failure cannotRead(const QString &path, const QString &reason,
                   Failure::Kind kind = Failure::Kind::FileUnreadable) {
    return {kind, Place::table(),
            Texts::tr("Cannot read \"%1\": %2").arg(shownFileName(path), reason)};
}

MemoryFileLoad failedLoad(Failure failure) {
    return {std::nullopt, std::move(failure)};
}

// Why the settings would not make a good memory file; `bytes` is the file they would make.
std::optional<Failure> whyNotSaved(const ChargerSettings &settings, const QByteArray &bytes,
                                   qint64 maxBytes) {
    // Only a read still filling the table leaves it short; a file of empty records would look
    // complete and load without complaint.
    if (auto missing = missingMemories(settings))
        return Failure{Failure::Kind::FileUnwritable, Place::table(), *missing};
    // Returned as it is, because it brings its own place, which the callers keep when they reword
    // the detail.
    if (auto unstorable = findUnstorableText(settings))
        return unstorable;
    // Counts encoded bytes, not characters; a file of exactly maxBytes passes, as it does in a
    // load.
    if (bytes.size() > maxBytes) {
        return Failure{Failure::Kind::FileUnwritable, Place::table(),
                       Texts::tr("the texts make a file of %1 bytes, more than a memory file can "
                                 "hold (at most %2)")
                           .arg(bytes.size())
                           .arg(maxBytes)};
    }
    return std::nullopt;
}

// Writes a temporary file beside `path` and gives it that name only if nothing has it yet.
std::optional<Failure> saveAsNewFile(const QString &path, const QByteArray &bytes) {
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
        // Leaves the switch for the return below, the only one that uses the reason handed out
        // through the pointer.
        break;
    }
    return cannotWrite(path, reason);
}

} // namespace

std::optional<Failure> whySettingsCannotBeSaved(const ChargerSettings &settings,
                                                const SettingsFileForm &form) {
    // The size is known only once the table is formatted, so the bytes are made here and dropped;
    // a save formats again.
    return whyNotSaved(settings, form.format(settings), form.maxBytes);
}

std::optional<Failure> checkSaveTarget(const QString &path) {
    if (auto reason = whyNotReplaceable(path))
        return cannotWrite(path, *reason);
    return std::nullopt;
}

std::optional<Failure> saveMemoryFile(const QString &path, const ChargerSettings &settings,
                                      ExistingFile existing, const SettingsFileForm &form) {
    const QByteArray bytes = form.format(settings);
    if (auto why = whyNotSaved(settings, bytes, form.maxBytes))
        return cannotWrite(path, why->detail, why->place);
    // An existing regular file passes here even with ExistingFile::Keep, which refuses it only
    // when the finished file is to take its name.
    if (auto failure = checkSaveTarget(path))
        return failure;
    std::optional<Failure> failure;
    if (existing == ExistingFile::Keep)
        failure = saveAsNewFile(path, bytes);
    else if (auto reason = replaceFileWhole(path, bytes))
        failure = cannotWrite(path, *reason);
    if (!failure)
        qCDebug(lcFile) << "saved" << path << bytes.size() << "bytes";
    return failure;
}

MemoryFileLoad loadMemoryFile(const QString &path, const SettingsFileForm &form) {
    const SmallFileRead read = readSmallRegularFile(path, form.maxBytes);
    // An empty file is no read error: its bytes are present with length zero, so the parser
    // decides about it.
    if (!read.bytes)
        return failedLoad(cannotRead(path, read.error));
    MemoryFileParse parse = form.parse(*read.bytes);
    if (!parse.settings)
        return failedLoad(cannotRead(path, parse.error, Failure::Kind::FileMalformed));
    qCDebug(lcFile) << "loaded" << path << read.bytes->size() << "bytes";
    return {std::move(parse.settings), {}};
}

MemoryFileLoad loadMemoryFileBytes(const QByteArray &bytes, const QString &source,
                                   const SettingsFileForm &form) {
    const auto cannot = [&source](Failure::Kind kind, const QString &reason) {
        return failedLoad(
            {kind, Place::table(), Texts::tr("Cannot read %1: %2").arg(source, reason)});
    };
    // These bytes did not come through readSmallRegularFile(), which enforces the limit for files,
    // so it is applied here before parsing.
    if (bytes.size() > form.maxBytes)
        return cannot(Failure::Kind::FileUnreadable,
                      Texts::tr("it holds more than a memory file can (at most %1 bytes)")
                          .arg(form.maxBytes));
    MemoryFileParse parse = form.parse(bytes);
    if (!parse.settings)
        return cannot(Failure::Kind::FileMalformed, parse.error);
    return {std::move(parse.settings), {}};
}

MemoryFileBytes memoryFileBytes(const QString &target, const ChargerSettings &settings,
                                const SettingsFileForm &form) {
    const QByteArray bytes = form.format(settings);
    if (auto why = whyNotSaved(settings, bytes, form.maxBytes)) {
        // Only the detail is reworded to name the target; the kind and the place stay those of the
        // check.
        why->detail = Texts::tr("Cannot write %1: %2").arg(target, why->detail);
        return {std::nullopt, *why};
    }
    return {bytes, {}};
}

} // namespace velmora
