/*
 * Renames a file and leaves any holder of the new name alone, through a system call that tests and
 * takes the name in one step. Windows and the other systems have separate bodies with the same
 * outcomes: renamed, name taken, or failed with the system's text. Outside Windows, a link
 * followed by an unlink steps in where the first call is not supported.
 */
#include "memfile/rename_without_replacing.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velmora {

#ifdef Q_OS_WIN

NoReplaceRename renameWithoutReplacing(const QString &from, const QString &to) {
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that exists.
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        return {NoReplaceRename::Outcome::Renamed, {}};
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return {NoReplaceRename::Outcome::NameTaken, {}};
    return {NoReplaceRename::Outcome::Failed, qt_error_string(int(error))};
}

#else

NoReplaceRename renameWithoutReplacing(const QString &from, const QString &to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    int result =
        ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
        // A file system without the flag: a hard link refuses a taken name just as atomically.
        result = ::link(source.constData(), target.constData());
        // The old name goes only once the new one stands, so the file is never without a name;
        // between the two calls it has both.
        if (result == 0)
            ::unlink(source.constData());
    }
    if (result == 0)
        return {NoReplaceRename::Outcome::Renamed, {}};
    // errno comes from whichever call failed last, so a name the link finds taken is reported like
    // one the rename finds taken.
    if (errno == EEXIST)
        return {NoReplaceRename::Outcome::NameTaken, {}};
    return {NoReplaceRename::Outcome::Failed, qt_error_string(errno)};
}

#endif

} // namespace velmora
