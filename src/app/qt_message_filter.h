#pragma once

namespace velmora {

// Keeps Qt's own warnings ("QFSFileEngine::open: ...", "QStandardPaths: XDG_RUNTIME_DIR not
// set") off the terminal, with the window and without: they speak to developers, and what matters
// to the user is said in the program's own messages. With VELMORA_DEBUG set in the environment
// they are shown, escaped line by line, after "velmora: Qt: ". A fatal message is always shown,
// since the program ends on it.
void keepQtMessagesOffTheTerminal();

} // namespace velmora
