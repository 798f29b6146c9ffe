#include "pty_port.h"
#include "sim/charger_simulator.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;
using velmora::sim::ChargerSimulator;
using velmora::sim::SimulatorOptions;
using velmora::sim::StoredMemory;
using velmora::sim::test::PtyPort;

namespace velmora::sim {
// Readable failures instead of byte dumps.
void PrintTo(const StoredMemory &m, std::ostream *out) {
    *out << '{' << m.type << ", " << m.current << ", " << m.temperature << ", " << m.drop << ", "
         << m.time << ", " << m.liIon << '}';
}
} // namespace velmora::sim

namespace {

constexpr auto kQuiet = 300ms;
const std::string kOk = "OK\r\n";

// The reply block as the program's parser expects it, keys in their fixed order.
std::string block(int index, const StoredMemory &m, const std::string &mA = "2.5",
                  const std::string &mV = "4.88") {
    return "ME:" + std::to_string(index) + "\r\nTY:" + m.type + "\r\nCU:" + m.current +
           "\r\nTE:" + m.temperature + "\r\nDR:" + m.drop + "\r\nTL:" + m.time +
           "\r\nLI:" + m.liIon + "\r\nMA:" + mA + "\r\nMV:" + mV + "\r\n";
}

// Lines ended by CR LF, split the way the program's parser splits them; the tail is dropped.
std::vector<std::string> crLfLines(const std::string &text, std::string *tail = nullptr) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(text.substr(from, end - from));
    if (tail)
        *tail = text.substr(from);
    return lines;
}

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override { startWith({}); }

    void startWith(const SimulatorOptions &options) {
        sim.setOptions(options);
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
        port = std::make_unique<PtyPort>(sim.devicePath());
        ASSERT_TRUE(port->isOpen()) << sim.devicePath();
    }

    // Sends one command text and collects the reply that ends with `expectedEnd`.
    std::string exchange(const std::string &command, const std::string &expectedEnd) {
        EXPECT_TRUE(port->write(command));
        return port->readUntil(expectedEnd);
    }

    ChargerSimulator sim;
    std::unique_ptr<PtyPort> port;
};

TEST_F(SimulatorTest, SelectAnswersTheBlockOfThatMemory) {
    sim.setMemory(3, {"2", "500", "40", "5", "900", "420"});
    sim.setCalibration("2.5", "4.88");
    EXPECT_EQ(
        exchange("S3\r", "MV:4.88\r\n"),
        "ME:3\r\nTY:2\r\nCU:500\r\nTE:40\r\nDR:5\r\nTL:900\r\nLI:420\r\nMA:2.5\r\nMV:4.88\r\n");

    // Every memory answers with its own number and values.
    for (int i = 0; i < 10; ++i) {
        const std::string expected = block(i, sim.memory(i));
        EXPECT_EQ(exchange("S" + std::to_string(i) + "\r", expected), expected) << "memory " << i;
    }
    EXPECT_EQ(sim.receivedCommands().front(), "S3");
}

TEST_F(SimulatorTest, DefaultsArePlausibleChargerSettings) {
    for (int i = 0; i < 10; ++i) {
        const StoredMemory m = sim.memory(i);
        EXPECT_TRUE(m.type == "0" || m.type == "1" || m.type == "2") << i;
        EXPECT_GE(std::stoi(m.current), 100) << i;
        EXPECT_LE(std::stoi(m.current), 2000) << i;
        EXPECT_FALSE(m.temperature.empty() || m.drop.empty() || m.time.empty() || m.liIon.empty());
    }
    EXPECT_EQ(sim.mACalibration(), "2.5");
    EXPECT_EQ(sim.mVCalibration(), "4.88");
}

