#pragma once

#include <functional>

class QWidget;

namespace velmora {

class MainWindow;
class TerminationRequests;

// A request to end the program that started the window (Ctrl+C in its terminal, kill, the
// terminal closed) goes through the window's own close path, with the questions that path asks
// and the stop of a running write after its text on the way; a second request calls `endSoon`
// (endWindowAfterText in the program). A third ends the program at once, in the requests'
// own handler.
void closeOnTerminationRequests(TerminationRequests &requests, QWidget &window,
                                std::function<void()> endSoon);

// Stops a running write after the text on its way, without a question, and ends the program
// as `status` says once that text is out.
void endWindowAfterText(MainWindow &window, int status);

} // namespace velmora
