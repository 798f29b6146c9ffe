#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// Which port the charger is on and at what speed. Line settings other than the speed are fixed:
// 8 data bits, no parity, one stop bit, no flow control.
// The charger's speed unless told otherwise.
inline constexpr qint32 kDefaultBaudRate = 19200;

struct PortSettings {
    QString portName; // device path, e.g. /dev/ttyUSB0
    qint32 baudRate = kDefaultBaudRate;

    friend bool operator==(const PortSettings &, const PortSettings &) = default;
};

// The two speeds the charger speaks.
inline const QList<qint32> kSupportedBaudRates{kDefaultBaudRate, 9600};
inline bool isSupportedBaudRate(qint32 baud) {
    return kSupportedBaudRates.contains(baud);
}

} // namespace velmora
