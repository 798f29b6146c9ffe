#include "window/window_termination.h"

#include "app/end_after_text.h"
#include "app/termination_requests.h"
#include "window/main_window.h"

#include <QWidget>

namespace velmora {

void closeOnTerminationRequests(TerminationRequests &requests, QWidget &window,
                                std::function<void()> endSoon) {
    QObject::connect(&requests, &TerminationRequests::requested, &window,
                     [&requests, &window, endSoon = std::move(endSoon)] {
                         if (requests.response() == TerminationRequests::Response::Stop)
                             window.close();
                         else
                             endSoon();
                     });
}

void endWindowAfterText(MainWindow &window, int status) {
    // Without the stop a write would go on to its next text; a read's next select waits for a
    // reply first, so it never follows straight on.
    window.sessionEnding(false);
    endOnceTextIsOut(window.link(), status);
}

} // namespace velmora
