#include "charger/port_device.h"

#include <QFileInfo>
#include <QtGlobal>

namespace velmora {

#ifdef Q_OS_WIN

QString canonicalPortDevice(const QString &portName) {
    // COM ports are no files, and the system itself lets only one program open one.
    return portName;
}

#else

QString canonicalPortDevice(const QString &portName) {
    // A bare name lives in /dev, as QSerialPort resolves it.
    const QString path =
        portName.startsWith(QLatin1Char('/')) ? portName : QStringLiteral("/dev/") + portName;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // A name that does not resolve fails to open under its own name, with its own message.
    return canonical.isEmpty() ? portName : canonical;
}

#endif

} // namespace velmora
