#pragma once

#include "memfile/memory_file_format.h"
#include "model/charger_settings.h"
#include "model/failure.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

// Each function takes the form of the file, the memory file unless told otherwise, and holds
// every form to the same checks; the limits below are the memory file's, and another form's
// maxBytes stands for kMaxMemoryFileBytes.

// Every failure here is FileUnreadable, FileMalformed or FileUnwritable; its detail is the
// sentence the user reads, and its place the value at fault where one is (a text the file cannot
// carry), else the table.

// Why the settings cannot be saved as they are, or nothing when they can: they must hold the ten
// memories, every text must fit in Latin-1 and the file in kMaxMemoryFileBytes. The detail names
// no file, so it serves before a file is chosen too.
std::optional<Failure> whySettingsCannotBeSaved(const ChargerSettings &settings,
                                                const SettingsFileForm &form = memoryFileForm());

// Whether a save may write `path` at all: a failure naming the file and the reason when it is
// empty, a folder, a device, a FIFO or a socket, or lies in a folder that is missing or cannot be
// written to. Nothing is touched.
std::optional<Failure> checkSaveTarget(const QString &path);

// What a save does when a file of its name exists at the moment the new file is put in place.
enum class ExistingFile { Replace, Keep };

// Writes the memory file for the settings' ten memories and calibration values. The new file is
// written completely and put on the disk beside the old one, and only then takes its place, so a
// failed save (a full disk, a quota, an I/O error) leaves an existing file exactly as it was.
// With ExistingFile::Keep the last step refuses, in one step of the system, a name that exists by
// then, however late it appeared. Gives nothing on success, else a failure naming the file and
// the reason.
std::optional<Failure> saveMemoryFile(const QString &path, const ChargerSettings &settings,
                                      ExistingFile existing = ExistingFile::Replace,
                                      const SettingsFileForm &form = memoryFileForm());

// What a load found: the settings, or why there are none.
struct MemoryFileLoad {
    std::optional<ChargerSettings> settings;
    Failure failure; // when there are no settings

    bool loaded() const { return settings.has_value(); }
};

// Reads the whole memory file and checks its 62 fields: the ten memories, numbered as the file
// numbers them and without a LiIon value, and the two calibration values. Only a regular file of
// at most kMaxMemoryFileBytes is read. A file that cannot be read, is not a regular file or is
// too large is FileUnreadable; one that holds too few fields is FileMalformed. The failure names
// the file and the reason.
MemoryFileLoad loadMemoryFile(const QString &path, const SettingsFileForm &form = memoryFileForm());

// The same load from bytes that came from elsewhere (standard input); `source` names where, as
// the message shows it ("standard input"). `bytes` longer than kMaxMemoryFileBytes is refused.
MemoryFileLoad loadMemoryFileBytes(const QByteArray &bytes, const QString &source,
                                   const SettingsFileForm &form = memoryFileForm());

// The bytes a save would write, or why the settings cannot be saved (a failure naming `target`,
// as with a file).
struct MemoryFileBytes {
    std::optional<QByteArray> bytes;
    Failure failure; // when there are no bytes
};
MemoryFileBytes memoryFileBytes(const QString &target, const ChargerSettings &settings,
                                const SettingsFileForm &form = memoryFileForm());

} // namespace velmora
