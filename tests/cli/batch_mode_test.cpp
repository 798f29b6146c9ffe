#include "app/port_choice.h"
#include "awkward_files.h"
#include "fake_file_prompts.h"
#include "memfile/csv_format.h"
#include "program_run.h"
#include "sim/charger_simulator.h"
#include "velmora_version.h"
#include "window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

using namespace velmora;
using velmora::sim::ChargerSimulator;

namespace {

// Starts the real program, as a script would, with settings and backups of its own. With
// `pipeline` ("2>&1 | head -n 1") the shell runs it so, and the status is still the program's.
void startProgram(QProcess &process, const QStringList &arguments, const QString &settingsHome,
                  const QString &pipeline = {}, bool debug = false) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", settingsHome); // no remembered port from elsewhere
    env.insert("XDG_DATA_HOME", settingsHome);   // backups never in the user's own folder
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("VELMORA_DEBUG");
    if (debug)
        env.insert("VELMORA_DEBUG", "1");
    process.setProcessEnvironment(env);
    // A file named "-" would land here.
    process.setWorkingDirectory(QFileInfo(settingsHome).path());
    if (pipeline.isEmpty()) {
        process.start(QStringLiteral(VELMORA_EXECUTABLE), arguments);
        return;
    }
    process.start(QStringLiteral("bash"),
                  QStringList{"-c", "\"$0\" \"$@\" " + pipeline + "; exit ${PIPESTATUS[0]}",
                              QStringLiteral(VELMORA_EXECUTABLE)} +
                      arguments);
}

// Runs the real program to its end with `input` on its standard input; one that has not ended
// within `limit` is killed.
ProgramRun runProgram(const QStringList &arguments, const QString &settingsHome, int limit = 60000,
                      const QByteArray &input = {}, bool debug = false) {
    QProcess process;
    startProgram(process, arguments, settingsHome, {}, debug);
    process.write(input);
    process.closeWriteChannel();
    const ProgramRun run = finishRun(process, limit);
    EXPECT_TRUE(run.ended) << "still running after " << limit << " ms";
    return run;
}

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class BatchModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        std::string error;
        ASSERT_TRUE(m_sim.start(&error)) << error;
    }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // Writes `bytes` as the file `name` in the test's folder.
    bool put(const char *name, const QByteArray &bytes) const {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    // A memory file whose every memory is of `type` with the current `current(m)`, 41 C, 7 mV and
    // 7200 s, and whose calibration is 3.1 and 5.2.
    static QByteArray memoryFile(const char *type, const std::function<QByteArray(int)> &current) {
        QByteArray file;
        for (int m = 0; m < 10; ++m)
            file += QByteArray::number(m) + ",\"" + type + "\",\"" + current(m) +
                    "\",\"41\",\"7\",\"7200\"\r\n";
        return file + "\"3.1\"\r\n\"5.2\"\r\n";
    }
    QString device() const { return QString::fromStdString(m_sim.devicePath()); }
    ProgramRun launch(QStringList arguments, int limit = 60000) {
        return runProgram(arguments, m_dir.filePath("config"), limit);
    }
    // The same with `input` on standard input.
    ProgramRun launchWithInput(QStringList arguments, const QByteArray &input) {
        return runProgram(arguments, m_dir.filePath("config"), 60000, input);
    }
    // The simulator's own settings as a saved memory file holds them.
    QByteArray simulatorFile() const {
        QByteArray file;
        const char *typeNames[] = {"NiCd", "NiMh", "LiIon"};
        for (int m = 0; m < 10; ++m) {
            const velmora::sim::StoredMemory s = m_sim.memory(m);
            file += QByteArray::number(m) + ",\"" + typeNames[std::stoi(s.type)] + "\",\"" +
                    s.current.c_str() + "\",\"" + s.temperature.c_str() + "\",\"" + s.drop.c_str() +
                    "\",\"" + s.time.c_str() + "\"\r\n";
        }
        return file + "\"" + QByteArray(m_sim.mACalibration().c_str()) + "\"\r\n\"" +
               m_sim.mVCalibration().c_str() + "\"\r\n";
    }

    QTemporaryDir m_dir;
    ChargerSimulator m_sim;
};

} // namespace

TEST_F(BatchModeTest, ReadSavesWhatTheWindowSavesAfterAReadOfTheSameCharger) {
    const ProgramRun batch = launch({"read", path("batch.txt"), "--port", device()});
    ASSERT_EQ(batch.status, 0) << batch.err.toStdString();
    EXPECT_TRUE(batch.out.isEmpty());
    // Standard error is a pipe here, which gets no progress lines.
    EXPECT_FALSE(batch.err.contains("memory")) << batch.err.toStdString();

    // The window, reading the same charger and saving.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("config"));
    auto prompts = std::make_unique<FakeFilePrompts>();
    prompts->saveAnswer = path("window.txt");
    MainWindow window(PortSettings{device(), 19200}, std::move(prompts));
    QSignalSpy ended(&window, &MainWindow::chargerCommandEnded);
    window.onReadAllTriggered();
    ASSERT_TRUE(ended.wait(20000));
    window.onSaveTriggered();

    const QByteArray saved = contents(path("window.txt"));
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(contents(path("batch.txt")), saved);
    EXPECT_EQ(saved.count("\r\n"), 12);
}

TEST_F(BatchModeTest, WriteLeavesTheChargerHoldingTheFile) {
    ASSERT_TRUE(
        put("in.txt", memoryFile("LiIon", [](int m) { return QByteArray::number(1000 + m); })));

    // What a saved file of the charger's settings before the write looks like.
    const QByteArray before = simulatorFile();

    const ProgramRun batch = launch({"write", path("in.txt"), "--port", device(), "--quiet"});
    ASSERT_EQ(batch.status, 0) << batch.err.toStdString();
    EXPECT_TRUE(batch.out.isEmpty());
    // The one line it says: where the charger's settings from before went.
    const QByteArray prefix = "velmora: the charger's settings from before the write are kept in ";
    ASSERT_TRUE(batch.err.startsWith(prefix)) << batch.err.toStdString();
    const QString backup = QString::fromLocal8Bit(batch.err.mid(prefix.size()).trimmed());
    EXPECT_EQ(contents(backup), before);
    for (int m = 0; m < 10; ++m) {
        EXPECT_EQ(m_sim.memory(m).type, "2");
        EXPECT_EQ(m_sim.memory(m).current, std::to_string(1000 + m));
        EXPECT_EQ(m_sim.memory(m).time, "7200");
    }
    EXPECT_EQ(m_sim.mACalibration(), "3.1");
    EXPECT_EQ(m_sim.mVCalibration(), "5.2");
}

