#include "app/run_port.h"

#include "app/port_choice.h"

namespace velmora {

std::optional<RunPort> prepareRunPort(const CommandLine &line, QString *error) {
    RunPort run;
    run.settings = portForRun(line.port, line.baudRate, line.simulate);
    if (!line.simulate)
        return run;
    run.simulator = SimulatedCharger::start(run.settings.baudRate, error);
    if (!run.simulator)
        return std::nullopt;
    run.settings.portName = run.simulator->devicePath();
    return run;
}

} // namespace velmora
