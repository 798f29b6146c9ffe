#pragma once

#include <QString>

namespace velmora {

// A serial port name as this platform spells one, for examples in --help and messages.
QString examplePortName();

} // namespace velmora