TEST_F(BatchModeTest, EachKindOfFailureExitsWithItsStatusAndNamesTheCause) {
    ASSERT_TRUE(put("existing.txt", "keep me"));
    ASSERT_TRUE(put("bad.txt", "0,\"NiCd\"\r\n"));
    QByteArray swapped = memoryFile("NiMh", [](int m) { return QByteArray::number(100 + m); });
    swapped.replace("2,\"NiMh\",\"102\"", "3,\"NiMh\",\"103\"");
    ASSERT_TRUE(put("swapped.txt", swapped));

    struct Case {
        const char *what;
        QStringList arguments;
        int status;
        const char *mentions; // in standard error
    };
    const Case cases[] = {
        {"missing port",
         {"read", path("new.txt"), "--port", "/nonexistent/ttyX"},
         1,
         "/nonexistent/ttyX"},
        {"unknown option", {"read", path("new.txt"), "--colour"}, 2, "--colour"},
        {"bad speed", {"--baud", "300"}, 2, "19200 or 9600"},
        {"no file", {"write"}, 2, "FILE"},
        {"a write switch on read",
         {"read", path("new.txt"), "--port", device(), "--no-verify"},
         2,
         "--no-verify belongs to write"},
        {"existing file without --force",
         {"read", path("existing.txt"), "--port", device()},
         3,
         "--force"},
        {"missing file", {"write", path("absent.txt"), "--port", device()}, 3, "absent.txt"},
        {"short file", {"write", path("bad.txt"), "--port", device()}, 3, "bad.txt"},
        {"records out of order",
         {"write", path("swapped.txt"), "--port", device()},
         3,
         "line 3 should begin with the record number 2, not \"3\""},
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
    EXPECT_FALSE(QFile::exists(path("new.txt")));

    const ProgramRun forced =
        launch({"read", path("existing.txt"), "--port", device(), "--force", "--quiet"});
    EXPECT_EQ(forced.status, 0) << forced.err.toStdString();
    EXPECT_EQ(contents(path("existing.txt")).count("\r\n"), 12);
}

// Messages speak the user's language, as the environment sets it, and English in the C locale:
// one from the command and the usage error, which is said before the command runs.
// Without --port and without a remembered port batch mode guesses none: every command is
// refused as wrong usage, naming --port and the serial ports the system has, and nothing is
// sent anywhere. A remembered port is taken.
TEST_F(BatchModeTest, WithoutAPortNamedOrRememberedNoneIsGuessed) {
    ASSERT_TRUE(put("in.txt", simulatorFile()));
    const QList<DetectedPort> ports = detectSerialPorts();
    for (const char *command : {"read", "write", "diff"}) {
        SCOPED_TRACE(command);
        const QString file = path(command == std::string("read") ? "new.txt" : "in.txt");
        const ProgramRun result = launch({command, file});
        EXPECT_EQ(result.status, 2) << result.err.toStdString();
        EXPECT_TRUE(result.err.startsWith("velmora: No port given: name the charger's port with "
                                          "--port DEVICE"))
            << result.err.toStdString();
        if (ports.isEmpty()) {
            EXPECT_TRUE(result.err.contains("No serial ports were found."))
                << result.err.toStdString();
        }
        for (const DetectedPort &port : ports)
            EXPECT_TRUE(result.err.contains(port.systemLocation.toUtf8()))
                << port.systemLocation.toStdString() << " not listed in "
                << result.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path("new.txt")));
    EXPECT_TRUE(m_sim.receivedCommands().empty());

    QDir().mkpath(m_dir.filePath("config/velmora"));
    QSettings remembered(m_dir.filePath("config/velmora/velmora.conf"), QSettings::IniFormat);
    remembered.setValue("serial/port", device());
    remembered.sync();
    const ProgramRun read = launch({"read", path("new.txt"), "--quiet"});
    EXPECT_EQ(read.status, 0) << read.err.toStdString();
    EXPECT_EQ(contents(path("new.txt")), simulatorFile());
}

TEST_F(BatchModeTest, MessagesSpeakTheLanguageOfTheEnvironment) {
    const QString absent = path("absent.txt");
    const struct {
        const char *lang;
        QStringList arguments;
        int status;
        QString err;
    } cases[] = {
        {"de_DE.UTF-8",
         {"write", absent, "--port", device()},
         3,
         QStringLiteral("velmora: „%1“ kann nicht gelesen werden: ").arg(absent)},
        {"C",
         {"write", absent, "--port", device()},
         3,
         QStringLiteral("velmora: Cannot read \"%1\": No such file or directory\n").arg(absent)},
        {"de_DE.UTF-8",
         {"--colour"},
         2,
         QStringLiteral("velmora: unbekannte Option „--colour“\n"
                        "„velmora --help“ gibt weitere Auskunft.\n")},
        {"C",
         {"--colour"},
         2,
         QStringLiteral("velmora: unknown option \"--colour\"\n"
                        "Try 'velmora --help' for more information.\n")},
    };
    const QByteArray saved[] = {qgetenv("LANG"), qgetenv("LANGUAGE"), qgetenv("LC_ALL"),
                                qgetenv("LC_MESSAGES")};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.arguments.join(' ').toStdString());
        qputenv("LANG", c.lang);
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            qunsetenv(name);
        const ProgramRun result = launch(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(QString::fromUtf8(result.err).startsWith(c.err)) << result.err.toStdString();
    }
    const char *names[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};
    for (int i = 0; i < 4; ++i) {
        if (saved[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
    EXPECT_TRUE(m_sim.receivedCommands().empty());
}

// The check at the start is not the last word: a file that appears while the charger is read is
// kept, and the read says so.
TEST_F(BatchModeTest, AReadKeepsAFileThatAppearedWhileItRan) {
    QProcess process;
    startProgram(process, {"read", path("late.txt"), "--port", device(), "--quiet"},
                 m_dir.filePath("config"));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            const auto commands = m_sim.receivedCommands();
            return std::find(commands.begin(), commands.end(), "S5") != commands.end();
        },
        20000));
    ASSERT_TRUE(put("late.txt", "theirs"));
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 3);
    const QByteArray err = process.readAllStandardError();
    EXPECT_TRUE(err.contains("a file of that name exists, so it was left as it is"))
        << err.toStdString();
    EXPECT_TRUE(err.contains("give --force to replace it")) << err.toStdString();
    EXPECT_EQ(contents(path("late.txt")), "theirs");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"late.txt"});
}

// A backup that cannot be kept stops the write before anything is sent, and its status is the
// file problem's, not the charger's: a script tells a full disk from a pulled cable.
TEST_F(BatchModeTest, ABackupThatCannotBeKeptIsAFileProblem) {
    ASSERT_TRUE(put("in.txt", memoryFile("NiMh", [](int) { return QByteArray("900"); })));
    // The backup folder's place is taken by a file.
    ASSERT_TRUE(QDir().mkpath(path("config/velmora/velmora")));
    ASSERT_TRUE(put("config/velmora/velmora/backups", "in the way"));
    const sim::StoredMemory before = m_sim.memory(4);

    const ProgramRun result = launch({"write", path("in.txt"), "--port", device(), "--quiet"});
    EXPECT_EQ(result.status, 3) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("the backup of the charger's settings could not be kept"))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("Cannot create the backup folder")) << result.err.toStdString();
    EXPECT_EQ(m_sim.memory(4), before);
    for (const std::string &command : m_sim.receivedCommands())
        EXPECT_EQ(command[0], 'S') << command;
}

