#pragma once

#include "model/calibration_fields.h"
#include "model/memory_table.h"

#include <QString>

#include <optional>

namespace velmora {

// A memory file is twelve short lines; anything larger is not one and is refused before it is
// read, and a save never writes a file that a load would refuse.
inline constexpr qint64 kMaxMemoryFileBytes = 64 * 1024;

// Why the table and the calibration fields cannot be saved as they are, or nothing when they can:
// the table must hold its ten memory rows, every text must fit in Latin-1 and the file in
// kMaxMemoryFileBytes. The reason names no file, so it serves before a file is chosen too.
std::optional<QString> whyTableCannotBeSaved(const MemoryTable &table,
                                             const CalibrationFields &calibration);

// Whether a save may write `path` at all: a message naming the file and the reason when it is
// empty, a folder, a device, a FIFO or a socket, or lies in a folder that is missing or cannot be
// written to. Nothing is touched.
std::optional<QString> checkSaveTarget(const QString &path);

// What a save does when a file of its name exists at the moment the new file is put in place.
enum class ExistingFile { Replace, Keep };

// Writes the memory file for the table's ten memory rows and the calibration fields. The new
// file is written completely and put on the disk beside the old one, and only then takes its
// place, so a failed save (a full disk, a quota, an I/O error) leaves an existing file exactly as
// it was. With ExistingFile::Keep the last step refuses, in one step of the system, a name that
// exists by then, however late it appeared. Gives nothing on success, else a message naming the
// file and the reason.
std::optional<QString> saveMemoryFile(const QString &path, const MemoryTable &table,
                                      const CalibrationFields &calibration,
                                      ExistingFile existing = ExistingFile::Replace);

// Reads the whole memory file and checks its 62 fields before it changes anything; then cuts the
// table to its heading row, appends the ten records and sets both calibration fields. Only a
// regular file of at most kMaxMemoryFileBytes is read. A file that cannot be read, is not a
// regular file, is too large or holds too few fields leaves table and fields untouched. Gives
// nothing on success, else a message naming the file and the reason.
std::optional<QString> loadMemoryFile(const QString &path, MemoryTable &table,
                                      CalibrationFields &calibration);

// The same load from bytes that came from elsewhere (standard input); `source` names where, as
// the message shows it ("standard input"). `bytes` longer than kMaxMemoryFileBytes is refused.
std::optional<QString> loadMemoryFileBytes(const QByteArray &bytes, const QString &source,
                                           MemoryTable &table, CalibrationFields &calibration);

// The bytes a save would write, or why the table and the calibration cannot be saved (a message
// naming `target`, as with a file).
struct MemoryFileBytes {
    std::optional<QByteArray> bytes;
    QString error;
};
MemoryFileBytes memoryFileBytes(const QString &target, const MemoryTable &table,
                                const CalibrationFields &calibration);

} // namespace velmora
