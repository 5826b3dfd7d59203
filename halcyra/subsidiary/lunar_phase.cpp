// Lunar phase and eclipse charts: lists of phases (progressed, transiting, returns of the natal
// phase, phase families) and of eclipses offered in the choice list, and the single current,
// nearest or next eclipse, new moon, full moon or syzygy, each made into a chart at the request's
// place.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

using calc_math::FMod;

namespace {

constexpr double kSynodicMonth = 29.53059027778;
constexpr double kPhaseFamilyStep = 9.25;  // synodic months from one phase of a family to the next

const char* const kLunarPhaseNames[8] = {"New Moon",  "Crescent",      "First Quarter", "Gibbous",
                                         "Full Moon", "Disseminating", "Third Quarter", "Balsamic"};
// Entry j names the quarter phase at elongation (90 j + 180) mod 360.
const char* const kQuarterNames[4] = {"Full", "3rd Q", "New", "1st Q"};

// Moon and Sun (tropical, parallax Moon when the setting asks for it) in a work slot.
struct MoonSun {
  // Longitudes are in degrees and speeds in degrees per day, as the Newton step in
  // FindLunarPhaseList needs.
  double moon = 0, sun = 0, moon_speed = 0, sun_speed = 0;
};
// Overwrites the positions in the given slot, so callers pass a temporary one. The zero offset
// keeps both longitudes tropical, and the place matters only when parallax is on.
MoonSun MoonSunAt(int slot, double jd_et, double latitude, double longitude) {
  ChartSlot& s = ChartTable(slot);
  s.Record.Coordinates = 1;
  const double T = JulianCenturies1900(jd_et);
  CalcPlanetPositions(s, 1, 3, T, 0.0);
  if (CalcOptions().ParallaxMoonFlag) ApplyMoonParallax(s, T, 0.0, latitude, longitude);
  return {s.Longitude[1], s.Longitude[3], s.LongitudeSpeed[1], s.LongitudeSpeed[3]};
}

// Days of ephemeris time per day of life, about 1/365: some 10,957 days of life (30 years)
// progress the chart by about 30 days.
double ProgressionDayRate(int day_type) {
  return day_type == 1 ? 0.99726956633 / 365.25636042 : 1.0 / 365.24219907;
}

}  // namespace

// Returns -1 to search back, 1 to search forward, and 0 for methods outside 10 to 12. A which_one
// of 0 or 2 forces the side; otherwise the elongation e picks the nearer phase. For method 12, e =
// 100 goes forward to 180, while e = 200 leaves 20 and goes back to 180.
int LunarPhaseSearchDirection(int method, int which_one, double e) {
  if (method < 10 || method > 12) return 0;
  if (which_one == 0) return -1;
  if (which_one == 2) return 1;
  switch (method) {
    case 10: return e < 180.0 ? -1 : 1;
    case 11: return e <= 180.0 ? 1 : -1;
    default: return FMod(e, 180.0) <= 90.0 ? -1 : 1;
  }
}