TEST_F(BatchModeTest, SimulateWorksWithBothCommandsAndHelpListsThem) {
    const ProgramRun readRun = launch({"read", path("sim.txt"), "--simulate", "--quiet"});
    ASSERT_EQ(readRun.status, 0) << readRun.err.toStdString();
    EXPECT_EQ(contents(path("sim.txt")).count("\r\n"), 12);
    // A write that changes something, so that it keeps a backup.
    QByteArray changed = contents(path("sim.txt"));
    const qsizetype firstCurrent = changed.indexOf(",\"", changed.indexOf(",\"") + 2) + 2;
    changed.insert(firstCurrent, '1');
    ASSERT_TRUE(put("changed.txt", changed));
    const ProgramRun writeRun = launch({"write", path("changed.txt"), "--simulate", "--quiet"});
    EXPECT_EQ(writeRun.status, 0) << writeRun.err.toStdString();
    // The simulator's backups stay apart from a real charger's.
    EXPECT_TRUE(writeRun.err.contains("/backups/simulator/charger-")) << writeRun.err.toStdString();

    const ProgramRun help = launch({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char *part : {"--port", "--baud", "--simulate", "read FILE", "write FILE"})
        EXPECT_TRUE(help.out.contains(part)) << part;
    const ProgramRun version = launch({"--version"});
    EXPECT_TRUE(version.out.startsWith("velmora " VELMORA_VERSION_STRING "\n"));
}

TEST_F(BatchModeTest, AReadThatIsNotCompleteAndCheckedWritesNoFile) {
    ASSERT_TRUE(put("existing.txt", "keep me"));

    struct Case {
        const char *what;
        velmora::sim::SimulatorOptions options;
        const char *mentions; // in standard error
    };
    velmora::sim::SimulatorOptions silent, shifted;
    silent.silent = true;
    shifted.memoryOffset = 1;
    for (const Case &c : {Case{"silent", silent, "did not answer"},
                          Case{"shifted", shifted, "memory 9: belongs to memory 0"}}) {
        SCOPED_TRACE(c.what);
        m_sim.setOptions(c.options);
        for (const char *name : {"new.txt", "existing.txt"}) {
            const ProgramRun result = launch({"read", path(name), "--port", device(), "--force"});
            EXPECT_EQ(result.status, 1) << result.err.toStdString();
            EXPECT_TRUE(result.err.contains(c.mentions)) << result.err.toStdString();
        }
        EXPECT_FALSE(QFile::exists(path("new.txt")));
        EXPECT_EQ(contents(path("existing.txt")), "keep me");
    }
}

// A value the file could not hold as a plain number of at most 15 digits, exactly, makes the
// read incomplete: no file or backup is kept that the program's own write would refuse.
TEST_F(BatchModeTest, AValueNoFileCouldWriteBackMakesTheReadIncomplete) {
    const velmora::sim::StoredMemory usual = m_sim.memory(4);
    for (const char *value : {"1234567890123456", "1000000000000000", "0.0000001"}) {
        SCOPED_TRACE(value);
        velmora::sim::StoredMemory odd = usual;
        odd.drop = value;
        m_sim.setMemory(4, odd);
        const ProgramRun result = launch({"read", path("odd.txt"), "--port", device(), "--force"});
        EXPECT_EQ(result.status, 1) << result.err.toStdString();
        EXPECT_TRUE(
            result.err.contains("memory 4: DR: " + QByteArray(value) +
                                " cannot be written back as a plain number of at most 15 digits"))
            << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("odd.txt")));
    }
    // The same charger with a value that can be written back reads completely.
    velmora::sim::StoredMemory plain = usual;
    plain.drop = "123456789012345";
    m_sim.setMemory(4, plain);
    const ProgramRun result = launch({"read", path("plain.txt"), "--port", device(), "--quiet"});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(contents(path("plain.txt")).contains("4,\"NiCd\""));
    EXPECT_TRUE(contents(path("plain.txt")).contains("\"123456789012345\""));
}

// Bad names and files: refused with the file status before the charger hears a byte, and every
// file, node and folder stays as it was. Refusals come at once, so a run that is still going after
// a few seconds (reading an endless device, waiting on a FIFO) is killed and fails.
TEST_F(BatchModeTest, BadFilesAreRefusedBeforeTheChargerIsAsked) {
    using namespace awkward_files;
    const QByteArray old = "keep me";
    {
        QFile keep(path("keep.txt"));
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.write(old);
        QFile large(path("large.txt"));
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        large.write(contents(path("keep.txt")));
        ASSERT_TRUE(large.resize(70000));
    }
    ASSERT_TRUE(makeFifo(path("fifo")));
    ASSERT_TRUE(makeSocket(path("socket")));
    ASSERT_TRUE(QDir().mkdir(path("folder")));
    const bool haveDevice = makeDeviceNode(path("null"));
    const QString escapeName = m_dir.filePath(QStringLiteral("a\x1b[2Jb\n/x.txt"));

    struct Case {
        const char *what;
        QStringList arguments;
        QString mentions; // in standard error
    };
    std::vector<Case> cases = {
        {"read onto a FIFO", {"read", path("fifo"), "--force"}, "it is a FIFO"},
        {"read onto a socket", {"read", path("socket"), "--force"}, "it is a socket"},
        {"read onto a folder", {"read", path("folder"), "--force"}, "it is a folder"},
        {"read with an empty name", {"read", ""}, "no file name was given"},
        {"read into a missing folder",
         {"read", path("absent/x.txt")},
         "the folder \"" + path("absent") + "\" does not exist"},
        {"name with control characters", {"read", escapeName}, "a\\x1B[2Jb\\n\" does not exist"},
        {"write from a FIFO", {"write", path("fifo")}, "it is a FIFO"},
        {"write from an endless device", {"write", "/dev/zero"}, "it is a device"},
        {"write from a folder", {"write", path("folder")}, "it is a folder"},
        {"write of a large file", {"write", path("large.txt")}, "at most 65536"},
        {"write with an empty name", {"write", ""}, "no file name was given"},
    };
    if (haveDevice)
        cases.push_back({"read onto a device node", {"read", path("null"), "--force"}, "device"});
    else
        std::printf("[   NOTE   ] read onto a device node not tested: only root may make one\n");

    const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::System);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun result =
            launch(c.arguments + QStringList{"--port", device(), "--quiet"}, 5000);
        EXPECT_EQ(result.status, 3) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.mentions.toLocal8Bit())) << result.err.toStdString();
        EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains('\x1b'));
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_TRUE(m_sim.receivedCommands().empty());
    EXPECT_EQ(contents(path("keep.txt")), old);
    EXPECT_TRUE(isFifo(path("fifo")));
    EXPECT_TRUE(isSocket(path("socket")));
    EXPECT_TRUE(QFileInfo(path("folder")).isDir());
    EXPECT_TRUE(QDir(path("folder")).isEmpty());
    if (haveDevice) {
        EXPECT_TRUE(isCharacterDevice(path("null")));
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::System), before);
}

// A disk that is full when the read comes to save: the status says the file failed, the system's
// reason is given and the old file is kept whole.
TEST_F(BatchModeTest, ReadOntoAFullDiskFailsAndKeepsTheOldFile) {
    const QString folder = path("full");
    ASSERT_TRUE(QDir().mkdir(folder));
    awkward_files::FullFileSystem disk;
    std::string why;
    if (!disk.mount(folder, &why))
        GTEST_SKIP() << why;
    const QString file = folder + QStringLiteral("/keep.txt");
    {
        QFile keep(file);
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.write("keep me");
    }
    ASSERT_TRUE(disk.fill());

    const ProgramRun result = launch({"read", file, "--force", "--port", device(), "--quiet"});
    EXPECT_EQ(result.status, 3) << result.err.toStdString();
    EXPECT_EQ(result.err,
              "velmora: Cannot write \"" + file.toLocal8Bit() + "\": No space left on device\n");
    EXPECT_EQ(contents(file), "keep me");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("filler"), QStringLiteral("keep.txt")}));
}

