#pragma once

#include "model/charger_settings.h"
#include "model/failure.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

// A memory file is twelve short lines; anything larger is not one and is refused before it is
// read, and a save never writes a file that a load would refuse.
inline constexpr qint64 kMaxMemoryFileBytes = 64 * 1024;

// Ten records of six fields, then the two calibration values.
inline constexpr int kMemoryFileFieldsPerRecord = 6;
inline constexpr int kMemoryFileFields = kMemoryCount * kMemoryFileFieldsPerRecord + 2;

// Either the settings a memory file holds or, when the bytes are not a whole memory file, why
// not. A record's first field is the memory's number; its LiIon value is always empty, since a
// file never carries one.
struct MemoryFileParse {
    std::optional<ChargerSettings> settings;
    QString error;
};

// The twelve lines of a memory file for memories 0 to 9 and the two calibration texts: ten
// records `m,"type","current","temp","drop","time"` (m the memory's index, whatever its number
// says; the LiIon value is never saved), then each calibration text in quotes, every line ended
// by CR LF, one Latin-1 byte per character. Texts go between the quotes unchanged. The caller
// makes sure the settings hold ten memories (memories they lack are written with empty values)
// and that findUnstorableText finds nothing (a character beyond Latin-1 would become '?', and a
// quote, line break or NUL would make a file that does not load).
QByteArray formatMemoryFile(const ChargerSettings &settings);

// The first saved text that holds a character one Latin-1 byte cannot carry, or a double quote,
// a line break or a NUL, which cannot stand between a field's quotes: a failure to write
// (FileUnwritable) at that value's place whose detail names the memory and column or the
// calibration field; nothing when every text fits.
std::optional<Failure> findUnstorableText(const ChargerSettings &settings);

// Reads a memory file, taking it only in the form formatMemoryFile() gives: exactly twelve lines,
// each ended by CR LF and nothing after the last; records numbered 0 to 9 in order, each its
// number and five texts in double quotes separated by single commas; then two lines of one quoted
// text each; no byte-order mark and no NUL. Anything else is an error naming the line, one that
// starts "the file is cut short: " when the bytes end before the file is whole. A TAB in a
// memory's text becomes a blank (the table's rows cannot carry one); nothing else is changed.
MemoryFileParse parseMemoryFile(const QByteArray &bytes);

// A way of putting the settings into a file and reading them back: the memory file, the
// program's own, or CSV for spreadsheets. Saving and loading take the same checks and give the
// same failures whichever form they use.
struct SettingsFileForm {
    QByteArray (*format)(const ChargerSettings &settings);
    MemoryFileParse (*parse)(const QByteArray &bytes);
    qint64 maxBytes; // a load refuses a larger file unread, and a save never writes one
};

// formatMemoryFile() and parseMemoryFile(), at most kMaxMemoryFileBytes.
const SettingsFileForm &memoryFileForm();

} // namespace velmora
