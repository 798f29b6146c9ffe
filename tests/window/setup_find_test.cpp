// Setup's search for the charger, offscreen, over real pseudo-terminals: the simulator on one
// port, silence on another, a port another program holds.

#include "port_pair.h"
#include "qt_printers.h"
#include "window/setup_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// An upper bound only: the wait returns as soon as the signal comes, so a passing test doesn't
// take this long.
constexpr int kSearchWaitMs = 20000;

// The returned function keeps its own copy of the paths, so it stays usable after the caller's
// temporary list is gone.
SetupDialog::PortDetector detecting(const QList<QString> &paths) {
    return [paths] {
        QList<DetectedPort> ports;
        for (const QString &path : paths)
            ports.append({path, "pseudo-terminal", false, "", "", ""});
        return ports;
    };
}

TEST(SetupFind, TheButtonChoosesThePortAndSpeedThatAnswered) {
    // The simulator hears 9600 baud only, while the dialog starts on the silent port at 19200, so
    // both the port and the speed have to change for the test to pass.
    sim::SimulatorOptions options;
    options.baudRate = 9600;
    options.hearsOwnSpeedOnly = true;
    PortPair ports(options);
    ASSERT_TRUE(ports.isValid()) << ports.error;
    SetupDialog dialog({ports.silent.path(), 19200},
                       detecting({ports.silent.path(), ports.simPath()}));
    dialog.show();
    QSignalSpy starting(&dialog, &SetupDialog::searchStarting);
    QSignalSpy finished(&dialog, &SetupDialog::searchFinished);
    auto *find = dialog.findChild<QPushButton *>("cmdFindCharger");
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->text(), "&Find the charger");
    // Nothing is sent before the user asks.
    QTest::qWait(100);
    EXPECT_TRUE(ports.silent.received().isEmpty());
    EXPECT_TRUE(ports.sim.receivedCommands().empty());

    QTest::mouseClick(find, Qt::LeftButton);
    // Checked with no event loop run in between, so the signal has to be emitted within the click
    // itself.
    EXPECT_EQ(starting.count(), 1);
    EXPECT_FALSE(find->isEnabled()); // one search at a time
    // The spy's wait counts only signals that arrive while it waits; a search that ended inside
    // the click would time out here.
    ASSERT_TRUE(finished.wait(kSearchWaitMs));
    EXPECT_TRUE(find->isEnabled());
    EXPECT_EQ(dialog.findChild<QComboBox *>("cmbComPort")->currentText(), ports.simPath());
    EXPECT_EQ(dialog.findChild<QComboBox *>("Speed")->currentText(), "9600");
    EXPECT_EQ(dialog.findChild<QLabel *>("lblFindResult")->text(),
              "The charger answered on " + ports.simPath() + " at 9600 baud.");
    EXPECT_EQ(dialog.settings(), (PortSettings{ports.simPath(), 9600}));
    // The silent port, listed first, got two selects of memory 0 and nothing else.
    EXPECT_EQ(ports.silent.received(), QByteArray("S0\rS0\r"));
}

TEST(SetupFind, NoAnswerKeepsTheChoiceAndNamesAHeldPort) {
    SilentPort silent;
    SilentPort held;
    ASSERT_TRUE(silent.isValid() && held.isValid());
    // Holds the port until the test ends, so it is in use for the whole search.
    HeldPort other(held.path());
    ASSERT_TRUE(other.isHeld());
    SetupDialog dialog({silent.path(), 9600}, detecting({held.path(), silent.path()}));
    dialog.show();
    QSignalSpy finished(&dialog, &SetupDialog::searchFinished);
    QTest::mouseClick(dialog.findChild<QPushButton *>("cmdFindCharger"), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(kSearchWaitMs));
    EXPECT_EQ(dialog.settings(), (PortSettings{silent.path(), 9600}));
    EXPECT_EQ(dialog.findChild<QLabel *>("lblFindResult")->text(),
              "No port answered.\nSkipped: The serial port " + held.path() +
                  " is in use by another program.");
    // Being skipped means that not a single byte reached the port the other program holds.
    EXPECT_TRUE(held.received().isEmpty());
}

} // namespace
