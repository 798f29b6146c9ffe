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
        // The serial port could not be opened: forbidden, already open, or another fault. The
        // four kinds after it are the refusals whose remedy is a different port or speed, which
        // the window and the command line each offer in their own way.
        PortUnavailable,
        // No port is chosen.
        PortNotChosen,
        // The chosen port does not exist.
        PortMissing,
        // Another program holds the port.
        PortInUse,
        // The port does not take the line settings (the speed).
        PortRefusesSettings,
        // The open line failed: a pulled cable, a device error.
        LineLost,
        // The charger sent nothing.
        NoAnswer,
        // The charger does not stop sending: more than a reply can be, or for longer.
        Overrun,
        // A reply that does not fit the memory it was asked for.
        BadReply,
        // The replies carried no calibration values.
        NoCalibration,
        // A write's check refused what it was to send: nothing was sent.
        Refused,
        // The read before a write failed: nothing was written.
        BackupNotRead,
        // The read before a write found no calibration values, so the backup could not hold
        // them: nothing was written.
        BackupWithoutCalibration,
        // The charger's settings could not be kept before a write: nothing was written.
        BackupNotKept,
        // The charger stopped answering in the middle of a write: the rest was not sent.
        StoppedAnswering,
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
