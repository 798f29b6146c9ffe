#pragma once

#include "model/calibration_fields.h"
#include "model/memory_table.h"

#include <QString>

#include <optional>

namespace velmora {

// Writes the memory file for the table's ten memory rows and the calibration fields. The new
// file is written completely beside the old one and only then takes its place, so a failed save
// leaves an existing file as it was. Gives nothing on success, else a message naming the file
// and the reason.
std::optional<QString> saveMemoryFile(const QString &path, const MemoryTable &table,
                                      const CalibrationFields &calibration);

// Reads the whole memory file and checks its 62 fields before it changes anything; then cuts the
// table to its heading row, appends the ten records and sets both calibration fields. A file that
// cannot be read or holds too few fields leaves table and fields untouched. Gives nothing on
// success, else a message naming the file and the reason.
std::optional<QString> loadMemoryFile(const QString &path, MemoryTable &table,
                                      CalibrationFields &calibration);

} // namespace velmora
