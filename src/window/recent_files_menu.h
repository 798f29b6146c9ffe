#pragma once

#include <QMenu>

namespace velmora {

// "Recent files": the memory files last loaded or saved, newest first, numbered for the keyboard,
// each with its full path as its tip, and an entry that empties the list. The list is read from
// the settings each time the menu opens, so files that went away since are no longer offered.
class RecentFilesMenu : public QMenu {
    Q_OBJECT
public:
    explicit RecentFilesMenu(QWidget *parent = nullptr);

    // Rebuilds the entries from the remembered files.
    void refresh();

signals:
    // The user picked the file at `path`.
    void fileChosen(const QString &path);
};

} // namespace velmora
