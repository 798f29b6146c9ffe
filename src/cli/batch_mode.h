#pragma once

#include "app/exit_status.h"
#include "cli/command_line.h"

namespace velmora {

// Runs `read`, `write` or `diff` without a window, with the same commands and memory file as the
// window. Progress and messages go to standard error; standard output carries only what the
// command gives: the memory file of `read -`, the differences of `diff`, the changes of
// `write --dry-run`. A run ended by a request (Ctrl+C, kill) returns kExitBySignal + N, which
// endProcess() turns into the end by signal N.
int runBatch(int argc, char **argv, const CommandLine &line);

} // namespace velmora
