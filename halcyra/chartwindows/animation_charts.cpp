/*
 * Steps a moment through time and recalculates up to five chart wheels at it. The set-up functions
 * mark wheels as fixed or moving in one shared array, PrepareAnimCharts then gives the moving ones
 * records taken from their base charts, and RecalcAnimCharts starts from those records at each new
 * moment. Each moving wheel is calculated into a work slot of its own and the result is kept in
 * the wheel, so zone and place carry over from one step to the next. StepMoment supplies the
 * moments; it and the speed, step count and settings helpers do not touch the wheels.
 */
#include "halcyra/chartwindows/animation_charts.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include <QString>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

const char* const kStepTypeNames[7] = {"Seconds", "Minutes", "Hours", "Days", "Weeks", "Months", "Years"};

namespace {

// Days in a year, used just for fractional steps: 1.5 months become 1.5 * 365.24219907 / 12, about
// 45.66 days.
constexpr double kTropicalYear = 365.24219907;

// Days in a month, with 1582 itself still counted by the Julian rule. The index wraps by one year,
// so month 0 gives December and month 13 January.
int MonthLength(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) {
    // Julian calendar before the reform, as the date conversions count it.
    const bool gregorian = year > 1582;
    // The century rule applies to Gregorian years alone: 1500 is a leap year here, 1900 is not,
    // 2000 is.
    const bool leap = gregorian ? (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) : year % 4 == 0;
    return leap ? 29 : 28;
  }
  return kDays[(month - 1 + 12) % 12];
}

// Packs the clock time into a fraction of the day, so 18:00 on the 2nd goes in as day 2.75. The
// moment is taken as it stands, with no zone applied.
double JulianDayOf(const DateTimeRecord& m) {
  const double day = m.Day + (m.Hour + (m.Minute + m.Second / 60.0) / 60.0) / 24.0;
  return JulianDayEx(day, m.Month, m.Year, false);
}

DateTimeRecord FromJulianDay(double jd, const DateTimeRecord& keep) {
  double day_fraction = 0;
  int month = 1, year = 0;
  JulianDayToDate(jd + 1e-6, day_fraction, month, year, false);
  DateTimeRecord r = keep;
  r.Year = static_cast<std::int16_t>(year);
  r.Month = static_cast<std::uint8_t>(month);
  r.Day = static_cast<std::uint8_t>(std::floor(day_fraction));
  double hours = (day_fraction - std::floor(day_fraction)) * 24.0 + 3e-6 * 24.0;
  int h = static_cast<int>(std::floor(hours));
  double minutes = (hours - h) * 60.0;
  int mi = static_cast<int>(std::floor(minutes));
  int s = static_cast<int>(std::floor((minutes - mi) * 60.0));
  r.Hour = static_cast<std::uint8_t>(std::min(h, 23));
  r.Minute = static_cast<std::uint8_t>(std::min(mi, 59));
  r.Second = static_cast<std::uint8_t>(std::min(s, 59));
  return r;
}

// Decides between a calendar step and one through the Julian day; negative amounts such as -13
// count as whole too.
bool IsWhole(double x) { return std::floor(x) == x; }

// Takes the wheel number from 1 to 5 and does not check it, so callers must stay in that range.
AnimChartRecord& Wheel(int i) { return AnimCharts()[static_cast<std::size_t>(i - 1)]; }

// A chart id the list knows; 0 or an id never handed out names nothing and is not reloaded.
bool IsKnownChartId(int id) { return id > 0 && id <= LastChartId(); }

}  // namespace

// The one set of wheels that everything here shares. It lasts for the whole run, and a write
// through the reference changes it for every other user.
std::array<AnimChartRecord, kAnimWheelCount>& AnimCharts() {
  static std::array<AnimChartRecord, kAnimWheelCount> charts;
  return charts;
}

std::string& AnimationPageFile() {
  static std::string file;
  return file;
}

