#pragma once

#include "cli/command_line.h"
#include "cli/exit_status.h"

namespace velmora {

// Runs `read`, `write` or `diff` without a window, with the same commands and memory file as the
// window. Progress and messages go to standard error; standard output carries only what the
// command gives: the memory file of `read -`, the differences of `diff`, the changes of
// `write --dry-run`.
int runBatch(int argc, char **argv, const CommandLine &line);

} // namespace velmora
