/*
 * Turns typed radius text into a number within limits and holds the last radius in a
 * function-local static that callers read and change through a reference.
 */
#include "halcyra/entry/radius_search.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace hy {

double LeadingNumber(const std::string& text) {
  // Read with a point as decimal separator whatever the user's locale.
  const char* begin = text.c_str();
  const char* const end = begin + text.size();
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  // from_chars accepts a leading minus but not a plus, so the plus is skipped by hand.
  if (begin < end && *begin == '+') ++begin;
  double v = 0;
  const auto [stop, error] = std::from_chars(begin, end, v);
  return stop == begin || error != std::errc() || !std::isfinite(v) ? 0.0 : v;
}

std::string ClampRadiusText(const std::string& text) {
  double d = LeadingNumber(text);
  if (d < 0) d = 1;
  if (d > 5400) d = 5400;
  return QString::number(d, 'g', 15).toStdString();
}

float& KeptSearchRadius() {
  static float radius = 0.0f;
  return radius;
}

}  // namespace hy