// Units of fixed length become a fraction of a day: 90 minutes are 90 / 1440 = 0.0625. An unknown
// step type returns the moment unchanged.
DateTimeRecord StepMoment(const DateTimeRecord& moment, int step_type, double amount) {
  DateTimeRecord r = moment;
  switch (step_type) {
    case kStepSeconds: return FromJulianDay(JulianDayOf(moment) + amount / 86400.0, moment);
    case kStepMinutes: return FromJulianDay(JulianDayOf(moment) + amount / 1440.0, moment);
    case kStepHours: return FromJulianDay(JulianDayOf(moment) + amount / 24.0, moment);
    case kStepDays: return FromJulianDay(JulianDayOf(moment) + amount, moment);
    case kStepWeeks: return FromJulianDay(JulianDayOf(moment) + amount * 7.0, moment);
    case kStepMonths: {
      if (!IsWhole(amount)) return FromJulianDay(JulianDayOf(moment) + amount * kTropicalYear / 12.0, moment);
      // Months are counted from January of year 0, so a step can cross years in either direction.
      // January 2023 less 13 months is 24276 - 13 = 24263, which is year 2021 with 11 left over,
      // December.
      const long total = static_cast<long>(moment.Year) * 12 + (moment.Month - 1) + std::lround(amount);
      // Rounds down for negative totals, where plain division would round toward zero. A total of
      // -1 gives year -1 and month 12; plain division would give year 0 and month 0.
      long year = total >= 0 ? total / 12 : -((-total + 11) / 12);
      const int month = static_cast<int>(total - year * 12) + 1;
      r.Year = static_cast<std::int16_t>(year);
      r.Month = static_cast<std::uint8_t>(month);
      // The clamped day is not remembered: 31 January steps to 28 February, and the next step goes
      // on to 28 March.
      r.Day = static_cast<std::uint8_t>(std::min<int>(moment.Day, MonthLength(static_cast<int>(year), month)));
      return r;
    }
    case kStepYears: {
      if (!IsWhole(amount)) return FromJulianDay(JulianDayOf(moment) + amount * kTropicalYear, moment);
      r.Year = static_cast<std::int16_t>(moment.Year + std::lround(amount));
      // 29 February into a common year: the last day of February, as the month step does.
      r.Day = static_cast<std::uint8_t>(std::min<int>(moment.Day, MonthLength(r.Year, r.Month)));
      return r;
    }
    default: return r;
  }
}

// The scale is exponential, so each 500 slider units multiply the interval by ten and equal
// movements feel alike at both ends; 250 gives 63 ms.
int TimerIntervalOfSpeed(int slider_value) {
  return static_cast<int>(std::lround(20.0 * std::pow(10.0, 2.0 * slider_value / 1000.0)));
}

std::string IntervalToolTip(int milliseconds) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(2);
  out << milliseconds * 0.001;
  // Zeros are stripped while the decimal point is still there to stop the loop: "10.00" becomes
  // "10." and then "10", not "1". An interval under 5 ms prints as "0.00" and ends up as a bare
  // "s".
  std::string s = out.str();
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  if (s == "0") s.clear();
  return s + "s";
}

double ReadStepCount(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  // strtod leaves `end` at `p` when the text does not start with a number. That case and a typed 0
  // both become 1, since a step of 0 would leave the animation standing still.
  char* end = nullptr;
  double v = std::strtod(p, &end);
  if (end == p) v = 0;
  return v == 0 ? 1.0 : v;
}

// Values out of range are not all treated alike. A speed of 5000 or a step type of 9 falls back to
// 0, the shortest interval and steps of seconds, while the step count is clamped to the nearer
// end, 0.001 or 1000.
AnimationSettings LoadAnimationSettings() {
  AnimationSettings s;
  const double speed = ReadIniNumber("Animation", "Speed", 100.0);
  s.Speed = speed < 0 || speed > 1000 ? 0 : static_cast<int>(speed);
  const double step_by = ReadIniNumber("Animation", "StepBy", 3.0);
  s.StepBy = step_by < 0 || step_by > 6 ? 0 : static_cast<int>(step_by);
  const double interval = ReadIniNumber("Animation", "Interval", 1.0);
  s.Interval = interval < 0.001 ? 0.001 : interval > 1000 ? 1000 : interval;
  s.AutoDST = ReadIniNumber("Animation", "AnimateAutoDST", 1.0) != 0;
  return s;
}

// Stores the values as given; ranges are enforced on loading. The keys must match those
// LoadAnimationSettings reads.
void SaveAnimationSettings(const AnimationSettings& s) {
  WriteIniNumber("Animation", "Speed", s.Speed);
  WriteIniNumber("Animation", "StepBy", s.StepBy);
  WriteIniNumber("Animation", "Interval", s.Interval);
  WriteIniNumber("Animation", "AnimateAutoDST", s.AutoDST ? 1 : 0);
}

// Drops just the Assigned mark. Chart ids, records and options stay in the wheels until a set-up
// function overwrites them.
void ClearAnimCharts() {
  for (AnimChartRecord& w : AnimCharts()) w.Assigned = false;
}

