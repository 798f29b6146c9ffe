#include "charger/charger_differences.h"

#include "charger/charger_image.h"

namespace velmora {

PlannedChanges differencesFromCharger(const ChargerSettings &held, const WriteCheck &wanted) {
    // The same comparison a write makes against its backup read.
    const ChargerImage image = imageOfSettings(held);
    return plannedChanges(wanted, &image);
}

} // namespace velmora
