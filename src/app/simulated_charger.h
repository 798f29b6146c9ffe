#pragma once

#include <QString>

#include <memory>

namespace velmora {

namespace sim {
class ChargerSimulator;
}

// A charger simulator running inside this process, for trying every command without a charger.
class SimulatedCharger {
public:
    ~SimulatedCharger();

    // Starts one on a new pseudo-terminal; null and *error set when the system refuses one.
    static std::unique_ptr<SimulatedCharger> start(qint32 baudRate, QString *error);

    // The device to open.
    QString devicePath() const;

private:
    SimulatedCharger();
    std::unique_ptr<sim::ChargerSimulator> m_simulator;
};

} // namespace velmora
