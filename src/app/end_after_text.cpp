#include "app/end_after_text.h"

#include "app/termination_requests.h"
#include "charger/serial_link.h"

#include <QTimer>

namespace velmora {

namespace {

bool textOnItsWay(const SerialLink &link) {
    return link.operation() == SerialLink::Operation::Sending;
}

void endNow(SerialLink &link, int status) {
    link.close();
    endProcess(status);
}

} // namespace

void endOnceTextIsOut(SerialLink &link, int status) {
    if (!textOnItsWay(link))
        return endNow(link, status);
    // Looked at often, so the end comes within a millisecond or two of the text's end. The
    // next text of a command can start only after the link has left Sending for its signal,
    // which a look sees first or, at worst, sees as a new text on its way to be let finish.
    auto *look = new QTimer(&link);
    look->setInterval(1);
    QObject::connect(look, &QTimer::timeout, &link, [&link, status] {
        if (!textOnItsWay(link))
            endNow(link, status);
    });
    look->start();
}

} // namespace velmora
