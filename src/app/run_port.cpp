/*
 * Turns the command line into the port settings and backup folder of a run, with a simulator when
 * one is asked for.
 */
#include "app/run_port.h"

#include "app/port_choice.h"
#include "memfile/backup_store.h"

namespace velmora {

std::optional<RunPort> prepareRunPort(const CommandLine &line, QString *error) {
    RunPort run;
    run.settings = portForRun(line.port, line.baudRate, line.simulate);
    run.backupFolder = defaultBackupFolder();
    if (!line.simulate)
        return run;
    // An empty folder must stay empty: with the suffix it would become "/simulator", at the root.
    if (!run.backupFolder.isEmpty())
        run.backupFolder += QStringLiteral("/simulator");
    // Needs the baud rate settled above, and gives the device path that replaces the port name
    // below.
    run.simulator = SimulatedCharger::start(run.settings.baudRate, error);
    if (!run.simulator)
        return std::nullopt;
    run.settings.portName = run.simulator->devicePath();
    return run;
}

} // namespace velmora
