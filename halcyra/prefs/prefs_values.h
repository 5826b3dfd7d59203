#pragma once
// The small value rules of the preferences dialog that need no window: the recently used rate and
// ayanamsa lists of the main settings file, their display forms, and the station orb conversions.
#include <string>
#include <vector>

namespace hy {

// The three recently used lists: last ten values, most recent first, -999 = empty.
enum class ValueHistory { kProgRate, kDirRate, kZodiac };
inline constexpr int kHistorySize = 10;
std::vector<double> ReadValueHistory(ValueHistory which);
// Writes the entries in use (empty ones are neither written nor kept).
void WriteValueHistory(ValueHistory which, const std::vector<double>& values);
// The text of a value in its list: a plain number, a direction-rate angle, an ayanamsa position.
std::string HistoryValueText(ValueHistory which, double value);

// The station time orb as whole days and hours (the dialog's up-downs).
void SplitStationDays(double orb_days, int& days, int& hours);
// The speed ratio as a whole percentage: 1..50 as stored, anything else shows as 1.
int StationRatioPercent(double ratio);

}  // namespace hy
