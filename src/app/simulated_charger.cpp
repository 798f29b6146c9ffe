/*
 * Owns the simulated line and lends it to a link under the simulator's port name.
 */
#include "app/simulated_charger.h"

#include "charger/serial_link.h"
#include "sim/simulated_line.h"

namespace velmora {

SimulatedCharger::SimulatedCharger() : m_line(std::make_unique<sim::SimulatedLine>()) {}
// Defined here because unique_ptr needs the complete SimulatedLine to delete it.
SimulatedCharger::~SimulatedCharger() = default;

QString SimulatedCharger::portName() {
    return QStringLiteral("simulator");
}

void SimulatedCharger::attachTo(SerialLink &link) {
    link.setStandIn(portName(), m_line.get());
}

} // namespace velmora
