/*
 * Finds the serial ports, picks the one a run opens and keeps the user's choice in QSettings.
 * Detection feeds both the choice and the refusal text, and is passed in as a function so that it
 * runs only when its result is needed. A remembered choice settles the device only if its port
 * name is non-empty; portForRun() and refuseUnnamedPort() both apply that test. Values from the
 * command line are laid over the choice last, so they win over remembered ones.
 */
#include "app/port_choice.h"

#include "charger/port_device.h"
#include "charger/port_platform.h"

#include <QCoreApplication>
#include <QSerialPortInfo>
#include <QSettings>

namespace velmora {

namespace {
const QString kPortKey = QStringLiteral("serial/port");
const QString kBaudKey = QStringLiteral("serial/baud");

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::PortChoice)
};
} // namespace

QList<DetectedPort> detectSerialPorts() {
    QList<DetectedPort> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString name = info.portName();
        // USB adapters announce a vendor id; the name catches those that do not.
        const bool usb = info.hasVendorIdentifier() || name.contains(QLatin1String("USB")) ||
                         name.contains(QLatin1String("ACM"));
        ports.append({openablePortName(info),
                      info.description(),
                      usb,
                      info.manufacturer(),
                      info.serialNumber(),
                      {}});
    }
    // The entries start without a stable name; it has to be filled in before the list is returned,
    // because preferredName() falls back to the system location while it is empty.
    addStableNames(ports, stablePortNameFolder());
    return ports;
}

QString portDetails(const DetectedPort &port) {
    QStringList parts;
    if (!port.description.isEmpty())
        parts << port.description;
    if (!port.manufacturer.isEmpty())
        parts << Texts::tr("maker %1").arg(port.manufacturer);
    if (!port.serialNumber.isEmpty())
        parts << Texts::tr("serial number %1").arg(port.serialNumber);
    if (!port.stableName.isEmpty())
        parts << Texts::tr("stable name %1").arg(port.stableName);
    return parts.join(QLatin1String("; "));
}

void addStableNames(QList<DetectedPort> &ports, const QString &stableNameFolder) {
    const QHash<QString, QString> stable = stablePortNames(stableNameFolder);
    if (stable.isEmpty())
        return;
    // Names are matched by the device they resolve to, so a link and /dev/ttyUSB0 meet if they
    // lead to the same one. A port without a match gets an empty name, also in place of an earlier
    // one.
    for (DetectedPort &port : ports)
        port.stableName = stable.value(canonicalPortDevice(port.systemLocation));
}

PortSettings chooseStartupPort(const std::optional<PortSettings> &remembered,
                               const QList<DetectedPort> &detected) {
    if (remembered && !remembered->portName.isEmpty())
        return *remembered;
    PortSettings settings;
    // An entry with an empty port name still contributes its speed; only the device is chosen
    // anew.
    if (remembered)
        settings.baudRate = remembered->baudRate;
    for (const DetectedPort &port : detected) {
        if (port.isUsb) {
            settings.portName = port.preferredName();
            return settings;
        }
    }
    settings.portName = detected.isEmpty() ? platformFirstPort() : detected.first().preferredName();
    return settings;
}

PortSettings portForRun(const std::optional<QString> &port, const std::optional<qint32> &baud,
                        bool simulated, const std::function<QList<DetectedPort>()> &detect) {
    const std::optional<PortSettings> remembered = loadRememberedPort();
    // Asking the system for its ports takes a noticeable part of the start-up.
    const bool needed = !port && !simulated && !(remembered && !remembered->portName.isEmpty());
    // With detection skipped, the empty list can make the choice fall to platformFirstPort(); a
    // given port replaces that name just below.
    PortSettings settings =
        chooseStartupPort(remembered, needed ? detect() : QList<DetectedPort>{});
    if (port)
        settings.portName = *port;
    if (baud)
        settings.baudRate = *baud;
    return settings;
}

QString unnamedPortMessage(const QList<DetectedPort> &detected) {
    QStringList lines{Texts::tr("No port given: name the charger's port with --port DEVICE; "
                                "without one nothing is sent, as no port is remembered.")};
    if (detected.isEmpty()) {
        lines << Texts::tr("No serial ports were found.");
        return lines.join(QLatin1Char('\n'));
    }
    lines << Texts::tr("The serial ports of this computer:");
    for (const DetectedPort &port : detected) {
        lines << (port.description.isEmpty()
                      ? QStringLiteral("  %1").arg(port.systemLocation)
                      : QStringLiteral("  %1 (%2)").arg(port.systemLocation, port.description));
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> refuseUnnamedPort(const std::optional<QString> &port,
                                         const std::function<QList<DetectedPort>()> &detect) {
    if (port)
        return std::nullopt;
    const std::optional<PortSettings> remembered = loadRememberedPort();
    if (remembered && !remembered->portName.isEmpty())
        return std::nullopt;
    return unnamedPortMessage(detect());
}

std::optional<PortSettings> loadRememberedPort() {
    // This and rememberPort() open the default store, which Qt locates by the application's
    // organization and application names, so these must be set before either is called.
    QSettings store;
    // The port key decides whether anything is remembered: a stored speed alone is ignored.
    if (!store.contains(kPortKey))
        return std::nullopt;
    PortSettings settings;
    settings.portName = store.value(kPortKey).toString();
    // Stored settings can be edited outside the program, so a speed that isSupportedBaudRate()
    // rejects is replaced by the default, while the port name is kept.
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
