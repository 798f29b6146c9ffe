/*
 * Works out which files QSettings would open and checks them before it does. The first unusable
 * one moves every later QSettings of the run to another folder, since the paths set here hold for
 * the whole process.
 */
#include "app/settings_files.h"

#include "memfile/file_access.h"
#include "memfile/shown_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace velmora {

namespace {

// Gives the free functions here a tr() with a translation context of their own.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::SettingsFiles)
};

} // namespace

QStringList settingsFilePaths() {
#ifdef Q_OS_WIN
    return {};
#else
    // As QSettings finds them: the user's configuration folder first, then the system's.
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QStringList paths;
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString &folder : folders) {
        const QString own =
            QDir(folder).filePath(organization + '/' + application + QStringLiteral(".conf"));
        // Two folders give five paths: the program's file, the organisation's and the lock for the
        // first, then the two files of the second.
        paths << own << QDir(folder).filePath(organization + QStringLiteral(".conf"));
        // The size is 2 only after the first folder, the user's, so only that one gets a lock
        // path.
        if (paths.size() == 2)
            paths << own + QStringLiteral(".lock");
    }
    return paths;
#endif
}

std::optional<QString> setAsideUnusableSettings() {
    for (const QString &path : settingsFilePaths()) {
        const std::optional<QString> why = whyNotStateFile(path);
        if (!why)
            continue;
        // Lives until the program ends, and takes whatever this run would have remembered.
        static std::unique_ptr<QTemporaryDir> aside;
        // QTemporaryDir deletes its folder when destroyed, so a local object would take the folder
        // away on return.
        aside = std::make_unique<QTemporaryDir>();
        // Without a temporary folder the settings must still point away from the blocked path.
        const QString folder = aside->isValid() ? aside->path() : QStringLiteral("/nonexistent");
        // QSettings keeps a path for each pair of format and scope, so all four have to be moved.
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
                QSettings::setPath(format, scope, folder);
        // One unusable file is enough to stop at, as the paths of all of them have been moved by
        // now.
        return Texts::tr("The settings file \"%1\" cannot be used: %2. This run neither reads "
                         "nor keeps remembered settings.")
            .arg(shownFileName(path), *why);
    }
    return std::nullopt;
}

} // namespace velmora
