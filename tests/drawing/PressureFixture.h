// Small pressure images shared by the drawing tests.
#pragma once

#include <cstdint>
#include <vector>

namespace vt::test {

// Raw values of plate type 1 for its lowest and highest colour classes.
inline constexpr uint8_t kClass1Value = 30;   // class 1: 0..45
inline constexpr uint8_t kClass20Value = 250; // class 20: 241..255

// A synthetic right foot print of columns x rows cells (heel low, toes high), values rising
// towards the heel and the forefoot's first metatarsal head.
std::vector<uint8_t> footPrint(int columns, int rows, bool left = false);

} // namespace vt::test
