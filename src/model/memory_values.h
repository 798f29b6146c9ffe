#pragma once

#include "model/charger_settings.h"

#include <array>

namespace velmora {

// What ties a memory's table column to its key in the charger's reply block and to the letter of
// the command that writes it. Every other mapping between them is derived from these tables.
struct MemoryValue {
    int column;      // table column: 1 (Type) to 6 (LiIon)
    const char *key; // key in a reply block: "TY"
    char letter;     // command letter that writes it: 'Y'; 0 for a value that is never written
};

// In the order a reply block carries them after its ME line, which is the order of the columns
// and, for the written ones, the order the write sends them.
inline constexpr std::array<MemoryValue, 6> kMemoryValues{
    {{1, "TY", 'Y'}, {2, "CU", 'C'}, {3, "TE", 'T'}, {4, "DR", 'D'}, {5, "TL", 'I'}, {6, "LI", 0}}};
// The first five are written; the LiIon value is only shown.
inline constexpr int kWrittenValueCount = 5;
inline constexpr int kTypeColumn = 1;
inline constexpr int kFirstWrittenColumn = 1;
inline constexpr int kLastWrittenColumn = kWrittenValueCount;

// The two calibration values: field 0 mA/AD, 1 mV/AD.
struct CalibrationValue {
    int field;
    const char *key;
    char letter;
};
inline constexpr std::array<CalibrationValue, 2> kCalibrationValues{
    {{0, "MA", 'A'}, {1, "MV", 'V'}}};

} // namespace velmora
