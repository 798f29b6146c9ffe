#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// How many memory files the window offers to open again.
constexpr qsizetype kRecentFileLimit = 8;

// The memory files last loaded or saved, newest first, as full paths, and the folder the last of
// them lies in, all kept in the program's settings across starts.

// The remembered files that are still there, newest first; a file that went away drops out.
QStringList rememberedRecentFiles();
// Puts `path` first (once, however it was written), keeps the newest kRecentFileLimit and
// remembers its folder.
void rememberRecentFile(const QString &path);
// Empties the list; the folder stays remembered.
void forgetRecentFiles();
// The folder of the last file loaded or saved; empty when none is remembered or it is gone.
QString rememberedFileFolder();

} // namespace velmora
