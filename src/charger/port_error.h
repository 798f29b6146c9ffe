#pragma once

#include "charger/port_platform.h"

#include <QSerialPort>
#include <QString>

namespace velmora {

// What went wrong with the serial port, in words for the user: which port, what happened and
// what to do about it. `deviceAccessible` says whether this user may read and write the device
// itself; a permission refusal despite that means another program holds the port.
QString describePortError(QSerialPort::SerialPortError error, const QString &port,
                          const QString &systemText, bool deviceAccessible);

} // namespace velmora
