#pragma once

#include "model/calibration_fields.h"
#include "model/memory_table.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace velmora {

// The check that every write command makes before the port is touched: a type cell must name a
// type, and every other value the write sends must be a plain decimal number, since the charger
// takes whatever it is sent and the wrong type or current can ruin a battery pack. No range is
// checked: the charger's ranges are not known.
//
// A plain decimal number is an optional sign ('+' or '-') and ASCII digits with at most one
// period among them, nothing else: no blank, comma, unit or exponent, and not empty. A period
// needs a digit on each side: "5." and ".5" are refused (write 5 and 0.5), because the charger
// itself never writes them and how its firmware reads them is not known.

// One reason why a write may not go out.
struct WriteProblem {
    enum class Kind {
        Cell,        // a table cell: memoryIndex, column, text
        Calibration, // a calibration field: field, text
        Table,       // the table lacks the memory rows the write needs
    };
    Kind kind = Kind::Cell;
    int memoryIndex = -1; // Cell: 0 to 9; the table row is memoryIndex + 1
    int column = -1;      // Cell: table column, 1 (Type) to 5 (Time)
    CalibrationField field = CalibrationField::MilliAmps;
    QString text;   // the refused text (Cell, Calibration)
    QString reason; // e.g. "is not a plain decimal number"

    int row() const { return memoryIndex + 1; }
    // One line: memory 7, Current (mA): "1100abc" is not a plain decimal number
    QString describe() const;

    friend bool operator==(const WriteProblem &, const WriteProblem &) = default;
};

// One memory's values as checked, and the six texts that write it.
struct CheckedMemory {
    int index = 0;
    QString typeCode; // "0", "1" or "2"
    QString current;  // the cell texts, unchanged
    QString temperature;
    QString drop;
    QString time;

    // Type code, current, temperature, drop and time: the values of columns 1 to 5.
    std::array<QString, 5> values() const;
    // "S" n, "Y" code, "C", "T", "D", "I", each with its CR, in the order they go on the wire.
    QList<QByteArray> commandTexts() const;
};

// The calibration values as checked, and the two texts that write them.
struct CheckedCalibration {
    QString mA;
    QString mV;

    // "A" then "V", each with its CR.
    QList<QByteArray> commandTexts() const;
};

// What a check found. The checked values are filled only when the check passed, so a caller
// cannot send part of a refused write; they are a copy, so an edit made while the write runs
// cannot slip past the check.
struct WriteCheck {
    QList<WriteProblem> problems; // in table order, then the calibration
    QList<CheckedMemory> memories;
    std::optional<CheckedCalibration> calibration;

    bool passed() const { return problems.isEmpty(); }
    // The status line's words for a refused write: "NOTHING SENT: 2 values cannot be written.",
    // naming a table without its memories apart from the values; empty when passed.
    QString summary() const;
    // The message for the user that lists every problem, one to a line; empty when passed.
    QString message() const;
};

// "Write selected mem to charger" for memory `index`; a memory without a row in the table is a
// Table problem.
WriteCheck checkMemoryWrite(int index, const MemoryTable &table);
// "Write calibration data".
WriteCheck checkCalibrationWrite(const CalibrationFields &calibration);
// "Write ALL to charger": all ten memory rows and both calibration values.
WriteCheck checkWriteAll(const MemoryTable &table, const CalibrationFields &calibration);
// "Write ALL to charger" from a table whose calibration fields are both empty: the ten memory
// rows alone, and no calibration to write.
WriteCheck checkWriteAllMemories(const MemoryTable &table);

// Why `text` cannot be sent as a type cell or as a number; nothing when it can.
std::optional<QString> typeTextProblem(const QString &text);
std::optional<QString> numberTextProblem(const QString &text);

} // namespace velmora
