/*
 * Runs the built program as a separate process against a simulated charger and checks what a
 * script would see: exit status, both output streams, the files left behind and what the charger
 * then holds. Each test gets a fresh temporary directory and a started simulator from the fixture,
 * and `launch` points the program's settings into that directory. One test also drives a
 * `MainWindow` in this process, to compare its saved file with the one from the command line.
 */
#include "app/main_window.h"
#include "fake_file_prompts.h"
#include "sim/charger_simulator.h"
#include "velmora_version.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::sim::ChargerSimulator;

namespace {

// A status of -1 stands for a program that did not exit normally, so it can't be mistaken for the
// statuses 0 to 3 that the tests expect.
struct ProgramRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the real program, as a script would.
ProgramRun runProgram(const QStringList &arguments, const QString &settingsHome) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", settingsHome); // no remembered port from elsewhere
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELMORA_EXECUTABLE), arguments);
    // Waits up to a minute. A timeout marks the test as failed but still returns what was
    // collected, so the caller's message can show it.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// A file that can't be opened and an empty one both give an empty array, so a caller comparing two
// files must first check that one of them has content.
QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class BatchModeTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test talks to a simulator that
    // did not start.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        std::string error;
        ASSERT_TRUE(m_sim.start(&error)) << error;
    }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QString device() const { return QString::fromStdString(m_sim.devicePath()); }
    ProgramRun launch(QStringList arguments) {
        return runProgram(arguments, m_dir.filePath("config"));
    }

    // Holds the files of one test and the program's settings under `config`; it is removed with
    // the fixture.
    QTemporaryDir m_dir;
    ChargerSimulator m_sim;
};

} // namespace

TEST_F(BatchModeTest, ReadSavesWhatTheWindowSavesAfterAReadOfTheSameCharger) {
    const ProgramRun batch = launch({"read", path("batch.txt"), "--port", device()});
    ASSERT_EQ(batch.status, 0) << batch.err.toStdString();
    EXPECT_TRUE(batch.out.isEmpty());
    EXPECT_TRUE(batch.err.contains("memory 1 of 10"));
    EXPECT_TRUE(batch.err.contains("memory 10 of 10"));

    // The window, reading the same charger and saving.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("config"));
    auto prompts = std::make_unique<FakeFilePrompts>();
    prompts->saveAnswer = path("window.txt");
    MainWindow window(PortSettings{device(), 19200}, std::move(prompts));
    // The spy has to exist before the click, or an end signalled early would be missed.
    QSignalSpy ended(&window, &MainWindow::chargerCommandEnded);
    window.mnu_read_Click();
    ASSERT_TRUE(ended.wait(20000));
    window.mnu_save_Click();

    const QByteArray saved = contents(path("window.txt"));
    // Without this check two missing files would compare equal in the next one.
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(contents(path("batch.txt")), saved);
    // Ten memories and two calibration values, one line each.
    EXPECT_EQ(saved.count("\r\n"), 12);
}

