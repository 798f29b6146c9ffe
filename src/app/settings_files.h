#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// The files QSettings opens for this program's remembered settings (the user's and the system's,
// for the program and for its organisation) and the lock the user's file is written under; on
// Windows none, as the settings live in the registry. Needs the application names set.
QStringList settingsFilePaths();

// When something that is not a regular file stands where one of those files should be (a FIFO,
// whose opening would wait for ever, a folder, a device), points QSettings at an empty folder of
// this run's own, so that the run neither reads nor keeps remembered settings and never opens
// that thing, and gives the message that says so. Nothing when all is well. Must run before the
// first QSettings is made.
std::optional<QString> setAsideUnusableSettings();

} // namespace velmora
