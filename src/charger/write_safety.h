#pragma once

namespace velmora {

// The two guarantees of a write that the user may turn off, for a charger whose firmware cannot
// answer after a write. Both are on unless turned off in Setup or on the command line.
struct WriteSafety {
    bool verify = true;   // read every written memory back and confirm what the charger holds
    bool backup = true;   // save what the charger holds as a memory file before writing over it
    bool sendAll = false; // send every memory, also those the backup read shows the charger holds

    friend bool operator==(const WriteSafety &, const WriteSafety &) = default;
};

} // namespace velmora
