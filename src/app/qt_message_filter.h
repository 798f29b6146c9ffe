#pragma once

namespace velmora {

// Keeps Qt's own warnings ("QFSFileEngine::open: ...", "QStandardPaths: XDG_RUNTIME_DIR not
// set") off the terminal, with the window and without: they speak to developers, and what matters
// to the user is said in the program's own messages. They are kept off by logging rules of the
// lowest rank, so QT_LOGGING_RULES, QT_DEBUG_PLUGINS and the like still turn on what they name;
// VELMORA_DEBUG set in the environment shows all of Qt's warnings. What is shown goes to standard
// error escaped line by line, after "velmora: Qt: " (or the message's category, such as
// "velmora: velmora.link: "). A fatal message is always shown, since the program ends on it.
void keepQtMessagesOffTheTerminal();

} // namespace velmora
