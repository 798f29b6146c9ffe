#pragma once

#include "app/command_line.h"

namespace velmora {

// Exit statuses of `velmora read` and `velmora write`.
inline constexpr int kExitDone = 0;
inline constexpr int kExitCharger = 1;
inline constexpr int kExitFile = 3;

// Runs `read` or `write` without a window, with the same commands and memory file as the window.
// Progress goes to standard error; standard output stays empty.
int runBatch(int argc, char **argv, const CommandLine &line);

} // namespace velmora
