#pragma once

#include "charger/write_check.h"
#include "model/charger_settings.h"
#include "model/planned_change.h"

namespace velmora {

// Where the charger's settings, as a read left them in `held`, differ from the checked values of
// a Write ALL: in memory order, Type to Time, then mA/AD and mV/AD. Values are compared as the
// charger compares them, as numbers (a type by its code), so "0500" equals the charger's "500".
// `before` is the charger's text, `after` the one to be written, a type by its name in both. The
// LiIon value is never written and never compared.
PlannedChanges differencesFromCharger(const ChargerSettings &held, const WriteCheck &wanted);

} // namespace velmora