// Builds the chart in a temporary slot, copies it to a new listed slot and casts it there. The
// moment must be ephemeris time; the place comes from the shared request. Returns the new slot,
// which is also left as the current chart.
int ListMomentChart(int base_slot, double jd_et, const std::string& name, bool name_with_date,
                    const std::function<void(ChartRecord&)>& adjust) {
  const SubsidiaryRequestRecord& req = SubsidiaryRequest();
  const ChartDetails& d = req.Details;
  int work = AllocTempChartSlot();
  // A chart of the moment itself: an event, with the default house system, zodiac and coordinates,
  // whoever the base chart is.
  ChartTable(work) = ChartSlot{};
  InitEventChartRecord(req, ChartTable(work).Record);
  ChartTable(work).TrueNode = CalcOptions().TrueNodeFlag;
  ChartSlot& w = ChartTable(work);
  w.Saved = false;
  w.Retained = false;
  w.Record.Details = d;
  w.Record.ChartType = ChartType::kNatal;
  w.Record.Method = 1;
  w.Record.TypeValue = 0;
  w.Record.TypeParam1 = w.Record.TypeParam2 = w.Record.TypeParam3 = 0;
  w.Record.Harmonic = 1;
  w.Record.Options = 0;
  w.Record.Rate = 1.0;
  // The zone is looked up for this moment and not taken from the request, since clocks at the
  // place may differ between dates. The local moment on the following lines depends on it, and the
  // dated name depends on that moment.
  w.Record.Details.Zone = SubsidiaryZoneAt(jd_et);
  w.JulianDayET = jd_et;
  SubsidiaryLocalMoment(jd_et, w.Record.Details.Zone.ZoneHours, w.Record.Details.Moment);
  w.Record.Details.Name =
      (name_with_date ? name + " " + DateText(w.Record.Details.Moment, d.CalendarFlag) : name).substr(0, 50);
  // Runs before BaseDetails is copied, so a change it makes to Details reaches both. An empty
  // function is skipped.
  if (adjust) adjust(w.Record);
  w.Record.BaseDetails = w.Record.Details;
  double lat = d.Latitude;
  if (CalcOptions().GeocentricLatitude) lat += GeocentricLatitudeCorrection(lat);
  w.LatitudeUsed = lat;
  w.GeocentricLat = CalcOptions().GeocentricLatitude;
  int base = base_slot;
  // With no base chart the id counter is advanced here by hand, because the new chart takes its id
  // from LastChartId further down.
  const int slot = base > 0 ? TakeNewChartSlot(base) : [] {
    ++LastChartId();
    const int s = NewChartSlot();
    CurrentChart() = s;
    return s;
  }();
  CopyChartSlot(work, slot, false, false);
  // Set after the copy, which would otherwise leave the work slot's id in place.
  ChartTable(slot).ChartId = static_cast<std::int16_t>(LastChartId());
  ChartTable(slot).Saved = false;
  FreeTempChartSlot(work);
  CurrentChart() = slot;
  CastReturnChart(slot);
  ListNewChart(slot, false);
  return slot;
}

