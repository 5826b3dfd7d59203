// Solar, lunar and advanced returns and sign ingresses: the search for the moments a point
// regains a target longitude, and the charts cast for them.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/atlas_hook.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

// One shared instance, created on first use. It must hold the user's choices before
// CalcReturnOrIngressChart reads it.
ReturnChoices& ReturnRequest() {
  static ReturnChoices choices;
  return choices;
}

// The callbacks may be left empty; each call here tests its callback first, so the search also
// runs without a window.
ReturnSearchHooks& ReturnWindowHooks() {
  static ReturnSearchHooks hooks;
  return hooks;
}

// The zone is looked up for the moment itself, since a return can fall in a part of the year with
// a different clock from the request's. Without the hook the request's zone is used as it stands.
ZoneRecord SubsidiaryZoneAt(double jd) {
  const SubsidiaryRequestRecord& req = SubsidiaryRequest();
  if (SubsidiaryWindowHooks().zone_at_date)
    return SubsidiaryWindowHooks().zone_at_date(jd, req.Details.Place, req.Details.Country, req.Details.Longitude,
                                                req.Details.Zone);
  return req.Details.Zone;
}

namespace {

void ShowProgress(const std::string& text) {
  if (ReturnWindowHooks().progress) ReturnWindowHooks().progress(text);
}

void HideProgress() {
  if (ReturnWindowHooks().hide) ReturnWindowHooks().hide();
}

}  // namespace

// The local date and time of an ephemeris-time moment in a zone: the clock is cut down to the
// whole second, as every clock of a found moment is (08:00:29.9 reads 8:00:29).
void SubsidiaryLocalMoment(double jd_et, float zone_hours, DateTimeRecord& m) {
  // Zone hours count positive to the west: in zone 5, 17:00 UT is 12:00 local. Delta T comes off
  // as well because the moment is in ephemeris time.
  const double delta_t_hours = GetDeltaT(jd_et) * 24.0;
  const double local = jd_et - (zone_hours + delta_t_hours) / 24.0;
  double dayf = 0;
  int month = 0, year = 0;
  JulianDayToDate(local, dayf, month, year, false);
  const int day = static_cast<int>(std::floor(dayf));
  const double hours = (dayf - day) * 24.0;
  // Each floor passes its remainder on: 8.50831 hours give 8, then 30.4986 minutes, then 29.9
  // seconds, cut to 29.
  const int hh = static_cast<int>(std::floor(hours));
  const int mm = static_cast<int>(std::floor((hours - hh) * 60.0));
  // Floating-point error in the products could bring the remainder up to 60; the cap keeps the
  // clock valid.
  const int ss = std::min(59, static_cast<int>(std::floor(((hours - hh) * 60.0 - mm) * 60.0)));
  m.Year = static_cast<std::int16_t>(year);
  m.Month = static_cast<std::uint8_t>(month);
  m.Day = static_cast<std::uint8_t>(day);
  m.Hour = static_cast<std::uint8_t>(hh);
  m.Minute = static_cast<std::uint8_t>(mm);
  m.Second = static_cast<std::uint8_t>(ss);
}

// The local civil date and time of a return chart's moment (ephemeris time): the clock is cut
// down to the second, never rounded up, so that a chart stored a second after its crossing reads
// the second after it.
static void ReturnLocalMoment(double jd_et, float zone_hours, DateTimeRecord& m) {
  const double delta_t_hours = GetDeltaT(jd_et) * 24.0;
  double dayf = 0;
  int month = 0, year = 0;
  JulianDayToDate(jd_et - (zone_hours + delta_t_hours) / 24.0, dayf, month, year, false);
  const int day = static_cast<int>(std::floor(dayf));
  std::int16_t hh = 0, mm = 0, ss = 0;
  // Hours divide by 60 just as degrees do, so the degree splitter serves for the clock.
  SplitDegrees((dayf - day) * 24.0, hh, mm, ss);
  m.Year = static_cast<std::int16_t>(year);
  m.Month = static_cast<std::uint8_t>(month);
  m.Day = static_cast<std::uint8_t>(day);
  m.Hour = static_cast<std::uint8_t>(hh);
  m.Minute = static_cast<std::uint8_t>(mm);
  m.Second = static_cast<std::uint8_t>(std::min<std::int16_t>(59, ss));
}

