#pragma once

#include "model/planned_change.h"

#include <QString>
#include <QStringList>

namespace velmora {

// What a changed value is, as messages name it: "memory 3, Current (mA)", "mA/AD calibration".
QString changedValueName(const PlannedChange &change);

// The changes a write would make, one line each for the terminal, in the order given:
// memory 3, Current (mA): 1200 becomes 1500
QStringList plannedChangeLines(const PlannedChanges &changes);

// The changes in one sentence for a question or the status line: "1 value changes in memory 4.",
// "5 values change in memories 0, 2 and 9 and the calibration.", "Nothing changes."
QString plannedChangesSummary(const PlannedChanges &changes);

// Where the charger differs from a file, one line each:
// memory 3, Current (mA): the charger holds 1200, the file 1500
QStringList differenceLines(const PlannedChanges &changes);

} // namespace velmora