TEST_F(SimulatorTest, ValueCommandsChangeTheSelectedMemoryAndAreRecorded) {
    const StoredMemory before = sim.memory(4);
    const StoredMemory other = sim.memory(5);
    // Latin-1 bytes, a blank and an empty argument all arrive unchanged; a LF in front of the
    // letter (left over from a previous line) is dropped.
    const std::string commands = "S4\r\nY2\rC12\xB5"
                                 "A\rT 41\rD\rI999\rA3.1\rV5,2\r";
    ASSERT_TRUE(port->write(commands));
    const std::string reply =
        port->readUntil(block(4, before) + kOk + kOk + kOk + kOk + kOk + kOk + kOk);
    EXPECT_EQ(reply, block(4, before) + kOk + kOk + kOk + kOk + kOk + kOk + kOk);

    EXPECT_EQ(sim.memory(4), (StoredMemory{"2",
                                           "12\xB5"
                                           "A",
                                           " 41", "", "999", before.liIon}));
    EXPECT_EQ(sim.memory(5), other);
    EXPECT_EQ(sim.mACalibration(), "3.1");
    EXPECT_EQ(sim.mVCalibration(), "5,2");
    EXPECT_EQ(sim.receivedCommands(),
              (std::vector<std::string>{"S4", "Y2",
                                        "C12\xB5"
                                        "A",
                                        "T 41", "D", "I999", "A3.1", "V5,2"}));
    EXPECT_EQ(sim.bytesReceived(), commands.size());
    // The charger counts a byte once it has gone out, so the last one may be read before it is
    // counted.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (sim.bytesSent() < reply.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(sim.bytesSent(), reply.size());

    sim.clearReceivedCommands();
    EXPECT_TRUE(sim.receivedCommands().empty());
}

TEST_F(SimulatorTest, WrittenValuesReadBack) {
    ASSERT_TRUE(port->write("S7\rY0\rC1300\rT48\rD9\rI4000\rA2.75\rV4.9\r"));
    port->readUntilQuiet(kQuiet);
    const StoredMemory expected{"0", "1300", "48", "9", "4000", sim.memory(7).liIon};
    const std::string wanted = block(7, expected, "2.75", "4.9");
    EXPECT_EQ(exchange("S7\r", wanted), wanted);
}

TEST_F(SimulatorTest, InvalidSelectAnswersNothingAndDeselects) {
    const StoredMemory before = sim.memory(2);
    for (const std::string bad : {"S", "S10", "S-1", "Sx", "S 2", "S2 "}) {
        ASSERT_TRUE(port->write("S2\r"));
        port->readUntil(block(2, before));
        // The calibration command always answers, so the first bytes after the bad select show
        // whether it answered anything.
        ASSERT_TRUE(port->write(bad + "\rC77\rA2.5\r"));
        EXPECT_EQ(port->readUntil(kOk + kOk), kOk + kOk) << bad;
        EXPECT_EQ(sim.memory(2), before) << bad << ": a value reached the old selection";
    }
}

TEST_F(SimulatorTest, CommandsWithoutSelectionOrUnknownLetterChangeNothing) {
    const StoredMemory before = sim.memory(0);
    // Nothing is selected after start; an unknown letter and a bare CR are not answered.
    ASSERT_TRUE(port->write("C55\rQ5\r\r\n\rA9\r"));
    EXPECT_EQ(port->readUntilQuiet(kQuiet), kOk + kOk);
    EXPECT_EQ(sim.memory(0), before);
    EXPECT_EQ(sim.mACalibration(), "9");
    EXPECT_EQ(sim.receivedCommands(), (std::vector<std::string>{"C55", "Q5", "A9"}));
}

TEST_F(SimulatorTest, SilentChargerSendsNothingButStillListens) {
    sim.setOptions({.silent = true});
    ASSERT_TRUE(port->write("S1\rC42\rA7\r"));
    EXPECT_EQ(port->readUntilQuiet(kQuiet), "");
    EXPECT_EQ(sim.bytesSent(), 0u);
    EXPECT_EQ(sim.memory(1).current, "42");
    EXPECT_EQ(sim.receivedCommands(), (std::vector<std::string>{"S1", "C42", "A7"}));
}

TEST_F(SimulatorTest, SlowChargerWaitsBeforeTheBlock) {
    constexpr auto kDelay = 300ms;
    sim.setOptions({.replyDelay = kDelay});
    const auto sent = PtyPort::Clock::now();
    ASSERT_TRUE(port->write("S0\r"));
    const auto chunks = port->readChunksUntilQuiet(kDelay + kQuiet);
    ASSERT_FALSE(chunks.empty());
    EXPECT_GE(chunks.front().at - sent, kDelay - 10ms);
    std::string text;
    for (const auto &chunk : chunks)
        text += chunk.bytes;
    EXPECT_EQ(text, block(0, sim.memory(0)));
}

