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
    case Failure::Kind::Refused:
    case Failure::Kind::BackupNotKept:
    case Failure::Kind::FileUnreadable:
    case Failure::Kind::FileMalformed:
    case Failure::Kind::FileUnwritable:
        return kExitFile;
    }
    return kExitCharger;
}

} // namespace velmora
