#pragma once

#include <functional>

class QWidget;

namespace velmora {

class TerminationRequests;

// A request to end the program that started the window (Ctrl+C in its terminal, kill, the
// terminal closed) goes through the window's own close path, with the questions that path asks
// and the stop of a running write after its text on the way; a second request calls `endAtOnce`.
void closeOnTerminationRequests(TerminationRequests &requests, QWidget &window,
                                std::function<void()> endAtOnce);

} // namespace velmora
