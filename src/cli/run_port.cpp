/*
 * Settles the port, the backup folder and, if asked for, the simulator of a run.
 */
#include "cli/run_port.h"

#include "app/port_choice.h"
#include "memfile/backup_store.h"

namespace velmora {

RunPort prepareRunPort(const CommandLine &line) {
    RunPort run;
    run.settings = portForRun(line.port, line.baudRate, line.simulate);
    run.backupFolder = defaultBackupFolder();
    if (!line.simulate)
        return run;
    // An unknown folder stays empty; appending would turn it into "/simulator" at the root.
    if (!run.backupFolder.isEmpty())
        run.backupFolder += QStringLiteral("/simulator");
    run.simulator = std::make_unique<SimulatedCharger>();
    run.settings.portName = SimulatedCharger::portName();
    return run;
}

} // namespace velmora