// Casts the chart in `slot` for its Julian day at the request's place.
void CastReturnChart(int slot) {
  // The slot must already hold its Julian day, LatitudeUsed and the record's zodiac and house
  // system. The longitude is taken from the request, not from the slot.
  const SubsidiaryRequestRecord& req = SubsidiaryRequest();
  ChartSlot& c = ChartTable(slot);
  const double jd = c.JulianDayET;
  const double T = JulianCenturies1900(jd);
  const double delta_t_hours = GetDeltaT(jd) * 24.0;
  const double ut = jd - delta_t_hours / 24.0;
  // Julian days turn over at noon, so 0h UT ends in .5: for 2451545.25 this gives 2451544.5, and
  // the 0.75 day left over makes 18 hours.
  const double jd0 = std::floor(ut - 0.5) + 0.5;
  const double st = SiderealTimeAtUT(SiderealTime0h(jd0), (ut - jd0) * 24.0);
  const double obliquity = ObliquityOfDate(T);
  const double lon = req.Details.Longitude;
  const double ramc = HourAngle(st, lon);
  double zo = 0;
  ChartZodiacOffset(&c, T, zo);
  CalcPlanetPositions(c, 0, 0, T, zo);
  if (CalcOptions().ParallaxMoonFlag) ApplyMoonParallax(c, T, zo, c.LatitudeUsed, lon);
  c.Centuries = T;
  c.SiderealTime = st;
  c.DeltaTHours = delta_t_hours;
  c.ZodiacOffset = zo;
  c.Obliquity = obliquity;
  c.RAMC = ramc;
  CalcChartAngles(c, ramc, obliquity, c.LatitudeUsed, zo);
  CalcEquatorialPositions(c, obliquity, zo, 0, NumPoints());
  CalcHouses(c, ramc, obliquity, c.LatitudeUsed, c.Record.HouseSystem, zo);
  SortPointsByLongitude(c, false);
  // Comes last because placing the points needs both the finished positions and the cusps.
  CalcHousePlacements(c, c, slot, NumPoints());
}

