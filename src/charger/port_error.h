#pragma once

#include "charger/frontend.h"

#include <QSerialPort>
#include <QString>

namespace velmora {

// What went wrong with the serial port, in words for the user: which port, what happened and
// what to do about it. `deviceAccessible` says whether this user may read and write the device
// itself; a permission refusal despite that means another program holds the port. The advice
// speaks of Settings in the window and of --port and --baud on the command line.
QString describePortError(QSerialPort::SerialPortError error, const QString &port,
                          const QString &systemText, bool deviceAccessible,
                          Frontend frontend = Frontend::Window);

// Whether the port's device is there at all. QSerialPort locks a port before it opens the
// device, so a lock held elsewhere is reported as a permission error even for a missing device.
bool portDeviceExists(const QString &port);

// Whether this user has read and write rights on the port's device. On Windows a refused COM
// port is one that another program holds, so the answer there is always yes.
bool portDeviceAccessible(const QString &port);

} // namespace velmora
