#include "charger/charger_commands.h"
#include "charger/serial_link.h"
#include "sim/charger_simulator.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>

using namespace velmora;
using velmora::sim::ChargerSimulator;
using velmora::sim::SimulatorOptions;
using velmora::sim::StoredMemory;

namespace {

// Neither read-back nor backup: the line carries exactly the write's own texts.
// Only the write's own texts on the line.
WriteOptions bareWrite() {
    WriteOptions options;
    options.safety = {.verify = false, .backup = false};
    return options;
}
const WriteOptions kBareWrite = bareWrite();

QString typeNameOf(const std::string &code) {
    static const char *names[] = {"NiCd", "NiMh", "LiIon"};
    const int c = std::stoi(code);
    return QString::fromLatin1(names[c]);
}

// A charger simulator on a real pseudo-terminal, the link to it, and the store a command fills.
class ChargerCommandsTest : public ::testing::Test {
protected:
    void startSimulator(SimulatorOptions options = {}) {
        m_sim = std::make_unique<ChargerSimulator>(options);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        m_link.setSettings({QString::fromStdString(m_sim->devicePath()), options.baudRate});
    }

    enum class End { Finished, Failed, Stopped, Cancelled };

    // Runs a command to its end and says how it ended; `prepare` connects to it before it starts.
    End runToEnd(std::unique_ptr<ChargerCommand> command,
                 const std::function<void(ChargerCommand &)> &prepare = {}) {
        QSignalSpy finished(command.get(), &ChargerCommand::finished);
        QSignalSpy failed(command.get(), &ChargerCommand::failed);
        QSignalSpy stopped(command.get(), &ChargerCommand::stopped);
        QSignalSpy cancelled(command.get(), &ChargerCommand::cancelled);
        m_failureKind.reset();
        m_refusedAt.reset();
        m_valueProblems.clear();
        QObject::connect(command.get(), &ChargerCommand::statusChanged,
                         [this](const QString &text) { m_statuses << text; });
        QObject::connect(command.get(), &ChargerCommand::replyReceived,
                         [this](const QByteArray &block) { m_blocks << block; });
        QObject::connect(command.get(), &ChargerCommand::readStarted, [this] { ++m_readStarted; });
        // What a read hands over fills the settings as the window fills its model.
        QObject::connect(command.get(), &ChargerCommand::readStarted,
                         [this] { m_settings.memories.clear(); });
        QObject::connect(command.get(), &ChargerCommand::memoryRead,
                         [this](int index, const MemorySettings &memory) {
                             EXPECT_EQ(index, m_settings.memories.size())
                                 << "memories come in order";
                             m_settings.memories.append(memory);
                         });
        QObject::connect(command.get(), &ChargerCommand::calibrationRead,
                         [this](CalibrationField field, const QString &value) {
                             m_settings.calibration[field] = value;
                         });
        QObject::connect(command.get(), &ChargerCommand::memoryProblem,
                         [this](const Place &memory, const QString &reason) {
                             EXPECT_EQ(memory.kind(), Place::Kind::Memory);
                             m_problemMemories << memory.memoryIndex();
                             m_problems << reason;
                         });
        QObject::connect(command.get(), &ChargerCommand::refused,
                         [this](const Place &first) { m_refusedAt = first; });
        QObject::connect(command.get(), &ChargerCommand::valueProblem,
                         [this](const Place &value, const QString &) { m_valueProblems << value; });
        if (prepare)
            prepare(*command);
        command->start();
        const auto ends = [&] {
            return finished.count() + failed.count() + stopped.count() + cancelled.count();
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return ends() > 0; }, 30000));
        // Nothing more may follow the end.
        QTest::qWait(50);
        EXPECT_EQ(ends(), 1);
        if (!failed.isEmpty()) {
            const Failure failure = qvariant_cast<Failure>(failed.first().first());
            m_failure = failure.detail;
            m_failureKind = failure.kind;
            m_failedBackup = command->backupPath();
            return End::Failed;
        }
        if (!stopped.isEmpty()) {
            m_summary = stopped.first().first().toString();
            m_stoppedBackup = stopped.first().at(1).toString();
            return End::Stopped;
        }
        return cancelled.isEmpty() ? End::Finished : End::Cancelled;
    }

    // The settings as a write takes them.
    ChargerSettings settings() const { return m_settings; }

    // Runs a command to its end; true when it finished, false when it failed.
    bool run(std::unique_ptr<ChargerCommand> command) {
        return runToEnd(std::move(command)) == End::Finished;
    }

    void fillTable() {
        for (int m = 0; m < 10; ++m)
            m_settings.memories.append({QString::number(m),
                                        m % 3 == 0   ? "NiCd"
                                        : m % 3 == 1 ? "nimh"
                                                     : "LiIon",
                                        QString::number(100 * (m + 1)), QString::number(40 + m),
                                        QString::number(m + 2), QString::number(3600 + m), "4100"});
    }

    std::unique_ptr<ChargerSimulator> m_sim;
    SerialLink m_link;
    ChargerSettings m_settings; // filled from what a read hands over, as the window's model is
    QStringList m_statuses;
    QList<QByteArray> m_blocks;
    QString m_failure; // the failure's detail
    std::optional<Failure::Kind> m_failureKind;
    QString m_failedBackup;  // the backup a failed write names
    QString m_summary;       // of a stopped command
    QString m_stoppedBackup; // the backup a stopped write names
    std::optional<Place> m_refusedAt;
    QList<Place> m_valueProblems;
    int m_readStarted = 0;
    QStringList m_problems;       // reasons, in the order reported
    QList<int> m_problemMemories; // the memories they are for
};

} // namespace

TEST_F(ChargerCommandsTest, ReadAllFillsTheTableWithTheChargersState) {
    startSimulator();
    m_settings.memories.append(MemorySettings{
        "stale", "row", {}, {}, {}, {}, {}}); // a read replaces the memories completely
    ASSERT_TRUE(run(ChargerCommand::readAll(m_link)));

    ASSERT_EQ(m_settings.memories.size(), 10);
    for (int m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        const StoredMemory s = m_sim->memory(m);
        EXPECT_EQ(m_settings.memories.value(m).number, QString::number(m));
        EXPECT_EQ(m_settings.memories.value(m).type, typeNameOf(s.type));
        EXPECT_EQ(m_settings.memories.value(m).current, QString::fromStdString(s.current));
        EXPECT_EQ(m_settings.memories.value(m).temperature, QString::fromStdString(s.temperature));
        EXPECT_EQ(m_settings.memories.value(m).drop, QString::fromStdString(s.drop));
        EXPECT_EQ(m_settings.memories.value(m).time, QString::fromStdString(s.time));
        EXPECT_EQ(m_settings.memories.value(m).liIon, QString::fromStdString(s.liIon));
    }
    EXPECT_EQ(m_settings.calibration.mA, QString::fromStdString(m_sim->mACalibration()));
    EXPECT_EQ(m_settings.calibration.mV, QString::fromStdString(m_sim->mVCalibration()));

    const std::vector<std::string> expected{"S0", "S1", "S2", "S3", "S4",
                                            "S5", "S6", "S7", "S8", "S9"};
    EXPECT_EQ(m_sim->receivedCommands(), expected);
    ASSERT_EQ(m_blocks.size(), 10);
    EXPECT_TRUE(m_blocks[0].startsWith("ME:0\r\n"));
    EXPECT_TRUE(m_blocks[9].startsWith("ME:9\r\n"));
    EXPECT_EQ(m_statuses.size(), 11);
    EXPECT_EQ(m_statuses.count("READING..."), 10);
    EXPECT_EQ(m_statuses.last(), "READ OK.");
}

