#pragma once

#include "model/planned_change.h"

#include <QString>

namespace velmora {

// The changes as the user reads them, memory by memory in memory order and then the calibration,
// one value a line: "Memory 3:", "  Current (mA): 1200 -> 1500", "mA/AD calibration: 2.5 ->
// 2.6". Memories are numbered as the table's "#" column shows them, columns named by their
// headings; an empty value reads "(empty)" and control characters are escaped. Empty for no
// change.
QString plannedChangesText(const PlannedChanges &changes);

// "1 value changes in memory 4." / "5 values change in memories 0, 2 and 9 and the calibration."
// / "Nothing changes."
QString plannedChangesSummary(const PlannedChanges &changes);

} // namespace velmora
