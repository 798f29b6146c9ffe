#pragma once

#include <QIcon>

namespace velmora {

// The names Qt files the settings under. The application name is also the class of the window
// (WM_CLASS on X11), which the desktop entry's StartupWMClass repeats.
void setApplicationNames();

// For the window only, with the QApplication built: the desktop entry the window belongs to (the
// Wayland app id) and the icon of every window.
void setDesktopIdentity();

// The program's icon from its own resources, so it shows with no icon theme installed.
QIcon applicationIcon();

} // namespace velmora
