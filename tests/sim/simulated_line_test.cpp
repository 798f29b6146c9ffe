/*
 * Tests the simulated charger through SerialLink and, where the timing of bytes matters, through a
 * SimulatedLine opened directly. The fixture's send() and collect() turn the link's signals into
 * waits with a result, and blockOf() works out the expected reply from the charger's present
 * state, so a test compares blocks without spelling them out. A select has to be sent before
 * collect() can find its block.
 */
#include "sim/simulated_line.h"

#include "charger/serial_link.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace velmora {
namespace {

constexpr int kSignalWaitMs = 5000;
const QString kSimulator = QStringLiteral("simulator");

// The link as the program uses it on --simulate: the simulated line stands in for the port
// named "simulator".
class SimulatedLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_link.setStandIn(kSimulator, &m_line);
        m_link.setSettings({kSimulator, 19200});
    }

    // Returns true when commandSent came exactly once. The spies exist before sendCommand() so
    // that a signal emitted during the call is not missed. After a failure its detail stays in
    // m_failure for the caller's message; a plain timeout returns false and leaves m_failure as it
    // was.
    bool send(const QByteArray &text, bool drain) {
        QSignalSpy sent(&m_link, &SerialLink::commandSent);
        QSignalSpy failed(&m_link, &SerialLink::failed);
        EXPECT_TRUE(m_link.sendCommand(text, drain));
        (void)QTest::qWaitFor([&] { return !sent.isEmpty() || !failed.isEmpty(); }, kSignalWaitMs);
        if (!failed.isEmpty())
            m_failure = qvariant_cast<Failure>(failed.first().first()).detail;
        return sent.count() == 1;
    }

    QByteArray collect() {
        QSignalSpy collected(&m_link, &SerialLink::replyCollected);
        QSignalSpy failed(&m_link, &SerialLink::failed);
        EXPECT_TRUE(m_link.collectReply());
        if (!QTest::qWaitFor([&] { return !collected.isEmpty() || !failed.isEmpty(); },
                             kSignalWaitMs) ||
            collected.isEmpty()) {
            // ASSERT_ macros need a void function, so the failure is recorded here and an empty
            // block goes back to the caller's comparison.
            ADD_FAILURE() << "no reply block was signalled";
            return {};
        }
        return collected.first().first().toByteArray();
    }

    // Copies the memory and both calibrations into a fresh ChargerBehaviour and lets that build
    // the block, so nothing is sent over m_line and its list of received commands stays as it was.
    QByteArray blockOf(int index) {
        sim::ChargerBehaviour fresh;
        fresh.setMemory(index, m_line.charger().memory(index));
        fresh.setCalibration(m_line.charger().mACalibration(), m_line.charger().mVCalibration());
        return QByteArray::fromStdString(fresh.replyBlock(index, {}));
    }

    // Declared before m_link, so it is destroyed after the link that was given its address.
    sim::SimulatedLine m_line;
    SerialLink m_link;
    QString m_failure;
};

TEST_F(SimulatedLineTest, ASelectIsAnsweredWithThatMemorysBlock) {
    for (const int index : {0, 3, 9}) {
        const QByteArray expected = blockOf(index);
        ASSERT_TRUE(send("S" + QByteArray::number(index) + "\r", false)) << qPrintable(m_failure);
        EXPECT_EQ(collect(), expected) << "memory " << index;
    }
}

TEST_F(SimulatedLineTest, NoByteOfAReplyArrivesBeforeItsLineTimeAtTheSpeedItWasOpenedWith) {
    for (const qint32 baud : {19200, 9600}) {
        sim::SimulatedLine line;
        ASSERT_TRUE(line.open({kSimulator, baud}, 8192, nullptr));
        // Comes from m_line's charger, not from the line under test; the two agree because neither
        // has had a value written to it.
        const QByteArray expected = blockOf(4);
        QByteArray arrived;
        qint64 earliest = -1; // the smallest margin by which a byte came after its line time
        QElapsedTimer sinceCr;
        QObject::connect(&line, &ChargerPort::readyRead, [&] {
            arrived += line.read(4096);
            // Byte k cannot be here before the CR and k + 1 characters have crossed the line.
            const qint64 due = qint64(arrived.size() + 1) * 10 * 1'000'000'000LL / baud;
            // With the first byte in, arrived.size() is 1 and due is 2 * 10 * 1,000,000,000 /
            // 19200 = 1,041,666 ns, or 2,083,333 ns at 9600 baud. When one signal brings several
            // bytes, the margin is that of the last.
            const qint64 margin = sinceCr.nsecsElapsed() - due;
            earliest = earliest < 0 ? margin : std::min(earliest, margin);
        });
        for (const char byte : QByteArray("S4"))
            ASSERT_TRUE(line.writeByte(byte, nullptr));
        // Started before the CR is written, because the due time includes the CR's own crossing; a
        // later start would make punctual bytes look early.
        sinceCr.start();
        ASSERT_TRUE(line.writeByte('\r', nullptr));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return arrived.size() >= expected.size(); }, kSignalWaitMs));
        EXPECT_EQ(arrived, expected);
        EXPECT_GE(earliest, 0) << "a byte came early at " << baud << " baud";
    }
}

