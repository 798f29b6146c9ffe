// A write cut off where no clean-up runs (SIGKILL) is told to the next run on the same port, with
// its backup and the command that puts it back; a write that ends in any other way leaves no
// record of itself. The real program, over a pseudo-terminal, against the simulator.
#include "charger/port_device.h"
#include "memfile/write_intent.h"
#include "program_run.h"
#include "sim/charger_simulator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

using namespace velmora;
using velmora::sim::ChargerSimulator;

namespace {

using Commands = std::vector<std::string>;

bool isValueCommand(const std::string &command) {
    return !command.empty() && std::string("YCTDIAV").find(command[0]) != std::string::npos;
}

class InterruptedWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        std::string error;
        ASSERT_TRUE(m_sim.start(&error)) << error;
        // Every memory differs from the simulator's, so every memory is sent.
        QByteArray file;
        for (int m = 0; m < 10; ++m)
            file += QByteArray::number(m) + ",\"LiIon\",\"" + QByteArray::number(1000 + m) +
                    "\",\"41\",\"7\",\"7200\"\r\n";
        file += "\"3.1\"\r\n\"5.2\"\r\n";
        QFile in(path("in.txt"));
        ASSERT_TRUE(in.open(QIODevice::WriteOnly) && in.write(file) == file.size());
    }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QString device() const { return QString::fromStdString(m_sim.devicePath()); }
    QString home() const { return m_dir.filePath("config"); }
    QString backups() const { return m_dir.filePath("config/velmora/velmora/backups"); }
    // The records the store holds for any port: a write leaves none once it has ended.
    QStringList records() const {
        return QDir(backups()).entryList({"write-under-way-*"}, QDir::Files | QDir::System);
    }
    WriteIntentFind record() const {
        return WriteIntentStore(backups()).find(canonicalPortDevice(device()));
    }

    void start(QProcess &process, const QStringList &arguments) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home());
        env.insert("XDG_DATA_HOME", home());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("VELMORA_DEBUG");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VELMORA_EXECUTABLE), arguments);
    }
    ProgramRun run(const QStringList &arguments) const {
        QProcess process;
        start(process, arguments);
        const ProgramRun run = finishRun(process);
        EXPECT_TRUE(run.ended);
        return run;
    }
    // A write killed with SIGKILL once `reached` holds for what the simulator received.
    void killWrite(const std::function<bool(const Commands &)> &reached) {
        m_sim.clearReceivedCommands();
        QProcess process;
        start(process, {"write", path("in.txt"), "--port", device(), "--quiet"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return reached(m_sim.receivedCommands()); }, 30000));
        ASSERT_EQ(::kill(pid_t(process.processId()), SIGKILL), 0);
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    }

    QTemporaryDir m_dir;
    ChargerSimulator m_sim;
};

} // namespace