TEST_F(SimulatorTest, SplitReplyArrivesInTwoHalves) {
    constexpr auto kGap = 400ms;
    sim.setOptions({.splitGap = kGap});
    ASSERT_TRUE(port->write("S5\r"));
    const auto chunks = port->readChunksUntilQuiet(kGap + kQuiet);
    const std::string expected = block(5, sim.memory(5));

    // The longest pause between arrivals separates the halves.
    ASSERT_GE(chunks.size(), 2u);
    std::size_t split = 1;
    for (std::size_t i = 1; i < chunks.size(); ++i)
        if (chunks[i].at - chunks[i - 1].at > chunks[split].at - chunks[split - 1].at)
            split = i;
    std::string first, second;
    for (std::size_t i = 0; i < chunks.size(); ++i)
        (i < split ? first : second) += chunks[i].bytes;
    const auto gap = chunks[split].at - chunks[split - 1].at;
    std::cout << "split gap measured: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(gap).count() << " ms\n";

    EXPECT_EQ(first + second, expected);
    EXPECT_EQ(first, expected.substr(0, expected.size() / 2));
    // Generous: the reader may be scheduled late for the first half, never early for the second.
    EXPECT_GE(gap, kGap / 2);
}

TEST_F(SimulatorTest, GarbageKeepsTheKeyedLinesIntact) {
    sim.setOptions({.garbage = true});
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(port->write("S" + std::to_string(i) + "\r"));
        const std::string text = port->readUntilQuiet(kQuiet);
        std::string tail;
        const std::vector<std::string> lines = crLfLines(text, &tail);
        std::vector<std::string> keyed;
        for (const std::string &line : lines)
            if (line.find(':') != std::string::npos)
                keyed.push_back(line);

        EXPECT_EQ(keyed, crLfLines(block(i, sim.memory(i)))) << "memory " << i;
        EXPECT_EQ(tail, "") << "an unterminated tail would spoil the next block";
        EXPECT_GT(lines.size(), keyed.size()) << "no line without a colon";
        EXPECT_EQ(text.find_first_of("\x11\x13"), std::string::npos) << "XON or XOFF sent";
    }

    // Back to plain blocks from the next reply.
    sim.setOptions({});
    const std::string plain = block(1, sim.memory(1));
    EXPECT_EQ(exchange("S1\r", plain), plain);
}

TEST_F(SimulatorTest, LineTimeFollowsTheBaudRate) {
    sim.setOptions({.baudRate = 9600});
    sim.setMemory(3, {"1", "1234.56789", "45.250", "10.1250", "14400.000", "4200.000"});
    sim.setCalibration("2.50000", "4.88000");
    const std::string expected = block(3, sim.memory(3), "2.50000", "4.88000");
    ASSERT_GE(expected.size(), 100u);
    const auto sent = PtyPort::Clock::now();
    ASSERT_EQ(exchange("S3\r", expected), expected);
    const auto took = PtyPort::Clock::now() - sent;
    // Ten bits per byte: the block cannot arrive faster than the line carries it.
    const auto lineTime = std::chrono::microseconds{expected.size() * 10 * 1'000'000 / 9600};
    std::cout << expected.size() << " bytes at 9600 baud: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
              << " ms, line time "
              << std::chrono::duration_cast<std::chrono::milliseconds>(lineTime).count() << " ms\n";
    EXPECT_GE(took, lineTime * 95 / 100);
}

