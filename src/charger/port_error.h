#pragma once

#include "charger/frontend.h"
#include "charger/port_platform.h"

#include <QSerialPort>
#include <QString>

namespace velmora {

// What went wrong with the serial port, in words for the user: which port, what happened and
// what to do about it. `deviceAccessible` says whether this user may read and write the device
// itself (portDeviceAccessible()); a permission refusal despite that means another program holds
// the port. On Windows the device is always accessible, so there a refusal is always taken for
// another program, and only Linux users are told how to get the rights. The advice speaks of
// Settings in the window and of --port and --baud on the command line.
QString describePortError(QSerialPort::SerialPortError error, const QString &port,
                          const QString &systemText, bool deviceAccessible,
                          Frontend frontend = Frontend::Window);

} // namespace velmora