namespace {

using calc_math::FMod;

// Seconds of uncertainty of a return moment from the ephemeris tolerance and the point's speed.
double UncertaintyTerm(int point, int year, double speed) {
  const float tol = EphemerisTolerance(point, year);
  const float s = static_cast<float>(std::fabs(speed));
  // The factor 24 is 86400 seconds a day over 3600 arcseconds a degree, so a tolerance of 1 at 1
  // degree a day gives 24 seconds. The test is the 43200 cap turned round (24 x 1800 = 43200), and
  // it also keeps a stationary point's zero speed out of the division.
  if (tol / 1800.0f < s) return std::min(43200.0, tol * 24.0 / s);
  return 43200.0;
}

int YearOfJulianDay(double jd) {
  double day = 0;
  int month = 0, year = 0;
  JulianDayToDate(jd, day, month, year, false);
  return year;
}

// The local date of a crossing, as the program shows dates everywhere.
std::string LocalDateText(double jd, float zone_hours) {
  DateTimeRecord m;
  SubsidiaryLocalMoment(jd, zone_hours, m);
  return DateText(m, 0);
}

// The Wynn Key (method 3) and progressed solar return (method 4): the RAMC interpolated between
// the two solar returns that bracket the event, the planets of the event (or progressed) moment.
void CalcInterpolatedSolarReturn(int base_slot, int work_slot, int target_slot, int method, bool precessed,
                                 bool converse) {
  // Expects the work slot to hold the event's moment. Two searches that store nothing find the
  // solar returns on either side of it, and the chart is then built between them.
  const SubsidiaryRequestRecord& req = SubsidiaryRequest();
  ChartSlot& w = ChartTable(work_slot);
  w.Record.Method = static_cast<std::uint8_t>(method == 3 ? 44 : 45);
  w.Record.Details.Name = req.Details.Name;
  w.Record.TypeParam2 = 3;
  w.Record.Options = req.Options;
  w.Record.Harmonic = 1;
  const double s = converse ? -1.0 : 1.0;
  // Saved because each search leaves its own moment in the work slot.
  const double jev = w.JulianDayET;
  // The event mirrored about the birth moment: birth 2450000 and event 2460000 give 2440000.
  const double jconv = 2.0 * ChartTable(base_slot).JulianDayET - jev;
  int base = base_slot, work = work_slot, which = 1;
  bool error = false;
  FindReturn(false, base, work, 1, 3, 0, 1, 1, precessed, converse, which, error);
  if (error || CancelRequested()) return;
  const double jnext = ChartTable(work_slot).JulianDayET, rnext = ChartTable(work_slot).RAMC;
  // Back to the event, so that the second search starts from there and not from the return just
  // found.
  ChartTable(work_slot).JulianDayET = jev;
  which = -1;
  FindReturn(false, base, work, 1, 3, 0, 1, 1, precessed, converse, which, error);
  if (error || CancelRequested()) return;
  const double jcur = ChartTable(work_slot).JulianDayET, rcur = ChartTable(work_slot).RAMC;
  // Equal moments would make the interpolation below divide by zero.
  if (jnext == jcur) return;
  // The chart keeps the event's own moment and zone, not those of the returns.
  ChartTable(work_slot).Record.Details = req.Details;
  ChartTable(work_slot).Record.Details.Name = req.Details.Name;
  ChartTable(work_slot).Record.ChartType = ChartType::kReturn;
  int slot = target_slot;
  const std::int16_t kept_id = target_slot != 0 ? ChartTable(target_slot).ChartId : 0;
  if (target_slot == 0) slot = TakeNewChartSlot(base_slot);
  CopyChartSlot(work_slot, slot, false, false);
  ChartSlot& c = ChartTable(slot);
  c.ChartId = target_slot != 0 ? kept_id : static_cast<std::int16_t>(LastChartId());
  c.Saved = false;
  CurrentChart() = slot;
  // The moment that lies between the two returns: the event, or its mirror image when converse.
  const double J = converse ? jconv : jev;
  double jcalc = J, delta_r = 0;
  if (method == 3) {
    // The RAMC gained from one return to the next, taken below a full circle. When converse, the
    // next return is the earlier one, so the sign is turned before the modulus and turned back
    // after it.
    delta_r = s * FMod(s * (rnext - rcur), 360.0);
  } else {
    const double rate = SubsidiaryOptions().ProgDay == 0 ? 1.0 / 365.24219907 : 0.99726956633 / 365.25636042;
    // The planets advance about a day for a year from the last return: half a year after it, they
    // stand half a day on.
    jcalc = jcur + rate * (J - jcur);
    // One full extra turn is added, matching the progressed day that passes between two returns.
    // For RAMCs of 100 and 187 the gain is 447 degrees, so halfway the RAMC is 323.5; method 3
    // gains 87 and gives 143.5.
    delta_r = s * (FMod(s * (rnext - rcur), 360.0) + 360.0);
  }
  const double ramc = FMod((J - jcur) * delta_r / (jnext - jcur) + rcur, 360.0);
  const double T = JulianCenturies1900(jcalc);
  const double obliquity = ObliquityOfDate(T);
  double zo = 0;
  ChartZodiacOffset(&c, T, zo);
  // The chart carries the calculated moment while positions and parallax are worked out, then goes
  // back to J, the moment it stands for.
  c.JulianDayET = jcalc;
  CalcPlanetPositions(c, 0, 0, T, zo);
  const double lon = req.Details.Longitude;
  if (CalcOptions().ParallaxMoonFlag) ApplyMoonParallax(c, T, zo, c.LatitudeUsed, lon);
  c.JulianDayET = J;
  c.Centuries = T;
  c.Obliquity = obliquity;
  c.RAMC = ramc;
  c.ZodiacOffset = zo;
  c.DeltaTHours = GetDeltaT(jcalc) * 24.0;
  // Here the RAMC is given and the sidereal time follows from it, the reverse of CastReturnChart:
  // west longitude 75 and RAMC 30 give 105 / 15 = 7 hours.
  c.SiderealTime = FMod(lon + ramc, 360.0) / 15.0;
  c.Record.Rate = 0;
  CalcChartAngles(c, ramc, obliquity, c.LatitudeUsed, zo);
  CalcEquatorialPositions(c, obliquity, zo, 0, NumPoints());
  CalcHouses(c, ramc, obliquity, c.LatitudeUsed, c.Record.HouseSystem, zo);
  SortPointsByLongitude(c, false);
  CalcHousePlacements(c, c, slot, NumPoints());
  if (target_slot == 0) ListNewChart(slot, false);
  HideProgress();
}

}  // namespace