TEST_F(InterruptedWriteTest, AKilledWriteIsToldByTheNextRunUntilARestoreIsConfirmed) {
    killWrite([](const Commands &c) { return std::any_of(c.begin(), c.end(), isValueCommand); });
    // The memory whose texts were going out: its select is the last one sent, or the next
    // memory's record was kept just before its select could go.
    const Commands sent = m_sim.receivedCommands();
    const auto lastSelect =
        std::find_if(sent.rbegin(), sent.rend(), [](const std::string &c) { return c[0] == 'S'; });
    ASSERT_NE(lastSelect, sent.rend());
    const int lastSelected = lastSelect->at(1) - '0';

    const WriteIntentFind found = record();
    ASSERT_TRUE(found.intent.has_value()) << found.error.toStdString();
    const WriteIntent &intent = *found.intent;
    EXPECT_EQ(intent.memories, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(intent.sending == lastSelected || intent.sending == lastSelected + 1)
        << intent.sending << " after S" << lastSelected;
    ASSERT_TRUE(QFileInfo(intent.backupPath).isFile());
    EXPECT_EQ(QFileInfo(intent.backupPath).path(), QFileInfo(backups()).absoluteFilePath());

    // A plain read says it first, names the memory and the backup with the command that puts
    // it back, and reads as usual: what the charger holds, the half-sent value too.
    const QByteArray restore = "velmora write " + intent.backupPath.toLocal8Bit() + " --port " +
                               canonicalPortDevice(device()).toLocal8Bit() + " --no-backup";
    for (const char *name : {"first.txt", "second.txt"}) {
        SCOPED_TRACE(name);
        const ProgramRun read = run({"read", path(name), "--port", device()});
        EXPECT_TRUE(read.err.startsWith("velmora: The last write to the charger on "))
            << read.err.toStdString();
        EXPECT_TRUE(read.err.contains("memory " + QByteArray::number(intent.sending) +
                                      " may hold a "
                                      "half-sent value"))
            << read.err.toStdString();
        EXPECT_TRUE(read.err.contains(restore)) << read.err.toStdString();
        // Progress shows only on a terminal; the read went through all ten memories when it
        // either saved the file or found exactly the one memory the cut-off text spoilt.
        // The half-sent text and the next select make one command of the charger's, so the
        // memory may now hold a value that is no number.
        if (read.status != 0) {
            EXPECT_EQ(read.status, 1);
            EXPECT_TRUE(read.err.contains("READ INCOMPLETE: 1 of the 10 memories"));
            EXPECT_TRUE(read.err.contains("memory " + QByteArray::number(intent.sending) + ": "))
                << read.err.toStdString();
        } else {
            EXPECT_GT(QFile(path(name)).size(), 0);
        }
        EXPECT_TRUE(record().intent.has_value()); // a read leaves it
    }

    // The restore itself: the record goes once the write is confirmed.
    const ProgramRun restored =
        run({"write", intent.backupPath, "--port", device(), "--no-backup", "--quiet"});
    EXPECT_EQ(restored.status, 0) << restored.err.toStdString();
    for (int m = 0; m < 10; ++m)
        EXPECT_EQ(m_sim.memory(m), sim::defaultMemories()[m]) << "memory " << m;
    EXPECT_TRUE(restored.err.contains("was cut off")) << restored.err.toStdString();
    EXPECT_FALSE(record().found());
    EXPECT_TRUE(records().isEmpty()) << records().join(' ').toStdString();
    const ProgramRun after = run({"read", path("after.txt"), "--port", device()});
    EXPECT_EQ(after.status, 0) << after.err.toStdString();
    EXPECT_FALSE(after.err.contains("cut off")) << after.err.toStdString();
}

TEST_F(InterruptedWriteTest, AWriteThatEndsInAnyOtherWayLeavesNoRecord) {
    struct Case {
        const char *what;
        std::function<void()> arrange;
        QStringList extra;
        int status;
    };
    const Case cases[] = {
        {"finished and confirmed", [] {}, {}, 0},
        // The charger takes no current: the read-back cannot confirm the write.
        {"not confirmed",
         [this] {
             sim::SimulatorOptions options;
             options.ignoredLetters = "C";
             m_sim.setOptions(options);
         },
         {},
         1},
        {"finished without the read-back", [this] { m_sim.setOptions({}); }, {"--no-verify"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int m = 0; m < 10; ++m)
            m_sim.setMemory(m, sim::defaultMemories()[m]);
        c.arrange();
        const ProgramRun write =
            run(QStringList{"write", path("in.txt"), "--port", device(), "--quiet"} + c.extra);
        EXPECT_EQ(write.status, c.status) << write.err.toStdString();
        EXPECT_TRUE(records().isEmpty()) << records().join(' ').toStdString();
    }

    // Stopped by SIGINT in the middle of a memory: it ends cleanly, and takes its record away.
    m_sim.setOptions({});
    for (int m = 0; m < 10; ++m)
        m_sim.setMemory(m, sim::defaultMemories()[m]);
    m_sim.clearReceivedCommands();
    QProcess process;
    start(process, {"write", path("in.txt"), "--port", device(), "--quiet"});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const Commands c = m_sim.receivedCommands();
            return std::count(c.begin(), c.end(), "Y2") == 3;
        },
        30000));
    EXPECT_TRUE(record().intent.has_value()); // while it sends, the record is there
    ASSERT_EQ(::kill(pid_t(process.processId()), SIGINT), 0);
    ASSERT_TRUE(process.waitForFinished(20000));
    // Ended by the signal itself, once the write has ended cleanly.
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(process.exitCode(), SIGINT) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(records().isEmpty()) << records().join(' ').toStdString();
}

// A write that fails while an earlier write's record is there leaves that record: the memory the
// earlier one cut off may still be half-sent.
TEST_F(InterruptedWriteTest, AnUnconfirmedWriteKeepsWhatAnEarlierCutOffWriteLeft) {
    killWrite([](const Commands &c) { return std::count(c.begin(), c.end(), "Y2") == 2; });
    const WriteIntentFind earlier = record();
    ASSERT_TRUE(earlier.intent.has_value()) << earlier.error.toStdString();
    // The record followed the write to its second memory.
    EXPECT_GE(earlier.intent->sending, 1);

    sim::SimulatorOptions options;
    options.ignoredLetters = "C";
    m_sim.setOptions(options);
    const ProgramRun failed = run({"write", path("in.txt"), "--port", device(), "--quiet"});
    EXPECT_EQ(failed.status, 1) << failed.err.toStdString();
    const WriteIntentFind after = record();
    ASSERT_TRUE(after.intent.has_value());
    EXPECT_EQ(*after.intent, *earlier.intent);
}

// A write that cannot keep its record sends nothing: a cut-off write would go untold.
TEST_F(InterruptedWriteTest, AWriteThatCannotKeepItsRecordSendsNothing) {
    ASSERT_TRUE(QDir().mkpath(backups()));
    const QString recordPath = WriteIntentStore(backups()).pathFor(canonicalPortDevice(device()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(recordPath).constData(), 0644), 0);
    m_sim.clearReceivedCommands();
    const ProgramRun write = run({"write", path("in.txt"), "--port", device(), "--quiet"});
    EXPECT_EQ(write.status, 3) << write.err.toStdString(); // as a backup that cannot be kept
    EXPECT_TRUE(write.err.contains("NOTHING WRITTEN: the record of this write"))
        << write.err.toStdString();
    const Commands sent = m_sim.receivedCommands();
    EXPECT_FALSE(sent.empty()); // the backup was read
    EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), isValueCommand));
    for (int m = 0; m < 10; ++m)
        EXPECT_EQ(m_sim.memory(m), sim::defaultMemories()[m]) << "memory " << m;
}
