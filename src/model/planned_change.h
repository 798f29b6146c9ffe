#pragma once

#include <QList>
#include <QString>

namespace velmora {

// One value that a write is about to change on the charger: what the charger holds now, as the
// read made before the write reported it, and what it will hold once the write is done.
struct PlannedChange {
    int memory = -1; // 0 to 9; -1 for a calibration value
    int column = 0;  // table column 1 (Type) to 5 (Time) for a memory; 0 mA/AD, 1 mV/AD otherwise
    QString before;  // as the charger reports it (a type as its name)
    QString after;   // as the write sends it (a type as its name)

    friend bool operator==(const PlannedChange &, const PlannedChange &) = default;
};

using PlannedChanges = QList<PlannedChange>;

} // namespace velmora