void SetSingleAnimChart(int chart_id) {
  ClearAnimCharts();
  AnimChartRecord& w = Wheel(1);
  w.Assigned = true;
  w.Fixed = false;
  w.Method = -1;
  w.ChartId = chart_id;
}

// Assigning whole records resets the fields not listed, so no record, multiplier or option from an
// earlier use of the two wheels remains.
void SetTransitsToBaseChart(int chart_id) {
  ClearAnimCharts();
  Wheel(1) = AnimChartRecord{true, true, 0, chart_id};
  Wheel(2) = AnimChartRecord{true, false, -1, chart_id};
}

void SetTransitsOnly() {
  ClearAnimCharts();
  AnimChartRecord& w = Wheel(1);
  w.Assigned = true;
  w.Fixed = false;
  w.Method = -1;
  // Id 0 names no chart, so PrepareAnimCharts gives the wheel a default record named "Transits",
  // and RecalcAnimCharts does not put the moment's name on it.
  w.ChartId = 0;
}

bool SetAnimChartIds(const std::vector<int>& ids, std::string& message) {
  message.clear();
  // Checked before any wheel is touched, so a refused selection leaves the running animation
  // intact.
  if (ids.size() > static_cast<std::size_t>(kAnimWheelCount)) {
    message = "An animation shows at most 5 charts; " + std::to_string(ids.size()) +
              " were selected. Select 5 charts or fewer.";
    return false;
  }
  if (ids.empty()) {
    SetTransitsOnly();
    return true;
  }
  if (ids.size() == 1) {
    SetSingleAnimChart(ids[0]);
    return true;
  }
  ClearAnimCharts();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // The first chart stays unless it is itself a transits event.
    bool fixed = i == 0;
    // The id is tested first because GetChartSlot must not be asked for an id the list never gave
    // out. An unknown first chart stays fixed. A chart moves instead if it is an event and its
    // name contains "transit" in upper or lower case.
    if (fixed && IsKnownChartId(ids[i])) {
      const int slot = GetChartSlot(ids[i]);
      if (IsValidSlot(slot)) {
        const ChartRecord& r = ChartTable(slot).Record;
        const QString name = QString::fromStdString(r.Details.Name);
        if (name.contains("transit", Qt::CaseInsensitive) && r.EventType == EventType::kEvent) fixed = false;
      }
    }
    Wheel(static_cast<int>(i) + 1) = AnimChartRecord{true, fixed, fixed ? 0 : -1, ids[i]};
  }
  return true;
}

// Stops at the first unused wheel, so wheels 1 and 3 without 2 count as one.
int AnimChartCount() {
  int n = 0;
  for (const AnimChartRecord& w : AnimCharts()) {
    if (!w.Assigned) break;
    ++n;
  }
  return n;
}

// `start`, `zone_hours` and `name` are written only together with `has_start`; otherwise they keep
// the caller's values.
void PrepareAnimCharts(DateTimeRecord& start, float& zone_hours, std::string& name, bool& has_start) {
  has_start = false;
  const int count = AnimChartCount();
  for (int i = 1; i <= count; ++i) {
    AnimChartRecord& w = Wheel(i);
    if (w.Fixed) continue;
    if (w.Method >= 1 && w.Method <= 15) {
      // A progression or direction of the base chart: checked once here, calculated at every moment.
      InitDefaultChartRecord(w.Record);
      const int base = IsKnownChartId(w.ChartId) ? GetChartSlot(w.ChartId) : 0;
      int type = 0, method = 0;
      ProgressionMethodChartType(w.Method, type, method);
      std::string reason;
      if (IsValidSlot(base)) {
        // The wheel runs in its base chart's zone and place.
        const ChartDetails& d = ChartTable(base).Record.Details;
        // ZoneOfAnimatedCharts and ClockNow read the zone from the wheel's record, so it has to be
        // there before the first recalculation.
        w.Record.Details.Zone = d.Zone;
        w.Record.Details.SetPlace(d.GetPlace());
        // The reason is shown here because RecalcAnimCharts passes over a refused wheel silently;
        // a message there would return at every step. The wheel stays assigned.
        if (!CheckSubsidiaryBase(base, type, method, reason) && !reason.empty()) {
          ShowMessage(reason, kMbIconExclamation, "Halcyra");
        }
      }
      continue;
    }
    ChartRecord r;
    InitDefaultChartRecord(r);
    r.EventType = EventType::kEvent;
    r.Details.Name = "Transits";
    if (IsKnownChartId(w.ChartId)) {
      const int base = GetChartSlot(w.ChartId);
      // A ChartType of 0 counts as an empty record, and the wheel then keeps the default one named
      // "Transits".
      if (IsValidSlot(base) && ChartTable(base).Record.ChartType != 0) {
        r = ChartTable(base).Record;
        const int type = r.ChartType;
        if (type == 5 || type == 6 || type == 7 || type == 16) {
          r.ChartType = 1;
          r.Method = 1;
        }
        // A lone moving wheel starts from its own chart's moment. With several wheels no single
        // chart decides, and `has_start` stays false.
        if (count == 1) {
          start = r.Details.Moment;
          zone_hours = r.Details.Zone.ZoneHours;
          // A derived chart (transits, a progression) may have only its base chart's name.
          name = TrimBlanks(r.Details.Name);
          if (name.empty()) name = TrimBlanks(r.BaseDetails.Name);
          has_start = true;
        }
      }
    }
    w.Record = r;
  }
}

