/*
 * Checks how the charger's port and speed are settled at startup and for a run, from the command
 * line, the remembered settings and the ports detected. Detection is passed in as a function that
 * counts its calls, so the tests can also show when it is left out. Each test that stores settings
 * uses an organization name of its own, which keeps a port remembered in one from answering in
 * another. The last test covers stable names, found through links to the device files.
 */
#include "app/port_choice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;

TEST(PortChoice, StartupPortFollowsTheOrderOfPreference) {
    // The fields are the kernel name, the description, whether it is a USB port, the maker, the
    // serial number and the stable name.
    const DetectedPort serial{"/dev/ttyS0", "built-in", false, "", "", ""};
    const DetectedPort usb{"/dev/ttyUSB0", "FT232R", true, "FTDI", "", ""};
    const DetectedPort acm{"/dev/ttyACM0", "CDC", true, "", "", ""};
    DetectedPort stable = usb;
    stable.stableName = "/dev/serial/by-id/usb-FTDI_FT232R_A50-if00-port0";
    const PortSettings remembered{"/dev/ttyUSB7", 9600};

    struct Case {
        const char *what;
        std::optional<PortSettings> remembered;
        QList<DetectedPort> detected;
        PortSettings expected;
    };
    // The speed is 19200 where none is remembered. The USB port is expected although the built-in
    // one is listed before it, and a remembered 9600 is kept even when its port name is empty and
    // the port has to be detected.
    const Case cases[] = {
        {"remembered wins", remembered, {serial, usb}, remembered},
        {"first USB port", std::nullopt, {serial, usb, acm}, {"/dev/ttyUSB0", 19200}},
        {"first serial port", std::nullopt, {serial}, {"/dev/ttyS0", 19200}},
        {"platform's first", std::nullopt, {}, {platformFirstPort(), 19200}},
        {"remembered speed without a port", PortSettings{"", 9600}, {usb}, {"/dev/ttyUSB0", 9600}},
        // A port with a stable name is chosen by it, so that it is remembered so.
        {"stable name", std::nullopt, {serial, stable}, {stable.stableName, 19200}},
        {"remembered kernel name", remembered, {stable}, remembered},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chooseStartupPort(c.remembered, c.detected), c.expected);
    }
}

TEST(PortChoice, TheChoiceIsRememberedForTheNextStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The path applies to settings in INI format and does not reach QSettings objects that already
    // exist, so it is set before the first one is made.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("velmora-port-choice-test"));

    // This has to come before rememberPort, which fills the same settings.
    EXPECT_FALSE(loadRememberedPort().has_value());
    rememberPort({"/dev/ttyUSB3", 9600});
    const auto loaded = loadRememberedPort();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, (PortSettings{"/dev/ttyUSB3", 9600}));
}

TEST(PortChoice, TheCommandLineOverridesOnlyWhatItGives) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("velmora-port-for-run-test"));
    rememberPort({"/dev/ttyUSB3", 9600});

    EXPECT_EQ(portForRun(std::nullopt, std::nullopt), (PortSettings{"/dev/ttyUSB3", 9600}));
    // Port and speed are replaced separately: a port alone keeps the remembered 9600, and a speed
    // alone keeps /dev/ttyUSB3.
    EXPECT_EQ(portForRun(QString("/dev/ttyACM1"), std::nullopt),
              (PortSettings{"/dev/ttyACM1", 9600}));
    EXPECT_EQ(portForRun(std::nullopt, 19200), (PortSettings{"/dev/ttyUSB3", 19200}));
    EXPECT_EQ(portForRun(QString("COM4"), 19200), (PortSettings{"COM4", 19200}));
}

TEST(PortChoice, PortsAreDetectedOnlyWhenTheChoiceNeedsThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("velmora-port-detection-test"));
    int detections = 0;
    // Takes the place of the real detection. The counter is captured by reference, so resetting it
    // in the loop below reaches the function too.
    const auto detect = [&detections] {
        ++detections;
        return QList<DetectedPort>{{"/dev/ttyUSB5", "FT232R", true, "FTDI", "", ""}};
    };
    struct Case {
        const char *what;
        std::optional<QString> port;
        bool simulated;
        bool remembered;
        int detections;
        QString chosen;
    };
    // Detection is expected in the first case alone: a given or remembered port answers without
    // it, and the simulator takes the platform's first port name.
    const Case cases[] = {
        {"nothing known", std::nullopt, false, false, 1, "/dev/ttyUSB5"},
        {"a port given", QString("/dev/ttyACM1"), false, false, 0, "/dev/ttyACM1"},
        {"on the simulator", std::nullopt, true, false, 0, platformFirstPort()},
        {"a port remembered", std::nullopt, false, true, 0, "/dev/ttyUSB3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The settings outlive a pass of the loop, so they are emptied to keep one case's port
        // from deciding another.
        QSettings().clear();
        if (c.remembered)
            rememberPort({"/dev/ttyUSB3", 19200});
        detections = 0;
        EXPECT_EQ(portForRun(c.port, std::nullopt, c.simulated, detect).portName, c.chosen);
        EXPECT_EQ(detections, c.detections);
    }
}

