#pragma once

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

} // namespace velmora
