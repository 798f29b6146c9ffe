#pragma once

#include "charger/write_safety.h"

namespace velmora {

// How the window writes, as chosen in Setup and kept between runs: the guarantees of a write
// (verify and backup on, sending every memory off, until the user changes them) and whether a
// write shows what it will change and asks before it sends anything (on until turned off).
struct WriteSettings {
    WriteSafety safety;
    bool askFirst = true;

    friend bool operator==(const WriteSettings &, const WriteSettings &) = default;
};

// All four switches, loaded together and saved together. Only a clear value counts when loading
// (a boolean, or "true"/"false" from a hand-edited file); anything else keeps the default.
WriteSettings loadRememberedWriteSettings();
void rememberWriteSettings(const WriteSettings &settings);

} // namespace velmora
