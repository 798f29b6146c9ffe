/*
 * Checks the way from a serial port error to the sentence a user reads. The error, the port name,
 * the system's text and whether the device is accessible first become a Failure with a kind and a
 * detail; failureText then words it for the window or the command line. Most tests go through a
 * local helper that does both steps, while one looks at the Failure itself. The last tests, which
 * differ between Windows and other systems, ask the real system whether a port exists and is
 * accessible.
 */
#include "charger/port_error.h"

#include "app/failure_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Failure messages go to a standard stream, so the QString is turned into a std::string first.
std::string text(const QString &s) {
    return s.toStdString();
}

// The message as the window or the command line shows it.
QString describePortError(QSerialPort::SerialPortError error, const QString &port,
                          const QString &systemText, bool deviceAccessible,
                          Frontend frontend = Frontend::Window) {
    // The qualifier is needed: inside this unnamed namespace the plain name finds this helper,
    // while velmora:: finds the function declared in velmora itself, which returns the Failure.
    return failureText(velmora::describePortError(error, port, systemText, deviceAccessible),
                       frontend, {port, {}});
}

TEST(PortErrorMessages, NameThePortSayWhatHappenedAndWhatToDo) {
    const QString port = QStringLiteral("/dev/ttyUSB0");
    const QString system = QStringLiteral("Input/output error");
    struct Case {
        QSerialPort::SerialPortError error;
        bool accessible;
        // Fragments rather than whole sentences, so the wording can change as long as the facts
        // and the advice stay.
        QStringList mustContain;
    };
    // PermissionError stands here twice because the accessible flag chooses the message: with true
    // another program has the port, with false the user lacks the rights and is told about the
    // dialout group. The system's text is demanded only in the rows that list it.
    const Case cases[] = {
        {QSerialPort::DeviceNotFoundError, false, {"does not exist", "cable", "Settings"}},
        {QSerialPort::PermissionError, true, {"in use by another program"}},
        {QSerialPort::PermissionError,
         false,
         {"no permission", "dialout", "sudo usermod -aG dialout $USER", "log out"}},
        {QSerialPort::ResourceError, true, {"was lost", "cable", "opens the port again", system}},
        {QSerialPort::WriteError, true, {"Sending", "cable", system}},
        {QSerialPort::ReadError, true, {"was lost", "cable", "opens the port again"}},
        {QSerialPort::UnsupportedOperationError, true, {"line settings", "Settings", system}},
        {QSerialPort::UnknownError, true, {"reported an error", system}},
    };
    for (const Case &c : cases) {
        // Both PermissionError rows give the same number here, so the message printed on a failure
        // is what tells them apart.
        SCOPED_TRACE(int(c.error));
        const QString message = describePortError(c.error, port, system, c.accessible);
        EXPECT_TRUE(message.contains(port)) << text(message);
        for (const QString &part : c.mustContain)
            EXPECT_TRUE(message.contains(part)) << text(message) << " lacks " << text(part);
    }
}

TEST(PortErrorMessages, OnTheCommandLineTheyNameItsOptionsNotTheWindow) {
    const QString port = QStringLiteral("/dev/ttyUSB0");
    const struct {
        QSerialPort::SerialPortError error;
        bool accessible;
        QString port;
        // In the last two rows the remedy is the same for both frontends, a cable or a group, so
        // no option is named there.
        const char *advice; // what the window's message says of Settings instead
    } cases[] = {
        {QSerialPort::DeviceNotFoundError, false, port, "--port"},
        {QSerialPort::PermissionError, true, port, "--port"},
        {QSerialPort::UnsupportedOperationError, true, port, "--baud"},
        {QSerialPort::NoError, true, QString(), "--port"},
        {QSerialPort::ResourceError, true, port, "cable"},
        {QSerialPort::PermissionError, false, port, "dialout"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.error));
        const QString message = describePortError(c.error, c.port, QStringLiteral("why"),
                                                  c.accessible, Frontend::CommandLine);
        EXPECT_TRUE(message.contains(QLatin1String(c.advice))) << text(message);
        // Checked for each row, so a remedy worded for the window can't slip into the command
        // line's text.
        EXPECT_FALSE(message.contains(QLatin1String("Settings"))) << text(message);
    }
}

