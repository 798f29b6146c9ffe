#pragma once

#include "charger/port_platform.h"
#include "charger/port_settings.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace velmora {

// A serial port this computer has, as far as the choice of a default and the Setup list need to
// know. Description and maker are what Qt reports; either may be empty.
struct DetectedPort {
    QString systemLocation; // what to open, e.g. /dev/ttyUSB0 or COM3
    QString description;
    bool isUsb = false;
    QString manufacturer;
};

// The serial ports Qt detects on this computer.
QList<DetectedPort> detectSerialPorts();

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
