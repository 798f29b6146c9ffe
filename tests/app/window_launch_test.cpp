// The command line runs without the window system and starts the window's own program only when
// a window is asked for: what the running processes have loaded, and a lone `velmora`.
#include "app/window_launch.h"
#include "raw_pty.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace velmora;

namespace {

TEST(WindowLaunchTest, TheWindowProgramIsLookedForBesideAndThenWhereTheInstallationPutsIt) {
    EXPECT_EQ(windowProgramCandidates("/opt/v/bin", "../libexec/velmora"),
              QStringList({"/opt/v/bin/velmora-window", "/opt/v/libexec/velmora/velmora-window"}));
    EXPECT_EQ(windowProgramCandidates("/opt/v/bin", ""),
              QStringList({"/opt/v/bin/velmora-window"}));
}

class WindowLaunchProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        env.insert("XDG_DATA_HOME", m_dir.filePath("data"));
        env.insert("LC_ALL", "C");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("LANGUAGE");
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_dir.path());
    }
    void TearDown() override {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // The running program's mapped files, once it has had time to start.
    QByteArray mapsAfterStart(const QString &program, const QStringList &arguments) {
        m_process.start(program, arguments);
        EXPECT_TRUE(m_process.waitForStarted());
        QThread::msleep(700);
        EXPECT_EQ(m_process.state(), QProcess::Running) << m_process.readAllStandardError().data();
        QFile maps(QStringLiteral("/proc/%1/maps").arg(m_process.processId()));
        return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QProcess m_process;
};

// A read that waits on a silent charger: the whole command line is loaded by then.
TEST_F(WindowLaunchProcessTest, ABatchCommandLoadsNoWindowSystem) {
    int master = -1;
    int slave = -1;
    QString port;
    ASSERT_TRUE(openRawPty(&master, &slave, &port));
    const QByteArray maps = mapsAfterStart(QStringLiteral(VELMORA_EXECUTABLE),
                                           {"read", m_dir.filePath("out.txt"), "--port", port});
    EXPECT_TRUE(maps.contains("libQt6Core")) << "no maps read";
    EXPECT_FALSE(maps.contains("libQt6Gui"));
    EXPECT_FALSE(maps.contains("libQt6Widgets"));
    ::close(master);
    ::close(slave);
}

// Without a command the same process becomes the window's program, window system and all.
TEST_F(WindowLaunchProcessTest, TheWindowRunsInTheWindowProgramUnderTheSameProcess) {
    const QByteArray maps = mapsAfterStart(QStringLiteral(VELMORA_EXECUTABLE), {"--simulate"});
    EXPECT_TRUE(maps.contains("libQt6Widgets"));
    const QFileInfo running(QStringLiteral("/proc/%1/exe").arg(m_process.processId()));
    EXPECT_EQ(QFileInfo(running.symLinkTarget()).fileName(), "velmora-window");
}

// A `velmora` without its window program says what is missing and that the commands still work.
TEST_F(WindowLaunchProcessTest, ALoneCommandLineSaysTheWindowCannotStart) {
    const QString lone = m_dir.filePath("velmora");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_EXECUTABLE), lone));
    m_process.start(lone, {"--simulate"});
    ASSERT_TRUE(m_process.waitForFinished(30000));
    EXPECT_EQ(m_process.exitCode(), 127);
    const QByteArray err = m_process.readAllStandardError();
    EXPECT_TRUE(err.startsWith("velmora: the window cannot start: ")) << err.data();
    EXPECT_TRUE(err.contains("velmora-window")) << err.data();
    EXPECT_TRUE(err.contains("read, write and diff still work")) << err.data();
}

} // namespace
