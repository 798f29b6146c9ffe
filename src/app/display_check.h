#pragma once

#include <QByteArrayList>

namespace velmora {

// Whether the window would start on X11 or Wayland (no platform chosen by QT_QPA_PLATFORM or a
// `-platform` in `qtArguments`) while the environment names neither display. Qt would abort then,
// advising a reinstall; an explicit platform (offscreen, say) is left to Qt. Never on Windows.
bool windowHasNoDisplay(const QByteArrayList &qtArguments);

// Says on standard error, in the user's language, that no display was found and that the batch
// commands work without one; returns the exit status for it.
int reportNoDisplay(int argc, char **argv);

} // namespace velmora
