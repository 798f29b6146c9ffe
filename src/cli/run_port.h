#pragma once

#include "app/simulated_charger.h"
#include "charger/port_settings.h"
#include "cli/command_line.h"

#include <QString>

#include <memory>

namespace velmora {

// The port a run talks to, and the simulator behind it when the run asked for one; the
// simulator lives as long as this does.
struct RunPort {
    PortSettings settings;
    std::unique_ptr<SimulatedCharger> simulator;
    // Where writes keep the charger's previous settings: on the simulator a folder of its own,
    // so that its made-up settings never stand among a real charger's backups.
    QString backupFolder;
};

// The window and batch mode start the same way: the command line's port and speed, else the
// remembered or detected one; with --simulate the built-in simulator takes the port's place.
RunPort prepareRunPort(const CommandLine &line);

} // namespace velmora
