#pragma once

#include <array>
#include <chrono>

namespace velmora {

// How bytes travel on the charger's line, for the program's link, the simulator and the
// benchmarks alike. Plain C++, so the simulator needs no Qt for it.

// A start bit, eight data bits and one stop bit: no parity, no flow control.
inline constexpr int kBitsPerCharacter = 10;

// The charger's speed unless told otherwise, and the two it speaks.
inline constexpr int kDefaultBaudRate = 19200;
inline constexpr std::array<int, 2> kSupportedBaudRates{kDefaultBaudRate, 9600};

constexpr bool isSupportedBaudRate(int baud) {
    for (const int supported : kSupportedBaudRates)
        if (baud == supported)
            return true;
    return false;
}

// How long one character takes on the line at `baud`; zero for no line time at all.
constexpr std::chrono::nanoseconds characterTime(int baud) {
    if (baud <= 0)
        return std::chrono::nanoseconds{0};
    return std::chrono::nanoseconds{kBitsPerCharacter * 1'000'000'000LL / baud};
}

} // namespace velmora
