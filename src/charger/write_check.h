#pragma once

#include "model/charger_settings.h"
#include "model/place.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace velmora {

// The check that every write command makes before the port is touched: a type must name a type,
// and every other value the write sends must be a plain decimal number, since the charger takes
// whatever it is sent and the wrong type or current can ruin a battery pack. No range is checked:
// the charger's ranges are not known.
//
// A plain decimal number is an optional sign ('+' or '-') and ASCII digits with at most one
// period among them, nothing else: no blank, comma, unit or exponent, and not empty. A period
// needs a digit on each side: "5." and ".5" are refused (write 5 and 0.5), because the charger
// itself never writes them and how its firmware reads them is not known. It has at most 15
// significant digits and, unless it is zero, a magnitude from 0.0001 up to below 1E+15: only
// such a number comes back from the charger in number form as the same number.

// One reason why a write may not go out, at its place: a memory's value, a calibration value, or
// the table as a whole when it lacks the memories the write needs.
struct WriteProblem {
    Place place = Place::table();
    QString text;   // the refused text (a memory's or a calibration value)
    QString reason; // e.g. "is not a plain decimal number"

    WriteProblem(Place place, QString text, QString reason);

    // One line: memory 7, Current (mA): "1100abc" is not a plain decimal number
    QString describe() const;

    friend bool operator==(const WriteProblem &, const WriteProblem &) = default;
};

// One memory's values as checked, and the six texts that write it.
struct CheckedMemory {
    int index = 0;
    // The values a write sends: the type as its code ("0", "1" or "2"), the numbers as their
    // texts were, unchanged. The number and the LiIon value are never sent and stay empty.
    MemorySettings sent;

    // "S" n, then each written value's command ("Y" code, "C", "T", "D", "I"), each with its CR,
    // in the order they go on the wire.
    QList<QByteArray> commandTexts() const;
};

// The calibration values as checked, and the two texts that write them.
struct CheckedCalibration {
    CalibrationSettings sent; // the texts, unchanged

    // "A" then "V", each with its CR.
    QList<QByteArray> commandTexts() const;
};

// What a check found. The checked values are filled only when the check passed, so a caller
// cannot send part of a refused write; they are a copy, so an edit made while the write runs
// cannot slip past the check.
struct WriteCheck {
    QList<WriteProblem> problems; // in memory order, then the calibration
    QList<CheckedMemory> memories;
    std::optional<CheckedCalibration> calibration;

    bool passed() const { return problems.isEmpty(); }
    // The status line's words for a refused write: "NOTHING SENT: 2 values cannot be written.",
    // naming a table without its memories apart from the values; empty when passed.
    QString summary() const;
    // The message for the user that lists every problem, one to a line; empty when passed.
    QString message() const;
};

// "Write selected mem to charger" for memory `index`; a memory the settings do not hold is a
// problem of the table.
WriteCheck checkMemoryWrite(int index, const ChargerSettings &settings);
// "Write calibration data".
WriteCheck checkCalibrationWrite(const CalibrationSettings &calibration);
// "Write ALL to charger": all ten memories and both calibration values.
WriteCheck checkWriteAll(const ChargerSettings &settings);
// "Write ALL to charger" from settings whose calibration values are both empty: the ten memories
// alone, and no calibration to write.
WriteCheck checkWriteAllMemories(const ChargerSettings &settings);

// Why `text` cannot be sent as a type or as a number; nothing when it can.
std::optional<QString> typeTextProblem(const QString &text);
std::optional<QString> numberTextProblem(const QString &text);

} // namespace velmora