TEST_F(BatchModeTest, WriteChecksTheFileAndConfirmsWhatTheChargerTook) {
    const auto current = [](const QByteArray &current7) {
        return [current7](int m) { return m == 7 ? current7 : QByteArray::number(500 + m); };
    };
    ASSERT_TRUE(put("good.txt", memoryFile("NiMh", current("507"))));
    ASSERT_TRUE(put("bad.txt", memoryFile("NiMh", current("1100abc"))));
    // A number the charger's reply could not give back exactly: the write could never be
    // confirmed, and the diff would have to round it.
    ASSERT_TRUE(put("long.txt", memoryFile("NiMh", current("500.0000000000001"))));

    struct Case {
        const char *what;
        QStringList arguments;
        velmora::sim::SimulatorOptions options;
        int status;
        const char *mentions;
        std::size_t commands; // what the charger received
    };
    velmora::sim::SimulatorOptions normal, ignoresCurrent;
    ignoresCurrent.ignoredLetters = "C";
    const Case cases[] = {
        {"bad value",
         {"write", path("bad.txt")},
         normal,
         3,
         "memory 7, Current (mA): \"1100abc\"",
         0},
        {"sixteen digits",
         {"write", path("long.txt")},
         normal,
         3,
         "memory 7, Current (mA): \"500.0000000000001\" has more than 15 significant digits",
         0},
        {"sixteen digits compared",
         {"diff", path("long.txt")},
         normal,
         3,
         "memory 7, Current (mA): \"500.0000000000001\" has more than 15 significant digits",
         0},
        {"ignored command",
         {"write", path("good.txt")},
         ignoresCurrent,
         1,
         "memory 0, Current (mA): should be 500, the charger reports 1200",
         10 + 10 * 6 + 2 + 10},
        {"both guarantees off",
         {"write", path("good.txt"), "--no-verify", "--no-backup"},
         ignoresCurrent,
         0,
         "",
         10 * 6 + 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_sim.setOptions(c.options);
        m_sim.clearReceivedCommands();
        const ProgramRun result = launch(c.arguments + QStringList{"--port", device(), "--quiet"});
        EXPECT_EQ(result.status, c.status) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.mentions)) << result.err.toStdString();
        EXPECT_EQ(m_sim.receivedCommands().size(), c.commands);
    }
    // Without the guarantees the line carries the bare texts: S, Y, C, T, D, I per memory, A, V.
    const auto bare = m_sim.receivedCommands();
    ASSERT_EQ(bare.size(), 62u);
    EXPECT_EQ(bare[0], "S0");
    EXPECT_EQ(bare[1], "Y1");
    EXPECT_EQ(bare[2], "C500");
    EXPECT_EQ(bare[6], "S1");
    EXPECT_EQ(bare[60], "A3.1");
    EXPECT_EQ(bare[61], "V5.2");
}

// A charger that sends no calibration: read says so and saves nothing unless told that a file
// without calibration will do; such a file writes its memories back and leaves the calibration.
TEST_F(BatchModeTest, ACalibrationTheChargerDoesNotSendIsNamedAndCanBeLeftOut) {
    velmora::sim::SimulatorOptions noCalibration;
    noCalibration.noCalibrationLines = true;
    m_sim.setOptions(noCalibration);
    const ProgramRun refused = launch({"read", path("none.txt"), "--port", device(), "--quiet"});
    EXPECT_EQ(refused.status, 1) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("NO CALIBRATION")) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("none.txt")));

    const ProgramRun accepted =
        launch({"read", path("none.txt"), "--port", device(), "--quiet", "--no-calibration"});
    ASSERT_EQ(accepted.status, 0) << accepted.err.toStdString();
    const QByteArray file = contents(path("none.txt"));
    EXPECT_TRUE(file.endsWith("\"\"\r\n\"\"\r\n")) << file.toStdString();

    // A write to that charger: its backup could not hold the calibration, so nothing is written
    // unless that is accepted, and then the calibration the file gives is not sent.
    QByteArray withCalibration = file;
    withCalibration.chop(8);
    withCalibration += "\"2.6\"\r\n\"4.9\"\r\n";
    QFile calibrated(path("calibrated.txt"));
    ASSERT_TRUE(calibrated.open(QIODevice::WriteOnly));
    calibrated.write(withCalibration);
    calibrated.close();
    m_sim.setMemory(2, {"0", "999", "45", "5", "7200", "4200"});
    m_sim.clearReceivedCommands();
    const ProgramRun notWritten =
        launch({"write", path("calibrated.txt"), "--port", device(), "--quiet"});
    EXPECT_EQ(notWritten.status, 1) << notWritten.err.toStdString();
    EXPECT_TRUE(notWritten.err.contains("NOTHING WRITTEN")) << notWritten.err.toStdString();
    EXPECT_TRUE(notWritten.err.contains("Give --no-calibration")) << notWritten.err.toStdString();
    EXPECT_EQ(m_sim.receivedCommands().size(), 10u); // the backup read's selects, no more
    for (const std::string &command : m_sim.receivedCommands())
        EXPECT_EQ(command[0], 'S') << command;
    EXPECT_EQ(m_sim.memory(2).current, "999");

    const ProgramRun leftAlone =
        launch({"write", path("calibrated.txt"), "--port", device(), "--no-calibration"});
    ASSERT_EQ(leftAlone.status, 0) << leftAlone.err.toStdString();
    EXPECT_TRUE(leftAlone.err.contains("so the backup holds none")) << leftAlone.err.toStdString();
    EXPECT_EQ(m_sim.memory(2).current, "1000");
    EXPECT_EQ(m_sim.mACalibration(), "2.5");
    for (const std::string &command : m_sim.receivedCommands())
        EXPECT_TRUE(command[0] != 'A' && command[0] != 'V') << command;

    m_sim.setOptions({});
    m_sim.setMemory(2, {"0", "999", "45", "5", "7200", "4200"});
    m_sim.clearReceivedCommands();
    const ProgramRun written = launch({"write", path("none.txt"), "--port", device(), "--quiet"});
    ASSERT_EQ(written.status, 0) << written.err.toStdString();
    EXPECT_EQ(m_sim.memory(2).current, "1000");
    EXPECT_EQ(m_sim.mACalibration(), "2.5");
    for (const std::string &command : m_sim.receivedCommands())
        EXPECT_TRUE(command[0] != 'A' && command[0] != 'V') << command;
}

TEST_F(BatchModeTest, DashIsStandardOutputForReadAndStandardInputForWrite) {
    const ProgramRun toFile = launch({"read", path("file.txt"), "--port", device(), "--quiet"});
    ASSERT_EQ(toFile.status, 0) << toFile.err.toStdString();
    const ProgramRun toOutput = launch({"read", "-", "--port", device()});
    ASSERT_EQ(toOutput.status, 0) << toOutput.err.toStdString();
    EXPECT_EQ(toOutput.out, contents(path("file.txt")));
    EXPECT_EQ(toOutput.out.count("\r\n"), 12);
    // Nothing on standard error (a pipe, so no progress) mixes with the file.
    EXPECT_EQ(toOutput.err, "");
    EXPECT_FALSE(QFileInfo::exists(path("-")));

    const QByteArray wanted = memoryFile("NiCd", [](int m) { return QByteArray::number(700 + m); });
    const ProgramRun fromInput =
        launchWithInput({"write", "-", "--port", device(), "--quiet", "--no-backup"}, wanted);
    ASSERT_EQ(fromInput.status, 0) << fromInput.err.toStdString();
    EXPECT_TRUE(fromInput.out.isEmpty());
    for (int m = 0; m < 10; ++m) {
        EXPECT_EQ(m_sim.memory(m).type, "0");
        EXPECT_EQ(m_sim.memory(m).current, std::to_string(700 + m));
    }

    // Standard input is checked as a file is, before the charger hears a byte.
    m_sim.clearReceivedCommands();
    const struct {
        const char *what;
        QByteArray input;
        const char *mentions;
    } bad[] = {
        {"short", "0,\"NiCd\"\r\n", "Cannot read standard input: "},
        {"empty", "", "Cannot read standard input: "},
        {"too large", QByteArray(70000, '1'), "at most 65536"},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.what);
        const ProgramRun result = launchWithInput({"write", "-", "--port", device()}, c.input);
        EXPECT_EQ(result.status, 3) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.mentions)) << result.err.toStdString();
    }
    EXPECT_TRUE(m_sim.receivedCommands().empty());
}

