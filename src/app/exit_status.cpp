/*
 * Translates a failure kind into the two things a script can compare, an exit status and a fixed
 * English word. Each is a switch without a default, so a compiler that checks enum switches can
 * point out a kind left out of either; a new kind needs an entry in both.
 */
#include "app/exit_status.h"

namespace velmora {

int exitStatusOf(Failure::Kind kind) {
    // Every kind is named, so a new one cannot fall to a status by accident.
    switch (kind) {
    case Failure::Kind::PortUnavailable:
    case Failure::Kind::PortNotChosen:
    case Failure::Kind::PortMissing:
    case Failure::Kind::PortInUse:
    case Failure::Kind::PortRefusesSettings:
    case Failure::Kind::LineLost:
    case Failure::Kind::NoAnswer:
    case Failure::Kind::Overrun:
    case Failure::Kind::BadReply:
    case Failure::Kind::NoCalibration:
    case Failure::Kind::BackupNotRead:
    case Failure::Kind::BackupWithoutCalibration:
    case Failure::Kind::StoppedAnswering:
    case Failure::Kind::NotConfirmed:
        return kExitCharger;
    // What counts is where the fault lies: a backup that could not be read from the charger is
    // above with status 1, one that could not be kept on disk is here with status 3.
    case Failure::Kind::Refused:
    case Failure::Kind::BackupNotKept:
    case Failure::Kind::FileUnreadable:
    case Failure::Kind::FileMalformed:
    case Failure::Kind::FileUnwritable:
        return kExitFile;
    }
    // Each case returns, so this is reached only by a value that matches none of them; it counts
    // as a charger failure.
    return kExitCharger;
}

// The words are string literals that last as long as the program, so a caller may keep the pointer
// and must not free it.
const char *failureKindWord(Failure::Kind kind) {
    // Once published, a word stays: scripts compare against it.
    switch (kind) {
    case Failure::Kind::PortUnavailable:
        return "port-unavailable";
    case Failure::Kind::PortNotChosen:
        return "port-not-chosen";
    case Failure::Kind::PortMissing:
        return "port-missing";
    case Failure::Kind::PortInUse:
        return "port-in-use";
    case Failure::Kind::PortRefusesSettings:
        return "port-refuses-settings";
    case Failure::Kind::LineLost:
        return "line-lost";
    case Failure::Kind::NoAnswer:
        return "no-answer";
    case Failure::Kind::Overrun:
        return "overrun";
    case Failure::Kind::BadReply:
        return "bad-reply";
    case Failure::Kind::NoCalibration:
        return "no-calibration";
    case Failure::Kind::Refused:
        return "refused";
    case Failure::Kind::BackupNotRead:
        return "backup-not-read";
    case Failure::Kind::BackupNotKept:
        return "backup-not-kept";
    case Failure::Kind::BackupWithoutCalibration:
        return "backup-without-calibration";
    case Failure::Kind::StoppedAnswering:
        return "stopped-answering";
    case Failure::Kind::NotConfirmed:
        return "not-confirmed";
    case Failure::Kind::FileUnreadable:
        return "file-unreadable";
    case Failure::Kind::FileMalformed:
        return "file-malformed";
    case Failure::Kind::FileUnwritable:
        return "file-unwritable";
    }
    // Only for a value outside the cases above, so the caller still gets a printable word and not
    // a null pointer.
    return "unknown";
}

} // namespace velmora