TEST_F(ChargerCommandsTest, WriteAllLeavesTheChargerHoldingTheTable) {
    startSimulator();
    fillTable();
    m_settings.calibration.mA = "2.75";
    m_settings.calibration.mV = "+4.90"; // sent as typed
    ASSERT_TRUE(run(ChargerCommand::writeAll(m_link, settings(), kBareWrite)));

    for (int m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        const StoredMemory s = m_sim->memory(m);
        EXPECT_EQ(s.type, std::to_string(m % 3));
        EXPECT_EQ(s.current, std::to_string(100 * (m + 1)));
        EXPECT_EQ(s.temperature, std::to_string(40 + m));
        EXPECT_EQ(s.drop, std::to_string(m + 2));
        EXPECT_EQ(s.time, std::to_string(3600 + m));
        EXPECT_NE(s.liIon, "4100"); // the LiIon column is never sent
    }
    EXPECT_EQ(m_sim->mACalibration(), "2.75");
    EXPECT_EQ(m_sim->mVCalibration(), "+4.90");
    const auto commands = m_sim->receivedCommands();
    ASSERT_EQ(commands.size(), 62u);
    EXPECT_EQ(commands[0], "S0");
    EXPECT_EQ(commands[60], "A2.75");
    EXPECT_EQ(commands[61], "V+4.90");
    ASSERT_EQ(m_statuses.size(), 12);
    EXPECT_EQ(m_statuses.first(), "WRITING MEM 0...");
    EXPECT_EQ(m_statuses[9], "WRITING MEM 9...");
    EXPECT_EQ(m_statuses[10], "WRITING CALIBRATION DATA...");
    EXPECT_EQ(m_statuses.last(), "WROTE OK.");
}

TEST_F(ChargerCommandsTest, WriteMemorySendsTheRowsCellsInOrder) {
    startSimulator();
    fillTable();
    const QStringList values{"NiMh", "1200", "45", "10", "3600", "999"};
    for (std::size_t i = 0; i < kMemoryFields.size(); ++i)
        m_settings.memories[3][kMemoryFields[i]] = values[qsizetype(i)];
    ASSERT_TRUE(run(ChargerCommand::writeMemory(3, m_link, settings(), kBareWrite)));
    const std::vector<std::string> expected{"S3", "Y1", "C1200", "T45", "D10", "I3600"};
    EXPECT_EQ(m_sim->receivedCommands(), expected);
    EXPECT_EQ(m_statuses, (QStringList{"WRITING MEM 3...", "WROTE OK."}));
}

TEST_F(ChargerCommandsTest, WritingWithoutAMemoryRowSendsNothing) {
    startSimulator();
    ASSERT_TRUE(run(ChargerCommand::writeMemory(0, m_link, settings(), kBareWrite)));
    fillTable();
    ASSERT_TRUE(run(ChargerCommand::writeMemory(-1, m_link, settings(), kBareWrite)));
    EXPECT_TRUE(m_sim->receivedCommands().empty());
    EXPECT_TRUE(m_statuses.isEmpty());
    EXPECT_FALSE(m_link.isOpen());

    // With the heading row alone, writing everything is refused: it would send only the
    // calibration and leave the user believing every memory was written.
    m_settings.memories.clear();
    m_settings.calibration.mA = "2.5";
    m_settings.calibration.mV = "4.88";
    EXPECT_FALSE(run(ChargerCommand::writeAll(m_link, settings(), kBareWrite)));
    EXPECT_TRUE(m_failure.contains("Write ALL needs all ten memories")) << m_failure.toStdString();
    EXPECT_EQ(m_failureKind, Failure::Kind::Refused);
    EXPECT_EQ(m_refusedAt, Place::table());
    EXPECT_TRUE(m_valueProblems.isEmpty()) << "the table as a whole names no value";
    EXPECT_TRUE(m_sim->receivedCommands().empty());
    EXPECT_FALSE(m_link.isOpen());
}

TEST_F(ChargerCommandsTest, ASilentChargerFailsTheReadAndChangesNothing) {
    SimulatorOptions options;
    options.silent = true;
    startSimulator(options);
    fillTable();
    m_settings.calibration.mA = "1.5";
    const QString device = QString::fromStdString(m_sim->devicePath());

    EXPECT_FALSE(run(ChargerCommand::readAll(m_link)));
    EXPECT_TRUE(m_failure.startsWith("NO ANSWER")) << m_failure.toStdString();
    EXPECT_EQ(m_failureKind, Failure::Kind::NoAnswer);
    EXPECT_TRUE(m_failure.contains(device)) << m_failure.toStdString();
    EXPECT_TRUE(m_failure.contains("switched on")) << m_failure.toStdString();
    // The table, the calibration and the log (nothing was handed to it) are as they were.
    ASSERT_EQ(m_settings.memories.size(), 10);
    EXPECT_EQ(m_settings.memories.value(0).current, "100");
    EXPECT_EQ(m_settings.calibration.mA, "1.5");
    EXPECT_TRUE(m_blocks.isEmpty());
    EXPECT_EQ(m_readStarted, 0);
    // Memory 0 was asked twice; a charger that answers neither is not asked further.
    EXPECT_EQ(m_sim->receivedCommands(), (std::vector<std::string>{"S0", "S0"}));
}

// Every row holds the memory it stands for, or is reported; never its neighbour's settings.
void expectRowsInPlaceOrReported(const ChargerSettings &settings, const QList<int> &reported) {
    ASSERT_EQ(settings.memories.size(), 10);
    for (int m = 0; m < 10; ++m) {
        if (reported.contains(m))
            continue;
        EXPECT_EQ(settings.memories.value(m).number, QString::number(m)) << "row of memory " << m;
    }
}

TEST_F(ChargerCommandsTest, LateEchoingAndPausingChargersAreReadRight) {
    struct Case {
        const char *what;
        SimulatorOptions options;
        bool late; // whether blocks come after the first-byte time
    };
    SimulatorOptions late, echo, pauseBeforeKeys, pauseAfterRow, pauseAfterLiIon;
    late.replyDelay = std::chrono::milliseconds(600); // past the first-byte time
    echo.echoGap = std::chrono::milliseconds(80);
    // Pauses right after a line end: none of them may end the block early.
    pauseBeforeKeys.splitGap = std::chrono::milliseconds(100);
    pauseBeforeKeys.splitAfterLines = 3; // after CU: the block still lacks row keys
    pauseAfterRow.splitGap = std::chrono::milliseconds(30);
    pauseAfterRow.splitAfterLines = 6; // after TL: row keys there, LI, MA and MV to come
    pauseAfterLiIon.splitGap = std::chrono::milliseconds(30);
    pauseAfterLiIon.splitAfterLines = 7; // after LI: MA and MV to come
    for (const Case &c : {Case{"late", late, true}, Case{"echo", echo, false},
                          Case{"pause before the row keys", pauseBeforeKeys, false},
                          Case{"pause after the row", pauseAfterRow, false},
                          Case{"pause after LiIon", pauseAfterLiIon, false}}) {
        SCOPED_TRACE(c.what);
        startSimulator(c.options);
        m_settings.memories.clear();
        m_problems.clear();
        m_problemMemories.clear();
        m_blocks.clear();
        EXPECT_TRUE(run(ChargerCommand::readAll(m_link))) << m_failure.toStdString();
        expectRowsInPlaceOrReported(m_settings, m_problemMemories);
        EXPECT_TRUE(m_problems.isEmpty()) << m_problems.join("; ").toStdString();
        EXPECT_EQ(m_settings.calibration.mV, "4.88");
        if (c.late) {
            // Whatever the read took from the line went to the log, stale bytes included: with
            // what is still on its way, it adds up to all that the charger sent. Every select
            // is answered in the end, late, by a block whose last line is MV.
            QByteArray logged;
            for (const QByteArray &block : m_blocks)
                logged += block;
            const std::vector<std::string> received = m_sim->receivedCommands();
            const auto selects =
                std::count_if(received.begin(), received.end(),
                              [](const std::string &command) { return command[0] == 'S'; });
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    logged += m_link.takeWaiting();
                    // The last block is in once its MV line has ended.
                    return logged.count("MV:") >= selects && logged.endsWith("\r\n");
                },
                5000));
            EXPECT_EQ(std::size_t(logged.size()), m_sim->bytesSent());
        }
        // A late reply is still owed, and waited for: no memory is asked twice.
        EXPECT_EQ(
            m_sim->receivedCommands(),
            (std::vector<std::string>{"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9"}));
        m_link.close();
    }
}

