#pragma once

#include "model/charger_settings.h"
#include "model/failure.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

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
// by CR LF, one Latin-1 byte per character. Texts go between the quotes unchanged, so a text
// holding a double quote does not read back as written. The caller makes sure the settings hold
// ten memories (memories they lack are written with empty cells) and that findUnstorableText
// finds nothing (a character beyond Latin-1 would become '?').
QByteArray formatMemoryFile(const ChargerSettings &settings);

// The first saved text that holds a character one Latin-1 byte cannot carry, as a failure to
// write (FileUnwritable) at that value's place whose detail names the memory and column or the
// calibration field; nothing when every text fits.
std::optional<Failure> findUnstorableText(const ChargerSettings &settings);

// Reads the first 62 fields of a memory file. Fields end at a comma or a line end (CR LF, LF or
// CR alone), wherever the lines break; a quoted field is the text up to the next double quote,
// anything between its closing quote and the next separator is ignored; an unquoted field is
// trimmed and, when it is one number, given in its exact number form (exactNumberForm(), so no
// digit is rounded away). Blank lines are skipped and nothing after the 62nd field is looked at.
// Only a whole file is read: a quoted field that never closes, fewer than 62 fields, or a last
// field whose line does not end (a CR without its LF included, unless the file's lines end with CR
// alone) is an error naming the line.
MemoryFileParse parseMemoryFile(const QByteArray &bytes);

} // namespace velmora
