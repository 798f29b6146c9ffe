#pragma once

#include "charger/port_platform.h"
#include "model/failure.h"

#include <QSerialPort>
#include <QString>

namespace velmora {

// What went wrong with the serial port: which port and what happened, in words for the user, and
// the kind of failure. `deviceAccessible` says whether this user may read and write the device
// itself (portDeviceAccessible()); a permission refusal despite that means another program holds
// the port. On Windows the device is always accessible, so there a refusal is always taken for
// another program, and only Linux users are told how to get the rights. Where the remedy is a
// different port or speed the kind says so (PortNotChosen, PortMissing, PortInUse,
// PortRefusesSettings) and the detail leaves it out: the window and the command line name it in
// their own terms.
Failure describePortError(QSerialPort::SerialPortError error, const QString &port,
                          const QString &systemText, bool deviceAccessible);

} // namespace velmora