namespace {

// The search of FindReturn; `cast` false leaves the work slot with the moment found and nothing
// else calculated (for callers that need only the moment).
void FindReturnImpl(bool store, bool cast, int& base_slot, int& work_slot, int position_mode, int point,
                    double user_longitude, int harmonic, int num_returns, bool precessed, bool converse,
                    int& which_one, bool& error) {
  error = false;
  if (harmonic < 1) harmonic = 1;
  // The spacing of the targets: harmonic 4 gives 90, so a square or opposition to the target
  // counts as a return too.
  const double A = 360.0 / harmonic;
  if (ChartTable(base_slot).Record.Zodiac != ZodiacCode::kTropical) precessed = false;
  const bool helio = ChartTable(base_slot).Record.Coordinates == 2;
  // The base chart's share of the timing uncertainty, averaged with the return's own once that is
  // cast.
  double t1 = UncertaintyTerm(point, ChartTable(base_slot).Record.Details.Moment.Year,
                              ChartTable(base_slot).LongitudeSpeed[point]);
  // Cleared so that a cancel left from earlier work does not stop this search at once.
  CancelRequested() = false;
  double L0 = 0;
  double Z = 0;
  for (int n = 1; n <= num_returns; ++n) {
    ShowProgress("Calculating Return " + std::to_string(n) + " of " + std::to_string(num_returns) +
                 "\r\nPlease Wait...");
    if (CancelRequested()) break;
    ChartSlot& work = ChartTable(work_slot);
    const ChartSlot& base = ChartTable(base_slot);
    // The work slot's moment is the starting estimate: the request's on the first pass, the last
    // return's on later ones.
    double J = work.JulianDayET;
    int d = 1;
    if (converse) {
      // On later passes both slots hold the same moment, so the mirroring leaves it unchanged.
      J = 2.0 * base.JulianDayET - J;
      d = -1;
    }
    const double Tb = JulianCenturies1900(base.JulianDayET);
    if (base.Record.Zodiac != ZodiacCode::kTropical) {
      ChartZodiacOffset(&work, Tb, Z);
    } else if (precessed) {
      Z = CalcZodiacOffset(2, base.JulianDayET, CalcOptions().TrueNodeFlag);
    }
    if (position_mode == 0) {
      // A longitude given by the user is exact, so it adds no uncertainty.
      L0 = user_longitude;
      t1 = 0;
    } else if (n == 1) {
      // Set on the first pass and then kept: base_slot later points at the return just found, and
      // a target taken from there would gather small errors from pass to pass.
      L0 = FMod((precessed ? Z : 0.0) + base.Longitude[point], 360.0);
    }
    // The first stage drives the heliocentric longitude (for the inner planets the Sun's) onto
    // the target; a geocentric chart then scans for every geocentric crossing near it.
    work.Record.Coordinates = 2;
    // These points stay near the Sun as seen from the Earth, so the Sun's period and speed lead
    // the search to the right part of the year.
    const int Q = (base.Record.Coordinates == 1 && point >= 4 && point <= 6) ? 3 : point;
    CalcPlanetPositions(work, point, point, JulianCenturies1900(J), Z);
    const double lambda0 = work.Longitude[point];
    // A negative longitude is the sign that the position could not be calculated.
    if (lambda0 < 0) {
      HideProgress();
      ShowMessage("Unable to find return because date is out of range of the ephemeris.", kMbIconStop,
                  "Cannot Find Return");
      error = true;
      return;
    }
    const double P = OrbitalPeriodOfPoint(Q);
    const double tau = FMod(L0 + d * A * (std::floor(lambda0 / A) + 1.0), 360.0);
    // The way forward to the next target, below A. With A = 90, L0 = 10 and the point at 200, tau
    // is 280 and delta 80.
    double delta = FMod(tau - lambda0, A);
    if (which_one == -1) {
      // The previous target: 80 - 90 goes back 10 degrees, to 190. In a converse search time runs
      // backwards, so the previous return lies ahead; a point within 0.1 degree of it counts as
      // being there already.
      delta = converse ? (delta < 0.1 ? delta + A : delta) : delta - A;
    } else if (which_one == 0) {
      // The nearest target, from -A/2 up to A/2: in the same example 45 + 80 wraps to 35, which
      // gives -10.
      delta = FMod(A / 2.0 + delta, A) - A / 2.0;
    } else if (which_one == 1) {
      if (!converse) {
        // A start within 0.1 degree of the target counts as a return already made, so the next is
        // a whole step on.
        if (n == 1) delta = delta < 0.1 ? delta + A : delta;
        else delta = A / 2.0 > delta ? delta + A : delta;
      } else {
        // The first converse return is the target just behind. A pass that starts just after a
        // return has a delta near A, so two steps must come off to go back one.
        delta = n == 1 ? delta - A : delta - 2.0 * A;
      }
    }
    const double tau2 = FMod(lambda0 + delta, 360.0);
    // The speed is needed for Q, but so far only the point itself has been calculated.
    if (Q != point) CalcPlanetPositions(work, Q, Q, JulianCenturies1900(J), Z);
    const double v = work.LongitudeSpeed[Q];
    // The Sun and the Moon never turn retrograde, so a geocentric tropical return of either has one
    // crossing: Newton's method on the body's own speed finds it to well under a second from the
    // estimate, with no window to scan. Any trouble takes the general road.
    bool direct = !helio && Q == point && (point == 1 || point == 3) &&
                  base.Record.Zodiac == ZodiacCode::kTropical && !precessed && v > 0;
    double direct_time = J;
    if (direct) {
      ChartSlot& ws = ChartTable(work_slot);
      ws.Record.Coordinates = 1;
      // First estimate at constant speed: 20 degrees at the Sun's 0.9856 a day is about 20.3 days.
      double x = J + delta / v;
      // Stays false until the iteration converges, so each way out of the loop before that leads
      // to the general search.
      direct = false;
      for (int i = 0; i < 30 && std::isfinite(x); ++i) {
        const double T = JulianCenturies1900(x);
        CalcPlanetPositions(ws, point, point, T, 0.0);
        // The same parallax as in the cast chart; without it the Moon would not stand on the
        // target there.
        if (point == 1 && CalcOptions().ParallaxMoonFlag)
          ApplyMoonParallax(ws, T, 0.0, ws.LatitudeUsed, SubsidiaryRequest().Details.Longitude);
        const double lon = ws.Longitude[point], speed = ws.LongitudeSpeed[point];
        // An uncalculated position or a speed that is not positive would spoil the division below.
        if (lon < 0 || !(speed > 0)) break;
        // The error by the shorter way round: target 0.1 and longitude 359.9 give +0.2, not
        // -359.8.
        const double e = FMod(tau2 - lon + 180.0, 360.0) - 180.0;
        x += e / speed;
        // A step under a second leaves an error far below it (the convergence is quadratic).
        if (std::fabs(e / speed) < 1.0 / 86400.0) {
          direct = true;
          break;
        }
      }
      direct_time = x;
      if (!direct) ws.Record.Coordinates = 2;  // the general road starts heliocentric
    }
    if (!direct) {
      // A heliocentric chart keeps the moment found here, while a geocentric one uses it as the
      // starting point for the scan below.
      const double precision = helio ? 0.0 : 100.0;
      RefineReturnTime(work_slot, Q, J, delta, P, v, tau2, precision, precessed, error);
      // Tested before the error, so that a cancel ends quietly and not with a message about
      // convergence.
      if (CancelRequested()) break;
      if (error) {
        HideProgress();
        ShowMessage("Unable to find return due to non-convergence of iteration.", kMbIconStop, "Cannot Find Return");
        return;
      }
    }
    // Counted from 1, with room for five crossings; the count is held to that below.
    std::vector<double> times(6, 0.0);
    int count = 1;
    times[1] = direct ? direct_time : J;
    std::vector<bool> chosen(6, true);
    if (!helio && !direct) {
      ChartTable(work_slot).Record.Coordinates = 1;
      // Seen from the Earth, a planet can cross the same longitude several times around its
      // retrograde loop, so one return may yield several moments.
      ScanReturnWindow(J, point, tau2, work_slot, count, times, precessed, ChartTable(work_slot).LatitudeUsed,
                       SubsidiaryRequest().Details.Longitude);
      if (CancelRequested()) break;
      count = std::min(count, 5);
      if (count >= 2) {
        std::vector<std::string> lines;
        const float zh = ChartTable(work_slot).Record.Details.Zone.ZoneHours;
        // The crossings are labelled by turns, the odd ones direct and the even ones retrograde.
        for (int k = 1; k <= count; ++k)
          lines.push_back(LocalDateText(times[k], zh) + "\t" + (k % 2 == 1 ? "Direct" : "Retrograde"));
        // Without a window to ask, the first crossing is taken.
        std::vector<int> picked = {0};
        if (ReturnWindowHooks().choose && !ReturnWindowHooks().choose(lines, picked)) {
          // Closing the choice ends the whole search, and the flag is cleared so that this does
          // not count as a cancel later.
          CancelRequested() = false;
          break;
        }
        chosen.assign(6, false);
        // The list counts from 0 and the crossings from 1; picks out of range are dropped.
        for (int i : picked)
          if (i >= 0 && i < count) chosen[i + 1] = true;
      }
    }
    for (int k = 1; k <= count; ++k) {
      if (!chosen[k]) continue;
      ChartSlot& w = ChartTable(work_slot);
      w.Record.ChartType = ChartType::kReturn;
      // The chart is set one second after the crossing, when the Sun has moved on by about 0.04
      // arcseconds.
      const double jk = times[k] + 1.0 / 86400.0;
      // Looked up before the local time is written, because the found moment may fall under
      // another clock.
      w.Record.Details.Zone = SubsidiaryZoneAt(jk);
      w.JulianDayET = jk;
      if (store) ReturnLocalMoment(jk, w.Record.Details.Zone.ZoneHours, w.Record.Details.Moment);
      int slot = work_slot;
      if (store) {
        // A stored return gets a slot of its own; otherwise the work slot is the result.
        slot = TakeNewChartSlot(base_slot);
        CopyChartSlot(work_slot, slot, false, false);
        ChartTable(slot).ChartId = static_cast<std::int16_t>(LastChartId());
        ChartTable(slot).Saved = false;
      }
      CurrentChart() = slot;
      if (!cast) continue;
      CastReturnChart(slot);
      const double t2 = UncertaintyTerm(point, ChartTable(slot).Record.Details.Moment.Year,
                                        ChartTable(slot).LongitudeSpeed[point]);
      // For a return the rate field holds the mean uncertainty in seconds of the base and return
      // moments.
      ChartTable(slot).Record.Rate = (t1 + t2) / 2.0;
      if (store) ListNewChart(slot, false);
    }
    if (n < num_returns) {
      // Further returns form a chain: the last chart cast becomes the new base and the search goes
      // on to the next return. Both variables are references, so the caller sees the change.
      which_one = 1;
      base_slot = CurrentChart();
      CopyChartSlot(base_slot, work_slot, false, false);
    }
  }
  CancelRequested() = false;
  if (store) HideProgress();
}

}  // namespace

