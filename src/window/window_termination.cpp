#include "window/window_termination.h"

#include "app/termination_requests.h"

#include <QWidget>

namespace velmora {

void closeOnTerminationRequests(TerminationRequests &requests, QWidget &window,
                                std::function<void()> endAtOnce) {
    QObject::connect(&requests, &TerminationRequests::requested, &window,
                     [&requests, &window, endAtOnce = std::move(endAtOnce)] {
                         if (requests.count() == 1)
                             window.close();
                         else
                             endAtOnce();
                     });
}

} // namespace velmora
