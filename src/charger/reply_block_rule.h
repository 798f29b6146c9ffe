#pragma once

#include "charger/serial_link.h"

#include <chrono>

namespace velmora {

// How the link is to end the collection of a memory's reply block, judged by its lines so far
// as the reply parser reads them: over at once when it cannot grow any more, after the short
// quiet when it holds every key, after the quiet gap while it may go on, and after the
// first-byte time while it lacks a memory's lines. `wholeAt` is how many keyed lines the
// charger's blocks hold, once learned (0 unknown): a block that has them all ends at once.
CollectRule replyBlockRule(std::chrono::milliseconds firstByteTimeout, int wholeAt = 0);

} // namespace velmora
