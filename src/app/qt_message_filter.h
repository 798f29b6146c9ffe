#pragma once

namespace velmora {

// Keeps Qt's own warnings ("QFSFileEngine::open: ...") off the terminal of a run without the
// window: they speak to developers, and what matters to the user is said in the program's own
// messages. With VELMORA_DEBUG set in the environment they are shown, escaped, after
// "velmora: Qt: ". A fatal message is always shown, since the program ends on it.
void keepQtMessagesOffTheTerminal();

} // namespace velmora
