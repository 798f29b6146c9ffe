#include "memfile/file_access.h"

#include "memfile/shown_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

// The checks look at what a name is before anything opens it, which takes the platform's own
// calls: POSIX file modes here, Windows' device names and handles there.
#ifdef Q_OS_WIN
#include <QRegularExpression>

#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::FileAccess)
};

QString tooLarge(const QString &size, qint64 maxBytes) {
    return Texts::tr("it holds %1 bytes, more than a memory file can (at most %2)")
        .arg(size)
        .arg(maxBytes);
}

// Reads an open file to its end, but never more than one byte beyond `maxBytes`: that byte
// tells a file that grew since it was looked at.
SmallFileRead readAtMost(QFile &file, qint64 maxBytes) {
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, file.errorString()};
    if (bytes.size() > maxBytes)
        return {std::nullopt, tooLarge(Texts::tr("over %1").arg(maxBytes), maxBytes)};
    return {std::move(bytes), QString()};
}

} // namespace

#ifdef Q_OS_WIN

namespace {

// CON, NUL, COM1 and the like name devices in every folder, also with an extension ("nul.txt")
// or trailing blanks.
bool isDeviceName(const QString &path) {
    QString base = QFileInfo(path).fileName();
    if (const qsizetype dot = base.indexOf(QLatin1Char('.')); dot >= 0)
        base.truncate(dot);
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    static const QRegularExpression devices(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9]|CONIN\\$|CONOUT\\$)$"),
        QRegularExpression::CaseInsensitiveOption);
    return devices.match(base).hasMatch();
}

// What is wrong with something that is not a regular file, or nothing when it is one.
std::optional<QString> whyNotRegular(const QFileInfo &info) {
    if (isDeviceName(info.filePath()))
        return Texts::tr("it is a device, not a regular file");
    if (info.isDir())
        return Texts::tr("it is a folder, not a file");
    if (!info.isFile())
        return Texts::tr("it is not a regular file");
    return std::nullopt;
}

} // namespace

std::optional<QString> whyNotReplaceable(const QString &path) {
    if (path.isEmpty())
        return Texts::tr("no file name was given");
    const QFileInfo info(path);
    QString folder;
    if (isDeviceName(path) || info.exists()) {
        if (auto reason = whyNotRegular(info))
            return reason;
        folder = QFileInfo(info.canonicalFilePath()).absolutePath();
    } else {
        folder = info.absolutePath();
    }
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists())
        return Texts::tr("the folder \"%1\" does not exist").arg(shownFileName(folder));
    if (!folderInfo.isDir())
        return Texts::tr("the folder \"%1\" cannot be reached (it is not a folder)")
            .arg(shownFileName(folder));
    if (!folderInfo.isWritable())
        return Texts::tr("the folder \"%1\" cannot be written to (it is read-only)")
            .arg(shownFileName(folder));
    return std::nullopt;
}

std::optional<QString> whyNotStateFile(const QString &path) {
    const QFileInfo info(path);
    if (!isDeviceName(path) && !info.exists())
        return std::nullopt;
    return whyNotRegular(info);
}

SmallFileRead readSmallRegularFile(const QString &path, qint64 maxBytes) {
    if (path.isEmpty())
        return {std::nullopt, Texts::tr("no file name was given")};
    // Looked at before it is opened: opening a device name reaches the device.
    const QFileInfo info(path);
    if (!isDeviceName(path) && !info.exists())
        return {std::nullopt, Texts::tr("No such file or directory")};
    if (auto reason = whyNotRegular(info))
        return {std::nullopt, *reason};
    if (info.size() > maxBytes)
        return {std::nullopt, tooLarge(QString::number(info.size()), maxBytes)};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    // Checked again once it is open, in case the name was swapped since.
    if (::GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))) != FILE_TYPE_DISK)
        return {std::nullopt, Texts::tr("it is not a regular file")};
    return readAtMost(file, maxBytes);
}

std::optional<QString> syncToDisk(QFileDevice &file) {
    if (!file.flush())
        return file.errorString();
    if (!::FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))))
        return qt_error_string(int(::GetLastError()));
    return std::nullopt;
}

