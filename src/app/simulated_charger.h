#pragma once

#include <QString>

#include <memory>

namespace velmora {

class SerialLink;

namespace sim {
class SimulatedLine;
}

// A charger simulator running inside this process, for trying every command without a charger.
// It needs no serial port or pseudo-terminal: the link talks to it through a stand-in line
// wherever the port is named portName().
class SimulatedCharger {
public:
    SimulatedCharger();
    ~SimulatedCharger();

    // The name the simulator goes by in the port settings.
    static QString portName();

    // Makes `link` talk to this simulator whenever its settings name portName(). The
    // simulator must outlive the link's use of it.
    void attachTo(SerialLink &link);

private:
    std::unique_ptr<sim::SimulatedLine> m_line;
};

} // namespace velmora
