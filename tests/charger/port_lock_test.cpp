// Another program's hold on a serial port, as a real helper process takes it on a real
// pseudo-terminal: a flock() on the device, or a lock file in the system's lock folder.

#include "app/failure_text.h"
#include "charger/port_error.h"
#include "charger/port_lock.h"
#include "charger/serial_link.h"
#include "charger/serial_port_line.h"
#include "qt_printers.h"
#include "raw_pty.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace velmora {
namespace {

// A pseudo-terminal whose master side the test reads: whatever the program sends shows there.
class Pty {
public:
    Pty() { openRawPty(&m_master, &m_slave, &m_path); }
    ~Pty() {
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }
    bool isValid() const { return m_master >= 0; }
    QString path() const { return m_path; }

    // Everything that arrives within `wait`.
    QByteArray receivedWithin(int waitMs = 300) {
        QByteArray bytes;
        pollfd fd{m_master, POLLIN, 0};
        while (::poll(&fd, 1, waitMs) > 0 && (fd.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, n);
        }
        return bytes;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};

// Another program: a child process that holds `device` with flock() when asked, and otherwise
// just lives until the test ends it. Its PID is what a live lock file names.
class OtherProgram {
public:
    explicit OtherProgram(const QString &device = {}) {
        const QByteArray path = QFile::encodeName(device);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls from here on.
            char ok = '1';
            if (!path.isEmpty()) {
                const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
                if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
                    ok = '0';
            }
            (void)!::write(ready[1], &ok, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char ok = '0';
        m_ready = ::read(ready[0], &ok, 1) == 1 && ok == '1';
        ::close(ready[0]);
    }
    ~OtherProgram() { end(); }
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    bool isReady() const { return m_pid > 0 && m_ready; }
    pid_t pid() const { return m_pid; }
    void end() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

// The PID of a process that has ended.
pid_t endedPid() {
    OtherProgram gone;
    const pid_t pid = gone.pid();
    gone.end();
    return pid;
}

// The in-use message as the window or the command line words it.
QString inUse(const QString &port, Frontend frontend) {
    return failureText(describePortError(QSerialPort::PermissionError, port, {}, true), frontend,
                       {port, {}});
}

// Opens the port as the program does; the error text, or nothing when it opened.
std::optional<QString> openError(const QString &port, Frontend frontend = Frontend::Window) {
    SerialPortLine line;
    Failure failure;
    if (line.open({port, 19200}, 4096, &failure))
        return std::nullopt;
    return failureText(failure, frontend, {port, {}});
}

// Sends a select through the link, as a read's first step, and gives the failure it reports.
QString selectFailure(const QString &port) {
    SerialLink link;
    link.setSettings({port, 19200});
    QSignalSpy failed(&link, &SerialLink::failed);
    QSignalSpy sent(&link, &SerialLink::commandSent);
    if (!link.sendCommand("S0\r", false))
        return QStringLiteral("the link refused the command");
    if (!QTest::qWaitFor([&] { return !failed.isEmpty() || !sent.isEmpty(); }, 5000))
        return QStringLiteral("the command never ended");
    return failed.isEmpty()
               ? QString()
               : failureText(failed.first().first().value<Failure>(), Frontend::Window, {port, {}});
}

TEST(PortLock, APortAnotherProcessHoldsWithFlockIsInUseAndHearsNothing) {
    Pty pty;
    ASSERT_TRUE(pty.isValid());
    {
        OtherProgram holder(pty.path());
        ASSERT_TRUE(holder.isReady());
        for (const Frontend frontend : {Frontend::Window, Frontend::CommandLine}) {
            EXPECT_EQ(openError(pty.path(), frontend), inUse(pty.path(), frontend));
        }
        EXPECT_EQ(selectFailure(pty.path()), inUse(pty.path(), Frontend::Window));
        EXPECT_EQ(pty.receivedWithin(), QByteArray());
    }
    // Once the other program has gone, the port is ours and the select goes out.
    EXPECT_EQ(openError(pty.path()), std::nullopt);
    EXPECT_EQ(selectFailure(pty.path()), QString());
    EXPECT_EQ(pty.receivedWithin(), QByteArray("S0\r"));
}

// The lock folder the other programs and QSerialPort share: /var/lock, where it exists.
QString systemLockFolder() {
    for (const QString &folder : portLockFolders()) {
        const QFileInfo info(folder);
        if (info.isDir() && info.isWritable())
            return folder;
    }
    return {};
}

// A lock file, as another program writes it, and what it looked like when written.
struct LockFile {
    QString path;
    QByteArray bytes;
    struct stat status {};

    LockFile(const QString &folder, const QString &name, const QByteArray &contents)
        : path(folder + QLatin1Char('/') + name), bytes(contents) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
            file.write(bytes) == bytes.size()) {
            file.close();
            // Written an hour ago, as by a program that has held the port for a while: Qt's
            // own lock takes any lock file over 30 s old for stale.
            const QByteArray name = QFile::encodeName(path);
            const timeval anHourAgo{::time(nullptr) - 3600, 0};
            const timeval times[2] = {anHourAgo, anHourAgo};
            ::utimes(name.constData(), times);
            ::stat(name.constData(), &status);
        }
    }
    ~LockFile() { QFile::remove(path); }
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;

