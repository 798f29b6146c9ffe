#pragma once

#include "memfile/memory_file_format.h"

#include <QByteArray>

namespace velmora {

// The table as CSV (RFC 4180), for spreadsheets: UTF-8 without a byte-order mark, CR LF after
// every row, a header row of the table's own column names ("#,Type,Current (mA),...", in
// English whatever the window's language, so a file reads back in any), ten memory rows
// numbered 0 to 9, then a row "mA/AD,value" and a row "mV/AD,value", each padded with empty
// fields to the six columns so that every row has as many as the header. A field is quoted only
// where it must be (a comma, a quote, a line break, or blanks at its ends), its quotes doubled.
// Numbers are the texts the table holds, so their decimal point is the period the charger uses.
QByteArray formatCsv(const ChargerSettings &settings);

// Reads CSV as formatCsv() writes it and as a spreadsheet saves it again: with or without a
// UTF-8 byte-order mark, rows ended by CR LF or LF, the last one with or without, any field
// quoted or not, a calibration row with or without its empty fields. Bytes that are not UTF-8,
// broken quoting, another header, a row short, long or out of place, or a memory number that is
// not the row's, are an error naming the line. What a memory file cannot carry is refused as a
// memory file's save refuses it, so whatever loads can be saved in either form; a TAB in a
// memory's text becomes a blank, as in a memory file.
MemoryFileParse parseCsv(const QByteArray &bytes);

// UTF-8 takes up to two bytes for a character that one Latin-1 byte holds, and the header and
// the quoting add a little: whatever a memory file can hold fits.
inline constexpr qint64 kMaxCsvFileBytes = 2 * kMaxMemoryFileBytes + 1024;

// formatCsv() and parseCsv(), at most kMaxCsvFileBytes.
const SettingsFileForm &csvFileForm();

// Whether `bytes` begin as formatCsv() begins, with the header's first field and a comma: how
// a file of any name, standard input included, is told from a memory file, whose first line
// begins with a record number.
bool looksLikeCsv(const QByteArray &bytes);

} // namespace velmora
