#pragma once

#include "model/calibration_fields.h"
#include "model/charger_settings.h"
#include "model/memory_table.h"

namespace velmora {

// Bridges between the text table and the typed settings while callers move from one to the
// other: what the table and the calibration fields hold, as settings, and settings put into them.

ChargerSettings settingsOfTable(const MemoryTable &table, const CalibrationFields &calibration);
MemorySettings memoryOfRow(const MemoryTable &table, int row);
// Replaces the table's memory rows with the settings' memories and sets both calibration fields.
void putIntoTable(const ChargerSettings &settings, MemoryTable &table,
                  CalibrationFields &calibration);
// The row text AddItem takes for a memory: its cells joined by TABs.
QString rowTextOf(const MemorySettings &memory);

} // namespace velmora