TEST_F(ChargerCommandsTest, BlocksThatDoNotBelongAreMarkedAndTheReadIsIncomplete) {
    struct Case {
        const char *what;
        SimulatorOptions options;
        QString reason; // of memory 3's row
    };
    SimulatorOptions noType, shifted;
    noType.omitKey = "TY";
    shifted.memoryOffset = 1;
    for (const Case &c : {Case{"no TY line", noType, "CU came before TY"},
                          Case{"shifted by one", shifted, "belongs to memory 4"}}) {
        SCOPED_TRACE(c.what);
        startSimulator(c.options);
        m_problems.clear();
        m_problemMemories.clear();
        EXPECT_FALSE(run(ChargerCommand::readAll(m_link)));
        EXPECT_TRUE(m_failure.startsWith("READ INCOMPLETE: 10 of the 10 memories"))
            << m_failure.toStdString();
        EXPECT_TRUE(m_failure.contains("memory 3: " + c.reason)) << m_failure.toStdString();
        ASSERT_EQ(m_problems.size(), 10);
        EXPECT_EQ(m_problems[3], c.reason);
        // The table shows what came: ten rows, each asked twice.
        ASSERT_EQ(m_settings.memories.size(), 10);
        EXPECT_EQ(m_sim->receivedCommands().size(), 20u);
        m_link.close();
    }
}

TEST_F(ChargerCommandsTest, AChatteringLineEndsTheReadWithAClearMessage) {
    SimulatorOptions options;
    options.chatter = true;
    startSimulator(options);
    fillTable();
    EXPECT_FALSE(run(ChargerCommand::readAll(m_link)));
    EXPECT_TRUE(m_failure.contains("does not stop sending")) << m_failure.toStdString();
    EXPECT_EQ(m_failureKind, Failure::Kind::Overrun);
    EXPECT_FALSE(m_link.isOpen());
}

// A reply that pauses in the middle, or starts late, still lands whole in its own row: the read
// waits for the line to go quiet instead of taking the buffer at its first empty moment.
TEST_F(ChargerCommandsTest, SplitSlowAndNoisyRepliesArriveWhole) {
    struct Case {
        const char *what;
        SimulatorOptions options;
    };
    SimulatorOptions split, slow, garbage, slowLine;
    split.splitGap = std::chrono::milliseconds(25);
    slow.replyDelay = std::chrono::milliseconds(200);
    garbage.garbage = true;
    slowLine.baudRate = 9600;
    for (const Case &c : {Case{"split", split}, Case{"slow", slow}, Case{"garbage", garbage},
                          Case{"9600 baud", slowLine}}) {
        SCOPED_TRACE(c.what);
        startSimulator(c.options);
        m_settings.memories.clear();
        ASSERT_TRUE(run(ChargerCommand::readAll(m_link)));
        ASSERT_EQ(m_settings.memories.size(), 10);
        for (int m = 0; m < 10; ++m) {
            EXPECT_EQ(m_settings.memories.value(m).number, QString::number(m));
            EXPECT_EQ(m_settings.memories.value(m).liIon,
                      QString::fromStdString(m_sim->memory(m).liIon));
        }
        m_link.close();
    }
}

TEST_F(ChargerCommandsTest, APulledCableStopsTheReadAndKeepsTheRowsRead) {
    startSimulator();
    // The simulator forgets its device once the line is down; the message must still name it.
    const QString device = QString::fromStdString(m_sim->devicePath());
    ASSERT_FALSE(device.isEmpty());
    m_sim->hangUpAfterCommands(4); // the fourth select gets no answer
    EXPECT_FALSE(run(ChargerCommand::readAll(m_link)));
    EXPECT_TRUE(m_failure.contains(device)) << m_failure.toStdString();
    EXPECT_EQ(m_failureKind, Failure::Kind::LineLost);
    EXPECT_FALSE(m_link.isOpen());
    EXPECT_GE(m_settings.memories.size(), 3); // memories 0 to 2 at least
    EXPECT_EQ(m_settings.memories.value(2).number, "2");

    // The next command opens the port again.
    startSimulator();
    EXPECT_TRUE(run(ChargerCommand::writeCalibration(m_link, settings(), kBareWrite)));
}

TEST_F(ChargerCommandsTest, APortThatCannotBeOpenedLeavesTheTable) {
    fillTable();
    m_link.setSettings({QStringLiteral("/nonexistent/velmora-port"), 19200});
    EXPECT_FALSE(run(ChargerCommand::readAll(m_link)));
    EXPECT_TRUE(m_failure.contains("/nonexistent/velmora-port")) << m_failure.toStdString();
    EXPECT_EQ(m_failureKind, Failure::Kind::PortMissing);
    ASSERT_EQ(m_settings.memories.size(), 10);
    EXPECT_EQ(m_settings.memories.value(0).current, "100");
    EXPECT_FALSE(run(ChargerCommand::writeAll(m_link, settings(), kBareWrite)));
}

namespace {

// The commands a write of memory n sends, without a read-back.
std::vector<std::string> writeTexts(const std::vector<std::string> &all) {
    std::vector<std::string> texts;
    for (const std::string &command : all)
        if (command[0] != 'S')
            texts.push_back(command);
    return texts;
}

} // namespace

TEST_F(ChargerCommandsTest, AGuardedWriteAllKeepsTheOldSettingsThenWritesAndConfirms) {
    startSimulator();
    fillTable();
    m_settings.calibration.mA = "2.75";
    m_settings.calibration.mV = "4.9";
    std::array<StoredMemory, 10> before;
    for (int m = 0; m < 10; ++m)
        before[m] = m_sim->memory(m);

    ChargerSettings kept;
    WriteOptions options;
    options.keepBackup = [&](const ChargerSettings &settings) {
        // Nothing may have been written when the backup is handed over.
        EXPECT_EQ(writeTexts(m_sim->receivedCommands()).size(), 0u);
        kept = settings;
        return KeptBackup{QStringLiteral("/backups/b1.txt"), {}};
    };
    ASSERT_TRUE(run(ChargerCommand::writeAll(m_link, settings(), options)))
        << m_failure.toStdString();

    // The backup holds what the charger held before, memory by memory.
    ASSERT_EQ(kept.memories.size(), 10);
    for (int m = 0; m < 10; ++m) {
        EXPECT_EQ(kept.memories.value(m).number, QString::number(m));
        EXPECT_EQ(kept.memories.value(m).current, QString::fromStdString(before[m].current)) << m;
    }
    EXPECT_EQ(kept.calibration.mA, "2.5");
    // And the charger holds the table now, each memory confirmed.
    for (int m = 0; m < 10; ++m)
        EXPECT_EQ(m_sim->memory(m).current, std::to_string(100 * (m + 1))) << m;
    EXPECT_EQ(m_sim->mVCalibration(), "4.9");
    EXPECT_EQ(m_statuses.last(), "WROTE OK.");
    // Backup read: S0 to S9; each memory (all differ): S and five values; the calibration: A
    // and V; then the whole charger read back, S0 to S9.
    const auto commands = m_sim->receivedCommands();
    ASSERT_EQ(commands.size(), 10u + 10u * 6u + 2u + 10u);
    EXPECT_EQ(commands[10], "S0");
    EXPECT_EQ(commands[16], "S1");
    EXPECT_EQ(commands[70], "A2.75");
    EXPECT_EQ(commands[72], "S0");
    EXPECT_EQ(commands.back(), "S9");
}

