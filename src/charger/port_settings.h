#pragma once

#include "charger/line_format.h"

#include <QString>

namespace velmora {

// Which port the charger is on and at what speed; the rest of the line's framing is fixed (see
// line_format.h).
struct PortSettings {
    QString portName; // device path (/dev/ttyUSB0) or COM port (COM3)
    qint32 baudRate = kDefaultBaudRate;

    friend bool operator==(const PortSettings &, const PortSettings &) = default;
};

} // namespace velmora
