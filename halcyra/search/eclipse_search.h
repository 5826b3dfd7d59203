#pragma once
// The eclipse search: the solar and lunar eclipses of a period, walked from both eclipse files in
// time order (solar first at equal moments), filtered by kind, type, Saros series and aspects to a
// fixed longitude or to a radix chart's points.
#include <array>
#include <functional>
#include <string>

#include "halcyra/foundation/date_time_record.h"

namespace hy {

class EclipseSet;

struct EclipseSearchCriteria {
  std::array<bool, 4> SolarTypes{};  // partial, annular, total, hybrid
  std::array<bool, 3> LunarTypes{};  // penumbral ("Appulse"), partial, total
  int Saros = 0;                     // above 0: only this van den Bergh series
  DateTimeRecord DateFrom;           // first day searched (0 h UT)
  DateTimeRecord DateTo;             // the search stops before 0 h UT of this day
  bool UseFixed = false;
  float FixedPos = 0;                // zodiac longitude, degrees
  bool UseRadix = false;
  int RadixChart = 0;                // position in the calculated-charts list from 1; 0 none
  std::string Aspects;               // aspect-set file name of both aspect tests
  std::string Points;                // point-selection file name (no extension) of the radix test
};

// Set by the window's quit button while a search runs; the search stops before the next eclipse.
bool& StopEclipseSearch();

// Where the running search reports; any member may be empty.
struct EclipseSearchProgress {
  std::function<void(int percent)> SetValue;           // 0..100
  std::function<void(const std::string& date)> SetDate;  // the date reached
  std::function<void()> ProcessEvents;                 // lets the window system run once
};

// Empties `set` and fills it with the eclipses that pass. A failure ends the search with a message
// titled "Eclipse Search"; the eclipses found so far stay in the set.
void RunEclipseSearch(const EclipseSearchCriteria& criteria, EclipseSet& set, const EclipseSearchProgress& progress);

}  // namespace hy
