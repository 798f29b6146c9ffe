#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The window lives in a program of its own, so that the command line loads no window system and
// starts at once. Where that program may stand, given the folder of the running `velmora`: beside
// it (the build tree), then where the installation puts it (`windowFolderFromBin`, relative to
// the program's own folder).
QStringList windowProgramCandidates(const QString &ownFolder, const QString &windowFolderFromBin);

// Replaces this process by the window program with the same arguments and environment, so that
// signals, the exit status and the process id stay the window's. Returns only when that fails:
// then says so on standard error and gives the exit status for it.
int startWindowProgram(int argc, char **argv);

} // namespace velmora