    bool isWritten() const { return status.st_ino != 0; }
    // The same file, inode and all, with the same bytes.
    bool isUnchanged() const {
        struct stat now {};
        if (::stat(QFile::encodeName(path).constData(), &now) != 0)
            return false;
        QFile file(path);
        return now.st_ino == status.st_ino && now.st_mtime == status.st_mtime &&
               file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
    }
};

QByteArray binaryPidBytes(pid_t pid) {
    const int value = int(pid);
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

// The forms other programs write, for a process `pid`.
struct LockForm {
    const char *what;
    QByteArray (*contents)(pid_t pid);
};
const LockForm kLockForms[] = {
    {"HDB ASCII", [](pid_t pid) { return QByteArray::number(pid).rightJustified(10) + '\n'; }},
    {"minicom",
     [](pid_t pid) { return QByteArray::number(pid).rightJustified(10) + " minicom root\n"; }},
    {"QLockFile", [](pid_t pid) { return QByteArray::number(pid) + "\nvelmora\nhost\n"; }},
    {"binary", binaryPidBytes},
};

// A device's lock file goes by "LCK..pts_3" (below /dev, '/' as '_') or by "LCK..3".
QStringList lockNames(const QString &device) {
    QString below = device.mid(QStringLiteral("/dev/").size());
    const QString last = QFileInfo(device).fileName();
    below.replace(QLatin1Char('/'), QLatin1Char('_'));
    return {QStringLiteral("LCK..") + below, QStringLiteral("LCK..") + last};
}

class PortLockFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_pty.isValid());
        ASSERT_TRUE(m_pty.path().startsWith(QStringLiteral("/dev/")));
        m_folder = systemLockFolder();
        if (m_folder.isEmpty())
            GTEST_SKIP() << "no writable lock folder (the tests run as root in CI)";
        // This test holds the pty open, so a lock file under its name was left by a run that was
        // killed on an earlier pty of that number; the tests write their own.
        for (const QString &name : lockNames(m_pty.path()))
            QFile::remove(m_folder + QLatin1Char('/') + name);
    }
    Pty m_pty;
    QString m_folder;
};

TEST_F(PortLockFile, ALockFileNamingALiveProcessIsInUseAndLeftAlone) {
    OtherProgram holder;
    ASSERT_TRUE(holder.isReady());
    for (const QString &name : lockNames(m_pty.path())) {
        for (const LockForm &form : kLockForms) {
            SCOPED_TRACE(name.toStdString() + ", " + form.what);
            LockFile lock(m_folder, name, form.contents(holder.pid()));
            ASSERT_TRUE(lock.isWritten()) << lock.path.toStdString();
            for (const Frontend frontend : {Frontend::Window, Frontend::CommandLine}) {
                EXPECT_EQ(openError(m_pty.path(), frontend), inUse(m_pty.path(), frontend));
            }
            EXPECT_EQ(selectFailure(m_pty.path()), inUse(m_pty.path(), Frontend::Window));
            EXPECT_TRUE(lock.isUnchanged());
            EXPECT_EQ(m_pty.receivedWithin(50), QByteArray());
        }
    }
}

// Something else than a file under a lock file's name (a FIFO, which would make every open wait
// for ever) keeps the port off limits at once, and nothing goes out.
TEST_F(PortLockFile, AFifoUnderALockFilesNameRefusesThePortWithoutWaiting) {
    for (const QString &name : lockNames(m_pty.path())) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray fifo = QFile::encodeName(m_folder + QLatin1Char('/') + name);
        ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0) << std::strerror(errno);
        ::alarm(20); // a hang ends the test instead of the run
        EXPECT_EQ(openError(m_pty.path()), inUse(m_pty.path(), Frontend::Window));
        ::alarm(0);
        EXPECT_EQ(m_pty.receivedWithin(50), QByteArray());
        ::unlink(fifo.constData());
    }
}

TEST_F(PortLockFile, ALockFileOfAnEndedProcessDoesNotBlock) {
    const pid_t gone = endedPid();
    ASSERT_GT(gone, 0);
    for (const QString &name : lockNames(m_pty.path())) {
        for (const LockForm &form : kLockForms) {
            SCOPED_TRACE(name.toStdString() + ", " + form.what);
            LockFile lock(m_folder, name, form.contents(gone));
            ASSERT_TRUE(lock.isWritten()) << lock.path.toStdString();
            EXPECT_EQ(selectFailure(m_pty.path()), QString());
            EXPECT_EQ(m_pty.receivedWithin(), QByteArray("S0\r"));
        }
    }
}

} // namespace
} // namespace velmora
