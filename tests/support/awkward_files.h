#pragma once

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

// Files a careful program must not treat as regular ones (FIFOs, sockets, device nodes) and a
// full file system, made inside a test's own folder.
namespace awkward_files {

inline bool makeFifo(const QString &path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// A socket's name stays in the folder after the socket itself is closed.
inline bool makeSocket(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// A node for the same device as /dev/null; only root may make one.
inline bool makeDeviceNode(const QString &path) {
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

inline bool isCharacterDevice(const QString &path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISCHR(status.st_mode);
}
inline bool isFifo(const QString &path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}
inline bool isSocket(const QString &path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// A file system of 64 KiB mounted on a folder and, once fill() has run, full to the last byte. It
// lives in a mount namespace of this test process's own (inherited by the programs it starts), so
// nothing else on the machine sees it. Mounting needs the right to do so; where the machine does
// not give it, mount() says why and the test is skipped.
class FullFileSystem {
public:
    FullFileSystem() = default;
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;
    ~FullFileSystem() {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }

    bool mount(const QString &folder, std::string *why) {
        m_folder = QFile::encodeName(folder);
        if (::unshare(CLONE_NEWNS) != 0)
            return fail("unshare(CLONE_NEWNS)", why);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return fail("making the mounts private", why);
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,mode=0755") != 0)
            return fail("mount -t tmpfs", why);
        m_mounted = true;
        return true;
    }

    // Takes every byte left with one filler file, then gives back `keepFree` bytes of it; true
    // once a write has met "no space".
    bool fill(qint64 keepFree = 0) {
        QFile filler(QFile::decodeName(m_folder) + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        for (int i = 0; i < 1024; ++i) {
            // A short write takes the last bytes; the write after it meets the full disk.
            if (filler.write(block) < 0)
                return filler.error() == QFileDevice::ResourceError &&
                       filler.resize(filler.size() - keepFree);
        }
        return false;
    }

private:
    bool fail(const char *step, std::string *why) {
        *why = std::string(step) + " failed: " + std::strerror(errno) +
               "; this machine does not let the test mount a small file system";
        return false;
    }

    QByteArray m_folder;
    bool m_mounted = false;
};

} // namespace awkward_files
