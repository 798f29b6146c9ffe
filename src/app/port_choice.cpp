#include "app/port_choice.h"

#include "charger/port_platform.h"

#include <QSerialPortInfo>
#include <QSettings>

namespace velmora {

namespace {
const QString kPortKey = QStringLiteral("serial/port");
const QString kBaudKey = QStringLiteral("serial/baud");
} // namespace

QList<DetectedPort> detectSerialPorts() {
    QList<DetectedPort> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString name = info.portName();
        // USB adapters announce a vendor id; the name catches those that do not.
        const bool usb = info.hasVendorIdentifier() || name.contains(QLatin1String("USB")) ||
                         name.contains(QLatin1String("ACM"));
        ports.append({openablePortName(info), info.description(), usb, info.manufacturer()});
    }
    return ports;
}

PortSettings chooseStartupPort(const std::optional<PortSettings> &remembered,
                               const QList<DetectedPort> &detected) {
    if (remembered && !remembered->portName.isEmpty())
        return *remembered;
    PortSettings settings;
    if (remembered)
        settings.baudRate = remembered->baudRate;
    for (const DetectedPort &port : detected) {
        if (port.isUsb) {
            settings.portName = port.systemLocation;
            return settings;
        }
    }
    settings.portName = detected.isEmpty() ? platformFirstPort() : detected.first().systemLocation;
    return settings;
}

PortSettings portForRun(const std::optional<QString> &port, const std::optional<qint32> &baud,
                        bool simulated, const std::function<QList<DetectedPort>()> &detect) {
    const std::optional<PortSettings> remembered = loadRememberedPort();
    // Asking the system for its ports takes a noticeable part of the start-up.
    const bool needed = !port && !simulated && !(remembered && !remembered->portName.isEmpty());
    PortSettings settings =
        chooseStartupPort(remembered, needed ? detect() : QList<DetectedPort>{});
    if (port)
        settings.portName = *port;
    if (baud)
        settings.baudRate = *baud;
    return settings;
}

std::optional<PortSettings> loadRememberedPort() {
    QSettings store;
    if (!store.contains(kPortKey))
        return std::nullopt;
    PortSettings settings;
    settings.portName = store.value(kPortKey).toString();
    const qint32 baud = store.value(kBaudKey, kDefaultBaudRate).toInt();
    settings.baudRate = isSupportedBaudRate(baud) ? baud : kDefaultBaudRate;
    return settings;
}

void rememberPort(const PortSettings &settings) {
    QSettings store;
    store.setValue(kPortKey, settings.portName);
    store.setValue(kBaudKey, settings.baudRate);
}

} // namespace velmora