TEST_F(BatchModeTest, DiffComparesTheChargerWithTheFileAsNumbers) {
    const QByteArray held = simulatorFile();
    // Memory 1 holds NiCd, 500 mA; the same values in other forms are no difference.
    ASSERT_TRUE(held.contains("1,\"NiCd\",\"500\","));
    QByteArray sameOtherForm = held;
    sameOtherForm.replace("1,\"NiCd\",\"500\",", "1,\"nicd\",\"0500.0\",");
    QByteArray oneDifferent = held;
    oneDifferent.replace("1,\"NiCd\",\"500\",", "1,\"NiCd\",\"650\",");
    ASSERT_TRUE(put("same.txt", sameOtherForm));
    ASSERT_TRUE(put("different.txt", oneDifferent));

    const ProgramRun same = launch({"diff", path("same.txt"), "--port", device(), "--quiet"});
    EXPECT_EQ(same.status, 0) << same.err.toStdString();
    EXPECT_TRUE(same.out.isEmpty()) << same.out.toStdString();

    const ProgramRun different = launch({"diff", path("different.txt"), "--port", device()});
    EXPECT_EQ(different.status, 1) << different.err.toStdString();
    EXPECT_EQ(different.out, "memory 1, Current (mA): the charger holds 500, the file 650\n");
    EXPECT_TRUE(different.err.contains("differs from \"" + path("different.txt").toLocal8Bit() +
                                       "\" in 1 value"))
        << different.err.toStdString();

    const ProgramRun json =
        launchWithInput({"diff", "-", "--port", device(), "--json", "--quiet"}, oneDifferent);
    EXPECT_EQ(json.status, 1) << json.err.toStdString();
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(json.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    EXPECT_EQ(report["result"].toString(), "different");
    EXPECT_EQ(report["file"].toString(), "-");
    EXPECT_EQ(report["port"].toString(), device());
    const QJsonArray differences = report["differences"].toArray();
    ASSERT_EQ(differences.size(), 1);
    EXPECT_EQ(
        differences[0].toObject(),
        (QJsonObject{{"memory", 1}, {"value", "current"}, {"charger", "500"}, {"file", "650"}}));

    // Comparing changes nothing: the charger heard only memory selects.
    for (const std::string &command : m_sim.receivedCommands())
        EXPECT_EQ(command[0], 'S') << command;
    EXPECT_EQ(m_sim.memory(1).current, "500");
}

TEST_F(BatchModeTest, DiffSaysWhenTheChargerOrTheFileFails) {
    ASSERT_TRUE(put("held.txt", simulatorFile()));
    ASSERT_TRUE(put("short.txt", "0,\"NiCd\"\r\n"));
    QByteArray badValue = simulatorFile();
    badValue.replace("1,\"NiCd\",\"500\",", "1,\"NiCd\",\"5OO\",");
    ASSERT_TRUE(put("bad-value.txt", badValue));

    for (const char *name : {"short.txt", "bad-value.txt", "absent.txt"}) {
        SCOPED_TRACE(name);
        const ProgramRun result = launch({"diff", path(name), "--port", device(), "--json"});
        EXPECT_EQ(result.status, 3) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(name)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_TRUE(m_sim.receivedCommands().empty());

    velmora::sim::SimulatorOptions silent;
    silent.silent = true;
    m_sim.setOptions(silent);
    const ProgramRun text = launch({"diff", path("held.txt"), "--port", device(), "--quiet"});
    EXPECT_EQ(text.status, 1) << text.err.toStdString();
    EXPECT_TRUE(text.err.contains("did not answer")) << text.err.toStdString();
    EXPECT_TRUE(text.err.contains("could not be read, so it was not compared"))
        << text.err.toStdString();
    EXPECT_TRUE(text.out.isEmpty());

    const ProgramRun json =
        launch({"diff", path("held.txt"), "--port", device(), "--quiet", "--json"});
    EXPECT_EQ(json.status, 1) << json.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(report["result"].toString(), "unread") << json.out.toStdString();
    EXPECT_TRUE(report["error"].toString().contains("did not answer"));
    EXPECT_EQ(report["kind"].toString(), "no-answer");
    EXPECT_TRUE(report["differences"].toArray().isEmpty());
}

// Messages name what the user did on the command line, never a control of the window, and a
// message of several lines prints them as lines.
TEST_F(BatchModeTest, MessagesSpeakOfTheCommandLineInLines) {
    velmora::sim::SimulatorOptions shifted;
    shifted.memoryOffset = 1;
    m_sim.setOptions(shifted);
    ASSERT_TRUE(put("bad.txt", memoryFile("NiMh", [](int m) {
                                   return m == 2 ? QByteArray("1 A") : QByteArray("500");
                               }).replace("3,\"NiMh\"", "3,\"NiMH2\"")));

    const struct {
        const char *what;
        QStringList arguments;
        const char *line; // how a line of standard error begins, after its indent
    } cases[] = {
        {"missing port",
         {"read", path("x.txt"), "--port", "/nonexistent/ttyX"},
         "velmora: The serial port /nonexistent/ttyX does not exist. Check that the charger's "
         "cable is plugged in and that --port names its port."},
        {"shifted replies",
         {"read", path("x.txt"), "--port", device()},
         "memory 9: belongs to memory 0"},
        {"two bad values", {"write", path("bad.txt"), "--port", device()}, "memory 3, Type: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun result = launch(c.arguments + QStringList{"--quiet"});
        EXPECT_NE(result.status, 0);
        const QList<QByteArray> lines = result.err.split('\n');
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QByteArray &line) {
            return line.trimmed().startsWith(c.line);
        })) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains("\\n")) << result.err.toStdString();
        for (const char *window : {"Settings", "The table", "Write ALL"})
            EXPECT_FALSE(result.err.contains(window)) << result.err.toStdString();
    }
}

TEST_F(BatchModeTest, AUsageErrorIsOneLineAndAPointerToHelp) {
    for (const QStringList &arguments :
         {QStringList{"--colour"}, QStringList{"read"}, QStringList{"--port=", "read", "x"},
          QStringList{"diff", "x.txt", "-style", "fusion"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProgramRun result = launch(arguments);
        EXPECT_EQ(result.status, 2);
        const QList<QByteArray> lines = result.err.split('\n');
        ASSERT_EQ(lines.size(), 3) << result.err.toStdString(); // two lines and the end
        EXPECT_TRUE(lines[0].startsWith("velmora: "));
        EXPECT_EQ(lines[1], "Try 'velmora --help' for more information.");
        EXPECT_TRUE(result.out.isEmpty());
    }
}

// The window takes Qt's own options in either form; Qt's warnings reach the terminal only with
// VELMORA_DEBUG set.
TEST_F(BatchModeTest, TheWindowHandsQtItsOptionsAndKeepsItsWarningsOff) {
    const QString home = m_dir.filePath("config");
    const ProgramRun plugin =
        runProgram({"--simulate", "--platform=nonesuch"}, home, 20000, {}, true);
    EXPECT_NE(plugin.status, 0);
    EXPECT_TRUE(plugin.err.contains("\"nonesuch\"")) << plugin.err.toStdString();

    // A window that runs: what it says on standard error in its first seconds.
    const auto firstWords = [&home](bool debug) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home);
        env.insert("XDG_DATA_HOME", home);
        env.remove("XDG_RUNTIME_DIR"); // Qt warns about it
        env.remove("VELMORA_DEBUG");
        if (debug)
            env.insert("VELMORA_DEBUG", "1");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VELMORA_EXECUTABLE), {"--simulate", "-platform", "offscreen"});
        EXPECT_TRUE(process.waitForStarted());
        EXPECT_FALSE(process.waitForFinished(2000)) << "the window ended by itself";
        process.kill();
        process.waitForFinished();
        return process.readAllStandardError();
    };
    EXPECT_EQ(firstWords(false), "");
    EXPECT_TRUE(firstWords(true).contains("velmora: Qt: QStandardPaths:"));
}