// Batch mode refuses to guess: without a device given or remembered the refusal lists the ports
// found, or says there are none; the ports are asked for only then.
TEST(PortChoice, AnUnnamedPortIsRefusedWithThePortsFound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("velmora-unnamed-port-test"));
    QList<DetectedPort> found{{"/dev/ttyUSB5", "FT232R", true, "FTDI", "", ""},
                              {"/dev/ttyS0", "", false, "", "", ""}};
    int detections = 0;
    // The list is captured by reference, so clearing it further down makes the same function
    // report no ports.
    const auto detect = [&] {
        ++detections;
        return found;
    };
    // An empty result means no refusal, so the run may go on.
    EXPECT_EQ(refuseUnnamedPort(QString("/dev/ttyACM1"), detect), std::nullopt);
    EXPECT_EQ(detections, 0);
    const std::optional<QString> refusal = refuseUnnamedPort(std::nullopt, detect);
    EXPECT_EQ(detections, 1);
    ASSERT_TRUE(refusal.has_value());
    // The second port has no description, so its line carries no brackets.
    EXPECT_EQ(*refusal, "No port given: name the charger's port with --port DEVICE; without one "
                        "nothing is sent, as no port is remembered.\n"
                        "The serial ports of this computer:\n"
                        "  /dev/ttyUSB5 (FT232R)\n"
                        "  /dev/ttyS0");
    found.clear();
    EXPECT_TRUE(refuseUnnamedPort(std::nullopt, detect)->endsWith("\nNo serial ports were found."));
    // A remembered speed alone names no port.
    QSettings().setValue("serial/baud", 9600);
    EXPECT_TRUE(refuseUnnamedPort(std::nullopt, detect).has_value());
    rememberPort({"/dev/ttyUSB3", 9600});
    // The refusals above have raised the count, so it starts again from zero to show that a
    // remembered port needs no detection.
    detections = 0;
    EXPECT_EQ(refuseUnnamedPort(std::nullopt, detect), std::nullopt);
    EXPECT_EQ(detections, 0);
}

TEST(PortChoice, EachDetectedPortGetsTheStableNameOfItsDevice) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows names its ports COM3, with no links to them";
#endif
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath("by-id"));
    // Plain files are enough here, as the links need targets that exist, not real devices. ttyUSB0
    // is made as well but gets no link.
    for (const char *device : {"ttyUSB0", "ttyUSB1", "ttyS0"}) {
        QFile file(root.filePath(device));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The adapter that was ttyUSB0 before its replug is ttyUSB1 now; its name stays.
    ASSERT_TRUE(QFile::link("../ttyUSB1", root.filePath("by-id/usb-FTDI_FT232R_A50-if00-port0")));
    QList<DetectedPort> ports{{root.filePath("ttyS0"), "", false, "", "", ""},
                              {root.filePath("ttyUSB1"), "FT232R", true, "FTDI", "A50", ""}};
    // The link's target is relative to by-id, so ../ttyUSB1 leads to the ttyUSB1 in the root, the
    // name of the second port in the list.
    addStableNames(ports, root.filePath("by-id"));
    // Without a link the stable name stays empty and the preferred name falls back to the kernel
    // name.
    EXPECT_EQ(ports[0].stableName, QString());
    EXPECT_EQ(ports[0].preferredName(), root.filePath("ttyS0"));
    const QString stable = root.filePath("by-id/usb-FTDI_FT232R_A50-if00-port0");
    EXPECT_EQ(ports[1].stableName, stable);
    EXPECT_EQ(ports[1].preferredName(), stable);
    // Either name identifies the port, so a setting that holds the kernel name still matches after
    // the stable name is found.
    EXPECT_TRUE(ports[1].isNamed(stable));
    EXPECT_TRUE(ports[1].isNamed(root.filePath("ttyUSB1")));
    EXPECT_FALSE(ports[1].isNamed(root.filePath("ttyUSB0")));
    // Empty details are left out with their labels, which is why the port below, with none filled
    // in, gives an empty text.
    EXPECT_EQ(portDetails(ports[1]),
              "FT232R; maker FTDI; serial number A50; stable name " + stable);
    EXPECT_EQ(portDetails(ports[0]), QString());
}
