#pragma once

namespace velmora {

// How a write goes, as the user sets it in Setup or on the command line. The two guarantees,
// verify and backup, are on unless turned off, for a charger whose firmware cannot answer after
// a write; sendAll is off unless turned on. With verify and backup off the line carries exactly
// the write's own texts, every memory the write names.
struct WriteSafety {
    // Read the charger back after the write and compare it with what it must hold: with the
    // backup, the whole charger (all ten memories and the calibration); without it, the memories
    // and the calibration written.
    bool verify = true;
    // Before anything is written, read all ten memories and the calibration and keep them as a
    // memory file; if that read or the keeping fails, nothing is written. The read also tells
    // which memories differ: only those are sent, and the calibration only when it differs.
    bool backup = true;
    // Send every memory the write names, also those the charger already holds.
    bool sendAll = false;

    friend bool operator==(const WriteSafety &, const WriteSafety &) = default;
};

} // namespace velmora
