/*
 * Keeps a submenu in step with the remembered file list by rebuilding it before it shows, and
 * turns a click on an entry into fileChosen with that entry's path. Loading is left to whoever is
 * connected to the signal.
 */
#include "window/recent_files_menu.h"

#include "app/recent_files.h"
#include "memfile/shown_text.h"

#include <QFileInfo>

namespace velmora {

RecentFilesMenu::RecentFilesMenu(QWidget *parent)
    : QMenu(RecentFilesMenu::tr("Recent &files"), parent) {
    setObjectName(QStringLiteral("mnu_recent"));
    menuAction()->setObjectName(QStringLiteral("mnu_recent"));
    setToolTipsVisible(true);
    connect(this, &QMenu::aboutToShow, this, &RecentFilesMenu::refresh);
    refresh();
}

void RecentFilesMenu::refresh() {
    // Entries the menu owns are deleted along with their connections, so repeated rebuilds leave
    // no duplicates.
    clear();
    const QStringList files = rememberedRecentFiles();
    if (files.isEmpty()) {
        QAction *none = addAction(RecentFilesMenu::tr("No recent files"));
        none->setObjectName(QStringLiteral("mnu_recent_none"));
        none->setEnabled(false);
        return;
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &path = files[i];
        // The name alone keeps the menu narrow; "&" would otherwise mark a key.
        QString name = escapeControlCharacters(QFileInfo(path).fileName());
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The name goes in last, so a "%1" inside it stays text. A third file "a&b.bin" becomes
        // "&3 a&&b.bin".
        QAction *entry = addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        entry->setObjectName(QStringLiteral("mnu_recent_file"));
        entry->setData(path);
        entry->setToolTip(shownFileName(path));
        entry->setStatusTip(shownFileName(path));
        // The path is captured by copy: the list it refers to is gone when the user clicks.
        connect(entry, &QAction::triggered, this, [this, path] { emit fileChosen(path); });
    }
    addSeparator();
    QAction *clearList = addAction(RecentFilesMenu::tr("&Clear list"));
    clearList->setObjectName(QStringLiteral("mnu_recent_clear"));
    connect(clearList, &QAction::triggered, this, [this] {
        forgetRecentFiles();
        refresh();
    });
}

} // namespace velmora
