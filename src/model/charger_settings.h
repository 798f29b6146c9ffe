#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace velmora {

// What a charger holds, in one shape from the wire to the file and the screen: ten memories with
// named values and the two calibration values. Every value is kept as the text the charger or the
// user gave, so that a write's check sees exactly what would be sent.

// The values of one memory, in the order a reply block carries them after its ME line, which is
// also the order of the table's columns and, for the written ones, the order a write sends them.
enum class MemoryField { Type, Current, Temperature, Drop, Time, LiIon };

inline constexpr std::array<MemoryField, 6> kMemoryFields{
    MemoryField::Type, MemoryField::Current, MemoryField::Temperature,
    MemoryField::Drop, MemoryField::Time,    MemoryField::LiIon};
// The values a write sends; the LiIon value is only shown.
inline constexpr std::array<MemoryField, 5> kWrittenFields{MemoryField::Type, MemoryField::Current,
                                                           MemoryField::Temperature,
                                                           MemoryField::Drop, MemoryField::Time};

// The charger's two calibration values: mA and mV per A/D step.
enum class CalibrationField { MilliAmps, MilliVolts };
inline constexpr std::array<CalibrationField, 2> kCalibrationFields{CalibrationField::MilliAmps,
                                                                    CalibrationField::MilliVolts};

inline constexpr int kMemoryCount = 10;

// What ties a value to its key in the charger's reply block, to the letter of the command that
// writes it and to its column in the table. Every other mapping between them is derived from
// these, and nothing else numbers the values.
struct MemoryFieldWire {
    MemoryField field;
    const char *key; // key in a reply block: "TY"
    char letter;     // command letter that writes it: 'Y'; 0 for a value that is never written
    int column;      // table column, after the "#" column 0
};
inline constexpr std::array<MemoryFieldWire, 6> kMemoryFieldWire{{
    {MemoryField::Type, "TY", 'Y', 1},
    {MemoryField::Current, "CU", 'C', 2},
    {MemoryField::Temperature, "TE", 'T', 3},
    {MemoryField::Drop, "DR", 'D', 4},
    {MemoryField::Time, "TL", 'I', 5},
    {MemoryField::LiIon, "LI", 0, 6},
}};

struct CalibrationFieldWire {
    CalibrationField field;
    const char *key;
    char letter;
};
inline constexpr std::array<CalibrationFieldWire, 2> kCalibrationFieldWire{{
    {CalibrationField::MilliAmps, "MA", 'A'},
    {CalibrationField::MilliVolts, "MV", 'V'},
}};

// The key of the line that starts a memory's reply block and names the memory.
inline constexpr const char *kMemoryKey = "ME";
// The table's "#" column, which shows the memory's number.
inline constexpr int kNumberColumn = 0;
inline constexpr int kTableColumns = 7;

constexpr const MemoryFieldWire &wireOf(MemoryField field) {
    return kMemoryFieldWire[static_cast<std::size_t>(field)];
}
constexpr const CalibrationFieldWire &wireOf(CalibrationField field) {
    return kCalibrationFieldWire[static_cast<std::size_t>(field)];
}
constexpr int columnOf(MemoryField field) {
    return wireOf(field).column;
}
// The field shown in table column `column`; nothing for the "#" column or outside the table.
constexpr std::optional<MemoryField> fieldAtColumn(int column) {
    for (const MemoryFieldWire &wire : kMemoryFieldWire)
        if (wire.column == column)
            return wire.field;
    return std::nullopt;
}
constexpr bool isWritten(MemoryField field) {
    return wireOf(field).letter != 0;
}
// Where they are numbered (a calibration field's place in a list) mA/AD is 0 and mV/AD 1.
constexpr int calibrationFieldNumber(CalibrationField field) {
    return static_cast<int>(field);
}

// The name of a memory's value in messages, as its column heading reads without the blanks that
// widen it: "Type", "Current (mA)".
QString memoryFieldName(MemoryField field);
// The name of a calibration value in messages: "mA/AD calibration", "mV/AD calibration".
QString calibrationFieldName(CalibrationField field);
// The calibration value's fixed name in the files and reports scripts read ("mA/AD", "mV/AD"),
// the same in every language.
QString calibrationFieldKey(CalibrationField field);

// One memory's settings as texts. `number` is what the "#" column shows: the memory's number as
// the charger's ME line or the file's record gave it.
struct MemorySettings {
    QString number;
    QString type; // as shown: a type name ("NiMh"), or what came when it names none
    QString current;
    QString temperature;
    QString drop;
    QString time;
    QString liIon; // shown only: never written, never saved

    QString &operator[](MemoryField field);
    const QString &operator[](MemoryField field) const;
    // Every cell empty, the number included: what a reply gave nothing for.
    bool isEmpty() const;

    friend bool operator==(const MemorySettings &, const MemorySettings &) = default;
};

struct CalibrationSettings {
    QString mA;
    QString mV;

    QString &operator[](CalibrationField field) {
        return field == CalibrationField::MilliAmps ? mA : mV;
    }
    const QString &operator[](CalibrationField field) const {
        return field == CalibrationField::MilliAmps ? mA : mV;
    }
    bool isEmpty() const { return mA.isEmpty() && mV.isEmpty(); }

    friend bool operator==(const CalibrationSettings &, const CalibrationSettings &) = default;
};

// The whole charger. Memories are held in memory order from memory 0 on: outside a running read
// or load, and unless an error stopped one halfway, there are none or all ten.
struct ChargerSettings {
    QList<MemorySettings> memories;
    CalibrationSettings calibration;

    bool holdsMemory(int index) const { return index >= 0 && index < memories.size(); }
    bool holdsAllMemories() const { return memories.size() >= kMemoryCount; }

    friend bool operator==(const ChargerSettings &, const ChargerSettings &) = default;
};

// Saving and writing all memories need the ten memories. Gives why the settings fall short
// ("the table holds only 3 of the 10 memory rows"), or nothing when they hold them all.
std::optional<QString> missingMemories(const ChargerSettings &settings);

} // namespace velmora
