#include "app/window_launch.h"

#include "app/exit_status.h"
#include "app/program_language.h"
#include "app/standard_streams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::WindowLaunch)
};

QString ownFolder(char **argv) {
    // The kernel's link names this very file, wherever it was started from; the first argument
    // is only what the caller typed.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString path = self.exists()
                             ? self.canonicalFilePath()
                             : QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath();
    return QFileInfo(path).absolutePath();
}

} // namespace

QStringList windowProgramCandidates(const QString &ownFolder, const QString &windowFolderFromBin) {
    const QString name = QStringLiteral(VELMORA_WINDOW_PROGRAM);
    QStringList candidates{QDir(ownFolder).filePath(name)};
    if (!windowFolderFromBin.isEmpty())
        candidates.append(
            QDir::cleanPath(QDir(ownFolder).filePath(windowFolderFromBin + u'/' + name)));
    return candidates;
}

int startWindowProgram(int argc, char **argv) {
    const QStringList candidates =
        windowProgramCandidates(ownFolder(argv), QStringLiteral(VELMORA_WINDOW_FOLDER_FROM_BIN));
    QString tried = candidates.last();
    int error = ENOENT;
#ifndef Q_OS_WIN
    for (const QString &candidate : candidates) {
        if (!QFileInfo::exists(candidate))
            continue;
        const QByteArray file = QFile::encodeName(candidate);
        ::execv(file.constData(), argv);
        // Only a failed exec comes back; a later candidate may still run.
        tried = candidate;
        error = errno;
    }
#endif
    // Only for the translation, as with the other messages before any window exists.
    QCoreApplication app(argc, argv);
    installProgramLanguage(app);
    const QString message =
        Texts::tr("velmora: the window cannot start: %1: %2; the installation "
                  "is incomplete (the commands read, write and diff still "
                  "work)\n")
            .arg(QDir::toNativeSeparators(tried), QString::fromLocal8Bit(std::strerror(error)));
    std::fputs(terminalBytes(message, stderr).constData(), stderr);
    return kExitWindowMissing;
}

} // namespace velmora
