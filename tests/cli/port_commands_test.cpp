// `velmora ports` and `velmora find` through the real program, against pseudo-terminals: the
// charger simulator on one, silence on another.

#include "cli/port_report.h"
#include "port_pair.h"
#include "program_run.h"
#include "qt_printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The real program with settings of its own, in English.
ProgramRun run(const QStringList &arguments) {
    // Both variables point into a folder that lives only for this call, so a run meets no settings
    // left by an earlier run or by the user. The folder is declared before the process and so is
    // destroyed after it.
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path());
    // LC_ALL outranks LANG and the other LC_ variables, while LANGUAGE is a separate list of
    // preferred translations. Both must be settled, or the comparisons with English messages would
    // depend on the machine.
    env.insert("LC_ALL", "C");
    env.remove("LANGUAGE");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELMORA_EXECUTABLE), arguments);
    const ProgramRun run = finishRun(process);
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which a function with a
    // result cannot do. The caller gets the run either way.
    EXPECT_TRUE(run.ended);
    return run;
}

// The order is kept, and the tests rely on it: they put the silent port first, so the search has
// to get past it before it can reach the simulator.
QString candidates(const QStringList &ports) {
    return ports.join(QLatin1Char(','));
}

TEST(FindCommand, ReportsTheSimulatorsPortAndSpeedAndSendsTheSilentPortOnlySelects) {
    // The simulator answers at 9600 and hears nothing sent at another speed, so the speed in the
    // result has to come from a real exchange at 9600.
    sim::SimulatorOptions options;
    options.baudRate = 9600;
    options.hearsOwnSpeedOnly = true;
    PortPair ports(options);
    ASSERT_TRUE(ports.isValid()) << ports.error;
    const ProgramRun found =
        run({"find", "--port-candidates", candidates({ports.silent.path(), ports.simPath()})});
    EXPECT_EQ(found.status, 0) << found.err.toStdString();
    // Standard output is compared whole: it holds the port, a blank, the speed and a line end.
    // What the search tells a person goes to standard error, so a script can read the result as it
    // is.
    EXPECT_EQ(found.out, (ports.simPath() + " 9600\n").toLocal8Bit());
    EXPECT_TRUE(found.err.contains(("answered on " + ports.simPath() + " at 9600").toLocal8Bit()))
        << found.err.toStdString();
    // The exact bytes matter: the silent port got two selects, each ended by a carriage return,
    // and no other command. The simulator records a single one.
    EXPECT_EQ(ports.silent.received(), QByteArray("S0\rS0\r"));
    EXPECT_EQ(ports.sim.receivedCommands(), std::vector<std::string>{"S0"});
}

TEST(FindCommand, NoAnswerEndsWithTheNoAnswerStatusAndNamesThePortsTried) {
    SilentPort silent;
    ASSERT_TRUE(silent.isValid());
    const ProgramRun none = run({"find", "--port-candidates", silent.path()});
    // Status 1 with an empty standard output is how a caller tells "nothing answered" from a
    // result; the ports tried appear on standard error alone.
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_TRUE(none.err.contains(silent.path().toLocal8Bit())) << none.err.toStdString();
    EXPECT_EQ(silent.received(), QByteArray("S0\rS0\r"));
}

TEST(FindCommand, AHeldPortIsSkippedAndNamed) {
    PortPair ports;
    ASSERT_TRUE(ports.isValid()) << ports.error;
    // The port is taken before the program starts and stays held until the test ends, so the
    // program meets it in use for its whole run.
    HeldPort other(ports.silent.path());
    ASSERT_TRUE(other.isHeld());
    const ProgramRun found = run({"find", "--quiet", "--port-candidates",
                                  candidates({ports.silent.path(), ports.simPath()})});
    EXPECT_EQ(found.status, 0) << found.err.toStdString();
    EXPECT_EQ(found.out, (ports.simPath() + " 19200\n").toLocal8Bit());
    // The skipped port is reported even under --quiet, with the reason in full.
    EXPECT_TRUE(found.err.contains(("skipped " + ports.silent.path() + ": The serial port " +
                                    ports.silent.path() + " is in use by another program.")
                                       .toLocal8Bit()))
        << found.err.toStdString();
    EXPECT_TRUE(ports.silent.received().isEmpty());
}

TEST(PortsCommand, JsonIsAnArrayOfPortsWithEveryFieldAsTheLinesHaveThem) {
    // This lists the ports of the machine that runs the test. With none, the array is empty and
    // the loop below has nothing to check.
    const ProgramRun json = run({"ports", "--json"});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    ASSERT_TRUE(document.isArray());
    for (const QJsonValue &value : document.array()) {
        const QJsonObject port = value.toObject();
        EXPECT_TRUE(port.value("port").isString());
        EXPECT_FALSE(port.value("port").toString().isEmpty());
        for (const char *field : {"description", "maker", "serialNumber"})
            EXPECT_TRUE(port.value(field).isString()) << field;
        // A missing key reads as undefined, which is neither a string nor null, so this also fails
        // when the field is left out.
        EXPECT_TRUE(port.value("stableName").isString() || port.value("stableName").isNull());
    }
    // The plain list names the same ports, one a line.
    const ProgramRun lines = run({"ports"});
    ASSERT_EQ(lines.status, 0);
    // Each line ends in a line feed, so the split leaves one empty piece at the end: two ports
    // give three pieces, and empty output gives one. Hence the size less one below.
    const QList<QByteArray> listed = lines.out.split('\n');
    EXPECT_EQ(listed.size() - 1, document.array().size());
    // Both lists must be in the same order. Only the start of a line is compared, because a
    // description and other details may follow the port.
    for (qsizetype i = 0; i < document.array().size(); ++i)
        EXPECT_TRUE(listed[i].startsWith(
            document.array()[i].toObject().value("port").toString().toLocal8Bit()));
}

// The enumeration of this machine may find no port at all: the report itself over a fixture.
TEST(PortsCommand, TheReportShowsWhatIsKnownOfEachPort) {
    // One port with nothing known but its path and one with every text filled, so that both the
    // left-out parts and the full line are seen.
    const QList<DetectedPort> ports{
        {"/dev/ttyS0", "", false, "", "", ""},
        {"/dev/ttyUSB1", "FT232R USB UART", true, "FTDI", "A50285BI",
         "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
    };
    EXPECT_EQ(portLines(ports),
              (QStringList{"/dev/ttyS0",
                           "/dev/ttyUSB1  FT232R USB UART; maker FTDI; serial number A50285BI; "
                           "stable name /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-"
                           "port0"}));
    const QJsonArray array = QJsonDocument::fromJson(portsJson(ports)).array();
    ASSERT_EQ(array.size(), 2);
    // The whole object is compared, so an additional key would fail too. Unknown texts are empty
    // strings, but an unknown stable name is null.
    EXPECT_EQ(array[0].toObject(), (QJsonObject{{"port", "/dev/ttyS0"},
                                                {"description", ""},
                                                {"maker", ""},
                                                {"serialNumber", ""},
                                                {"stableName", QJsonValue()}}));
    EXPECT_EQ(array[1].toObject().value("maker").toString(), "FTDI");
    EXPECT_EQ(array[1].toObject().value("serialNumber").toString(), "A50285BI");
    EXPECT_EQ(array[1].toObject().value("stableName").toString(),
              "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    EXPECT_EQ(QJsonDocument::fromJson(portsJson({})).array().size(), 0);
}

} // namespace