// A FIFO where the settings file should be would hold the program for ever in its opening: the
// batch run says so and goes on without remembered settings, and neither it nor the window ever
// opens it (a FIFO that nobody reads refuses a writer that will not wait).
TEST_F(BatchModeTest, AFifoForTheSettingsFileIsNamedAndNeverOpened) {
    const QString home = m_dir.filePath("config");
    ASSERT_TRUE(QDir().mkpath(home + "/velmora"));
    const QString fifo = home + "/velmora/velmora.conf";
    ASSERT_TRUE(awkward_files::makeFifo(fifo));
    const auto readByNobody = [&fifo] {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        return fd < 0 && errno == ENXIO;
    };

    const ProgramRun run = runProgram({"read", path("out.txt"), "--port", device()}, home, 20000);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("velmora: The settings file \"" + fifo.toUtf8() +
                                   "\" cannot be used: it is a FIFO (named pipe), not a regular "
                                   "file. This run neither reads nor keeps remembered settings.\n"))
        << run.err.toStdString();
    EXPECT_EQ(contents(path("out.txt")).count("\r\n"), 12);
    EXPECT_TRUE(readByNobody());

    QProcess window;
    startProgram(window, {"--simulate"}, home);
    ASSERT_TRUE(window.waitForStarted());
    EXPECT_FALSE(window.waitForFinished(2000)) << "the window ended by itself";
    EXPECT_TRUE(readByNobody());
    window.kill();
    window.waitForFinished();
    EXPECT_TRUE(awkward_files::isFifo(fifo));
}

TEST_F(BatchModeTest, DryRunListsWhatAWriteWouldChangeAndSendsNothing) {
    QByteArray wanted = simulatorFile();
    ASSERT_TRUE(wanted.contains("1,\"NiCd\",\"500\","));
    wanted.replace("1,\"NiCd\",\"500\",", "1,\"nimh\",\"0500\",");
    ASSERT_TRUE(wanted.endsWith("\"\r\n"));
    wanted.replace(wanted.lastIndexOf("\"", wanted.size() - 4) + 1, 0, "1");
    const QString backups = m_dir.filePath("config/velmora/velmora/backups");

    const ProgramRun changes =
        launchWithInput({"write", "-", "--port", device(), "--dry-run"}, wanted);
    EXPECT_EQ(changes.status, 0) << changes.err.toStdString();
    EXPECT_EQ(changes.out, "memory 1, Type: NiCd becomes NiMh\n"
                           "mV/AD calibration: " +
                               QByteArray(m_sim.mVCalibration().c_str()) + " becomes 1" +
                               m_sim.mVCalibration().c_str() + "\n");
    EXPECT_TRUE(changes.err.contains("dry run")) << changes.err.toStdString();

    ASSERT_TRUE(put("same.txt", simulatorFile()));
    const ProgramRun nothing =
        launch({"write", path("same.txt"), "--port", device(), "--dry-run", "--quiet"});
    EXPECT_EQ(nothing.status, 0) << nothing.err.toStdString();
    EXPECT_EQ(nothing.out, "Nothing on the charger would change.\n");
    EXPECT_TRUE(nothing.err.isEmpty()) << nothing.err.toStdString();

    // Only selects went out, the charger holds what it held, and no backup pushes out older ones.
    for (const std::string &command : m_sim.receivedCommands())
        EXPECT_EQ(command[0], 'S') << command;
    EXPECT_EQ(m_sim.memory(1).type, "0");
    EXPECT_TRUE(QDir(backups).entryList(QDir::Files).isEmpty()) << backups.toStdString();

    ASSERT_TRUE(put("bad.txt", "0,\"NiCd\"\r\n"));
    const ProgramRun bad = launch({"write", path("bad.txt"), "--port", device(), "--dry-run"});
    EXPECT_EQ(bad.status, 3) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty());
}

namespace {

// The texts a write of memoryFile("LiIon", 1000 + m) sends; anything else on the charger's
// record is a text cut in two or run into the next.
bool isWholeWriteText(const std::string &command) {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all = {"Y2", "T41", "D7", "I7200", "A3.1", "V5.2"};
        for (int m = 0; m < 10; ++m) {
            all.push_back("S" + std::to_string(m));
            all.push_back("C" + std::to_string(1000 + m));
        }
        return all;
    }();
    return std::find(texts.begin(), texts.end(), command) != texts.end();
}

std::size_t countOf(const std::vector<std::string> &commands, const std::string &text) {
    return std::size_t(std::count(commands.begin(), commands.end(), text));
}

} // namespace

// Ctrl+C, kill or a closed terminal at any point of a write: the text on its way goes out whole
// and nothing after it, the summary says what was written, the program ends by the signal
// itself, and the next run, a plain read, changes nothing on the charger.
TEST_F(BatchModeTest, ASignalStopsAWriteOnlyAfterTheTextOnItsWay) {
    ASSERT_TRUE(
        put("in.txt", memoryFile("LiIon", [](int m) { return QByteArray::number(1000 + m); })));
    using Commands = std::vector<std::string>;
    // The read-back of the whole charger follows the calibration's texts.
    auto readBackSelects = [](const Commands &c) {
        const auto calibration = std::find(c.begin(), c.end(), "V5.2");
        return calibration == c.end()
                   ? 0
                   : std::count_if(calibration, c.end(),
                                   [](const std::string &t) { return t[0] == 'S'; });
    };
    const struct {
        const char *what;
        std::function<bool(const Commands &)> reached;
        const char *summary;
        bool lastMemoryWritten;
    } points[] = {
        {"during the backup read", [](const Commands &c) { return countOf(c, "S3") == 1; },
         "nothing was sent to change the charger", false},
        // Memory 4's type has gone out: its current is on its way.
        {"in the middle of a memory", [](const Commands &c) { return countOf(c, "Y2") == 5; },
         "Partly written: memory 4", false},
        {"during the read-back", [&](const Commands &c) { return readBackSelects(c) == 3; },
         "Written but not confirmed: memories 0, 1, 2, 3, 4, 5, 6, 7, 8, 9", true},
    };
    const std::pair<int, const char *> kinds[] = {
        {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    for (const auto &point : points) {
        for (const auto &[number, name] : kinds) {
            SCOPED_TRACE(std::string(point.what) + ", " + name);
            const auto defaults = sim::defaultMemories();
            for (int m = 0; m < 10; ++m)
                m_sim.setMemory(m, defaults[m]);
            m_sim.setCalibration(std::string(sim::kDefaultMACalibration),
                                 std::string(sim::kDefaultMVCalibration));
            m_sim.clearReceivedCommands();

            QProcess process;
            startProgram(process, {"write", path("in.txt"), "--port", device(), "--quiet"},
                         m_dir.filePath("config"));
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return point.reached(m_sim.receivedCommands()); }, 20000));
            ASSERT_EQ(::kill(pid_t(process.processId()), number), 0);
            ASSERT_TRUE(process.waitForFinished(20000));
            EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
            EXPECT_EQ(process.exitCode(), number) << "not ended by the signal";
            const QByteArray err = process.readAllStandardError();
            EXPECT_TRUE(err.contains(QByteArray(name) + ": stopping")) << err.toStdString();
            EXPECT_TRUE(err.contains("STOPPED")) << err.toStdString();
            EXPECT_TRUE(err.contains(point.summary)) << err.toStdString();

            const Commands written = m_sim.receivedCommands();
            for (const std::string &command : written)
                EXPECT_TRUE(isWholeWriteText(command)) << command;
            // Nothing after the text that was on its way: memory 9 untouched, or no more asked.
            if (!point.lastMemoryWritten) {
                EXPECT_EQ(countOf(written, "C1009"), 0u);
                EXPECT_EQ(m_sim.memory(9), defaults[9]);
            } else {
                EXPECT_LE(readBackSelects(written), 4);
            }

            const sim::StoredMemory heldBefore[] = {m_sim.memory(2), m_sim.memory(4)};
            m_sim.clearReceivedCommands();
            const ProgramRun read =
                launch({"read", path("after.txt"), "--port", device(), "--force", "--quiet"});
            EXPECT_EQ(read.status, 0) << read.err.toStdString();
            ASSERT_FALSE(m_sim.receivedCommands().empty());
            EXPECT_EQ(m_sim.receivedCommands().front(), "S0");
            EXPECT_EQ(m_sim.memory(2), heldBefore[0]);
            EXPECT_EQ(m_sim.memory(4), heldBefore[1]);
        }
    }
}

