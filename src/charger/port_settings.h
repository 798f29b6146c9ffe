#pragma once

#include "charger/line_format.h"

#include <QString>

namespace velmora {

// Which port the charger is on and at what speed. Line settings other than the speed are fixed.

struct PortSettings {
    QString portName; // device path, e.g. /dev/ttyUSB0
    qint32 baudRate = kDefaultBaudRate;

    friend bool operator==(const PortSettings &, const PortSettings &) = default;
};

} // namespace velmora
