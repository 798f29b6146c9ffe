/*
 * Turns a QSerialPort error code into a Failure that carries a kind for the program and a sentence
 * for the user. An empty port name is settled first; after that the code picks the case, and only
 * a permission refusal also looks at deviceAccessible. Resource, write and read errors share the
 * kind LineLost and differ in wording. Nothing is kept between calls.
 */
#include "charger/port_error.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace velmora {

namespace {

struct Texts {
    // Gives these free functions a tr(). Translations are looked up under this context name, so
    // changing it loses them until the catalogues follow.
    Q_DECLARE_TR_FUNCTIONS(velmora::PortError)
};

// The system's own words, appended where they help someone who asks for support.
QString detail(const QString &systemText) {
    // The leading space belongs to the detail, so "failed%2." becomes "failed (I/O error)." with a
    // system text and plain "failed." without one.
    return systemText.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(systemText);
}

Failure portFailure(Failure::Kind kind, const QString &text) {
    return Failure{kind, Place::table(), text};
}

} // namespace

Failure describePortError(QSerialPort::SerialPortError error, const QString &port,
                          const QString &systemText, bool deviceAccessible) {
    using Kind = Failure::Kind;
    // Tested before the error code, so no message below can have a gap where the port's name goes.
    if (port.isEmpty())
        return portFailure(Kind::PortNotChosen, Texts::tr("No serial port is chosen."));

    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return portFailure(Kind::PortMissing,
                           Texts::tr("The serial port %1 does not exist.").arg(port));
    case QSerialPort::PermissionError:
        if (deviceAccessible)
            return portFailure(
                Kind::PortInUse,
                Texts::tr("The serial port %1 is in use by another program.").arg(port));
        return portFailure(
            Kind::PortUnavailable,
            Texts::tr("You have no permission to use the serial port %1. On Linux, add "
                      "yourself to the dialout group with \"sudo usermod -aG dialout "
                      "$USER\", then log out and log in again.")
                .arg(port));
    // QSerialPort reports this when the same object is opened twice, so it is not PortInUse, which
    // blames another program.
    case QSerialPort::OpenError:
        return portFailure(Kind::PortUnavailable,
                           Texts::tr("The serial port %1 is already open.").arg(port));
    // Both values go into one arg() call: a "%1" or "%2" inside the system's text is then left
    // alone, where chained calls could replace it.
    case QSerialPort::ResourceError:
        return portFailure(
            Kind::LineLost,
            Texts::tr("The connection to the charger on %1 was lost%2: the cable may have "
                      "been pulled. Check the cable; the next command opens the port "
                      "again.")
                .arg(port, detail(systemText)));
    case QSerialPort::WriteError:
        return portFailure(Kind::LineLost,
                           Texts::tr("Sending to the charger on %1 failed%2. Check the cable; the "
                                     "next command opens the port again.")
                               .arg(port, detail(systemText)));
    case QSerialPort::ReadError:
        // A hang-up reads as end of file, for which the system gives no reason of its own: the
        // text that comes with it is left over from an earlier call, so it is not shown.
        return portFailure(
            Kind::LineLost,
            Texts::tr("The connection to the charger on %1 was lost: nothing more can be "
                      "read from the port, the cable may have been pulled. Check the "
                      "cable; the next command opens the port again.")
                .arg(port));
    case QSerialPort::UnsupportedOperationError:
        return portFailure(Kind::PortRefusesSettings,
                           Texts::tr("The serial port %1 does not accept the line settings%2.")
                               .arg(port, detail(systemText)));
    // Listed by name instead of under a default, so a compiler that checks switches can point out
    // a new enumerator. NoError gets a Failure too: callers must ask only after an error.
    case QSerialPort::NoError:
    case QSerialPort::UnknownError:
    case QSerialPort::TimeoutError:
    case QSerialPort::NotOpenError:
        break;
    }
    return portFailure(
        Kind::PortUnavailable,
        Texts::tr("The serial port %1 reported an error%2.").arg(port, detail(systemText)));
}

} // namespace velmora
