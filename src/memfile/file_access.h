#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFileDevice;
class QIODevice;

namespace velmora {

// Why a save may not replace what `path` names, or nothing when it may: a regular file (a
// symbolic link counts as the file it points to) or a name that does not exist yet, in a folder
// that exists and can be written to. Looks without opening anything.
std::optional<QString> whyNotReplaceable(const QString &path);

// Why the program may not open `path` for a state file of its own (an index, a lock, a settings
// file): something is there that is not a regular file (a symbolic link counts as the file it
// points to), such as a FIFO, whose opening would wait for ever, a folder or a device. Nothing
// when it is a regular file or nothing is there. Looks without opening anything.
std::optional<QString> whyNotStateFile(const QString &path);

// Whether the disk that holds `folder` has no space left for a file's data.
bool isDiskFull(const QString &folder);

// A whole regular file of at most `maxBytes` bytes, or why not.
struct SmallFileRead {
    std::optional<QByteArray> bytes;
    QString error;
};

// Reads a regular file whole. A folder, a device, a FIFO or a socket is refused without being
// opened, so reading never blocks and never touches a device; a file larger than `maxBytes` is
// refused before it is read, and no more than that is ever read.
SmallFileRead readSmallRegularFile(const QString &path, qint64 maxBytes);

// Writes all of `bytes`, however many calls the device needs, and gives the device's reason when
// a call fails.
std::optional<QString> writeWhole(QIODevice &device, const QByteArray &bytes);

// Makes the system put what was written to `file` on the disk, so that an I/O error or a quota
// that shows only then is reported before the file takes the old one's place.
std::optional<QString> syncToDisk(QFileDevice &file);

// Puts `bytes` in the place of the file `path` in one step, once they are whole on the disk: a
// failure anywhere before leaves an existing file exactly as it was. Gives the reason on failure.
std::optional<QString> replaceFileWhole(const QString &path, const QByteArray &bytes);

} // namespace velmora