// A second request while the first is being honoured ends the program once the text on its way
// is out, not in its middle. Both come 5 ms apart once memory 1's current has started on its way
// (six characters, some 60 ms), so the second is taken while the text still goes out: every
// byte the charger got belongs to a whole text, and the next run, a plain read, changes nothing.
TEST_F(BatchModeTest, ASecondSignalEndsOnceTheTextOnItsWayIsOut) {
    ASSERT_TRUE(
        put("in.txt", memoryFile("LiIon", [](int m) { return QByteArray::number(1000 + m); })));
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const auto defaults = sim::defaultMemories();
        for (int m = 0; m < 10; ++m)
            m_sim.setMemory(m, defaults[m]);
        m_sim.clearReceivedCommands();
        const std::size_t bytesBefore = m_sim.bytesReceived();
        QProcess process;
        startProgram(process, {"write", path("in.txt"), "--port", device(), "--quiet"},
                     m_dir.filePath("config"));
        QElapsedTimer waited;
        waited.start();
        while (countOf(m_sim.receivedCommands(), "Y2") < 2 && waited.elapsed() < 20000)
            QThread::usleep(200);
        const std::size_t typeSent = m_sim.bytesReceived();
        while (m_sim.bytesReceived() == typeSent && waited.elapsed() < 20000)
            QThread::usleep(200);
        const pid_t pid = pid_t(process.processId());
        ASSERT_EQ(::kill(pid, SIGINT), 0);
        QThread::usleep(5000);
        ASSERT_EQ(::kill(pid, SIGINT), 0);
        ASSERT_TRUE(process.waitForFinished(20000));
        const QByteArray err = process.readAllStandardError();
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << err.toStdString();
        EXPECT_EQ(process.exitCode(), SIGINT);
        EXPECT_TRUE(err.contains("SIGINT: stopping")) << err.toStdString();
        EXPECT_TRUE(err.contains("SIGINT again: ending once the command text on its way"))
            << err.toStdString();
        std::size_t wholeTexts = 0;
        for (const std::string &command : m_sim.receivedCommands()) {
            EXPECT_TRUE(isWholeWriteText(command)) << command;
            wholeTexts += command.size() + 1; // and its CR
        }
        EXPECT_EQ(m_sim.bytesReceived() - bytesBefore, wholeTexts) << "a text was cut";

        const sim::StoredMemory heldBefore = m_sim.memory(1);
        m_sim.clearReceivedCommands();
        const ProgramRun read =
            launch({"read", path("after.txt"), "--port", device(), "--force", "--quiet"});
        EXPECT_EQ(read.status, 0) << read.err.toStdString();
        ASSERT_FALSE(m_sim.receivedCommands().empty());
        EXPECT_EQ(m_sim.receivedCommands().front(), "S0");
        EXPECT_EQ(m_sim.memory(1), heldBefore);
    }
}

// A shell loop of reads stops at Ctrl+C, as it does with any other tool: the program ends by the
// signal, which the shell takes as its own end. The whole process group gets the signal, as
// from a terminal.
TEST_F(BatchModeTest, AShellLoopStopsAtCtrlC) {
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    env.insert("XDG_DATA_HOME", m_dir.filePath("config"));
    env.insert("VELMORA", QStringLiteral(VELMORA_EXECUTABLE));
    env.insert("DEVICE", device());
    shell.setProcessEnvironment(env);
    shell.setChildProcessModifier([] { ::setpgid(0, 0); });
    shell.start("bash", {"-c", "while \"$VELMORA\" read - --port \"$DEVICE\" --quiet >/dev/null; "
                               "do :; done; echo after the loop"});
    ASSERT_TRUE(shell.waitForStarted());
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return countOf(m_sim.receivedCommands(), "S3") >= 1; }, 20000));
    ASSERT_EQ(::kill(-pid_t(shell.processId()), SIGINT), 0);
    const bool ended = shell.waitForFinished(10000);
    if (!ended) {
        ::kill(-pid_t(shell.processId()), SIGKILL);
        shell.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the loop runs on";
    EXPECT_EQ(shell.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(shell.exitCode(), SIGINT);
    EXPECT_EQ(shell.readAllStandardOutput(), "");
    EXPECT_TRUE(shell.readAllStandardError().contains("SIGINT: stopping"));
}

// A program held up in a system call still ends on a request: here a write waits for a standard
// input that never ends, and SIGTERM ends it within the grace time, by the signal.
TEST_F(BatchModeTest, ASignalEndsAProgramHeldUpInASystemCall) {
    QProcess process;
    startProgram(process, {"write", "-", "--port", device()}, m_dir.filePath("config"));
    ASSERT_TRUE(process.waitForStarted());
    QThread::msleep(300); // into its read of standard input, which stays open
    ASSERT_EQ(::kill(pid_t(process.processId()), SIGTERM), 0);
    const bool ended = process.waitForFinished(10000);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    ASSERT_TRUE(ended) << "still waiting for its input";
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(process.exitCode(), SIGTERM);
    EXPECT_TRUE(process.readAllStandardError().contains("SIGTERM: ended at once"));
    EXPECT_TRUE(m_sim.receivedCommands().empty());
}

// Standard error piped into a reader that has gone away: the write goes on to its end instead of
// dying on the broken pipe when it names its backup.
TEST_F(BatchModeTest, AClosedStandardErrorDoesNotEndAWrite) {
    ASSERT_TRUE(
        put("in.txt", memoryFile("LiIon", [](int m) { return QByteArray::number(1000 + m); })));
    QProcess process;
    startProgram(process, {"write", path("in.txt"), "--port", device()}, m_dir.filePath("config"),
                 "2>&1 >/dev/null | true");
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.readAllStandardOutput(), "");
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(m_sim.memory(9).current, "1009");
    EXPECT_EQ(m_sim.mVCalibration(), "5.2");
}

// An interrupted read saves nothing: a file of some of the memories would look like a whole one.
TEST_F(BatchModeTest, AnInterruptedReadSavesNoFile) {
    QProcess process;
    startProgram(process, {"read", path("part.txt"), "--port", device(), "--quiet"},
                 m_dir.filePath("config"));
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return countOf(m_sim.receivedCommands(), "S4") == 1; }, 20000));
    ASSERT_EQ(::kill(pid_t(process.processId()), SIGTERM), 0);
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(process.exitCode(), SIGTERM);
    const QByteArray err = process.readAllStandardError();
    EXPECT_TRUE(err.contains("the read was stopped")) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("part.txt")));
}

