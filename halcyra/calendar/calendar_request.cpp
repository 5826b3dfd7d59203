#include "halcyra/calendar/calendar_request.h"

#include <cctype>
#include <cstdlib>

#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/main_settings.h"

namespace hy {

CalendarModuleState& CalendarState() {
  static CalendarModuleState state;
  return state;
}

void RequestPeriodToJulianDays(const DynamicRequestRecord& r, double& start_jd, double& end_jd) {
  const int y = r.StartDate.Year, m = r.StartDate.Month, d = r.StartDate.Day;
  start_jd = JulianDayAt0h(d, m, y);
  double e = 0;
  switch (r.OptDMY & 15) {
    case 0:
      e = start_jd + r.Period;
      break;
    case 1: {
      int month = m + r.Period, year = y, k = 0;
      if (month > 12) k = (month - 1) / 12;
      else if (month < 1) k = -((12 - month) / 12);
      year += k;
      month -= 12 * k;
      e = JulianDayAt0h(d, month, year);
      break;
    }
    default:
      e = JulianDayAt0h(d, m, y + r.Period);
      break;
  }
  end_jd = e - 1;
}

void PrepareCalendarRequest(DynamicRequestRecord& r, int year, int month, int day, int days,
                            const CalendarSettings& s) {
  CalendarModuleState& st = CalendarState();
  if (st.LastCalendarPlace.empty()) st.LastCalendarPlace = "~";
  PlaceRecord& home = DefaultPlace();
  home.Place = TrimBlanks(TrimNull(home.Place));
  if (s.UserSelectedSettings == 0 && home.Place != st.LastCalendarPlace) {
    st.LastCalendarPlace = home.Place;
    st.CalendarPlaceChanged = true;
  }
  r = DynamicRequestRecord{};
  r.StartDate = DateTimeRecord{static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month),
                               static_cast<std::uint8_t>(day), 0, 0, 0};
  r.Period = static_cast<std::int16_t>(days);
  r.OptDMY = 0;
  bool typed_local_time = false;
  if (s.UserSelectedSettings == 0) {
    r.Placename = home.Place;
    r.Country = TrimBlanks(home.Country);
    r.Longi = home.Longitude;
    r.Lati = home.Latitude;
    r.TimeZone = home.Zone.ZoneHours;
    r.TimeZoneMnemonic = home.Zone.ZoneAbbrev;
  } else if (s.UserSelectedSettings == 1 && GetChartSlot(s.RadixChartId) > 0) {
    const ChartDetails& d = ChartTable(GetChartSlot(s.RadixChartId)).Record.Details;
    r.Placename = TrimBlanks(d.Place);
    r.Country = TrimBlanks(d.Country);
    r.Longi = d.Longitude;
    r.Lati = d.Latitude;
    r.TimeZone = d.Zone.ZoneHours;
    r.TimeZoneMnemonic = d.Zone.ZoneAbbrev;
  } else {
    r.Placename = TrimBlanks(s.Placename);
    r.Country = TrimBlanks(s.Country);
    r.Longi = s.Longi;
    r.Lati = s.Lati;
    r.TimeZone = s.Zone;
    r.TimeZoneMnemonic = s.ZoneMnemonic;
    // A mean or apparent local time typed for the own place keeps no daylight saving.
    std::string head = TrimBlanks(s.ZoneMnemonic).substr(0, 3);
    for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    typed_local_time = head == "LMT" || head == "LAT";
  }
  r.SelectionFiles = {s.TrPoints, s.PrPoints, s.RaPoints, s.TrAspects, s.PrAspects, "", "", ""};
  auto flag = [](bool on) { return static_cast<std::int16_t>(on ? -1 : 0); };
  const auto& e = s.CalEvents;
  r.EventFlags = {flag(e[1]), flag(e[2]), 0, 0, flag(e[3]), flag(e[4]), flag(e[5]), flag(e[7]),
                  flag(e[6]), flag(e[9]), 0, flag(e[8]), 0, 0, flag(s.SelectPrecCorr), 0};
  r.ProgMethod = 1;
  r.DirnMethod = 1;
  r.SettingsDesc = "Auto Calendar";
  const bool auto_dst = !s.UseFixedTimeZone && !typed_local_time;
  r.EntryOptions = auto_dst ? 4 : 0;
  const MainSettingsRecord& m = MainSettings();
  r.GlyphsOn = m.DynGlyphsOn ? -1 : 0;
  r.ColorsOn = m.DynColorsOn ? -1 : 0;
  r.BoldOn = m.DynBoldOn ? -1 : 0;
  r.SortIndex = static_cast<std::int16_t>(m.DynSort);
  r.ModAng = 360;

  st.RunPlace = r.Placename;
  st.RunCountry = r.Country;
  st.RunLongitude = r.Longi;
  st.RunLatitude = r.Lati;
  st.RunZoneHours = r.TimeZone;
  st.RunZoneAbbrev = r.TimeZoneMnemonic;
  st.RunAutoDst = auto_dst;
  st.RunLocalTime = typed_local_time;
}

void ResetCalendarCache() {
  CalendarState().CachedStartDate = DateTimeRecord{0, 0, 0};
  CalendarState().CachedEndDate = DateTimeRecord{0, 0, 0};
}

namespace {
long DateNumber(const DateTimeRecord& d) { return std::labs(d.Year * 10000L) + d.Month * 100L + d.Day; }
}  // namespace

bool IsDateInCachedPeriod(const DateTimeRecord& date, int chart_id) {
  const CalendarModuleState& st = CalendarState();
  if (chart_id != st.CachedChartId) return false;
  const long n = DateNumber(date);
  return DateNumber(st.CachedStartDate) <= n && n <= DateNumber(st.CachedEndDate);
}

bool RadixEventsChosen() {
  const auto& e = CalSettings().CalEvents;
  return e[1] || e[3] || e[5];
}

void ClearCalendarHotSpots() {
  CalendarState().HotSpots.clear();
  CalendarState().HotSpotTexts.clear();
}

void AddCalendarHotSpot(const QRect& box, long value) { CalendarState().HotSpots.emplace_back(box, value); }

void AddCalendarHotSpotText(const QRect& box, const std::string& text) {
  CalendarState().HotSpotTexts.push_back(text);
  AddCalendarHotSpot(box, -static_cast<long>(CalendarState().HotSpotTexts.size()));
}

int HitTestCalendarHotSpot(int x, int y) {
  const auto& spots = CalendarState().HotSpots;
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const QRect& r = spots[i].first;
    if (r.left() <= x && x <= r.left() + r.width() && r.top() <= y && y <= r.top() + r.height())
      return static_cast<int>(i) + 1;
  }
  return 0;
}

ZoneRecord CalendarZoneAt(double jd_ut) {
  // A mean or apparent local time typed for the calendar's own place stands; otherwise the zone in
  // force at the engine's place of the calendar run, with its own name.
  const CalendarModuleState& st = CalendarState();
  if (st.RunLocalTime) return ZoneRecord{st.RunZoneHours, st.RunZoneAbbrev};
  return DynamicReport(kCalendarRequestKind).ZoneAt(jd_ut);
}

}  // namespace hy
