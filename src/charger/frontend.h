#pragma once

namespace velmora {

// Who the user talks to the charger through, so that a message's advice names what that user can
// do: a control of the window, or an option of the command line.
enum class Frontend { Window, CommandLine };

} // namespace velmora
