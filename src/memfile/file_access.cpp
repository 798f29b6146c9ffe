#include "memfile/file_access.h"

#include "memfile/shown_text.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

QString systemReason(int error) {
    return qt_error_string(error);
}

// What is wrong with something that is not a regular file, or nothing when it is one.
std::optional<QString> whyNotRegular(mode_t mode) {
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a regular file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a FIFO (named pipe), not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a regular file");
    return QStringLiteral("it is not a regular file");
}

QString tooLarge(const QString &size, qint64 maxBytes) {
    return QStringLiteral("it holds %1 bytes, more than a memory file can (at most %2)")
        .arg(size)
        .arg(maxBytes);
}

} // namespace

std::optional<QString> whyNotReplaceable(const QString &path) {
    if (path.isEmpty())
        return QStringLiteral("no file name was given");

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
            return QStringLiteral("the folder \"%1\" does not exist").arg(shownFileName(folder));
        return QStringLiteral("the folder \"%1\" cannot be reached (%2)")
            .arg(shownFileName(folder), systemReason(errno));
    }
    // With the effective user's rights, which is what the save will run with.
    if (::faccessat(AT_FDCWD, folderName.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        return QStringLiteral("the folder \"%1\" cannot be written to (%2)")
            .arg(shownFileName(folder), systemReason(errno));
    }
    return std::nullopt;
}

SmallFileRead readSmallRegularFile(const QString &path, qint64 maxBytes) {
    if (path.isEmpty())
        return {std::nullopt, QStringLiteral("no file name was given")};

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

    // One byte more than allowed tells a file that grew since it was looked at.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, file.errorString()};
    if (bytes.size() > maxBytes)
        return {std::nullopt, tooLarge(QStringLiteral("over %1").arg(maxBytes), maxBytes)};
    return {std::move(bytes), QString()};
}

std::optional<QString> writeWhole(QIODevice &device, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const QString reason = device.errorString();
            return reason.isEmpty() ? QStringLiteral("the data could not be written") : reason;
        }
        done += written;
    }
    return std::nullopt;
}

std::optional<QString> syncToDisk(QFileDevice &file) {
    if (!file.flush())
        return file.errorString();
    if (::fsync(file.handle()) != 0)
        return systemReason(errno);
    return std::nullopt;
}

} // namespace velmora