void FindReturn(bool store, int& base_slot, int& work_slot, int position_mode, int point, double user_longitude,
                int harmonic, int num_returns, bool precessed, bool converse, int& which_one, bool& error) {
  FindReturnImpl(store, true, base_slot, work_slot, position_mode, point, user_longitude, harmonic, num_returns,
                 precessed, converse, which_one, error);
}

// Gives the moment of a return to the base chart's own longitude, with the added second included
// and no chart cast. Test the error before using the value, since a failed search need not have
// set the moment.
double FindReturnMoment(int base_slot, int work_slot, int point, int which_one, bool& error) {
  FindReturnImpl(false, false, base_slot, work_slot, 1, point, 0.0, 1, 1, false, false, which_one, error);
  return ChartTable(work_slot).JulianDayET;
}

void CalcReturnOrIngressChart(int base_slot, int target_slot) {
  (void)target_slot;  // only the Wynn Key and progressed solar methods recalculate in place
  const SubsidiaryRequestRecord& req = SubsidiaryRequest();
  const ReturnChoices& choices = ReturnRequest();
  const int method = req.Method;
  // Tested before the temporary slot is taken, so this way out has nothing to free.
  if (method < 1 || method > 5) return;
  const ChartDetails& d = req.Details;
  int work_slot = AllocTempChartSlot();
  ChartSlot& w = ChartTable(work_slot);
  const ChartSlot& base = ChartTable(base_slot);
  // The work slot starts as a copy of the base chart so that every setting (house system,
  // zodiac, coordinates, point selection) carries over; then the request's moment and place.
  CopyChartSlot(base_slot, work_slot, false, false);
  const std::string base_name = TrimNull(base.Record.Details.Name);
  ChartTable(base_slot).Record.Details.Name = base_name;
  w.Saved = false;
  w.Record.Details = d;
  w.Record.Details.Name = base_name;
  w.Record.BaseDetails = base.Record.Details;
  const double jd0 = JulianDayAt0h(d.Moment.Day, d.Moment.Month, d.Moment.Year);
  // Local time plus zone hours gives UT, and delta T turns it into ephemeris time: 12:00 in zone 5
  // counts as 17/24 of a day.
  w.JulianDayET = jd0 + GetDeltaT(jd0) +
                  (d.Moment.Hour + d.Zone.ZoneHours + d.Moment.Minute / 60.0 + d.Moment.Second / 3600.0) / 24.0;
  double lat = d.Latitude;
  if (CalcOptions().GeocentricLatitude) lat += GeocentricLatitudeCorrection(lat);
  w.LatitudeUsed = lat;
  w.Record.ChartType = ChartType::kReturn;
  const bool precessed = (req.Options & 1) != 0;
  const bool converse = (req.Options & 2) != 0;
  // Choices 0, 1 and 2 become -1, 0 and 1: the previous, nearest and next return.
  int which = choices.WhichOne - 1;
  if (method == 3 || method == 4) {
    CalcInterpolatedSolarReturn(base_slot, work_slot, target_slot, method, precessed, converse);
    // This branch casts and lists its own chart, so the work slot is given back here before
    // leaving.
    FreeTempChartSlot(work_slot);
    return;
  }
  int point = 3, position_mode = 1, harmonic = 1, count = 1;
  double user_position = -1;
  if (method == 1) {
    w.Record.Method = ChartMethod::kSolar;
  } else if (method == 2) {
    w.Record.Method = ChartMethod::kLunar;
    point = 1;
  } else {
    // A point number out of range falls back to 3, the Sun.
    point = req.TypeParam2 >= 1 && req.TypeParam2 <= NumPoints() ? req.TypeParam2 : 3;
    w.Record.Method = point == 1 ? ChartMethod::kLunar : point == 3 ? ChartMethod::kSolar
                                                                    : ChartMethod::kAdvancedOptions;
    harmonic = std::max<int>(1, req.Harmonic);
    count = std::max(1, choices.ReturnCount);
    user_position = choices.UserPosition;
    // A negative position means that none was given, and the base chart's longitude stays the
    // target.
    if (user_position >= 0) {
      position_mode = 0;
      const std::string long_name = TrimBlanks(PointNameState().PointLongNames[point]);
      std::string name;
      // A multiple of 30 is the start of a sign: 90 / 30 = 3 picks the fourth sign name, and the
      // remainder by 12 brings 360 back to the first.
      if (std::fabs(user_position / 30.0 - std::round(user_position / 30.0)) < 1e-9) {
        const int k = static_cast<int>(std::round(user_position / 30.0)) % 12;
        name = TrimBlanks(SignNames()[k]) + " Ingress of " + long_name;
        // A higher harmonic would also accept other longitudes, which the name of this one sign
        // would not fit.
        harmonic = 1;
      } else {
        name = long_name + " Transiting " + TrimBlanks(FormatPosition(user_position, 1, 2, true, false, false, false, false, false));
      }
      w.Record.Details.Name = name.substr(0, 50);
    }
  }
  w.Record.TypeParam2 = static_cast<std::uint8_t>(point);
  w.Record.TypeParam3 = 0;
  w.Record.Harmonic = static_cast<std::uint8_t>(harmonic);
  w.Record.Options = static_cast<std::uint8_t>((precessed ? 1 : 0) | (converse ? 2 : 0));
  bool error = false;
  // Casts and stores the charts itself. The base slot it may change is this function's own copy,
  // so the caller's value stays as it was.
  FindReturn(true, base_slot, work_slot, position_mode, point, user_position, harmonic, count, precessed, converse,
             which, error);
  FreeTempChartSlot(work_slot);
}

}  // namespace hy