#else

namespace {

QString systemReason(int error) {
    return qt_error_string(error);
}

// What is wrong with something that is not a regular file, or nothing when it is one.
std::optional<QString> whyNotRegular(mode_t mode) {
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return Texts::tr("it is a folder, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Texts::tr("it is a device, not a regular file");
    if (S_ISFIFO(mode))
        return Texts::tr("it is a FIFO (named pipe), not a regular file");
    if (S_ISSOCK(mode))
        return Texts::tr("it is a socket, not a regular file");
    return Texts::tr("it is not a regular file");
}

} // namespace

std::optional<QString> whyNotReplaceable(const QString &path) {
    if (path.isEmpty())
        return Texts::tr("no file name was given");

    const QByteArray name = QFile::encodeName(path);
    QString folder;
    struct stat status {};
    if (::stat(name.constData(), &status) == 0) {
        if (auto reason = whyNotRegular(status.st_mode))
            return reason;
        // The new file is written beside the one a link points to, so that is the folder to check.
        folder = QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath();
    } else if (errno == ENOENT) {
        folder = QFileInfo(path).absolutePath();
    } else {
        return systemReason(errno);
    }

    const QByteArray folderName = QFile::encodeName(folder);
    if (::stat(folderName.constData(), &status) != 0) {
        if (errno == ENOENT)
            return Texts::tr("the folder \"%1\" does not exist").arg(shownFileName(folder));
        return Texts::tr("the folder \"%1\" cannot be reached (%2)")
            .arg(shownFileName(folder), systemReason(errno));
    }
    // With the effective user's rights, which is what the save will run with.
    if (::faccessat(AT_FDCWD, folderName.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        return Texts::tr("the folder \"%1\" cannot be written to (%2)")
            .arg(shownFileName(folder), systemReason(errno));
    }
    return std::nullopt;
}

std::optional<QString> whyNotStateFile(const QString &path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<QString>(systemReason(errno));
    return whyNotRegular(status.st_mode);
}

SmallFileRead readSmallRegularFile(const QString &path, qint64 maxBytes) {
    if (path.isEmpty())
        return {std::nullopt, Texts::tr("no file name was given")};

    // Looked at before it is opened: opening a FIFO waits for a writer, and opening a serial
    // port can reset what hangs on it.
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return {std::nullopt, systemReason(errno)};
    if (auto reason = whyNotRegular(status.st_mode))
        return {std::nullopt, *reason};
    if (status.st_size > maxBytes)
        return {std::nullopt, tooLarge(QString::number(status.st_size), maxBytes)};

    // Non-blocking in case the name was swapped for a FIFO since; checked again once it is open.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {std::nullopt, systemReason(errno)};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {std::nullopt, file.errorString()};
    }
    if (::fstat(fd, &status) != 0)
        return {std::nullopt, systemReason(errno)};
    if (auto reason = whyNotRegular(status.st_mode))
        return {std::nullopt, *reason};

    return readAtMost(file, maxBytes);
}

std::optional<QString> syncToDisk(QFileDevice &file) {
    if (!file.flush())
        return file.errorString();
    if (::fsync(file.handle()) != 0)
        return systemReason(errno);
    return std::nullopt;
}

#endif

bool isDiskFull(const QString &folder) {
    const QStorageInfo disk(folder);
    return disk.isValid() && disk.bytesAvailable() == 0;
}

std::optional<QString> writeWhole(QIODevice &device, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const QString reason = device.errorString();
            return reason.isEmpty() ? Texts::tr("the data could not be written") : reason;
        }
        done += written;
    }
    return std::nullopt;
}

std::optional<QString> replaceFileWhole(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    // Unbuffered, so that every write reaches the system and its failure is seen here: with Qt
    // 6.4 a buffered write that fails on close still lets commit() succeed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    std::optional<QString> reason = writeWhole(file, bytes);
    if (!reason)
        reason = syncToDisk(file);
    if (reason) {
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace velmora