TEST_F(SimulatorTest, SlaveIsRawBeforeTheProgramSetsItUp) {
    // A program that opens the device without configuring it must not get its commands echoed
    // or its CRs turned into LFs.
    const int fd = ::open(sim.devicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    termios settings{};
    ASSERT_EQ(::tcgetattr(fd, &settings), 0);
    ::close(fd);
    EXPECT_EQ(settings.c_lflag & (ECHO | ICANON | ISIG), 0u);
    EXPECT_EQ(settings.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);
    EXPECT_EQ(::cfgetospeed(&settings), speed_t{B19200});
}

TEST_F(SimulatorTest, PortCanBeClosedAndReopened) {
    const std::string path = sim.devicePath();
    port->close();
    // Give a line without a slave of its own time to notice that nobody holds it.
    std::this_thread::sleep_for(100ms);
    port = std::make_unique<PtyPort>(path);
    ASSERT_TRUE(port->isOpen());
    const std::string expected = block(6, sim.memory(6));
    EXPECT_EQ(exchange("S6\r", expected), expected);
}

TEST_F(SimulatorTest, StopHangsUpTheLineForTheOpenPort) {
    sim.stop();
    const PtyPort::Hangup hangup = port->waitForHangup();
    EXPECT_TRUE(hangup.seen);
    EXPECT_TRUE(hangup.error == 0 || hangup.error == EIO) << hangup.error;
    EXPECT_FALSE(sim.isRunning());
    EXPECT_EQ(sim.devicePath(), "");
    EXPECT_FALSE(port->write("S0\r")) << "writing to a hung-up line succeeded";
}

TEST_F(SimulatorTest, HangUpAfterCommandsPullsTheCableMidway) {
    const StoredMemory before = sim.memory(1);
    sim.hangUpAfterCommands(3);
    ASSERT_TRUE(port->write("S1\rY2\rC5\rT9\r"));
    std::string text = port->readUntil(block(1, before) + kOk);
    const PtyPort::Hangup hangup = port->waitForHangup();
    EXPECT_TRUE(hangup.seen);
    // The third command still took effect, but was not answered; the fourth never arrived.
    EXPECT_EQ(text, block(1, before) + kOk);
    EXPECT_EQ(sim.memory(1).type, "2");
    EXPECT_EQ(sim.memory(1).current, "5");
    EXPECT_EQ(sim.memory(1).temperature, before.temperature);
    EXPECT_EQ(sim.receivedCommands(), (std::vector<std::string>{"S1", "Y2", "C5"}));
    EXPECT_FALSE(sim.isRunning());
}

TEST_F(SimulatorTest, CancelledHangUpDoesNotHappen) {
    sim.hangUpAfterCommands(1);
    sim.hangUpAfterCommands(0);
    const std::string expected = block(0, sim.memory(0));
    EXPECT_EQ(exchange("S0\r", expected), expected);
    EXPECT_TRUE(sim.isRunning());
}

TEST_F(SimulatorTest, RestartOpensAFreshLineAndKeepsTheState) {
    std::string error;
    EXPECT_FALSE(sim.start(&error));
    EXPECT_FALSE(error.empty());

    ASSERT_TRUE(port->write("S8\rC1999\r"));
    port->readUntil(kOk);
    sim.stop();
    EXPECT_TRUE(port->waitForHangup().seen);

    startWith({});
    const StoredMemory m = sim.memory(8);
    EXPECT_EQ(m.current, "1999");
    // The selection does not survive: a value command now changes nothing.
    ASSERT_TRUE(port->write("C1\r"));
    port->readUntil(kOk);
    EXPECT_EQ(sim.memory(8).current, "1999");
    EXPECT_EQ(exchange("S8\r", block(8, m)), block(8, m));
}

TEST(SimulatorState, IndexOutsideTheTenMemoriesThrows) {
    ChargerSimulator sim;
    EXPECT_THROW(sim.memory(10), std::out_of_range);
    EXPECT_THROW(sim.memory(-1), std::out_of_range);
    EXPECT_THROW(sim.setMemory(10, {}), std::out_of_range);
}

TEST(SimulatorState, StopWhileTheProgramDoesNotReadReturns) {
    // A flood of replies fills the line's buffer; stopping must not wait for a reader.
    ChargerSimulator sim({.baudRate = 0});
    ASSERT_TRUE(sim.start());
    PtyPort port(sim.devicePath());
    std::string flood;
    for (int i = 0; i < 2000; ++i)
        flood += "S0\r";
    ASSERT_TRUE(port.write(flood));
    // Until the charger is blocked on the full line: what it has sent stops growing.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::size_t sent = 0;
    do {
        sent = sim.bytesSent();
        std::this_thread::sleep_for(50ms);
    } while ((sent == 0 || sim.bytesSent() != sent) && std::chrono::steady_clock::now() < deadline);
    ASSERT_GT(sent, 0u) << "the charger never answered";
    sim.stop();
    EXPECT_FALSE(sim.isRunning());
    EXPECT_LT(sim.bytesSent(), 2000 * block(0, sim.memory(0)).size());
}

} // namespace