// The kind says whether the remedy is another port or speed, which each frontend words itself;
// the detail, which is the same for both, leaves that remedy out.
TEST(PortErrorMessages, TheKindNamesTheRemedyAndTheDetailLeavesItToTheFrontend) {
    const QString port = QStringLiteral("/dev/ttyUSB0");
    using Kind = Failure::Kind;
    // The kind depends on more than the error: an empty port name gives PortNotChosen, and
    // PermissionError becomes PortInUse or PortUnavailable by the accessible flag. Resource, write
    // and read errors share LineLost.
    const struct {
        QSerialPort::SerialPortError error;
        bool accessible;
        QString port;
        Kind kind;
    } cases[] = {
        {QSerialPort::NoError, true, QString(), Kind::PortNotChosen},
        {QSerialPort::DeviceNotFoundError, false, port, Kind::PortMissing},
        {QSerialPort::PermissionError, true, port, Kind::PortInUse},
        {QSerialPort::UnsupportedOperationError, true, port, Kind::PortRefusesSettings},
        {QSerialPort::PermissionError, false, port, Kind::PortUnavailable},
        {QSerialPort::OpenError, true, port, Kind::PortUnavailable},
        {QSerialPort::UnknownError, true, port, Kind::PortUnavailable},
        {QSerialPort::ResourceError, true, port, Kind::LineLost},
        {QSerialPort::WriteError, true, port, Kind::LineLost},
        {QSerialPort::ReadError, true, port, Kind::LineLost},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.error));
        // Calls the real function, not the helper above, since the wording by failureText would
        // add the very words that the detail has to leave out.
        const Failure failure = velmora::describePortError(c.error, c.port, {}, c.accessible);
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_TRUE(failure.place.isTable());
        for (const char *frontendWord : {"Settings", "--port", "--baud"})
            EXPECT_FALSE(failure.detail.contains(QLatin1String(frontendWord)))
                << text(failure.detail);
    }
}

// Accessibility is passed in, not looked up, so COM3 need not exist on the machine. Each message
// is checked for the absence of the other's advice, which would send the user after the wrong
// cause.
TEST(PortErrorMessages, PermissionMessageDependsOnWhetherTheDeviceIsAccessible) {
    const QString port = QStringLiteral("COM3");
    const QString inUse = describePortError(QSerialPort::PermissionError, port, {}, true);
    const QString denied = describePortError(QSerialPort::PermissionError, port, {}, false);
    EXPECT_FALSE(inUse.contains(QStringLiteral("dialout"))) << text(inUse);
    EXPECT_FALSE(denied.contains(QStringLiteral("in use"))) << text(denied);
}

TEST(PortErrorMessages, EmptyPortNameAsksForAChoiceAndEmptySystemTextLeavesNoBrackets) {
    // The empty name outweighs the error: although DeviceNotFoundError is passed, the message asks
    // for a choice instead of saying that a port without a name does not exist.
    EXPECT_TRUE(describePortError(QSerialPort::DeviceNotFoundError, {}, {}, false)
                    .contains(QStringLiteral("No serial port is chosen")));
    const QString lost = describePortError(QSerialPort::ResourceError, "COM3", {}, true);
    // Neither the port name nor the rest of the message has a bracket of its own, so one found
    // here could only enclose the missing system text.
    EXPECT_FALSE(lost.contains(QLatin1Char('('))) << text(lost);
}

#ifdef Q_OS_WIN
TEST(PortErrorMessages, APortWindowsDoesNotReportDoesNotExist) {
    // Windows has no device node to look at: the ports it reports are the ones there are, and a
    // refused port is one another program holds.
    for (const QString &port : {QStringLiteral("COM250"), QStringLiteral("\\\\.\\COM251")}) {
        SCOPED_TRACE(text(port));
        // Relies on the machine having no ports with these high numbers. The second name is the
        // device path form, \\.\COM251 once unescaped, and has to get the same answers as the bare
        // form.
        EXPECT_FALSE(portDeviceExists(port));
        EXPECT_TRUE(portDeviceAccessible(port));
    }
}
#else
TEST(PortErrorMessages, MissingDeviceNeitherExistsNorIsAccessible) {
    for (const QString &port :
         {QStringLiteral("/dev/velmora-no-such-port"), QStringLiteral("velmora-no-such-port")}) {
        SCOPED_TRACE(text(port));
        EXPECT_FALSE(portDeviceExists(port));
        EXPECT_FALSE(portDeviceAccessible(port));
    }
    // A device node that is no serial port still counts as existing.
    EXPECT_TRUE(portDeviceExists(QStringLiteral("/dev/null")));
    EXPECT_TRUE(portDeviceExists(QStringLiteral("null"))) << "bare names are looked up in /dev";
}
#endif

} // namespace
} // namespace velmora
