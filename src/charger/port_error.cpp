#include "charger/port_error.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::PortError)
};

// The system's own words, appended where they help someone who asks for support.
QString detail(const QString &systemText) {
    return systemText.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(systemText);
}

bool inWindow(Frontend frontend) {
    return frontend == Frontend::Window;
}

} // namespace

QString describePortError(QSerialPort::SerialPortError error, const QString &port,
                          const QString &systemText, bool deviceAccessible, Frontend frontend) {
    if (port.isEmpty())
        return inWindow(frontend)
                   ? Texts::tr("No serial port is chosen. Choose the charger's port in Settings.")
                   : Texts::tr("No serial port is chosen. Give the charger's port with --port.");

    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return (inWindow(frontend)
                    ? Texts::tr("The serial port %1 does not exist. Check that the charger's "
                                "cable is plugged in and that %1 is the port chosen in "
                                "Settings.")
                    : Texts::tr("The serial port %1 does not exist. Check that the charger's "
                                "cable is plugged in and that --port names its port."))
            .arg(port);
    case QSerialPort::PermissionError:
        if (deviceAccessible)
            return (inWindow(frontend)
                        ? Texts::tr("The serial port %1 is in use by another program. Close "
                                    "that program, or choose another port in Settings.")
                        : Texts::tr("The serial port %1 is in use by another program. Close "
                                    "that program, or give another port with --port."))
                .arg(port);
        return Texts::tr("You have no permission to use the serial port %1. On Linux, add "
                         "yourself to the dialout group with \"sudo usermod -aG dialout "
                         "$USER\", then log out and log in again.")
            .arg(port);
    case QSerialPort::OpenError:
        return Texts::tr("The serial port %1 is already open.").arg(port);
    case QSerialPort::ResourceError:
        return Texts::tr("The connection to the charger on %1 was lost%2: the cable may have "
                         "been pulled. Check the cable; the next command opens the port "
                         "again.")
            .arg(port, detail(systemText));
    case QSerialPort::WriteError:
        return Texts::tr("Sending to the charger on %1 failed%2. Check the cable; the next "
                         "command opens the port again.")
            .arg(port, detail(systemText));
    case QSerialPort::ReadError:
        // A hang-up reads as end of file, for which the system gives no reason of its own: the
        // text that comes with it is left over from an earlier call, so it is not shown.
        return Texts::tr("The connection to the charger on %1 was lost: nothing more can be "
                         "read from the port, the cable may have been pulled. Check the "
                         "cable; the next command opens the port again.")
            .arg(port);
    case QSerialPort::UnsupportedOperationError:
        return (inWindow(frontend)
                    ? Texts::tr("The serial port %1 does not accept the line settings%2. "
                                "Choose another speed or port in Settings.")
                    : Texts::tr("The serial port %1 does not accept the line settings%2. "
                                "Give another speed with --baud or another port with --port."))
            .arg(port, detail(systemText));
    case QSerialPort::NoError:
    case QSerialPort::UnknownError:
    case QSerialPort::TimeoutError:
    case QSerialPort::NotOpenError:
        break;
    }
    return Texts::tr("The serial port %1 reported an error%2.").arg(port, detail(systemText));
}

} // namespace velmora
