#include "halcyra/entry/radius_search.h"

#include <QString>

#include <cmath>
#include <cstdlib>

namespace hy {

double LeadingNumber(const std::string& text) {
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  return end == begin || !std::isfinite(v) ? 0.0 : v;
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