// Returns the candidate moments in time order, with a heading for the choice list. Each method
// sets a starting estimate s, a phase step and a first name index; the loop then refines every
// estimate. The count is replaced by 4 for the phase families, and an unknown method gives an
// empty list.
std::vector<LunarPhaseMoment> FindLunarPhaseList(int base_slot, int method, int count, std::string& heading) {
  std::vector<LunarPhaseMoment> list;
  const SubsidiaryRequestRecord& req = SubsidiaryRequest();
  const ChartDetails& d = req.Details;
  const double lat = d.Latitude, lon = d.Longitude;
  const double j_ut = JulianDayAt0h(d.Moment.Day, d.Moment.Month, d.Moment.Year) +
                      (d.Moment.Hour + d.Moment.Minute / 60.0 + d.Moment.Second / 3600.0 + d.Zone.ZoneHours) / 24.0;
  const double j = j_ut + GetDeltaT(j_ut);
  const bool has_base = base_slot > 0 && IsValidSlot(base_slot) && ChartTable(base_slot).Record.ChartType != 0;
  // Without a usable base chart b equals j, so the progressed moment jp falls on the request
  // moment itself.
  const double b = has_base ? ChartTable(base_slot).JulianDayET : j;
  const double rate = ProgressionDayRate(SubsidiaryOptions().ProgDay);
  const double jp = b + (j - b) * rate;
  const double a0 = has_base ? FMod(ChartTable(base_slot).Longitude[1] - ChartTable(base_slot).Longitude[3], 360.0) : 0;
  const std::string base_name = has_base ? TrimBlanks(TrimNull(ChartTable(base_slot).Record.Details.Name)) : "";
  const std::string place = TrimBlanks(d.Place);
  int temp = AllocTempChartSlot();
  const MoonSun at = MoonSunAt(temp, method == 1 ? jp : j, lat, lon);
  const double e = FMod(at.moon - at.sun, 360.0);
  const double P = kSynodicMonth;
  int idx = 0, n_cycle = 1;
  double step = 360.0, s = j;
  const int which = ReturnRequest().WhichOne;
  switch (method) {
    case 1:
      // The list opens one phase before the current one. With e = 100 the index is floor(55 / 45)
      // = 1, Crescent, and s goes back 55 degrees of elongation, about 4.5 days, to 45 degrees.
      idx = static_cast<int>(std::floor(FMod(e - 45.0, 360.0) / 45.0));
      n_cycle = 8;
      step = 45.0;
      s = jp - (FMod(e, 45.0) + 45.0) / 360.0 * P;
      heading = "Progressed Lunar Phases\n" + base_name;
      break;
    case 2:
      // The list opens three quarters before the latest quarter phase. With e = 100 the index is 3
      // and s goes back 280 degrees to elongation 180; the name lookup adds 1, giving entry 0,
      // Full.
      idx = static_cast<int>(std::floor(FMod(e + 180.0, 360.0) / 90.0));
      n_cycle = 4;
      step = 90.0;
      s = j - (FMod(e, 90.0) + 270.0) / 360.0 * P;
      heading = "Lunar Phases - " + place;
      break;
    case 3:
      s = j - P;
      heading = "Lunar Phase Returns\n" + base_name;
      break;
    case 4: {
      // o selects the New Moon that starts the family: 0 for the last, 360 for the next, otherwise
      // the nearer. With e = 200 the nearer is the next, 160 degrees or about 13.1 days ahead.
      const double o = which == 0 ? 0.0 : which == 2 ? 360.0 : (e < 180.0 ? 0.0 : 360.0);
      idx = 2;
      count = 4;
      step = 90.0;
      s = j - (e - o) / 360.0 * P;
      heading = "Lunar Phase Family";
      break;
    }
    case 5: {
      // Finds the family that holds a quarter phase beside the request moment, then steps back to
      // its New Moon. With e = 100 and the nearest wanted, o = 0, q = 3 (1st Q) and k = 1, so s
      // goes back 10 degrees of elongation and one family step of 9.25 months.
      const double o = which == 0 ? 0.0 : which == 2 ? 90.0 : (FMod(e, 90.0) < 45.0 ? 0.0 : 90.0);
      const int q = static_cast<int>(std::floor(FMod(e + 180.0 + o, 360.0) / 90.0));
      const int k = (q + 2) % 4;
      idx = 2;
      count = 4;
      step = 90.0;
      s = j - (FMod(e, 90.0) - o) / 360.0 * P - k * kPhaseFamilyStep * P;
      heading = "Lunar Phase Family";
      break;
    }
    case 6:
      // Kept in universal time, which the eclipse search takes and returns; the other methods work
      // in ephemeris time.
      s = j_ut - 365.25;
      heading = "Eclipses - " + place;
      break;
    default:
      FreeTempChartSlot(temp);
      return list;
  }
  // Cleared first so that an earlier Cancel does not stop this search.
  CancelRequested() = false;
  const ReturnSearchHooks& window = ReturnWindowHooks();
  if (window.begin) window.begin("Chart Selection");
  for (int i = 0; i < count; ++i) {
    // A long list shows its progress; Cancel stops it and makes nothing.
    if (window.progress && count > 1)
      window.progress("Calculating " + std::string(method == 6 ? "Eclipse " : "Lunar Phase ") + std::to_string(i + 1) +
                      " of " + std::to_string(count) + "\r\nPlease Wait...");
    // Leaves by break, so the window is still hidden and the temporary slot freed; the caller
    // tells a cancel from an empty result by SubsidiaryCancelled.
    if (CancelRequested()) {
      list.clear();
      SubsidiaryCancelled() = true;
      break;
    }
    LunarPhaseMoment m;
    if (method == 6) {
      double found = 0;
      std::string name;
      if (!SubsidiaryWindowHooks().find_eclipse || !SubsidiaryWindowHooks().find_eclipse(s, 0, false, found, name))
        break;  // the eclipse files hold no further eclipse
      m.JdEt = found + GetDeltaT(found);
      m.Name = name;
      m.Moon = EclipseMoonLongitude(temp, m.JdEt);
      // Ten days clear the eclipse just found, yet fall short of the next syzygy about two weeks
      // later, so no eclipse is skipped.
      s = found + 10.0;
    } else {
      double ji = (method == 4 || method == 5) ? s + i * kPhaseFamilyStep * P : s + i * P / n_cycle;
      MoonSun ms;
      // Newton's step lands on the multiple of the step (or the base angle) nearest the estimate.
      for (int iteration = 0; iteration < 50; ++iteration) {
        ms = MoonSunAt(temp, ji, lat, lon);
        // The signed distance to the target, within half a step either way. With step 90 and
        // elongation 93 it is (93 + 45) mod 90 - 45 = 3, so the moment moves back by 3 degrees
        // over the relative speed, roughly a quarter of a day.
        const double dd = method == 3 ? FMod(ms.moon - ms.sun - a0 + 180.0, 360.0) - 180.0
                                      : FMod(ms.moon - ms.sun + step / 2.0, step) - step / 2.0;
        const double relative = ms.moon_speed - ms.sun_speed;
        // Stopping before the step keeps ms in agreement with ji, and the zero test prevents a
        // division by zero.
        if (std::fabs(dd) <= 0.00001 || relative == 0.0) break;
        ji -= dd / relative;
      }
      m.Moon = ms.moon;
      // Inverts the progression used for jp: a phase 30 days after the base moment stands for
      // about 30 years of life.
      m.JdEt = method == 1 ? b + (ji - b) / rate : ji;
    }
    // The local date and time in the zone in force at the place then.
    DateTimeRecord local;
    SubsidiaryLocalMoment(m.JdEt, SubsidiaryZoneAt(m.JdEt).ZoneHours, local);
    const std::string date = DateText(local, d.CalendarFlag);
    const std::string time = TimeText(local);
    const std::string position = FormatZodiacPos(m.Moon);
    switch (method) {
      case 1:
        m.Name = kLunarPhaseNames[(idx + i) % 8];
        m.Line = m.Name + "  \t" + date + "\t" + position;
        break;
      case 2:
        m.Name = kQuarterNames[(idx + i + 1) % 4];
        m.Line = m.Name + "\t" + date + "\t" + time + "\t" + position;
        break;
      case 3:
        m.Line = date + "\t" + time;
        break;
      case 4: case 5:
        // The index starts at 2, so a family reads New, 1st Q, Full, 3rd Q.
        m.Name = kQuarterNames[(idx + i) % 4];
        m.Line = m.Name + "\t" + date + "\t" + time + "\t" + position;
        break;
      default:
        m.Line = date + "\t" + m.Name;
        break;
    }
    list.push_back(m);
  }
  if (window.hide && count > 1) window.hide();
  CancelRequested() = false;
  FreeTempChartSlot(temp);
  return list;
}

