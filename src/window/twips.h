#pragma once

namespace velmora {

// Layouts are given in twips; at 96 dots per inch fifteen twips make one pixel, and Qt scales
// those pixels on screens of other densities.
constexpr int twips(int value) {
    return value / 15;
}

} // namespace velmora
