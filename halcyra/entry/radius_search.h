#pragma once
// The radius of the radius search: typed in minutes of arc, kept in degrees while the program runs.
#include <string>

namespace hy {

// The distance text as it is rewritten when left: the leading number, below 0 becomes 1, above
// 5400 (90 degrees) becomes 5400; text without a leading number reads as 0.
std::string ClampRadiusText(const std::string& text);
// The leading number of a text (0 when there is none).
double LeadingNumber(const std::string& text);
// The radius kept from the last search, degrees (0 at start).
float& KeptSearchRadius();

}  // namespace hy
