#pragma once
// Rounding as the page geometry expects it: to the nearest integer, halves to the even neighbour.
#include <cmath>
#include <cstdint>

namespace hy {

inline std::int32_t RoundEven(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

}  // namespace hy
