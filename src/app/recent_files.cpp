/*
 * Keeps the recent files and the last folder in QSettings, reading them afresh on each call and
 * holding no copy in memory. Adding a file passes the stored list through the reading filter
 * first, so entries that are gone or repeated leave the storage then; reading alone changes
 * nothing stored.
 */
#include "app/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace velmora {

namespace {
const QString kRecentKey = QStringLiteral("files/recent");
const QString kFolderKey = QStringLiteral("files/folder");

void store(const QStringList &files) {
    QSettings settings;
    if (files.isEmpty())
        settings.remove(kRecentKey);
    else
        settings.setValue(kRecentKey, files);
}
} // namespace

QStringList rememberedRecentFiles() {
    QStringList files;
    for (const QString &path : QSettings().value(kRecentKey).toStringList()) {
        // A hand-edited list may name a file twice or hold more than the limit.
        const QFileInfo info(path);
        // Compared as files, not as text; of two spellings the earlier one stays, which keeps the
        // newer place in the list.
        const bool seen = std::any_of(files.cbegin(), files.cend(),
                                      [&](const QString &kept) { return QFileInfo(kept) == info; });
        if (info.isAbsolute() && info.isFile() && !seen && files.size() < kRecentFileLimit)
            files.append(path);
    }
    return files;
}

void rememberRecentFile(const QString &path) {
    const QFileInfo added(path);
    QStringList files{added.absoluteFilePath()};
    // QFileInfo's comparison knows the platform's case rules and sees through "..".
    for (const QString &kept : rememberedRecentFiles()) {
        // With eight files remembered, a new one goes first and the oldest falls out; adding the
        // third again only moves it to the front.
        if (files.size() < kRecentFileLimit && QFileInfo(kept) != added)
            files.append(kept);
    }
    store(files);
    QSettings().setValue(kFolderKey, added.absolutePath());
}

void forgetRecentFiles() {
    store({});
}

QString rememberedFileFolder() {
    const QString folder = QSettings().value(kFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

} // namespace velmora
