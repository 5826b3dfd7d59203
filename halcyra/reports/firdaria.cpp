/*
 * Works out the order of ruling periods from birth and turns day counts into short texts. A fixed
 * string of two-digit point codes gives the order, the year table gives each length, and both feed
 * one running start date that is laid out as a flat list of sub-periods. The nine rulers add up to
 * 75 years, after which the order repeats.
 */
#include "halcyra/reports/firdaria.h"

#include <cmath>
#include <cstdio>

namespace hy {

namespace {

int YearsOfRule(int point) {
  switch (point) {
    case 1: return 9;
    case 3: return 10;
    case 5: return 13;
    case 6: return 8;
    case 7: return 7;
    case 8: return 12;
    case 9: return 11;
    case 20: return 3;
    case 21: return 2;
    default: return 0;
  }
}

// A day birth has one order for both variants; only a night birth looks at `variant`, and values
// other than 1 take the second order.
std::vector<int> Sequence(int variant, bool day_birth) {
  const char* text = "030605010908072021";
  if (!day_birth) text = variant == 1 ? "010908072021030605" : "010908070306052021";
  std::vector<int> out;
  for (int i = 0; i < 9; ++i) out.push_back((text[2 * i] - '0') * 10 + (text[2 * i + 1] - '0'));
  return out;
}

}  // namespace

std::string FirdariaTitle(int variant) {
  if (variant == 1) return "FIRDARIA (Nodal Variation)";
  if (variant == 0) return "FIRDARIA (Classical Ordering)";
  return {};
}

std::vector<FirdariaEntry> FirdariaSequence(int variant, bool day_birth, int count, double birth_jd) {
  std::vector<FirdariaEntry> out;
  if (count <= 0) return out;
  const std::vector<int> seq = Sequence(variant, day_birth);
  // Codes 20 and 21 rule whole periods but never a sub-period, so the sub-rulers come from the
  // other seven.
  std::vector<int> planets;
  for (int p : seq)
    if (p < 20) planets.push_back(p);
  double start = birth_jd;
  for (std::size_t k = 0; static_cast<int>(out.size()) < count; ++k) {
    const int ruler = seq[k % seq.size()];
    const double length = YearsOfRule(ruler) * kTropicalYearDays;
    if (ruler >= 20) {
      out.push_back({ruler, ruler, start});
    } else {
      std::size_t first = 0;
      while (planets[first] != ruler) ++first;
      // Sub-periods are equal sevenths, beginning with the period's own ruler: 10 years under 3
      // run 3, 6, 5, 1, 9, 8, 7 by day.
      for (int sub = 0; sub < 7 && static_cast<int>(out.size()) < count; ++sub)
        out.push_back({ruler, planets[(first + sub) % planets.size()], start + sub * length / 7.0});
    }
    start += length;
  }
  return out;
}

std::string DurationText(double days, bool with_sign) {
  const double a = std::fabs(days);
  if (!std::isfinite(a)) return with_sign ? "-" : "";
  // Ten days or more are cut, not rounded: 12.9 gives "12 days".
  const double whole = std::floor(a);
  // Whole seconds of the rest of the day, split into hours, minutes and seconds.
  const long rest = static_cast<long>(std::floor((a - whole) * 86400.0 + 1e-6));
  const int h = static_cast<int>(rest / 3600), m = static_cast<int>(rest / 60 % 60), s = static_cast<int>(rest % 60);
  char buf[64];
  if (whole >= 10) std::snprintf(buf, sizeof buf, "%.0f days", whole);
  else if (whole >= 1) std::snprintf(buf, sizeof buf, "%.1f days", a);
  else if (h >= 1) std::snprintf(buf, sizeof buf, "%dh %02dm", h, m);
  else if (m >= 1) std::snprintf(buf, sizeof buf, "%dm %02ds", m, s);
  else std::snprintf(buf, sizeof buf, "%d seconds", s);
  std::string text = buf;
  if (with_sign) text = (days > 0 ? "+" : "-") + text;
  return text;
}

}  // namespace hy
