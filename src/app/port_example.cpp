/*
 * Picks at compile time a port name in the platform's own spelling.
 */
#include "app/port_example.h"

#include <QtGlobal>

namespace velmora {

QString examplePortName() {
#ifdef Q_OS_WIN
    return QStringLiteral("COM3");
#else
    return QStringLiteral("/dev/ttyUSB0");
#endif
}

} // namespace velmora
