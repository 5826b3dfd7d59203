/*
 * Reads and writes the recently used value lists through the settings file helpers, formats their
 * entries, and turns the station orb settings into whole numbers, padding them before each floor
 * so that rounding error does not cost a unit.
 */
#include "halcyra/prefs/prefs_values.h"

#include <cmath>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/profile.h"

namespace hy {

namespace {
constexpr double kEmpty = -999.0;

const char* SectionOf(ValueHistory which) {
  switch (which) {
    case ValueHistory::kProgRate: return "Progressions";
    case ValueHistory::kDirRate: return "Directions";
    default: return "Zodiac";
  }
}
const char* PrefixOf(ValueHistory which) { return which == ValueHistory::kZodiac ? "UserZodiac" : "UserRate"; }
}  // namespace

std::vector<double> ReadValueHistory(ValueHistory which) {
  std::vector<double> values(kHistorySize, kEmpty);
  ReadIniNumArray(SectionOf(which), PrefixOf(which), values);
  return values;
}

void WriteValueHistory(ValueHistory which, const std::vector<double>& values) {
  WriteIniNumArray(SectionOf(which), PrefixOf(which), values);
}

std::string HistoryValueText(ValueHistory which, double value) {
  switch (which) {
    case ValueHistory::kProgRate: return FormatProfileNumber(value);
    case ValueHistory::kDirRate: return FormatPosition(value + 0.00001, 0, 1, true, false, false, false, false, false);
    default: return FormatZodiacPosSecs(value + 0.00001);
  }
}

// The added second keeps an hour stored slightly low from dropping to the one below: 1.5 days
// gives 1 day and 12 hours.
void SplitStationDays(double orb_days, int& days, int& hours) {
  const double padded = orb_days + 1.0 / 86400.0;
  days = static_cast<int>(std::floor(padded));
  hours = static_cast<int>(std::floor((padded - days) * 24.0));
}

// 0.29 * 100 comes out just under 29, so the pad is what yields 29; 0.6 gives 60, out of range,
// and returns 1.
int StationRatioPercent(double ratio) {
  const int percent = static_cast<int>(std::floor((ratio + 0.00001) * 100.0));
  return percent >= 1 && percent <= 50 ? percent : 1;
}

}  // namespace hy
