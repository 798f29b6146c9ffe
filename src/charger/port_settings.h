#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// Which port the charger is on and at what speed. Line settings other than the speed are fixed:
// 8 data bits, no parity, one stop bit, no flow control.
struct PortSettings {
    QString portName; // device path or system name, e.g. /dev/ttyUSB0 or COM3
    qint32 baudRate = 19200;

    friend bool operator==(const PortSettings &, const PortSettings &) = default;
};

// The two speeds the charger speaks.
inline const QList<qint32> kSupportedBaudRates{19200, 9600};
inline bool isSupportedBaudRate(qint32 baud) {
    return kSupportedBaudRates.contains(baud);
}

} // namespace velmora
