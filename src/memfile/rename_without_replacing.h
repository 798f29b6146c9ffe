#pragma once

#include <QString>

namespace velmora {

// What became of a rename that must not replace anything.
struct NoReplaceRename {
    enum class Outcome { Renamed, NameTaken, Failed };
    Outcome outcome = Outcome::Failed;
    QString error; // the system's reason, when it failed for another reason than a taken name
};

// Gives the file `from` the name `to`, in the same folder, only if nothing has that name: the
// check and the rename are one step of the system, so a file that appears at `to` meanwhile is
// never replaced.
NoReplaceRename renameWithoutReplacing(const QString &from, const QString &to);

} // namespace velmora