// A slow charger is slow before its blocks only, unless told to be slow before every reply.
TEST_F(SimulatedLineTest, ASlowChargerDelaysTheRepliesItIsToldTo) {
    // At 19200 baud and 10 bits a character, 300 ms is time for 576 characters, which leaves an
    // undelayed reply ample room to show its first byte sooner.
    constexpr int kDelayMs = 300;
    struct Case {
        const char *command;
        bool delayEveryReply;
        bool delayed;
    };
    const Case cases[] = {
        {"S4", false, true},
        {"C1200", false, false},
        {"C1200", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command + std::string(c.delayEveryReply ? " (every reply)" : ""));
        sim::SimulatorOptions options;
        options.replyDelay = std::chrono::milliseconds(kDelayMs);
        options.delayEveryReply = c.delayEveryReply;
        sim::SimulatedLine line(options);
        ASSERT_TRUE(line.open({kSimulator, 19200}, 8192, nullptr));
        for (const char byte : QByteArray(c.command))
            ASSERT_TRUE(line.writeByte(byte, nullptr));
        QElapsedTimer sinceCr;
        sinceCr.start();
        ASSERT_TRUE(line.writeByte('\r', nullptr));
        // The first byte is enough: the delay comes before the reply, and waiting for the rest
        // would add line time to the measurement.
        ASSERT_TRUE(QTest::qWaitFor([&] { return line.bytesWaiting() > 0; }, kSignalWaitMs));
        if (c.delayed)
            EXPECT_GE(sinceCr.elapsed(), kDelayMs);
        else
            EXPECT_LT(sinceCr.elapsed(), kDelayMs);
    }
}

TEST_F(SimulatedLineTest, WrittenValuesChangeTheSimulatedCharger) {
    for (const char *text :
         {"S2\r", "Y2\r", "C1500\r", "T40\r", "D0\r", "I5400\r", "A2.25\r", "V4.9\r"})
        ASSERT_TRUE(send(text, true)) << text;
    const sim::StoredMemory memory = m_line.charger().memory(2);
    EXPECT_EQ(memory.type, "2");
    EXPECT_EQ(memory.current, "1500");
    EXPECT_EQ(memory.temperature, "40");
    EXPECT_EQ(memory.drop, "0");
    EXPECT_EQ(memory.time, "5400");
    EXPECT_EQ(m_line.charger().mACalibration(), "2.25");
    EXPECT_EQ(m_line.charger().mVCalibration(), "4.9");
}

TEST_F(SimulatedLineTest, WhatArrivesUnreadWaitsForTheNextReader) {
    ASSERT_TRUE(send("S1\r", false));
    // The whole block arrives while nobody collects.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_line.bytesWaiting() == blockOf(1).size(); }, kSignalWaitMs));
    // Collecting starts only now, so the block has to come from bytes already waiting, with no
    // further arrival to prompt the link.
    EXPECT_EQ(collect(), blockOf(1));
}

TEST_F(SimulatedLineTest, ClosingLosesWhatIsOnTheLineButNotTheChargersState) {
    // Slow enough that memory 5's block is still on its way when the port closes.
    m_link.setSettings({kSimulator, 9600});
    ASSERT_TRUE(send("S5\r", false));
    ASSERT_TRUE(send("S", false)); // half a command: the charger waits for the rest
    m_link.close();
    // Gives any leftover of the old block time to turn up; at 9600 baud 200 ms would carry 192
    // characters.
    QTest::qWait(200);
    // The block of memory 5 went nowhere; the reopened line carries only the next reply.
    ASSERT_TRUE(send("7\r", false));
    EXPECT_EQ(collect(), blockOf(7));
}

TEST_F(SimulatedLineTest, TheStandInCannotChangeUnderATransfer) {
    sim::SimulatedLine other;
    QSignalSpy sent(&m_link, &SerialLink::commandSent);
    ASSERT_TRUE(m_link.sendCommand("S6\r", false));
    m_link.setStandIn(kSimulator, &other); // refused: the select is on its way
    ASSERT_TRUE(sent.wait(kSignalWaitMs));
    EXPECT_EQ(collect(), blockOf(6)); // the line in use is still heard
    EXPECT_TRUE(other.charger().receivedCommands().empty());
}

TEST_F(SimulatedLineTest, OnlyThePortNamedForTheSimulatorReachesIt) {
    // Any other name is looked up as a real port, so the send fails and the simulated charger
    // hears nothing.
    m_link.setSettings({QStringLiteral("/dev/velmora-no-such-port"), 19200});
    EXPECT_FALSE(send("S0\r", false));
    EXPECT_TRUE(m_failure.contains(QLatin1String("does not exist"))) << qPrintable(m_failure);
    EXPECT_TRUE(m_line.charger().receivedCommands().empty());

    m_link.setSettings({kSimulator, 19200});
    ASSERT_TRUE(send("S0\r", false));
    EXPECT_EQ(collect(), blockOf(0));
}

} // namespace
} // namespace velmora
