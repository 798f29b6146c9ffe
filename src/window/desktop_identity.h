#pragma once

#include <QIcon>

namespace velmora {

// With the QApplication built: the desktop entry the window belongs to (the Wayland app id) and
// the icon of every window.
void setDesktopIdentity();

// The program's icon from its own resources, so it shows with no icon theme installed.
QIcon applicationIcon();

} // namespace velmora
