#include "charger/charger_differences.h"

#include "charger/charger_image.h"

namespace velmora {

PlannedChanges differencesFromCharger(const MemoryTable &held,
                                      const CalibrationFields &heldCalibration,
                                      const WriteCheck &wanted) {
    // The same comparison a write makes against its backup read.
    const ChargerImage image = imageOfTable(held, heldCalibration);
    return plannedChanges(wanted, &image);
}

} // namespace velmora
