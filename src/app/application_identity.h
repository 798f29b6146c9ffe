#pragma once

namespace velmora {

// The names Qt files the settings under. The application name is also the class of the window
// (WM_CLASS on X11), which the desktop entry's StartupWMClass repeats.
void setApplicationNames();

} // namespace velmora