// Fills the shared request that CalcSubsidiaryChart works from, so it must run just before that
// call. The old request is cleared first, then the base chart's details are copied and the moment
// and name laid over them. `base_slot` must already be valid.
void SetUpAnimProgression(int base_slot, const AnimChartRecord& wheel, const DateTimeRecord& moment,
                          const std::string& name) {
  ClearSubsidiaryDetails();
  SubsidiaryRequestRecord& req = SubsidiaryRequest();
  const ChartRecord& base = ChartTable(base_slot).Record;
  req.Details = base.Details;
  // Transits move wherever the wheel was sent (a life event's place and zone); the other methods
  // stay at the base chart's place.
  if (wheel.Method == 12 && wheel.Record.ChartType != 0) {
    const ChartDetails& at = wheel.Record.Details;
    req.Details.Place = at.Place;
    req.Details.Country = at.Country;
    req.Details.Longitude = at.Longitude;
    req.Details.Latitude = at.Latitude;
    req.Details.Zone = at.Zone;
  }
  req.Details.Moment = moment;
  req.Details.CalendarFlag = 0;
  req.Details.Name = name;
  req.TypeValue = 0;
  req.Options = static_cast<std::uint8_t>((wheel.Precessed ? ChartOption::kPrecessionCorrected : 0) |
                                          (wheel.Converse ? ChartOption::kConverse : 0));
  int type = 0, method = 0;
  ProgressionMethodChartType(wheel.Method, type, method);
  req.ChartType = static_cast<std::uint8_t>(type);
  req.Method = static_cast<std::uint8_t>(method);
  req.TypeParam1 = static_cast<std::uint8_t>(SubsidiaryOptions().ProgDay);
  req.Rate = 1.0;
  // Methods not listed keep a rate of 1. A user rate of zero or less for method 4 gives way to
  // 0.002737909, and a multiplier of 0 for methods 6 to 8 counts as 1.
  switch (wheel.Method) {
    case 4: req.Rate = CalcOptions().UserProgRate > 0 ? CalcOptions().UserProgRate : 0.002737909; break;
    case 6:
    case 7:
    case 8: req.Rate = wheel.Multiplier == 0 ? 1.0 : wheel.Multiplier; break;
    case 9: req.Rate = SubsidiaryOptions().UserDirRate; break;
    case 10: req.Rate = SubsidiaryOptions().UserDirArc; break;
    case 11: req.Rate = 30; break;
    default: break;
  }
}

// Without an installed look-up or a place name there is nothing to search by, and the place keeps
// its zone. The Julian day passed on is in local time.
ZoneRecord ZoneInForce(const DateTimeRecord& moment, const ChartDetails& place) {
  const auto& zone_at = SubsidiaryWindowHooks().zone_at_date;
  if (!zone_at || TrimBlanks(place.Place).empty()) return place.Zone;
  return zone_at(JulianDayOf(moment), place.Place, place.Country, place.Longitude, place.Zone);
}

