#pragma once

#include "model/charger_settings.h"
#include "model/planned_change.h"

namespace velmora {

// Every value that differs between `from` and `to`: the type and the four numbers of each of the
// ten memories (the number and the LiIon value are not the charger's settings), then the two
// calibration values. A memory missing from `from` counts as empty; one missing from `to` is not
// compared, since it would change nothing.
PlannedChanges tableDifferences(const ChargerSettings &from, const ChargerSettings &to);

} // namespace velmora
