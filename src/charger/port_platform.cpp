#include "charger/port_platform.h"

#include <QSerialPortInfo>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QRegularExpression>
#else
#include <QFile>
#include <unistd.h>
#endif

namespace velmora {

#ifdef Q_OS_WIN

QString platformFirstPort() {
    return QStringLiteral("COM1");
}

QString examplePortName() {
    return QStringLiteral("COM3");
}

QString openablePortName(const QSerialPortInfo &info) {
    return info.portName();
}

namespace {

// "COM3", "\\.\COM3" and "com3" name the same port.
QString bareComName(const QString &port) {
    QString name = port;
    if (name.startsWith(QLatin1String("\\\\.\\")))
        name.remove(0, 4);
    return name.toUpper();
}

} // namespace

bool portDeviceExists(const QString &port) {
    // Windows has no device node to look at; the ports it reports are the ones that exist.
    const QString wanted = bareComName(port);
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (bareComName(info.portName()) == wanted)
            return true;
    }
    return false;
}

bool portDeviceAccessible(const QString &) {
    return true;
}

#else

QString platformFirstPort() {
    return QStringLiteral("/dev/ttyS0");
}

QString examplePortName() {
    return QStringLiteral("/dev/ttyUSB0");
}

QString openablePortName(const QSerialPortInfo &info) {
    return info.systemLocation();
}

namespace {

// A bare name such as ttyUSB0 lives in /dev, as QSerialPort resolves it.
QByteArray devicePath(const QString &port) {
    return QFile::encodeName(port.startsWith(QLatin1Char('/')) ? port
                                                               : QStringLiteral("/dev/") + port);
}

} // namespace

bool portDeviceExists(const QString &port) {
    return ::access(devicePath(port).constData(), F_OK) == 0;
}

bool portDeviceAccessible(const QString &port) {
    return ::access(devicePath(port).constData(), R_OK | W_OK) == 0;
}

#endif

} // namespace velmora