TEST_F(BatchModeTest, WriteLeavesTheChargerHoldingTheFile) {
    QFile file(path("in.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // For m = 3 the line is 3,"LiIon","1003","41","7","7200": the current differs from memory to
    // memory, so a value sent to the wrong memory shows up below.
    for (int m = 0; m < 10; ++m)
        file.write(QByteArray::number(m) + ",\"LiIon\",\"" + QByteArray::number(1000 + m) +
                   "\",\"41\",\"7\",\"7200\"\r\n");
    file.write("\"3.1\"\r\n\"5.2\"\r\n");
    file.close();

    const ProgramRun batch = launch({"write", path("in.txt"), "--port", device(), "--quiet"});
    ASSERT_EQ(batch.status, 0) << batch.err.toStdString();
    // With --quiet a successful write leaves standard error empty too, where the read above
    // reports its progress.
    EXPECT_TRUE(batch.err.isEmpty()) << batch.err.toStdString();
    EXPECT_TRUE(batch.out.isEmpty());
    for (int m = 0; m < 10; ++m) {
        // The file names the type in words, while the simulated charger holds it as a code:
        // "LiIon" arrives as "2".
        EXPECT_EQ(m_sim.memory(m).type, "2");
        EXPECT_EQ(m_sim.memory(m).current, std::to_string(1000 + m));
        EXPECT_EQ(m_sim.memory(m).time, "7200");
    }
    EXPECT_EQ(m_sim.mACalibration(), "3.1");
    EXPECT_EQ(m_sim.mVCalibration(), "5.2");
}

TEST_F(BatchModeTest, ExitStatusesAndTheirMessages) {
    QFile existing(path("existing.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    QFile bad(path("bad.txt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A single memory line with two fields, where a whole file has twelve lines and six fields for
    // each memory.
    bad.write("0,\"NiCd\"\r\n");
    bad.close();

    struct Case {
        const char *what;
        QStringList arguments;
        int status;
        const char *mentions; // in standard error
    };
    // Status 1 is for the charger or its port, 2 for a command line that can't be used, 3 for a
    // file. The rows that need to get as far as the file give the simulator's port, so a missing
    // port can't be what stops them.
    const Case cases[] = {
        {"missing port",
         {"read", path("new.txt"), "--port", "/nonexistent/ttyX"},
         1,
         "/nonexistent/ttyX"},
        {"unknown option", {"read", path("new.txt"), "--colour"}, 2, "--colour"},
        {"bad speed", {"--baud", "300"}, 2, "19200 or 9600"},
        {"no file", {"write"}, 2, "FILE"},
        {"existing file without --force",
         {"read", path("existing.txt"), "--port", device()},
         3,
         "--force"},
        {"missing file", {"write", path("absent.txt"), "--port", device()}, 3, "absent.txt"},
        {"short file", {"write", path("bad.txt"), "--port", device()}, 3, "bad.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun result = launch(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.mentions)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    // Neither the refused read nor the bad files touched the charger or the existing file.
    EXPECT_TRUE(m_sim.receivedCommands().empty());
    EXPECT_EQ(contents(path("existing.txt")), "keep me");
    // Two of the refused commands named this file, one with a port that does not exist and one
    // with an unknown option.
    EXPECT_FALSE(QFile::exists(path("new.txt")));

    // Has to follow the check for received commands, since this read does talk to the charger. It
    // is the refused command again with --force, and now the old content gives way to the twelve
    // lines.
    const ProgramRun forced =
        launch({"read", path("existing.txt"), "--port", device(), "--force", "--quiet"});
    EXPECT_EQ(forced.status, 0) << forced.err.toStdString();
    EXPECT_EQ(contents(path("existing.txt")).count("\r\n"), 12);
}

TEST_F(BatchModeTest, SimulateWorksWithBothCommandsAndHelpListsThem) {
    const ProgramRun readRun = launch({"read", path("sim.txt"), "--simulate", "--quiet"});
    ASSERT_EQ(readRun.status, 0) << readRun.err.toStdString();
    EXPECT_EQ(contents(path("sim.txt")).count("\r\n"), 12);
    // Writes back the file that the simulated read has just saved, so what a read saves must also
    // be accepted by a write.
    const ProgramRun writeRun = launch({"write", path("sim.txt"), "--simulate", "--quiet"});
    EXPECT_EQ(writeRun.status, 0) << writeRun.err.toStdString();

    const ProgramRun help = launch({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char *part : {"--port", "--baud", "--simulate", "read FILE", "write FILE"})
        EXPECT_TRUE(help.out.contains(part)) << part;
    // Trimmed, because the program ends its line with a line break that isn't part of the version
    // text.
    const ProgramRun version = launch({"--version"});
    EXPECT_EQ(version.out.trimmed(), "velmora " VELMORA_VERSION_STRING);
}

TEST_F(BatchModeTest, AReadThatIsNotCompleteAndCheckedWritesNoFile) {
    QFile existing(path("existing.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();

    struct Case {
        const char *what;
        velmora::sim::SimulatorOptions options;
        const char *mentions; // in standard error
    };
    velmora::sim::SimulatorOptions silent, shifted;
    silent.silent = true;
    // An offset of one makes the charger answer for the next memory: the request for memory 9
    // comes back as memory 0, which the read has to notice and report.
    shifted.memoryOffset = 1;
    for (const Case &c : {Case{"silent", silent, "did not answer"},
                          Case{"shifted", shifted, "memory 9: belongs to memory 0"}}) {
        SCOPED_TRACE(c.what);
        // Changes the simulator while it runs; the programs launched after this meet the new
        // behaviour.
        m_sim.setOptions(c.options);
        for (const char *name : {"new.txt", "existing.txt"}) {
            // --force removes the refusal to overwrite, so only the failed read itself can keep
            // the existing file as it was. Under the other name no file may appear.
            const ProgramRun result = launch({"read", path(name), "--port", device(), "--force"});
            EXPECT_EQ(result.status, 1) << result.err.toStdString();
            EXPECT_TRUE(result.err.contains(c.mentions)) << result.err.toStdString();
        }
        EXPECT_FALSE(QFile::exists(path("new.txt")));
        EXPECT_EQ(contents(path("existing.txt")), "keep me");
    }
}
