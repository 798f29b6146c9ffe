#pragma once

#include "model/charger_settings.h"

#include <QString>

namespace velmora {

// Where something about the charger's settings stands: one value of a memory, a whole memory, a
// calibration value, or the table as a whole. A failure, a planned change, a difference between
// two images and a problem found by a write's check all name their place with it.
class Place {
public:
    enum class Kind { Table, Memory, MemoryValue, Calibration };

    static constexpr Place table() { return Place(Kind::Table, -1, MemoryField::Type, {}); }
    static constexpr Place memory(int index) {
        return Place(Kind::Memory, index, MemoryField::Type, {});
    }
    static constexpr Place memoryValue(int index, MemoryField field) {
        return Place(Kind::MemoryValue, index, field, {});
    }
    static constexpr Place calibration(CalibrationField field) {
        return Place(Kind::Calibration, -1, MemoryField::Type, field);
    }

    constexpr Kind kind() const { return m_kind; }
    constexpr bool isMemory() const { return m_kind == Kind::Memory || isMemoryValue(); }
    constexpr bool isMemoryValue() const { return m_kind == Kind::MemoryValue; }
    constexpr bool isCalibration() const { return m_kind == Kind::Calibration; }
    constexpr bool isTable() const { return m_kind == Kind::Table; }
    // Memory and MemoryValue: the memory's index, 0 to 9; -1 otherwise.
    constexpr int memoryIndex() const { return m_memory; }
    // MemoryValue: the value; meaningless otherwise.
    constexpr MemoryField field() const { return m_field; }
    // Calibration: the value; meaningless otherwise.
    constexpr CalibrationField calibrationField() const { return m_calibration; }

    // As messages name it: "memory 3", "memory 3, Current (mA)", "mA/AD calibration", and
    // empty for the table, which a message names in its own words.
    QString describe() const;

    friend constexpr bool operator==(const Place &, const Place &) = default;

private:
    constexpr Place(Kind kind, int memory, MemoryField field, CalibrationField calibration)
        : m_kind(kind), m_memory(memory), m_field(field), m_calibration(calibration) {}

    Kind m_kind;
    int m_memory;
    MemoryField m_field;
    CalibrationField m_calibration;
};

} // namespace velmora
