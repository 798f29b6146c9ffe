#include "app/simulated_charger.h"

#include "sim/charger_simulator.h"

namespace velmora {

SimulatedCharger::SimulatedCharger() = default;
SimulatedCharger::~SimulatedCharger() = default;

std::unique_ptr<SimulatedCharger> SimulatedCharger::start(qint32 baudRate, QString *error) {
    sim::SimulatorOptions options;
    options.baudRate = baudRate;
    std::unique_ptr<SimulatedCharger> charger(new SimulatedCharger);
    charger->m_simulator = std::make_unique<sim::ChargerSimulator>(options);
    std::string reason;
    if (!charger->m_simulator->start(&reason)) {
        if (error)
            *error = QStringLiteral("Cannot start the charger simulator: %1")
                         .arg(QString::fromStdString(reason));
        return nullptr;
    }
    return charger;
}

QString SimulatedCharger::devicePath() const {
    return QString::fromStdString(m_simulator->devicePath());
}

} // namespace velmora
