#include "app/end_after_text.h"

#include "app/termination_requests.h"
#include "charger/serial_link.h"

#include <QTimer>

namespace velmora {

namespace {

void endNow(SerialLink &link, int status) {
    link.close();
    endProcess(status);
}

} // namespace

void endOnceTextIsOut(SerialLink &link, int status) {
    if (!link.isBusy())
        return endNow(link, status);
    // The running operation's end: a text's last character is out, or a collection, which sends
    // nothing, is over. The command on the link has been stopped, so its own handler, which runs
    // first, starts no new text.
    const auto end = [&link, status] { endNow(link, status); };
    QObject::connect(&link, &SerialLink::commandSent, &link, end);
    QObject::connect(&link, &SerialLink::replyCollected, &link, end);
    QObject::connect(&link, &SerialLink::failed, &link, end);
    // A text takes a fraction of this; a collection may wait longer, but sends nothing.
    QTimer::singleShot(TerminationRequests::kGraceMs, &link, end);
}

} // namespace velmora
