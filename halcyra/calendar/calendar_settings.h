#pragma once
// The astrological calendar's choices: which dynamic events it collects and from which point and
// aspect files, where its place and zone come from, how its events are exported and printed, the
// text size of the day boxes and the gardening advice. One program-wide record, filled by the
// calendar window when it opens and written back when it closes.
#include <array>
#include <string>

namespace hy {

struct CalendarSettings {
  std::string Placename, Country;  // the calendar's own location (UserSelectedSettings 2)
  float Longi = 0, Lati = 0;       // degrees, west and north positive
  float Zone = 0;                  // hours, west positive
  std::string ZoneMnemonic;
  bool UseFixedTimeZone = false;   // false: the zone follows daylight saving
  int UserSelectedSettings = 0;    // 0 default place, 1 the radix chart's place, 2 own location
  // 1 transits to radix, 2 transits to transits, 3 progressions to radix, 4 progressions to
  // progressions, 5 directions to radix, 6 sign ingresses, 7 house ingresses, 8 stations,
  // 9 parallels; element 0 unused.
  std::array<bool, 10> CalEvents{};
  bool ExactTimes = false;
  int RadixChartId = 0;  // set by the window, never stored
  bool ExportWithInterps = true;
  std::string AddCategory, DelCategory;
  std::string TrPoints, PrPoints, RaPoints, TrAspects, PrAspects;
  int FontSizeIndex = 1;  // 0 small, 1 medium, 2 large
  bool SelectPrecCorr = false;
  bool PrtMoonIngress = true;
  bool PrtVOCEvent = true;
  int GardenType = 0;  // 0 none, 1 by the Moon's element, 3 by its phase, other: new/full/third quarter only
  bool PrtGardening = false;
};

CalendarSettings& CalSettings();

// The window name of the calendar's settings section ("Form frmCalendar" of HYSettings.ini).
inline constexpr const char* kCalendarWindowName = "frmCalendar";

// Reads every stored key (a missing key gives its default; RadixChartId is left as it is).
void LoadCalendarSettings();
void SaveCalendarSettings();

}  // namespace hy
