#pragma once

#include "model/calibration_fields.h"
#include "model/memory_table.h"
#include "model/planned_change.h"

namespace velmora {

// Every value that differs between `from` and `to`: the type and the four numbers of each of the
// ten memories (the "#" and LiIon columns are not the charger's settings), then the two
// calibration values. A memory row missing from `from` counts as empty; one missing from `to` is
// not compared, since it would change nothing.
PlannedChanges tableDifferences(const MemoryTable &from, const CalibrationFields &fromCalibration,
                                const MemoryTable &to, const CalibrationFields &toCalibration);

} // namespace velmora
