#pragma once

#include "app/command_line.h"
#include "app/exit_status.h"

namespace velmora {

// Runs `read` or `write` without a window, with the same commands and memory file as the window.
// Progress goes to standard error; standard output stays empty.
int runBatch(int argc, char **argv, const CommandLine &line);

} // namespace velmora
