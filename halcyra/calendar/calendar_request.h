#pragma once
// The calendar's request to the dynamic report engine and what the Calendar module keeps between
// views: the period whose events are held (so that moving within it costs no calculation), the
// place last used, and the hot spots of the drawn calendar (what lies under the pointer).
#include <string>
#include <vector>

#include <QRect>

#include "halcyra/calendar/calendar_settings.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/date_time_record.h"

namespace hy {

// The calendar's report (request kind 2 of the engine).
inline constexpr int kCalendarRequestKind = 2;

// Julian days at 0h of the first and of the last day of a request's period.
void RequestPeriodToJulianDays(const DynamicRequestRecord& request, double& start_jd, double& end_jd);
// Fills `request` for `days` days from the given date from the calendar settings.
void PrepareCalendarRequest(DynamicRequestRecord& request, int year, int month, int day, int days,
                            const CalendarSettings& settings);

struct CalendarModuleState {
  std::string LastCalendarPlace;
  bool CalendarPlaceChanged = false;
  int CachedChartId = 0;
  DateTimeRecord CachedStartDate{0, 0, 0}, CachedEndDate{0, 0, 0};
  std::vector<DynamicRunSettings> CalendarRunSettings;
  // Hot spots: a value of 1 or more is an event (a line number of the calendar's report); -k is
  // text k (from 1) of HotSpotTexts.
  std::vector<std::pair<QRect, long>> HotSpots;
  std::vector<std::string> HotSpotTexts;
  // The zone (hours, west positive) of the calendar run's place in force at a moment (universal
  // time); set by each calculation so that drawing and export use the run's own place and zone.
  std::string RunPlace, RunCountry;
  double RunLongitude = 0, RunLatitude = 0;
  float RunZoneHours = 0;
  std::string RunZoneAbbrev;
  bool RunAutoDst = false;
  bool RunLocalTime = false;  // a mean or apparent local time typed for the own place
};
CalendarModuleState& CalendarState();

void ResetCalendarCache();
bool IsDateInCachedPeriod(const DateTimeRecord& date, int chart_id);
// True when transits, progressions or directions to the radix chart are chosen.
bool RadixEventsChosen();
void ClearCalendarHotSpots();
void AddCalendarHotSpot(const QRect& box, long value);
void AddCalendarHotSpotText(const QRect& box, const std::string& text);
// Index (from 1) of the first hot spot whose box holds the point, edges included; 0 when none.
int HitTestCalendarHotSpot(int x, int y);

// The zone of the last calendar run's place at a moment (universal time): the zone in force then
// (the atlas's history of a place it knows, else the run's zone); a typed local mean or apparent
// time stands as typed.
ZoneRecord CalendarZoneAt(double jd_ut);

}  // namespace hy
