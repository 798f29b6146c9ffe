#pragma once

#include "model/place.h"

#include <QList>
#include <QString>

namespace velmora {

// One value that a write is about to change on the charger: what the charger holds now, as the
// read made before the write reported it, and what it will hold once the write is done.
struct PlannedChange {
    Place place = Place::table(); // a memory's value (Type to Time) or a calibration value
    QString before;               // as the charger reports it (a type as its name)
    QString after;                // as the write sends it (a type as its name)

    friend bool operator==(const PlannedChange &, const PlannedChange &) = default;
};

using PlannedChanges = QList<PlannedChange>;

} // namespace velmora
