#pragma once

#include "model/failure.h"

namespace velmora {

// The program's exit statuses, as the README, --help and the manual page give them.
inline constexpr int kExitDone = 0;
// The port or the charger failed.
inline constexpr int kExitCharger = 1;
// diff: the charger holds other settings than the file (a failed read is kExitCharger too).
inline constexpr int kExitDifferent = 1;
// Wrong usage: an unknown option, a missing file name.
inline constexpr int kExitUsage = 2;
// The memory file could not be read, written or parsed.
inline constexpr int kExitFile = 3;
// Interrupted (Ctrl+C, kill, the terminal closed): the command text on its way went out whole,
// then nothing more was sent.
inline constexpr int kExitInterrupted = 4;

// The status a failed command ends the program with: a write refused by its check, a backup
// that could not be kept and a memory file that could not be used are the file's fault (a full
// disk, a folder that cannot be written, a value the charger cannot take), so a script can tell
// them from the port's and the charger's.
int exitStatusOf(Failure::Kind kind);

} // namespace velmora
