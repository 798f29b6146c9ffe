#include "charger/port_lock.h"

#ifdef Q_OS_UNIX
#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/file.h>
#include <sys/types.h>
#endif

namespace velmora {

#ifdef Q_OS_UNIX

namespace {

// Lock files are a few bytes; anything longer is read only this far.
constexpr qint64 kLockFileReadLimit = 128;

bool isRunning(qint64 pid) {
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    // EPERM: the process is there, it is only someone else's.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// The PID the ASCII forms begin with, after blanks; 0 when the file does not begin so.
qint64 asciiPid(const QByteArray &bytes) {
    qsizetype pos = 0;
    while (pos < bytes.size() && (bytes[pos] == ' ' || bytes[pos] == '\t'))
        ++pos;
    qint64 pid = 0;
    const qsizetype digits = pos;
    for (; pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '9'; ++pos) {
        pid = pid * 10 + (bytes[pos] - '0');
        if (pid > 0x7fffffff)
            return 0;
    }
    if (pos == digits)
        return 0;
    // The number ends the file or is followed by a blank or a line end, not by more text.
    if (pos < bytes.size() && bytes[pos] != ' ' && bytes[pos] != '\t' && bytes[pos] != '\n' &&
        bytes[pos] != '\r')
        return 0;
    return pid;
}

// The PID of the binary form: the file is one int, in this machine's byte order.
qint64 binaryPid(const QByteArray &bytes) {
    int pid = 0;
    if (bytes.size() != qsizetype(sizeof pid))
        return 0;
    std::memcpy(&pid, bytes.constData(), sizeof pid);
    return pid;
}

// What a lock file says of its owner.
enum class Owner { Running, Ended, Unknown };

Owner ownerOf(const QString &path) {
    // Opening a FIFO would wait for ever, and QSerialPort's own lock would open it too: whatever
    // is not a plain file under a lock file's name keeps the port off limits.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return Owner::Running;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Owner::Unknown;
    const QByteArray bytes = file.read(kLockFileReadLimit);
    // A 4-byte file may be either form ("123\n" or a binary int); if either reading names a
    // running process, the port is held.
    const qint64 pids[] = {asciiPid(bytes), binaryPid(bytes)};
    bool named = false;
    for (const qint64 pid : pids) {
        if (isRunning(pid))
            return Owner::Running;
        named = named || pid > 0;
    }
    return named ? Owner::Ended : Owner::Unknown;
}

// The names the lock files of `device` go by: "pts_3" for /dev/pts/3, and "3".
QStringList lockNames(const QString &device) {
    const QString dev = QStringLiteral("/dev/");
    QString below = device.startsWith(dev) ? device.mid(dev.size()) : device;
    const QString last = below.mid(below.lastIndexOf(QLatin1Char('/')) + 1);
    below.replace(QLatin1Char('/'), QLatin1Char('_'));
    QStringList names{QStringLiteral("LCK..") + below};
    if (last != below)
        names << QStringLiteral("LCK..") + last;
    return names;
}

} // namespace

QStringList portLockFolders() {
    return {QStringLiteral("/var/lock"),
            QStringLiteral("/etc/locks"),
            QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"),
            QStringLiteral("/tmp"),
            QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"),
            QStringLiteral("/run/lock")};
}

bool claimPortLockFiles(const QString &device, const QStringList &folders) {
    QStringList ended;
    for (const QString &folder : folders) {
        for (const QString &name : lockNames(device)) {
            const QString path = folder + QLatin1Char('/') + name;
            switch (ownerOf(path)) {
            case Owner::Running:
                return false;
            case Owner::Ended:
                ended << path;
                break;
            case Owner::Unknown:
                break;
            }
        }
    }
    // Only once no live owner is left anywhere: a port held under one name keeps all its files.
    for (const QString &path : ended)
        QFile::remove(path);
    return true;
}

bool lockOpenedPort(qintptr handle) {
    if (::flock(int(handle), LOCK_EX | LOCK_NB) == 0)
        return true;
    // A device that knows no such lock is one nobody can hold that way.
    return errno != EWOULDBLOCK;
}

#else

QStringList portLockFolders() {
    return {};
}

bool claimPortLockFiles(const QString &, const QStringList &) {
    return true;
}

bool lockOpenedPort(qintptr) {
    return true;
}

#endif

} // namespace velmora