// A cable pulled in the middle of a write: the message says, as for a stopped write, what the
// charger got, and names the backup with the command that puts it back.
TEST_F(BatchModeTest, ALineLostDuringAWriteSaysWhatWasWrittenAndHowToPutItBack) {
    ASSERT_TRUE(
        put("in.txt", memoryFile("LiIon", [](int m) { return QByteArray::number(1000 + m); })));
    QProcess process;
    startProgram(process, {"write", path("in.txt"), "--port", device(), "--quiet"},
                 m_dir.filePath("config"));
    // Memory 4's type is in; its current, the next text, takes the charger some 60 ms.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return countOf(m_sim.receivedCommands(), "Y2") == 5; }, 20000));
    m_sim.stop();
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 1);
    const QByteArray err = process.readAllStandardError();
    for (const char *line :
         {"was lost", "Written but not confirmed: memories 0, 1, 2, 3.\n",
          "Partly written: memory 4, which may now hold old and new values mixed.\n",
          "Not written: memories 5, 6, 7, 8, 9, the calibration.\n",
          ": velmora write with that file puts them back."})
        EXPECT_TRUE(err.contains(line)) << line << "\n" << err.toStdString();
    const QStringList backups =
        QDir(m_dir.filePath("config/velmora/velmora/backups")).entryList({"charger-*.txt"});
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(err.contains(backups.first().toUtf8())) << err.toStdString();
}

// --trace FILE: every select and every line of the charger's replies, with times that never go
// back, under a heading that names the command and the port; the read saves its file as ever.
TEST_F(BatchModeTest, ReadWithATraceWritesEveryByteOnTheLineWithTimes) {
    const ProgramRun run =
        launch({"read", path("out.txt"), "--port", device(), "--trace", path("trace.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(contents(path("out.txt")), simulatorFile());
    EXPECT_FALSE(run.err.contains(" ms TX ")); // the file has it, not standard error

    const QStringList lines =
        QString::fromUtf8(contents(path("trace.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(
        QStringLiteral("--- velmora read on %1 at 19200 baud, ").arg(device())))
        << lines.first().toStdString();
    static const QRegularExpression form(QStringLiteral("^ *(\\d+) ms (TX|RX) (.*)$"));
    QStringList sent;
    QString received;
    qint64 last = 0;
    for (const QString &line : lines.mid(1)) {
        const QRegularExpressionMatch match = form.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        EXPECT_GE(match.captured(1).toLongLong(), last) << line.toStdString();
        last = match.captured(1).toLongLong();
        if (match.captured(2) == QLatin1String("TX"))
            sent << match.captured(3);
        else
            received += match.captured(3);
    }
    QStringList selects;
    for (int m = 0; m < 10; ++m)
        selects << QStringLiteral("S%1<CR>").arg(m);
    EXPECT_EQ(sent, selects);
    // The replies whole: each memory's keyed lines as the simulator holds them, line ends shown.
    for (int m = 0; m < 10; ++m)
        EXPECT_TRUE(received.contains(QStringLiteral("ME:%1<CR><LF>TY:%2<CR><LF>CU:%3<CR><LF>")
                                          .arg(m)
                                          .arg(QString::fromStdString(m_sim.memory(m).type),
                                               QString::fromStdString(m_sim.memory(m).current))))
            << m;
    EXPECT_EQ(std::size_t(received.count(QLatin1String("<LF>"))), 9 * 10u);
}

// --trace - puts the same lines on standard error, beside the messages.
TEST_F(BatchModeTest, ATraceOfDashGoesToStandardError) {
    const ProgramRun read = launch({"read", "-", "--port", device(), "--trace", "-"});
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    EXPECT_EQ(read.out, simulatorFile()); // standard output holds the memory file alone
    EXPECT_TRUE(read.err.contains("--- velmora read on ")) << read.err.toStdString();
    EXPECT_TRUE(read.err.contains(" ms TX S0<CR>\n")) << read.err.toStdString();
    EXPECT_TRUE(read.err.contains(" ms RX ME:9<CR><LF>\n")) << read.err.toStdString();
}

// A trace that cannot be written is said plainly before anything goes out on the line.
TEST_F(BatchModeTest, ATraceThatCannotBeWrittenStopsTheRunBeforeTheLine) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    const struct {
        QStringList arguments;
        int status;
        const char *says;
    } cases[] = {
        {{"read", path("out.txt"), "--trace", path("missing/trace.txt")}, 3, "trace"},
        {{"read", path("out.txt"), "--trace", path("folder")}, 3, "trace"},
        {{"read", path("out.txt"), "--trace", path("out.txt")}, 2, "--trace"},
        {{"read", path("out.txt"), "--trace"}, 2, "--trace needs a file"},
        {{"read", path("out.txt"), "--trace", "--quiet"}, 2, "--trace needs a file"},
    };
    for (const auto &c : cases) {
        const ProgramRun run = launch(c.arguments + QStringList{"--port", device()});
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path("out.txt")));
    }
    EXPECT_TRUE(m_sim.receivedCommands().empty());
    EXPECT_EQ(m_sim.bytesSent(), 0u);
}

// CSV for a spreadsheet: read saves it with --csv or for a FILE named *.csv, and write and diff
// take it back by the same name, or by its header on standard input, with a memory file's checks.
TEST_F(BatchModeTest, ReadWritesCsvAndWriteAndDiffTakeItBack) {
    const ProgramRun read = launch({"read", path("held.csv"), "--port", device(), "-q"});
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    const QByteArray csv = contents(path("held.csv"));
    ASSERT_TRUE(csv.startsWith("#,Type,Current (mA),Temp (C),Drop (mV),Time (s)\r\n"));
    const MemoryFileParse held = parseCsv(csv);
    ASSERT_TRUE(held.settings) << held.error.toStdString();
    EXPECT_EQ(formatMemoryFile(*held.settings), simulatorFile());
    const ProgramRun toOutput = launch({"read", "-", "--csv", "--port", device(), "-q"});
    ASSERT_EQ(toOutput.status, 0) << toOutput.err.toStdString();
    EXPECT_EQ(toOutput.out, csv);

    QByteArray changed = csv;
    changed.replace(changed.indexOf("\r\n4,") + 2,
                    changed.indexOf("\r\n5,") - changed.indexOf("\r\n4,") - 2,
                    "4,NiMh,1234,41,7,7200");
    ASSERT_TRUE(put("changed.csv", changed));
    const ProgramRun write = launch({"write", path("changed.csv"), "--port", device(), "-q"});
    ASSERT_EQ(write.status, 0) << write.err.toStdString();
    EXPECT_EQ(m_sim.memory(4).current, "1234");
    EXPECT_EQ(m_sim.memory(4).type, "1");
    const ProgramRun same = launch({"diff", path("changed.csv"), "--port", device(), "-q"});
    EXPECT_EQ(same.status, 0) << same.err.toStdString();
    const ProgramRun fromInput = launchWithInput({"diff", "-", "--port", device()}, csv);
    EXPECT_EQ(fromInput.status, 1) << fromInput.err.toStdString();
    EXPECT_TRUE(fromInput.out.contains("1234")) << fromInput.out.toStdString();

    // A faulty CSV file sends nothing and says why, as a faulty memory file does.
    ASSERT_TRUE(put("bad.csv", QByteArray(changed).replace("\r\n3,", "\r\nthree,")));
    const ProgramRun bad = launch({"write", path("bad.csv"), "--port", device()});
    EXPECT_EQ(bad.status, 3);
    EXPECT_EQ(bad.err, "velmora: Cannot read \"" + path("bad.csv").toLocal8Bit() +
                           "\": line 5 should begin with the memory number 3, not \"three\"\n");
    EXPECT_EQ(m_sim.memory(4).current, "1234");
}
