#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

// A file written whole and put on the disk under a temporary name in `folder`, waiting to be
// given its real name; removed when this goes away unless it was given one.
class WrittenTemporaryFile {
public:
    // Writes `bytes`; error() says why when it could not.
    WrittenTemporaryFile(const QString &folder, const QByteArray &bytes);
    ~WrittenTemporaryFile();
    WrittenTemporaryFile(const WrittenTemporaryFile &) = delete;
    WrittenTemporaryFile &operator=(const WrittenTemporaryFile &) = delete;

    const std::optional<QString> &error() const { return m_error; }

    enum class Placed { Yes, NameTaken, Failed };
    // Gives the file the name `path`, in the same folder, unless something has that name
    // already; `error` (may be null) gets the system's reason on failure.
    Placed placeWithoutReplacing(const QString &path, QString *error);

private:
    QString m_path; // empty once placed, or when nothing was created
    std::optional<QString> m_error;
};

} // namespace velmora