TEST_F(ChargerCommandsTest, AWriteTheChargerDoesNotTakeIsNotConfirmed) {
    struct Case {
        const char *what;
        SimulatorOptions options;
        bool backup;
        QStringList mustSay;
        std::size_t commandsSent;
    };
    SimulatorOptions ignoresCurrent, silent, noCalibration;
    ignoresCurrent.ignoredLetters = "C";
    silent.silent = true;
    noCalibration.noCalibrationLines = true;
    // Without the backup every memory goes out, then each is read back.
    const Case cases[] = {
        {"ignores C",
         ignoresCurrent,
         false,
         {"WRITE NOT CONFIRMED", "memory 0, Current (mA): should be 100, the charger reports 1200",
          "memory 9, Current (mA): should be 1000, the charger reports 1800",
          "The memories not written were not checked"},
         62 + 10},
        // Its first select unanswered in its time, the write sends no further memory: at most
        // the few that went out before that could be known (0 below: not an exact count).
        {"silent, no backup",
         silent,
         false,
         {"WRITE STOPPED: the charger did not answer the select of memory 0 in its time"},
         0},
        {"silent, with backup",
         silent,
         true,
         {"NOTHING WRITTEN", "memory 0: no reply", "is switched on",
          "the speed (19200 baud) is the charger's"},
         2},
        {"no MA or MV lines",
         noCalibration,
         false,
         {"WRITE NOT CONFIRMED", "mA/AD calibration: should be 2.75, the charger reports no value"},
         62 + 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startSimulator(c.options);
        fillTable();
        m_settings.calibration.mA = "2.75";
        m_settings.calibration.mV = "4.9";
        m_statuses.clear();
        WriteOptions options;
        options.safety.backup = c.backup;
        options.keepBackup = [](const ChargerSettings &) {
            return KeptBackup{QStringLiteral("/backups/b.txt"), {}};
        };
        EXPECT_FALSE(run(ChargerCommand::writeAll(m_link, settings(), options)));
        for (const QString &text : c.mustSay)
            EXPECT_TRUE(m_failure.contains(text)) << m_failure.toStdString();
        const bool stopped = c.commandsSent == 0;
        // A charger silent from the start is told as one: the backup is not what to turn off.
        EXPECT_EQ(m_failureKind, c.backup  ? Failure::Kind::NoAnswer
                                 : stopped ? Failure::Kind::StoppedAnswering
                                           : Failure::Kind::NotConfirmed);
        if (c.backup || stopped)
            EXPECT_TRUE(m_valueProblems.isEmpty());
        else
            EXPECT_TRUE(m_valueProblems.contains(
                c.options.noCalibrationLines ? Place::calibration(CalibrationField::MilliAmps)
                                             : Place::memoryValue(0, MemoryField::Current)));
        EXPECT_FALSE(m_statuses.last().startsWith("WROTE OK.")) << m_statuses.last().toStdString();
        if (stopped) {
            EXPECT_GE(m_sim->receivedCommands().size(), 6u);
            EXPECT_LE(m_sim->receivedCommands().size(), 4u * 6u);
        } else {
            EXPECT_EQ(m_sim->receivedCommands().size(), c.commandsSent);
        }
        // The table is not changed by the read-back.
        EXPECT_EQ(m_settings.memories.value(0).current, "100");
        m_link.close();
        m_settings.memories.clear();
    }
}

TEST_F(ChargerCommandsTest, ABackupThatCannotBeKeptStopsTheWriteBeforeItsFirstByte) {
    startSimulator();
    fillTable();
    WriteOptions options;
    options.keepBackup = [](const ChargerSettings &) {
        return KeptBackup{{}, QStringLiteral("the disk is full")};
    };
    EXPECT_FALSE(run(ChargerCommand::writeMemory(3, m_link, settings(), options)));
    EXPECT_TRUE(m_failure.contains("the disk is full")) << m_failure.toStdString();
    EXPECT_EQ(m_failureKind, Failure::Kind::BackupNotKept);
    EXPECT_TRUE(writeTexts(m_sim->receivedCommands()).empty());
    EXPECT_EQ(m_sim->memory(3), sim::defaultMemories()[3]);
}

TEST_F(ChargerCommandsTest, TheConfirmedValuesAreComparedAsNumbersAndTypesAsCodes) {
    startSimulator();
    fillTable();
    // "45.0" reaches the charger as typed and comes back as 45; "liion" as type code 2.
    m_settings.memories[2].type = "liion";
    m_settings.memories[2].temperature = "45.0";
    WriteOptions verifiedOnly;
    verifiedOnly.safety.backup = false;
    ASSERT_TRUE(run(ChargerCommand::writeMemory(2, m_link, settings(), verifiedOnly)))
        << m_failure.toStdString();
    EXPECT_EQ(m_sim->memory(2).temperature, "45.0");
    EXPECT_EQ(m_sim->memory(2).type, "2");
    EXPECT_EQ(m_sim->receivedCommands(),
              (std::vector<std::string>{"S2", "Y2", "C300", "T45.0", "D4", "I3602", "S2"}));
}

namespace {

// Bytes the commands the simulator took account for: each text and its CR. More bytes received
// than that is a text cut off before its CR.
std::size_t bytesOfCommands(const std::vector<std::string> &commands) {
    return std::accumulate(
        commands.begin(), commands.end(), std::size_t{0},
        [](std::size_t sum, const std::string &c) { return sum + c.size() + 1; });
}

} // namespace

// Stopped at any moment, a write finishes the text on its way and sends nothing after it.
TEST_F(ChargerCommandsTest, AStoppedWriteEndsAfterAWholeTextAndSaysWhatItDid) {
    for (const int delayMs : {0, 15, 35, 55}) {
        SCOPED_TRACE(delayMs);
        startSimulator();
        fillTable();
        m_settings.calibration.mA = "2.5";
        m_settings.calibration.mV = "4.88";
        m_statuses.clear();
        const End end =
            runToEnd(ChargerCommand::writeAll(m_link, settings(), kBareWrite),
                     [delayMs](ChargerCommand &command) {
                         QObject::connect(&command, &ChargerCommand::statusChanged, &command,
                                          [&command, delayMs](const QString &text) {
                                              if (text == "WRITING MEM 1...")
                                                  QTimer::singleShot(delayMs, &command, [&command] {
                                                      command.stop();
                                                  });
                                          });
                     });
        ASSERT_EQ(end, End::Stopped);
        QTest::qWait(100); // anything still sent would arrive now
        const std::vector<std::string> commands = m_sim->receivedCommands();
        EXPECT_EQ(m_sim->bytesReceived(), bytesOfCommands(commands));
        // Memory 0 whole, then part of memory 1 at most.
        ASSERT_GE(commands.size(), 6u);
        EXPECT_LE(commands.size(), 12u);
        EXPECT_EQ(commands[6 < commands.size() ? 6 : 0], commands.size() > 6 ? "S1" : "S0");
        EXPECT_TRUE(m_summary.startsWith("STOPPED")) << m_summary.toStdString();
        EXPECT_TRUE(m_summary.contains("Written but not confirmed: memory 0."))
            << m_summary.toStdString();
        EXPECT_TRUE(m_summary.contains("the calibration")) << m_summary.toStdString();
        EXPECT_NE(m_statuses.last(), "WROTE OK.");
        m_link.close();
    }
}

TEST_F(ChargerCommandsTest, AWriteStoppedDuringItsReadBackEndsAtOnceAndNamesTheBackup) {
    startSimulator();
    fillTable();
    WriteOptions options;
    options.keepBackup = [](const ChargerSettings &) {
        return KeptBackup{QStringLiteral("/backups/b7.txt"), {}};
    };
    SimulatorOptions slow;
    slow.replyDelay = std::chrono::milliseconds(400);
    QElapsedTimer sinceStop;
    const End end = runToEnd(
        ChargerCommand::writeMemory(2, m_link, settings(), options), [&](ChargerCommand &command) {
            // The backup read is done when the first value goes out; then the charger
            // turns slow, and the stop comes once the read-back's select has arrived.
            QObject::connect(&command, &ChargerCommand::statusChanged, &command,
                             [&, this](const QString &text) {
                                 if (text.startsWith("WRITING MEM"))
                                     m_sim->setOptions(slow);
                             });
            auto *poll = new QTimer(&command);
            QObject::connect(poll, &QTimer::timeout, &command, [&, poll, this] {
                // Ten selects for the backup, six texts, the read-back's select.
                if (m_sim->receivedCommands().size() < 17 || sinceStop.isValid())
                    return;
                poll->stop();
                sinceStop.start();
                command.stop();
            });
            poll->start(5);
        });
    ASSERT_EQ(end, End::Stopped) << m_failure.toStdString();
    EXPECT_LT(sinceStop.elapsed(), 350); // not the charger's 400 ms, let alone a time-out
    // The summary leaves the backup's sentence to the caller, who is handed its path.
    EXPECT_EQ(m_stoppedBackup, "/backups/b7.txt");
    EXPECT_FALSE(m_summary.contains("No backup was kept")) << m_summary.toStdString();
    EXPECT_TRUE(m_summary.contains("Written but not confirmed: memory 2."))
        << m_summary.toStdString();
    EXPECT_EQ(m_sim->memory(2).current, "300");
}

TEST_F(ChargerCommandsTest, StopBeforeAnythingIsWrittenSaysNothingWasSent) {
    startSimulator();
    fillTable();
    const End end = runToEnd(ChargerCommand::writeAll(m_link, settings(), kBareWrite),
                             [](ChargerCommand &command) { command.stop(); });
    ASSERT_EQ(end, End::Stopped);
    EXPECT_TRUE(m_summary.contains("nothing was sent")) << m_summary.toStdString();
    EXPECT_TRUE(m_stoppedBackup.isEmpty());
    EXPECT_TRUE(m_sim->receivedCommands().empty());
}

namespace velmora {
void PrintTo(const PlannedChange &change, std::ostream *out) {
    *out << "{" << change.place.describe().toStdString() << ", " << change.before.toStdString()
         << " -> " << change.after.toStdString() << "}";
}
} // namespace velmora

namespace {

WriteOptions approvedWrite() {
    WriteOptions options;
    options.confirmChanges = true;
    options.keepBackup = [](const ChargerSettings &) {
        return KeptBackup{QStringLiteral("/backups/b.txt"), {}};
    };
    return options;
}

} // namespace

// A write that asks first hands over exactly what it would change, and sends nothing on cancel.
TEST_F(ChargerCommandsTest, AWriteThatAsksFirstListsItsChangesAndObeysTheAnswer) {
    enum class Answer { Proceed, Cancel, Stop };
    for (const Answer answer : {Answer::Cancel, Answer::Stop, Answer::Proceed}) {
        SCOPED_TRACE(int(answer));
        startSimulator();
        // The table the charger holds, with memory 4's current and the mV/AD value changed.
        for (int m = 0; m < 10; ++m) {
            const StoredMemory s = m_sim->memory(m);
            m_settings.memories.append(
                {QString::number(m), typeNameOf(s.type), QString::fromStdString(s.current),
                 QString::fromStdString(s.temperature), QString::fromStdString(s.drop),
                 QString::fromStdString(s.time), QString()});
        }
        const QString oldCurrent = m_settings.memories.value(4).current;
        m_settings.memories[4].current = "1234";
        m_settings.calibration.mA = QString::fromStdString(m_sim->mACalibration());
        const QString oldMV = QString::fromStdString(m_sim->mVCalibration());
        m_settings.calibration.mV = "5.1";
        PlannedChanges planned;
        int plans = 0;
        const End end = runToEnd(
            ChargerCommand::writeAll(m_link, settings(), approvedWrite()),
            [&](ChargerCommand &command) {
                QObject::connect(&command, &ChargerCommand::changesPlanned, &command,
                                 [&](const PlannedChanges &changes) {
                                     ++plans;
                                     planned = changes;
                                     // Nothing but the backup's selects has gone out yet.
                                     EXPECT_EQ(writeTexts(m_sim->receivedCommands()).size(), 0u);
                                     switch (answer) {
                                     case Answer::Proceed:
                                         return command.proceed();
                                     case Answer::Cancel:
                                         return command.cancel();
                                     case Answer::Stop:
                                         return command.stop();
                                     }
                                 });
            });
        EXPECT_EQ(plans, 1);
        EXPECT_EQ(planned, (PlannedChanges{
                               {Place::memoryValue(4, MemoryField::Current), oldCurrent, "1234"},
                               {Place::calibration(CalibrationField::MilliVolts), oldMV, "5.1"}}));
        switch (answer) {
        case Answer::Cancel:
            EXPECT_EQ(end, End::Cancelled);
            break;
        case Answer::Stop:
            EXPECT_EQ(end, End::Stopped);
            EXPECT_TRUE(m_summary.contains("nothing was sent")) << m_summary.toStdString();
            break;
        case Answer::Proceed:
            EXPECT_EQ(end, End::Finished) << m_failure.toStdString();
            EXPECT_EQ(m_sim->memory(4).current, "1234");
            EXPECT_EQ(m_sim->mVCalibration(), "5.1");
            break;
        }
        if (answer != Answer::Proceed) {
            EXPECT_TRUE(writeTexts(m_sim->receivedCommands()).empty());
            EXPECT_EQ(m_sim->memory(4).current, oldCurrent.toStdString());
        }
        m_link.close();
        m_settings.memories.clear();
    }
}

namespace {

// The charger a test talks to, as a read shows it: memory m's row and the calibration.
void copyCharger(const ChargerSimulator &sim, ChargerSettings &settings) {
    settings.memories.clear();
    for (int m = 0; m < 10; ++m) {
        const StoredMemory s = sim.memory(m);
        settings.memories.append(
            {QString::number(m), typeNameOf(s.type), QString::fromStdString(s.current),
             QString::fromStdString(s.temperature), QString::fromStdString(s.drop),
             QString::fromStdString(s.time), QString::fromStdString(s.liIon)});
    }
    settings.calibration.mA = QString::fromStdString(sim.mACalibration());
    settings.calibration.mV = QString::fromStdString(sim.mVCalibration());
}

// The memories in which the charger does not hold the table's values.
QList<int> memoriesThatDiffer(const ChargerSimulator &sim, const ChargerSettings &settings) {
    QList<int> differ;
    for (int m = 0; m < 10; ++m) {
        const StoredMemory s = sim.memory(m);
        const QStringList held{typeNameOf(s.type), QString::fromStdString(s.current),
                               QString::fromStdString(s.temperature),
                               QString::fromStdString(s.drop), QString::fromStdString(s.time)};
        for (std::size_t i = 0; i < kWrittenFields.size(); ++i)
            if (held[qsizetype(i)] != settings.memories.value(m)[kWrittenFields[i]]) {
                differ << m;
                break;
            }
    }
    return differ;
}

} // namespace

// A read of a charger whose replies are not in its own form gives the right rows, or fails and
// names the memories: never a row with a value in another value's column.
TEST_F(ChargerCommandsTest, AReadGivesTheRightDataOrSaysWhichMemoriesItCouldNotRead) {
    struct Case {
        const char *what;
        SimulatorOptions options;
        QString reason; // of every memory; empty: the read succeeds
    };
    SimulatorOptions swapped, liFirst, repeated, partial, empty, garbled, late, lost, deaf;
    swapped.keyOrder = "ME TY TE CU DR TL LI MA MV";
    liFirst.keyOrder = "ME TY CU TE DR LI TL MA MV";
    repeated.repeatKey = "CU";
    partial.partialCopyOnce = true;
    empty.emptyValueKey = "CU";
    garbled.garbledValueKey = "CU";
    late.replyDelay = std::chrono::milliseconds(300);
    late.delayEveryReply = true;
    lost.loseCommand = 2; // the select of memory 1
    deaf.deafAfter = 3;
    deaf.deafFor = std::chrono::milliseconds(45);
    const Case cases[] = {
        {"CU and TE swapped", swapped, "TE came before CU"},
        {"LI before TL", liFirst, "LI came before TL"},
        {"a repeated CU", repeated, "CU came twice"},
        {"an empty value", empty, "CU has no number"},
        {"a garbled value", garbled, "CU has no number"},
        {"a partial copy before the first block", partial, ""},
        {"every reply 300 ms late", late, ""},
        {"a select lost once", lost, ""},
        {"deaf for 45 ms", deaf, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startSimulator(c.options);
        m_settings.memories.clear();
        m_problems.clear();
        m_problemMemories.clear();
        const bool finished = run(ChargerCommand::readAll(m_link));
        ASSERT_EQ(m_settings.memories.size(), 10);
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(finished) << m_failure.toStdString();
            EXPECT_TRUE(memoriesThatDiffer(*m_sim, m_settings).isEmpty());
            EXPECT_EQ(m_settings.calibration.mA, "2.5");
        } else {
            EXPECT_FALSE(finished);
            EXPECT_TRUE(m_failure.contains("memory 4: " + c.reason)) << m_failure.toStdString();
            EXPECT_EQ(m_problemMemories.size(), 10);
        }
        m_link.close();
    }
}

TEST_F(ChargerCommandsTest, AReadWithoutCalibrationSaysSoUnlessThatIsAccepted) {
    SimulatorOptions options;
    options.noCalibrationLines = true;
    startSimulator(options);
    m_settings.calibration.mA = "7";
    EXPECT_FALSE(run(ChargerCommand::readAll(m_link)));
    EXPECT_TRUE(m_failure.startsWith("NO CALIBRATION")) << m_failure.toStdString();
    EXPECT_EQ(m_failureKind, Failure::Kind::NoCalibration);
    EXPECT_EQ(m_settings.memories.size(), 10); // the memories are there
    EXPECT_EQ(m_settings.calibration.mA, "7");

    auto command = ChargerCommand::readAll(m_link);
    command->acceptMissingCalibration();
    m_statuses.clear();
    EXPECT_TRUE(run(std::move(command))) << m_failure.toStdString();
    EXPECT_TRUE(m_statuses.last().startsWith("READ OK.")) << m_statuses.last().toStdString();
    EXPECT_TRUE(memoriesThatDiffer(*m_sim, m_settings).isEmpty());
}

namespace {

WriteOptions backedUpWrite() {
    WriteOptions options;
    options.keepBackup = [](const ChargerSettings &) {
        return KeptBackup{QStringLiteral("/backups/kept.txt"), {}};
    };
    return options;
}

} // namespace

// Whatever the line does to a write, it ends with the charger holding the table and "WROTE OK.",
// or with a failure that names every memory the charger holds wrongly and the backup.
TEST_F(ChargerCommandsTest, AWriteEndsWithTheRightDataOrNamesWhatDiffers) {
    struct Case {
        const char *what;
        SimulatorOptions options;
        bool succeeds;
        QStringList mustSay;
    };
    // Backup: ten selects; then memory 0 (six texts) and memory 1 (six texts) differ.
    SimulatorOptions lostSelect, deaf, late, rounded, echo;
    lostSelect.loseCommand = 10 + 6 + 1; // S1 of the write: its values go into memory 0
    deaf.deafAfter = 10 + 6;             // deaf just when S1 arrives
    deaf.deafFor = std::chrono::milliseconds(45);
    late.replyDelay = std::chrono::milliseconds(300);
    late.delayEveryReply = true;
    rounded.roundValues = true;
    echo.echoCalibration = true;
    echo.roundValues = true;
    const Case cases[] = {
        {"a fast charger", {}, true, {}},
        // A select that got no reply: the write sends no further memory and says so.
        {"a select lost once", lostSelect, false, {"WRITE STOPPED", "got no reply in its time"}},
        {"deaf for 45 ms", deaf, false, {"WRITE STOPPED", "got no reply in its time"}},
        {"every reply 300 ms late", late, true, {}},
        {"values stored rounded",
         rounded,
         false,
         {"memory 0, Current (mA): should be 1201, the charger reports 1200",
          "memory 1, Current (mA): should be 501, the charger reports 500",
          "mA/AD calibration: should be 2.75, the charger reports 2.7"}},
        {"an echo of the calibration command, stored rounded",
         echo,
         false,
         {"mA/AD calibration: should be 2.75, the charger reports 2.7"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startSimulator(c.options);
        copyCharger(*m_sim, m_settings);
        m_settings.memories[0].current = "1201";
        m_settings.memories[1].current = "501";
        m_settings.calibration.mA = "2.75";
        m_statuses.clear();
        const bool finished = run(ChargerCommand::writeAll(m_link, settings(), backedUpWrite()));
        const QList<int> differ = memoriesThatDiffer(*m_sim, m_settings);
        if (c.succeeds) {
            EXPECT_TRUE(finished) << m_failure.toStdString();
            EXPECT_EQ(m_statuses.last(), "WROTE OK.");
            EXPECT_TRUE(differ.isEmpty()) << differ.size();
            EXPECT_EQ(m_sim->mACalibration(), "2.75");
        } else {
            EXPECT_FALSE(finished);
            EXPECT_FALSE(differ.isEmpty() && m_sim->mACalibration() == "2.75");
            // A stopped write was not read back: it names what it sent instead.
            if (m_failureKind != Failure::Kind::StoppedAnswering) {
                for (const int m : differ)
                    EXPECT_TRUE(m_failure.contains(QStringLiteral("memory %1,").arg(m)))
                        << m << ": " << m_failure.toStdString();
            }
            for (const QString &text : c.mustSay)
                EXPECT_TRUE(m_failure.contains(text)) << m_failure.toStdString();
            // The failure names the backup through the path it hands its caller.
            EXPECT_EQ(m_failedBackup, "/backups/kept.txt");
        }
        m_link.close();
    }
}

TEST_F(ChargerCommandsTest, AWriteSendsOnlyWhatDiffersUnlessToldToSendAll) {
    startSimulator();
    copyCharger(*m_sim, m_settings);
    m_statuses.clear();
    // Nothing differs: nothing is sent after the backup's selects.
    ASSERT_TRUE(run(ChargerCommand::writeAll(m_link, settings(), backedUpWrite())))
        << m_failure.toStdString();
    EXPECT_TRUE(writeTexts(m_sim->receivedCommands()).empty());
    EXPECT_TRUE(m_statuses.last().contains("already holds these settings"))
        << m_statuses.last().toStdString();

    // One memory differs: only it goes out, then the whole charger is read back.
    m_sim->clearReceivedCommands();
    m_settings.memories[3].drop = "9";
    ASSERT_TRUE(run(ChargerCommand::writeAll(m_link, settings(), backedUpWrite())))
        << m_failure.toStdString();
    const std::vector<std::string> commands = m_sim->receivedCommands();
    ASSERT_EQ(commands.size(), 10u + 6u + 10u);
    EXPECT_EQ(writeTexts(commands),
              (std::vector<std::string>{"Y1", "C2000", "T50", "D9", "I3600"}));
    EXPECT_EQ(commands[10], "S3");
    EXPECT_EQ(m_sim->memory(3).drop, "9");

    // Told to send everything, every memory and the calibration go out.
    m_sim->clearReceivedCommands();
    WriteOptions all = backedUpWrite();
    all.safety.sendAll = true;
    ASSERT_TRUE(run(ChargerCommand::writeAll(m_link, settings(), all)));
    EXPECT_EQ(writeTexts(m_sim->receivedCommands()).size(), 10u * 5u + 2u);
}

TEST_F(ChargerCommandsTest, AFileWithoutCalibrationWritesItsMemoriesAndLeavesTheChargersAlone) {
    startSimulator();
    copyCharger(*m_sim, m_settings);
    m_settings.memories[0].current = "1201";
    m_settings.calibration.mA = "";
    m_settings.calibration.mV = "";
    m_statuses.clear();
    ASSERT_TRUE(run(ChargerCommand::writeAll(m_link, settings(), backedUpWrite())))
        << m_failure.toStdString();
    EXPECT_EQ(m_sim->memory(0).current, "1201");
    EXPECT_EQ(m_sim->mACalibration(), "2.5");
    EXPECT_TRUE(m_statuses.last().startsWith("WROTE OK."));
    EXPECT_TRUE(m_statuses.last().contains("calibration was left as it is"))
        << m_statuses.last().toStdString();
    // Write calibration with empty fields is still refused.
    EXPECT_FALSE(run(ChargerCommand::writeCalibration(m_link, settings(), backedUpWrite())));
    EXPECT_TRUE(m_failure.startsWith("NOTHING SENT")) << m_failure.toStdString();
    EXPECT_EQ(m_failureKind, Failure::Kind::Refused);
    EXPECT_EQ(m_refusedAt, Place::calibration(CalibrationField::MilliAmps));
    EXPECT_EQ(m_valueProblems, (QList<Place>{Place::calibration(CalibrationField::MilliAmps),
                                             Place::calibration(CalibrationField::MilliVolts)}));
}

// A backup without the charger's calibration could not put it back: the write sends nothing,
// unless that is accepted; then the memories go out and the calibration is left alone.
TEST_F(ChargerCommandsTest, ABackupWithoutCalibrationWritesNothingUnlessThatIsAccepted) {
    SimulatorOptions options;
    options.noCalibrationLines = true;
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        startSimulator(options);
        fillTable();
        m_settings.calibration.mA = "2.75";
        m_settings.calibration.mV = "4.9";
        m_statuses.clear();
        int backups = 0;
        WriteOptions write;
        write.keepBackup = [&backups](const ChargerSettings &) {
            ++backups;
            return KeptBackup{QStringLiteral("/backups/b.txt"), {}};
        };
        auto command = ChargerCommand::writeAll(m_link, settings(), write);
        if (accepted)
            command->acceptMissingCalibration();
        const bool finished = run(std::move(command));
        const std::vector<std::string> texts = writeTexts(m_sim->receivedCommands());
        if (!accepted) {
            EXPECT_FALSE(finished);
            EXPECT_EQ(m_failureKind, Failure::Kind::BackupWithoutCalibration);
            EXPECT_TRUE(m_failure.startsWith("NOTHING WRITTEN")) << m_failure.toStdString();
            EXPECT_TRUE(m_failure.contains("no MA and MV lines")) << m_failure.toStdString();
            EXPECT_EQ(backups, 0);
            // Only the backup read's selects went out.
            EXPECT_TRUE(texts.empty());
            EXPECT_EQ(m_sim->receivedCommands().size(), 10u);
            EXPECT_EQ(m_sim->memory(0), sim::defaultMemories()[0]);
        } else {
            EXPECT_TRUE(finished) << m_failure.toStdString();
            EXPECT_EQ(backups, 1);
            EXPECT_TRUE(m_statuses.last().startsWith("WROTE OK."))
                << m_statuses.last().toStdString();
            EXPECT_TRUE(m_statuses.last().contains("the backup holds none"))
                << m_statuses.last().toStdString();
            EXPECT_EQ(m_sim->memory(0).current, "100");
            EXPECT_EQ(m_sim->memory(9).current, "1000");
            for (const std::string &text : m_sim->receivedCommands())
                EXPECT_TRUE(text[0] != 'A' && text[0] != 'V') << text;
            EXPECT_EQ(m_sim->mACalibration(), "2.5");
        }
        m_link.close();
        m_settings.memories.clear();
    }
}

// A charger that answers every select late owes its blocks while the write sends on: they are
// waited for before the read-back, so it writes and confirms with the same commands as a prompt
// one, and what it sent meanwhile goes to the log.
TEST_F(ChargerCommandsTest, ALateChargerWritesAndConfirmsAsAPromptOneDoes) {
    for (const int delay : {0, 450, 600}) {
        SCOPED_TRACE(delay);
        SimulatorOptions options;
        options.replyDelay = std::chrono::milliseconds(delay);
        startSimulator(options);
        m_settings.memories.clear();
        fillTable();
        m_settings.calibration.mA = "2.75";
        m_settings.calibration.mV = "4.9";
        m_statuses.clear();
        m_blocks.clear();
        WriteOptions write;
        write.safety.sendAll = true; // every memory changes
        write.keepBackup = [](const ChargerSettings &) {
            return KeptBackup{QStringLiteral("/backups/late.txt"), {}};
        };
        EXPECT_TRUE(run(ChargerCommand::writeAll(m_link, settings(), write)))
            << m_failure.toStdString();
        EXPECT_TRUE(m_statuses.last().startsWith("WROTE OK.")) << m_statuses.last().toStdString();
        for (int m = 0; m < 10; ++m)
            EXPECT_EQ(m_sim->memory(m).current, std::to_string(100 * (m + 1))) << m;
        EXPECT_EQ(m_sim->mACalibration(), "2.75");
        // The backup read, the write and the read-back: each memory selected once in each.
        const std::vector<std::string> received = m_sim->receivedCommands();
        EXPECT_EQ(std::count_if(received.begin(), received.end(),
                                [](const std::string &command) { return command[0] == 'S'; }),
                  30);
        EXPECT_EQ(received.size(), 10u + 62u + 10u);
        // Every block the charger sent went to the log: the backup's, the write's and the
        // read-back's.
        QByteArray logged;
        for (const QByteArray &block : m_blocks)
            logged += block;
        EXPECT_EQ(logged.count("ME:"), 30);
        m_link.close();
    }
}

// Without the read-back the write still waits for what a late charger owes it, so that nothing
// of it is left on the line for the next command to take as its own.
TEST_F(ChargerCommandsTest, AnUnverifiedWriteTakesTheLateChargersAnswersWithIt) {
    SimulatorOptions options;
    options.replyDelay = std::chrono::milliseconds(450);
    startSimulator(options);
    fillTable();
    WriteOptions write;
    write.safety = {.verify = false, .backup = false};
    EXPECT_TRUE(run(ChargerCommand::writeAll(m_link, settings(), write)))
        << m_failure.toStdString();
    EXPECT_EQ(m_statuses.last(), "WROTE OK.");
    QByteArray logged;
    for (const QByteArray &block : m_blocks)
        logged += block;
    EXPECT_EQ(logged.count("ME:"), 10);
    // The next read is answered by its own blocks at once: nothing old is in the way.
    m_blocks.clear();
    m_settings.memories.clear();
    m_problems.clear();
    EXPECT_TRUE(run(ChargerCommand::readAll(m_link))) << m_failure.toStdString();
    EXPECT_TRUE(m_problems.isEmpty()) << m_problems.join("; ").toStdString();
    EXPECT_EQ(m_settings.memories.size(), 10);
}

// A charger that stops answering in the middle of a write is sent no further memory: the write
// ends saying after which memory it fell silent and what went out, not with a list of values
// that got no reply.
TEST_F(ChargerCommandsTest, AChargerThatStopsAnsweringStopsTheWrite) {
    SimulatorOptions options;
    options.freezeAfter = 10 + 4 * 6; // the backup's selects, then memories 0 to 3
    startSimulator(options);
    fillTable();
    m_settings.calibration.mA = "2.75";
    m_settings.calibration.mV = "4.9";
    WriteOptions write;
    write.safety.sendAll = true;
    write.keepBackup = [](const ChargerSettings &) {
        return KeptBackup{QStringLiteral("/backups/frozen.txt"), {}};
    };
    EXPECT_FALSE(run(ChargerCommand::writeAll(m_link, settings(), write)));
    EXPECT_EQ(m_failureKind, Failure::Kind::StoppedAnswering);
    EXPECT_TRUE(m_failure.startsWith("WRITE STOPPED: the charger stopped answering after memory 3"))
        << m_failure.toStdString();
    EXPECT_TRUE(m_failure.contains("Written but not confirmed: memories 0, 1, 2, 3, 4"))
        << m_failure.toStdString();
    EXPECT_FALSE(m_failure.contains("Current (mA)")) << m_failure.toStdString();
    EXPECT_LE(m_failure.count('\n'), 2) << m_failure.toStdString();
    EXPECT_EQ(m_failedBackup, "/backups/frozen.txt");
    // Once memory 4's select was overdue nothing more went out: at most one memory after it,
    // sent before it could be known, and neither the calibration nor a read-back.
    const std::vector<std::string> received = m_sim->receivedCommands();
    const std::vector<std::string> written(received.begin() + 10, received.end());
    const auto selects =
        std::count_if(written.begin(), written.end(),
                      [](const std::string &command) { return command[0] == 'S'; });
    EXPECT_GE(selects, 5);
    EXPECT_LE(selects, 6);
    EXPECT_EQ(written.size(), std::size_t(6 * selects));
    for (const std::string &command : written)
        EXPECT_TRUE(command[0] != 'A' && command[0] != 'V') << command;
}

// A memory or calibration whose last text was on its way when the stop came has had every value
// sent: it is written, not partly written.
TEST_F(ChargerCommandsTest, AWriteStoppedDuringTheLastValueCountsThatValueAsSent) {
    struct Case {
        const char *what;
        QString startStatus; // the progress text after which the texts are counted
        int stopAfterText;   // the stop comes once this many of them are out: the last is going
        QString written;
    } cases[] = {
        {"memory 1's time", "WRITING MEM 1...", 5, "Written but not confirmed: memories 0, 1."},
        {"the mV/AD value", "WRITING CALIBRATION DATA...", 1,
         "Written but not confirmed: memories 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, the calibration."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startSimulator();
        fillTable();
        m_settings.calibration.mA = "2.5";
        m_settings.calibration.mV = "4.5";
        int sent = 0;
        const End end = runToEnd(
            ChargerCommand::writeAll(m_link, settings(), kBareWrite), [&](ChargerCommand &command) {
                QObject::connect(
                    &command, &ChargerCommand::statusChanged, &command, [&](const QString &text) {
                        if (text != c.startStatus)
                            return;
                        // Connected after the command's own: when it hears that a text is out,
                        // the next one is already on its way.
                        QObject::connect(&m_link, &SerialLink::commandSent, &command, [&] {
                            if (++sent == c.stopAfterText)
                                command.stop();
                        });
                    });
            });
        ASSERT_EQ(end, End::Stopped) << m_failure.toStdString();
        EXPECT_TRUE(m_summary.contains(c.written)) << m_summary.toStdString();
        EXPECT_FALSE(m_summary.contains("Partly written")) << m_summary.toStdString();
        const std::vector<std::string> commands = m_sim->receivedCommands();
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.back(), c.stopAfterText == 5 ? "I3601" : "V4.5");
        m_link.close();
        m_settings.memories.clear();
    }
}

// A line lost in the middle of a write is told as a stopped write is: what went out, what went
// out in part, what did not, and the backup to put it right with.
TEST_F(ChargerCommandsTest, ALineLostDuringAWriteSaysWhatWasWrittenAndNamesTheBackup) {
    startSimulator();
    fillTable();
    m_settings.calibration.mA = "2.75";
    m_settings.calibration.mV = "4.9";
    WriteOptions options;
    options.keepBackup = [](const ChargerSettings &) {
        return KeptBackup{QStringLiteral("/backups/lost.txt"), {}};
    };
    const End end =
        runToEnd(ChargerCommand::writeAll(m_link, settings(), options), [&](ChargerCommand &cmd) {
            auto *poll = new QTimer(&cmd);
            // The cable is pulled once memory 3's select and type are in: its current, the next
            // text, takes the charger tens of milliseconds more.
            QObject::connect(poll, &QTimer::timeout, &cmd, [poll, this] {
                const std::vector<std::string> c = m_sim->receivedCommands();
                const auto s3 = std::find(c.begin() + std::min<std::size_t>(c.size(), 10), c.end(),
                                          std::string("S3"));
                if (s3 == c.end() || s3 + 1 == c.end())
                    return;
                poll->stop();
                m_sim->stop();
            });
            poll->start(2);
        });
    ASSERT_EQ(end, End::Failed);
    EXPECT_EQ(m_failureKind, Failure::Kind::LineLost);
    EXPECT_TRUE(m_failure.contains("was lost")) << m_failure.toStdString();
    EXPECT_TRUE(m_failure.contains("Written but not confirmed: memories 0, 1, 2.\n"))
        << m_failure.toStdString();
    EXPECT_TRUE(m_failure.contains("Partly written: memory 3, which may now hold old and new "
                                   "values mixed.\n"))
        << m_failure.toStdString();
    EXPECT_TRUE(m_failure.endsWith("Not written: memories 4, 5, 6, 7, 8, 9, the calibration."))
        << m_failure.toStdString();
    EXPECT_EQ(m_failedBackup, "/backups/lost.txt");
}

// A backup is kept once a value is about to go out, not for a write that sends nothing.
TEST_F(ChargerCommandsTest, ABackupIsKeptOnlyWhenAValueIsAboutToGoOut) {
    enum class Answer { Cancel, Proceed };
    struct Case {
        const char *what;
        bool changeSomething;
        Answer answer;
        End end;
        int backups;
    } cases[] = {
        {"cancelled at the preview", true, Answer::Cancel, End::Cancelled, 0},
        {"nothing differs", false, Answer::Proceed, End::Finished, 0},
        {"sent", true, Answer::Proceed, End::Finished, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startSimulator();
        copyCharger(*m_sim, m_settings);
        if (c.changeSomething)
            m_settings.memories[6].drop = "9";
        int backups = 0;
        int backupsSaved = 0;
        WriteOptions options;
        options.confirmChanges = true;
        options.keepBackup = [&](const ChargerSettings &) {
            ++backups;
            // Handed over before the first value, never before the answer.
            EXPECT_TRUE(writeTexts(m_sim->receivedCommands()).empty());
            return KeptBackup{QStringLiteral("/backups/b.txt"), {}};
        };
        const End end = runToEnd(
            ChargerCommand::writeAll(m_link, settings(), options), [&](ChargerCommand &command) {
                QObject::connect(&command, &ChargerCommand::backupSaved, &command,
                                 [&] { ++backupsSaved; });
                QObject::connect(&command, &ChargerCommand::changesPlanned, &command, [&] {
                    EXPECT_EQ(backups, 0);
                    if (c.answer == Answer::Cancel)
                        command.cancel();
                    else
                        command.proceed();
                });
            });
        EXPECT_EQ(end, c.end) << m_failure.toStdString();
        EXPECT_EQ(backups, c.backups);
        EXPECT_EQ(backupsSaved, c.backups);
        EXPECT_EQ(m_sim->memory(6).drop, c.backups ? "9" : sim::defaultMemories()[6].drop);
        m_link.close();
        m_settings.memories.clear();
    }
}
