#pragma once

#include "model/calibration_fields.h"
#include "model/memory_table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// Ten records of six fields, then the two calibration values.
inline constexpr int kMemoryFileFieldsPerRecord = 6;
inline constexpr int kMemoryFileFields = MemoryTable::kMemoryRows * kMemoryFileFieldsPerRecord + 2;

// What a memory file gives back: one row text per memory, ready for MemoryTable::AddItem (the
// record's six fields joined by TABs, so the first lands in column 0 and column 6 stays empty),
// and the two calibration texts.
struct MemoryFileContents {
    QStringList rowTexts;
    QString mACalibration;
    QString mVCalibration;
};

// Either the contents or, when the bytes are not a whole memory file, why not.
struct MemoryFileParse {
    std::optional<MemoryFileContents> contents;
    QString error;
};

// The twelve lines of a memory file for memory rows 1 to 10 and the two calibration texts: ten
// records `m,"type","current","temp","drop","time"`, then each calibration text in quotes, every
// line ended by CR LF, one Latin-1 byte per character. Texts go between the quotes unchanged, so
// a text holding a double quote does not read back as written. The caller makes sure the table
// holds ten memory rows (rows it lacks are written with empty cells) and that findUnstorableText
// finds nothing (a character beyond Latin-1 would become '?').
QByteArray formatMemoryFile(const MemoryTable &table, const CalibrationFields &calibration);

// The first stored text that holds a character one Latin-1 byte cannot carry, named by its memory
// and column or by its calibration field; nothing when every text fits.
std::optional<QString> findUnstorableText(const MemoryTable &table,
                                          const CalibrationFields &calibration);

// Reads the first 62 fields of a memory file. Fields end at a comma or a line end (CR LF, LF or
// CR alone), wherever the lines break; a quoted field is the text up to the next double quote,
// anything between its closing quote and the next separator is ignored; an unquoted field is
// trimmed and, when it is one number, given in its plain decimal form. Blank lines are skipped
// and nothing after the 62nd field is looked at. Only a whole file is read: a quoted field that
// never closes, fewer than 62 fields, or a last field whose line does not end (a CR without its
// LF included, unless the file's lines end with CR alone) is an error naming the line.
MemoryFileParse parseMemoryFile(const QByteArray &bytes);

} // namespace velmora
