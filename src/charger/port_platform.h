#pragma once

#include <QString>

class QSerialPortInfo;

namespace velmora {

// What differs between the platforms about serial ports: their names, and what can be learnt
// about a port's device without opening it.

// The platform's first serial port, used when nothing else is known: COM1 on Windows,
// /dev/ttyS0 elsewhere.
QString platformFirstPort();

// A port name for help texts and messages: COM3 on Windows, /dev/ttyUSB0 elsewhere.
QString examplePortName();

// The name to open and to show for a port Qt detected: "COM3" on Windows (the user's name for
// it, not \\.\COM3), the device path elsewhere.
QString openablePortName(const QSerialPortInfo &info);

// Whether the port's device is there at all. QSerialPort locks a port before it opens the
// device, so a lock held elsewhere is reported as a permission error even for a missing device.
bool portDeviceExists(const QString &port);

// Whether this user has read and write rights on the port's device. On Windows a refused COM
// port is one that another program holds, so the answer there is always yes.
bool portDeviceAccessible(const QString &port);

} // namespace velmora
