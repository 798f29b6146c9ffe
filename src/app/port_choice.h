#pragma once

#include "charger/port_platform.h"
#include "charger/port_settings.h"
#include "charger/stable_port_names.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace velmora {

// A serial port this computer has, as far as the choice of a default, the Setup list and
// `velmora ports` need to know. Description, maker and serial number are what Qt reports; any
// may be empty.
struct DetectedPort {
    QString systemLocation; // the kernel's name of the day, e.g. /dev/ttyUSB0 or COM3
    QString description;
    bool isUsb = false;
    QString manufacturer;
    QString serialNumber;
    // The adapter's stable name (see stablePortNames()), empty where it has none.
    QString stableName;

    // The name to open and to remember: the stable one where there is one, so that a replug
    // under another kernel name still reaches the same adapter.
    QString preferredName() const { return stableName.isEmpty() ? systemLocation : stableName; }
    // Whether `port` names this port, by either of its names.
    bool isNamed(const QString &port) const {
        return port == systemLocation || (!stableName.isEmpty() && port == stableName);
    }
};

// What is known of `port` beyond its name, for `velmora ports` and Setup: "FT232R USB UART;
// maker FTDI; serial number A50; stable name /dev/serial/by-id/..."; empty when nothing is.
QString portDetails(const DetectedPort &port);

// The serial ports Qt detects on this computer, each with its stable name where it has one.
QList<DetectedPort> detectSerialPorts();
// Gives each of `ports` its stable name from `stableNameFolder`, matched by the device each
// name resolves to.
void addStableNames(QList<DetectedPort> &ports, const QString &stableNameFolder);

// The port to use when the command line names none: the remembered choice, else the first USB
// serial port, else the first serial port, else the platform's first port.
PortSettings chooseStartupPort(const std::optional<PortSettings> &remembered,
                               const QList<DetectedPort> &detected);

// The port a run uses: the command line's device and speed where given, the startup choice for
// the rest. Ports are detected only when the choice needs them: not for an explicit or
// remembered device, nor on the simulator (`simulated`), whose own device takes the port's place.
// `detect` asks the system for its ports.
PortSettings portForRun(const std::optional<QString> &port, const std::optional<qint32> &baud,
                        bool simulated = false,
                        const std::function<QList<DetectedPort>()> &detect = detectSerialPorts);

// Batch mode never guesses a port: a select sent to whatever device the computer has first may
// upset it. Nothing when the command line names a device (`port`) or one is remembered;
// otherwise the refusal, which lists the ports `detect` finds so the user can pick one.
std::optional<QString>
refuseUnnamedPort(const std::optional<QString> &port,
                  const std::function<QList<DetectedPort>()> &detect = detectSerialPorts);
// The refusal's text for the ports detected.
QString unnamedPortMessage(const QList<DetectedPort> &detected);

// The choice made in the Setup window, kept between runs.
std::optional<PortSettings> loadRememberedPort();
void rememberPort(const PortSettings &settings);

} // namespace velmora
