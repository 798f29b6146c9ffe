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
// The window program is missing or cannot run: the installation is broken (a shell says 127 for a
// command it cannot find).
inline constexpr int kExitWindowMissing = 127;
// Ended by a request (Ctrl+C, kill, the terminal closed): the command text on its way went out
// whole, standard error said what was done, then the program ends by the signal itself, so the
// shell reports 128 + N as for any other tool. Inside the program such an end is the status
// kExitBySignal + N, which main turns into the end by signal N.
inline constexpr int kExitBySignal = 128;

inline constexpr bool endsBySignal(int status) {
    return status > kExitBySignal;
}

// The status a failed command ends the program with: a write refused by its check, a backup
// that could not be kept and a memory file that could not be used are the file's fault (a full
// disk, a folder that cannot be written, a value the charger cannot take), so a script can tell
// them from the port's and the charger's.
int exitStatusOf(Failure::Kind kind);

// A fixed English word for the kind ("no-answer"), the same in every language, for scripts that
// must tell failures apart without reading the translated text.
const char *failureKindWord(Failure::Kind kind);

} // namespace velmora