// Visits all five wheels, gaps included. A wheel that is unused, refused or not calculated leaves
// 0 in its element, and element 0 is unused because wheels count from 1.
void RecalcAnimCharts(const DateTimeRecord& moment, const std::string& given_name, std::array<int, 6>& slots,
                      bool auto_dst) {
  // A moving chart always has a name of its own: a page's header names every chart it shows.
  const std::string name = TrimBlanks(given_name).empty() ? AnimChartNameOf(moment) : given_name;
  slots.fill(0);
  // The subsidiary calculators make their chart the current one; the main window's stays.
  const int current = CurrentChart();
  for (int i = 1; i <= kAnimWheelCount; ++i) {
    AnimChartRecord& w = Wheel(i);
    if (!w.Assigned) continue;
    if (w.Fixed) {
      if (IsKnownChartId(w.ChartId)) slots[static_cast<std::size_t>(i)] = GetChartSlot(w.ChartId);
      continue;
    }
    if (w.Method >= 1 && w.Method <= 15) {
      if (w.Multiplier == 0) w.Multiplier = 1.0;
      const int base = IsKnownChartId(w.ChartId) ? GetChartSlot(w.ChartId) : 0;
      if (!IsValidSlot(base)) continue;
      int type = 0, method = 0;
      ProgressionMethodChartType(w.Method, type, method);
      std::string reason;
      if (!CheckSubsidiaryBase(base, type, method, reason)) continue;
      SetUpAnimProgression(base, w, moment, name);
      // Has to follow SetUpAnimProgression, which puts the place into the request, and precede the
      // calculation, which uses the zone.
      if (auto_dst) SubsidiaryRequest().Details.Zone = ZoneInForce(moment, SubsidiaryRequest().Details);
      const int slot = AnimWheelSlot(i);
      CalcSubsidiaryChart(base, slot);
      // Copied back so that ZoneOfAnimatedCharts sees the zone just used, and method 12 finds its
      // place and zone here at the next step.
      w.Record = ChartTable(slot).Record;
      slots[static_cast<std::size_t>(i)] = slot;
      continue;
    }
    ChartRecord r = w.Record;
    // A wheel that was never prepared still gets a usable record.
    if (r.ChartType == 0) InitDefaultChartRecord(r);
    if (IsKnownChartId(w.ChartId)) {
      // A moving chart of its own: an event, not a chart derived from its base.
      r.EventType = EventType::kEvent;
      r.BaseDetails.Name.clear();
      r.Details.Name = name;
    }
    r.Details.Moment = moment;
    if (auto_dst) r.Details.Zone = ZoneInForce(moment, r.Details);
    r.Options = static_cast<std::uint8_t>((w.Precessed ? ChartOption::kPrecessionCorrected : 0) |
                                          (w.Converse ? ChartOption::kConverse : 0));
    // Stored before calculating, so the wheel keeps the new moment and zone even if the
    // calculation fails.
    w.Record = r;
    const int slot = AnimWheelSlot(i);
    static const EventList kNoEvents;
    // The slot is reported only on success; otherwise the window could be handed a chart left
    // there by an earlier step.
    if (CalcChartFromDetails(r, std::string(), kNoEvents, std::string(), 0, slot)) {
      slots[static_cast<std::size_t>(i)] = slot;
    }
  }
  // The loop leaves a wheel with `continue` and never returns early, so this restore is always
  // reached.
  CurrentChart() = current;
}

// Later wheels override earlier ones: with wheels 2 and 3 moving, wheel 3 decides. Fixed wheels
// and empty records are passed over.
float ZoneOfAnimatedCharts() {
  float zone = DefaultPlaceZone().ZoneHours;
  for (const AnimChartRecord& w : AnimCharts()) {
    if (!w.Assigned) break;
    if (!w.Fixed && w.Record.ChartType != 0) zone = w.Record.Details.Zone.ZoneHours;
  }
  return zone;
}

std::string AnimChartNameOf(const DateTimeRecord& moment) { return "Event of " + DateText(moment, 0); }

// Looks at wheel 1 alone and does not ask whether it is fixed, unlike ZoneOfAnimatedCharts, which
// takes the last moving wheel.
DateTimeRecord ClockNow() {
  const AnimChartRecord& w = Wheel(1);
  const float zone = w.Assigned && w.Record.ChartType != 0 ? w.Record.Details.Zone.ZoneHours
                                                            : DefaultPlaceZone().ZoneHours;
  return NowAsChartTime(zone);
}

void InstallAnimationWheelSource() {
  // The wheels are read at each call, so later set-ups are seen without installing again.
  // `chart_id` is left alone when the answer is false.
  SetAnimationWheelSource([](int wheel, int& chart_id) {
    if (wheel < 1 || wheel > kAnimWheelCount) return false;
    const AnimChartRecord& w = Wheel(wheel);
    if (!w.Assigned || !w.Fixed || !IsKnownChartId(w.ChartId)) return false;
    chart_id = w.ChartId;
    return true;
  });
}

}  // namespace hy
