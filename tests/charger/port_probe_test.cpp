// The search for the charger over real pseudo-terminals: the simulator on one, silence on
// another, a port another program holds, and one that does not exist.

#include "charger/port_probe.h"
#include "port_pair.h"
#include "qt_printers.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace velmora {
namespace {

constexpr int kSearchWaitMs = 20000;

// Runs a search over `candidates` to its end.
PortSearch search(const QStringList &candidates) {
    PortProbe probe(candidates);
    probe.setReplyWait(200ms);
    QSignalSpy finished(&probe, &PortProbe::finished);
    probe.start();
    EXPECT_TRUE(finished.wait(kSearchWaitMs));
    EXPECT_FALSE(probe.isRunning());
    return finished.isEmpty() ? PortSearch{} : finished.first().first().value<PortSearch>();
}

// One select of memory 0 at each speed: the only bytes a silent port may ever see.
const QByteArray kSelectAtEachSpeed = "S0\rS0\r";

TEST(PortProbe, FindsTheSimulatorBehindASilentPortAndSendsItOnlySelects) {
    PortPair ports;
    ASSERT_TRUE(ports.isValid()) << ports.error;
    const PortSearch result = search({ports.silent.path(), ports.simPath()});
    ASSERT_TRUE(result.found.has_value());
    EXPECT_EQ(*result.found, (PortSettings{ports.simPath(), 19200}));
    EXPECT_EQ(result.silent, QStringList{ports.silent.path()});
    EXPECT_TRUE(result.skipped.isEmpty());
    EXPECT_EQ(ports.silent.received(), kSelectAtEachSpeed);
    // The search ends at the first answer: the charger heard one select and nothing else.
    EXPECT_EQ(ports.sim.receivedCommands(), std::vector<std::string>{"S0"});
}

TEST(PortProbe, ReportsTheSpeedTheChargerAnswersAt) {
    sim::SimulatorOptions options;
    options.baudRate = 9600;
    options.hearsOwnSpeedOnly = true;
    PortPair ports(options);
    ASSERT_TRUE(ports.isValid()) << ports.error;
    const PortSearch result = search({ports.simPath()});
    ASSERT_TRUE(result.found.has_value());
    EXPECT_EQ(*result.found, (PortSettings{ports.simPath(), 9600}));
    EXPECT_EQ(ports.sim.receivedCommands(), std::vector<std::string>{"S0"});
}

TEST(PortProbe, SkipsAndNamesAPortAnotherProgramHoldsWithoutSendingToIt) {
    PortPair ports;
    ASSERT_TRUE(ports.isValid()) << ports.error;
    SilentPort held;
    ASSERT_TRUE(held.isValid());
    HeldPort other(held.path());
    ASSERT_TRUE(other.isHeld());
    const PortSearch result = search({held.path(), ports.simPath()});
    ASSERT_EQ(result.skipped.size(), 1);
    EXPECT_EQ(result.skipped.first().port, held.path());
    EXPECT_EQ(result.skipped.first().failure.kind, Failure::Kind::PortInUse);
    EXPECT_TRUE(result.skipped.first().failure.detail.contains(held.path()));
    EXPECT_TRUE(held.received().isEmpty());
    ASSERT_TRUE(result.found.has_value());
    EXPECT_EQ(result.found->portName, ports.simPath());
}

TEST(PortProbe, TakesOnlyAGoodReplyBlockForTheCharger) {
    // Blocks without a TY line, and blocks of another memory, are not the charger's answer.
    sim::SimulatorOptions omitted;
    omitted.omitKey = "TY";
    sim::SimulatorOptions shifted;
    shifted.memoryOffset = 3;
    for (const sim::SimulatorOptions &options : {omitted, shifted}) {
        PortPair ports(options);
        ASSERT_TRUE(ports.isValid()) << ports.error;
        const PortSearch result = search({ports.simPath()});
        EXPECT_FALSE(result.found.has_value());
        EXPECT_EQ(result.silent, QStringList{ports.simPath()});
        EXPECT_EQ(ports.sim.receivedCommands(), (std::vector<std::string>{"S0", "S0"}));
    }
}

TEST(PortProbe, EndsWithoutAFindWhenNoPortAnswersOrCanBeOpened) {
    SilentPort silent;
    ASSERT_TRUE(silent.isValid());
    QTemporaryDir dir;
    const QString missing = dir.filePath("ttyUSB9");
    const PortSearch result = search({missing, silent.path()});
    EXPECT_FALSE(result.found.has_value());
    ASSERT_EQ(result.skipped.size(), 1);
    EXPECT_EQ(result.skipped.first().port, missing);
    EXPECT_EQ(result.skipped.first().failure.kind, Failure::Kind::PortMissing);
    EXPECT_EQ(result.silent, QStringList{silent.path()});
    EXPECT_EQ(silent.received(), kSelectAtEachSpeed);

    // No candidates at all end the search too, from the event loop.
    EXPECT_FALSE(search({}).found.has_value());
}

TEST(PortProbe, CancelStopsTheSearchAndClosesThePort) {
    SilentPort silent;
    ASSERT_TRUE(silent.isValid());
    PortProbe probe({silent.path()});
    probe.setReplyWait(2s);
    QSignalSpy trying(&probe, &PortProbe::trying);
    QSignalSpy finished(&probe, &PortProbe::finished);
    probe.start();
    ASSERT_TRUE(trying.wait(kSearchWaitMs));
    probe.cancel();
    EXPECT_FALSE(probe.isRunning());
    QTest::qWait(300);
    EXPECT_TRUE(finished.isEmpty());
    // Closed: another program may take the port at once.
    HeldPort other(silent.path());
    EXPECT_TRUE(other.isHeld());
}

} // namespace
} // namespace velmora
