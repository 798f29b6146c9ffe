#pragma once

namespace velmora {

class SerialLink;

// Ends the program as `status` says (see endProcess) as soon as no command text is on its way on
// `link`: at once when the link is idle, else once the running operation has ended (a text's last
// character has gone out, or a collection is over), so the charger never keeps half a command;
// after two seconds at the latest. The command on the link must have been stopped (stop()), so
// that it starts no new text. The line is closed first, so the port is let go as in an orderly
// end.
void endOnceTextIsOut(SerialLink &link, int status);

} // namespace velmora
