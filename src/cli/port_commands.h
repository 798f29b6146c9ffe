#pragma once

#include "cli/command_line.h"

namespace velmora {

class TerminationRequests;

// `velmora ports`: the serial ports on standard output, as lines or as JSON; always done.
int runPorts(const CommandLine &line);
// `velmora find`: looks for the charger on the candidates (every port detected unless the
// command line names them) and prints the port and speed that answered. Done when one
// answered, the no-answer status when none did.
int runFind(const CommandLine &line, TerminationRequests &requests);

} // namespace velmora
