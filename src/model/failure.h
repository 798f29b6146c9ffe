#pragma once

#include "model/place.h"

#include <QString>

namespace velmora {

// Why a command on the charger, a memory file or a backup did not do what was asked. The
// libraries say what went wrong and where; the window and the command line each word the advice
// for their own user (a control of the window, an option of the command line), and the command
// line maps the kind to its exit status.
struct Failure {
    enum class Kind {
        // The serial port could not be opened: missing, busy, forbidden.
        PortUnavailable,
        // The open line failed: a pulled cable, a device error.
        LineLost,
        // The charger sent nothing, or too much to be a reply.
        NoAnswer,
        // A reply that does not fit the memory it was asked for.
        BadReply,
        // The replies carried no calibration values.
        NoCalibration,
        // A write's check refused what it was to send: nothing was sent.
        Refused,
        // The read before a write failed: nothing was written.
        BackupNotRead,
        // The charger's settings could not be kept before a write: nothing was written.
        BackupNotKept,
        // After a write the charger does not hold what it should.
        NotConfirmed,
        // A memory file that is missing, unreadable or not a file.
        FileUnreadable,
        // A memory file whose contents do not parse.
        FileMalformed,
        // A memory file that could not be written.
        FileUnwritable,
    };

    Kind kind = Kind::NoAnswer;
    // The memory or value it concerns; the table for one that concerns the whole.
    Place place = Place::table();
    // The sentence for the user, the same in the window and on the command line.
    QString detail;

    friend bool operator==(const Failure &, const Failure &) = default;
};

} // namespace velmora