double EclipseMoonLongitude(int slot, double jd_et) {
  const SubsidiaryRequestRecord& req = SubsidiaryRequest();
  return MoonSunAt(slot, jd_et, req.Details.Latitude, req.Details.Longitude).moon;
}

// Methods 1 to 6 offer a list and make a chart of each pick; 7 to 9 make one eclipse chart, and 10
// to 12 one New or Full Moon chart. A base_slot of 0 or less leaves the base name empty.
void CalcLunarPhaseChart(int base_slot) {
  // The progressed phases fill the request for each progressed chart; it is put back after each.
  const SubsidiaryRequestRecord req = SubsidiaryRequest();
  const int method = req.Method;
  if (method < 1 || method > 12) return;
  const ChartDetails d = req.Details;
  const double jd0 = JulianDayAt0h(d.Moment.Day, d.Moment.Month, d.Moment.Year);
  const double ut = jd0 + (d.Moment.Hour + d.Moment.Minute / 60.0 + d.Moment.Second / 3600.0 + d.Zone.ZoneHours) / 24.0;
  const double j = ut + GetDeltaT(ut);
  const int which = ReturnRequest().WhichOne;

  if (method <= 6) {
    const int count = std::max(0, ReturnRequest().ReturnCount);
    std::string heading;
    const std::vector<LunarPhaseMoment> list = FindLunarPhaseList(base_slot, method, count, heading);
    if (SubsidiaryCancelled()) return;
    ChoiceListRequest choice;
    choice.caption = "Chart Selection";
    choice.heading = heading;
    for (const LunarPhaseMoment& m : list) choice.lines.push_back(m.Line);
    // An empty list is still offered, with nothing proposed.
    choice.proposed = list.empty() ? -1 : 0;
    std::vector<int> chosen;
    // Declining the choice counts as a cancel, so no chart is made.
    if (!ChooseFromList(choice, chosen)) {
      SubsidiaryCancelled() = true;
      return;
    }
    const std::string base_name =
        base_slot > 0 ? TrimBlanks(TrimNull(ChartTable(base_slot).Record.Details.Name)) : std::string();
    for (int index : chosen) {
      if (index < 0 || index >= static_cast<int>(list.size())) continue;
      const LunarPhaseMoment& m = list[static_cast<std::size_t>(index)];
      if (method == 1) {
        // The progressed chart of the base chart for the moment in life of the progressed phase.
        SubsidiaryRequestRecord& r = SubsidiaryRequest();
        // Starting from an empty record keeps settings of the phase request out of the progressed
        // chart. JdEt is already the moment in life, so the request carries that date and not the
        // progressed one.
        r = SubsidiaryRequestRecord{};
        r.Details = d;
        r.Details.Zone = SubsidiaryZoneAt(m.JdEt);
        SubsidiaryLocalMoment(m.JdEt, r.Details.Zone.ZoneHours, r.Details.Moment);
        r.Details.Name = ("Lunar Phase: " + m.Name).substr(0, 50);
        int type = 0, pm = 0;
        ProgressionMethodChartType(1, type, pm);
        r.ChartType = static_cast<std::uint8_t>(type);
        r.Method = static_cast<std::uint8_t>(pm);
        r.TypeParam1 = static_cast<std::uint8_t>(SubsidiaryOptions().ProgDay);
        r.Rate = 1.0;
        CalcProgressedChart(base_slot, 0, false);
        SubsidiaryRequest() = req;
        continue;
      }
      if (method == 3) {
        // A return of the natal Moon-Sun angle: named after the base chart, the Moon to the Sun.
        ListMomentChart(base_slot, m.JdEt, base_name, false, [](ChartRecord& r) {
          r.ChartType = ChartType::kReturn;
          r.Method = 7;
          r.TypeParam2 = 1;
          r.TypeParam3 = 3;
          r.Harmonic = 1;
        });
        continue;
      }
      if (method == 6) {
        ListMomentChart(base_slot, m.JdEt, m.Name, false, {});
        continue;
      }
      // Quarter names lack the word Moon and the date, so both are added here, as in "Full Moon"
      // followed by its date.
      ListMomentChart(base_slot, m.JdEt, m.Name + " Moon", true, {});
    }
    return;
  }

  // The elongation at the request moment decides the direction of the nearest phase.
  double e = 0;
  {
    int temp = AllocTempChartSlot();
    const MoonSun ms = MoonSunAt(temp, j, d.Latitude, d.Longitude);
    e = FMod(ms.moon - ms.sun, 360.0);
    FreeTempChartSlot(temp);
  }
  if (method <= 9) {
    const int kind = method == 7 ? 0 : method == 8 ? 1 : 2;
    const auto& find = SubsidiaryWindowHooks().find_eclipse;
    double before = 0, after = 0;
    std::string before_name, after_name;
    // A side the request excludes is not searched, and an unset hook leaves both results false,
    // which ends in the message below.
    const bool has_before = which != 2 && find && find(ut, kind, true, before, before_name);
    const bool has_after = which != 0 && find && find(ut, kind, false, after, after_name);
    double found = 0;
    std::string name;
    if (which == 1 && has_before && has_after) {
      // A tie goes to the earlier eclipse. If only one side has an eclipse, the nearest choice
      // falls through to that one.
      const bool next = (after - ut) < (ut - before);
      found = next ? after : before;
      name = next ? after_name : before_name;
    } else if (has_before && which != 2) {
      found = before;
      name = before_name;
    } else if (has_after && which != 0) {
      found = after;
      name = after_name;
    } else {
      ShowMessage("The eclipse files hold no eclipse of this kind on that side of the date.", kMbIconExclamation,
                  "Lunar Phase");
      return;
    }
    // The eclipse moment is universal time and needs Delta T added; the phase search further down
    // starts from ephemeris time and its result is passed on as it is.
    ListMomentChart(base_slot, found + GetDeltaT(found), name, false, {});
    return;
  }

  double found = 0, moon = 0, moon_lat = 0, sun = 0, sun_lat = 0;
  // The method is 10 to 12 here, so the direction is never 0 and the sign test below covers both
  // cases.
  const int direction = LunarPhaseSearchDirection(method, which, e);
  const double target = method == 11 ? 180.0 : 0.0;
  if (!SearchLunarPhase(j, d.Latitude, d.Longitude, e, target, direction < 0, 0, 0, method == 12, found, moon,
                        moon_lat, sun, sun_lat)) {
    ShowMessage("Unable to find the lunar phase due to non-convergence of iteration.", kMbIconExclamation,
                "Lunar Phase");
    return;
  }
  std::string name;
  if (method == 10) {
    name = "New Moon";
  } else if (method == 11) {
    name = "Full Moon";
  } else {
    // Method 12 may end on either syzygy, so the name is read from the positions found. A Sun-Moon
    // difference of 359.97 wraps to -0.03, inside the 0.1 degree limit, and gives New Moon.
    name = std::fabs(FMod(sun - moon + 180.0, 360.0) - 180.0) < 0.1 ? "New Moon" : "Full Moon";
  }
  ListMomentChart(base_slot, found, name, true, {});
}

}  // namespace hy
