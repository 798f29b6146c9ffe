#pragma once

namespace velmora {

class SerialLink;

// Ends the program as `status` says (see endProcess) as soon as no command text is on its way on
// `link`: at once when none is, else once the text's last character has gone out, so the
// charger never keeps half a command. Whatever runs on the link is not waited for. The line is
// closed first, so the port is let go as in an orderly end.
void endOnceTextIsOut(SerialLink &link, int status);

} // namespace velmora
