#pragma once

#include "app/port_choice.h"

#include <QByteArray>
#include <QStringList>

namespace velmora {

// `velmora ports`: one line for each port, its kernel name first, then what is known of it
// ("/dev/ttyUSB0  FT232R USB UART; maker FTDI; serial number A50; stable name /dev/serial/...").
QStringList portLines(const QList<DetectedPort> &ports);
// The same as a JSON array of objects with "port", "description", "maker", "serialNumber" and
// "stableName" (null where there is none).
QByteArray portsJson(const QList<DetectedPort> &ports);

} // namespace velmora
