/*
 * Finds the moments at which a body reaches a longitude, a lunar phase recurs, a body meets a
 * chart angle or the Ascendant reaches a given degree. Most searches share one pattern: place the
 * body in a chart slot at a trial time, measure the angle still missing, divide it by the speed
 * and try again until the rest is tiny. The slot serves as working storage, either supplied by the
 * caller or taken from the temporary ones for one search. Long scans call SearchYield between
 * steps and then look at CancelRequested, so the yield function can stop them.
 */
#include "halcyra/calc/time_searches.h"

#include <cmath>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/zodiac.h"

namespace hy {

using calc_math::FMod;

namespace {

std::function<void()>& YieldFunction() {
  static std::function<void()> yield;
  return yield;
}

// Newton searches converge in a handful of steps; this bound only stops a body that stands still.
constexpr int kMaxNewtonSteps = 100;
// In degrees, about 0.065 arcseconds.
constexpr double kResidualLimit = 1.8e-5;

// The residual limit alone leaves the Sun up to 1.6 s from the crossing; the last Newton step, taken
// without a further calculation, brings every body well inside 0.1 s (its error is the square of the
// residual's). A body standing still keeps the time it has.
double LastNewtonStep(double residual, double speed) {
  if (speed == 0.0) return 0.0;
  const double step = residual / speed;
  // A step of 0.01 day or more (14.4 minutes) at so small a residual means the body is nearly
  // standing still, where speed is a poor guide, so it is dropped.
  return std::fabs(step) < 0.01 ? step : 0.0;
}

// The shorter way round, from -180 up to 180, positive when the target lies ahead: from 350 to 10
// degrees it is 20.
double SignedDifference(double target, double longitude) { return FMod(target - longitude + 180.0, 360.0) - 180.0; }
// The sign is the reverse of SignedDifference: positive means the longitude is past the target.
// With modulus 180 the opposite point counts as a hit too, so longitude 185 with target 0 leaves
// 5.
double Residual(double longitude, double target, double modulus) {
  return FMod(longitude - target + modulus / 2.0, modulus) - modulus / 2.0;
}
int Sign(double x) { return (x > 0) - (x < 0); }

// Zodiac offset of the return searches: tropical charts stay tropical unless precession corrected.
double ReturnZodiacOffset(const ChartSlot& slot, double jd, bool precession) {
  if (slot.Record.Zodiac == 1) return precession ? CalcZodiacOffset(2, jd, slot.TrueNode) : 0.0;
  double offset = 0.0;
  ChartZodiacOffset(&slot, JulianCenturies1900(jd), offset);
  return offset;
}

// Places `point` at `jd` in the slot; false when the body could not be computed.
bool PlaceReturnPoint(int slot_number, int point, double jd, bool precession, bool parallax, double latitude,
                      double longitude, double& lon, double& speed) {
  ChartSlot& slot = ChartTable(slot_number);
  const double T = JulianCenturies1900(jd);
  const double offset = ReturnZodiacOffset(slot, jd, precession);
  CalcPlanetPositions(slot, point, point, T, offset);
  if (parallax && point == 1 && CalcOptions().ParallaxMoonFlag) ApplyMoonParallax(slot, T, offset, latitude, longitude);
  lon = slot.Longitude[point];
  speed = slot.LongitudeSpeed[point];
  return lon >= 0.0;
}

// step is the number of days between samples and window the number of days searched on either side
// of the start. distance is the gap in degrees beyond which a body moving away ends the scan.
struct ScanParameters {
  double step, window, distance;
};
// A distance of 180 switches that end test off, since a signed difference cannot be larger than
// 180.
ScanParameters ScanParametersOf(int point) {
  switch (point) {
    case 1: case 3: return {5, 360, 2};
    case 4: return {5, 18, 180};
    case 5: return {5, 58, 180};
    case 6: return {5, 98, 180};
    case 7: case 14: case 15: case 16: case 17: case 18: case 19: return {5, 360, 48};
    case 8: return {5, 360, 12};
    case 9: return {10, 360, 7.5};
    case 10: case 11: return {12, 360, 4.5};
    case 12: return {15, 360, 3};
    case 13: return {10, 360, 8};
    default: return {5, 360, 180};
  }
}

// A temporary slot taken for the length of one search.
class TempSlot {
 public:
  TempSlot() : slot_(AllocTempChartSlot()) {}
  ~TempSlot() { FreeTempChartSlot(slot_); }
  // A copy would free the same slot a second time.
  TempSlot(const TempSlot&) = delete;
  TempSlot& operator=(const TempSlot&) = delete;
  int number() const { return slot_; }
  ChartSlot& get() const { return ChartTable(slot_); }

 private:
  int slot_;
};

}  // namespace

// The searches in this file read the flag but do not clear it, so it has to be false before a new
// search starts.
bool& CancelRequested() {
  static bool flag = false;
  return flag;
}

void SetSearchYield(std::function<void()> yield) { YieldFunction() = std::move(yield); }
// Gives the registered function a turn; without one it does nothing.
void SearchYield() {
  if (YieldFunction()) YieldFunction()();
}

// Periods in days. Points without an entry give 0, so a caller must test for that before dividing.
double OrbitalPeriodOfPoint(int point) {
  switch (point) {
    case 1: return 27.32158648147;
    case 2: case 3: return 365.24219907;
    case 4: return 19.5804;
    case 5: return 87.969;
    case 6: return 224.701;
    case 7: return 686.979;
    case 8: return 4332.55;
    case 9: return 10759.22;
    case 10: return 30686.821;
    case 11: return 60126.722;
    case 12: return 90587.66240710067;
    case 13: return 17896.86775443;
    case 14: return 1325.8291826241;
    case 15: return 1683.7665377127003;
    case 16: return 1592.4559879452001;
    case 17: return 1679.855;
    case 20: case 21: return 6756.980682795001;
    case 51: return 104240.123614578;
    case 52: return 113188.557491793;
    default: return 0.0;
  }
}

// The order of the tests matters: points with a fixed 30 leave first, then years less than 20 from
// 2000 get 0.01 whatever the point, and only the rest depend on the point's own range of years.
float EphemerisTolerance(int point, int year) {
  if (point == 2 || point == 4 || point >= 13) return 30.0f;
  if (point < 1) return 30.0f;
  if (std::abs(year - 2000) < 20) return 0.01f;
  // Grows evenly with the distance from 1960, so 1900 gives 60 * 3 / 200 = 0.9, and stays at 3
  // from 200 years on.
  if (point == 1) {
    int d = std::abs(year - 1960);
    return d < 200 ? static_cast<float>(d * 3.0 / 200.0) : 3.0f;
  }
  if (point == 3 || (point >= 5 && point <= 8)) return (year >= 1600 && year <= 2050) ? 0.1f : 0.3f;
  if (point >= 9 && point <= 11) {
    if (year >= 1900 && year <= 2050) return 0.3f;
    if (year >= 1600 && year < 1900) return 3.0f;
    return 30.0f;
  }
  return (year >= 1910 && year <= 2030) ? 1.0f : 30.0f;  // Pluto
}

// Collects the crossings of target around start_jd, scanning first backward and then forward. The
// results are in times[1] to times[count] in rising order; times[0] is not used, and entries
// beyond count may be left over from earlier calls. A cancel or a failed calculation returns early
// with the crossings found so far.
void ScanReturnWindow(double start_jd, int point, double target, int slot, int& count, std::vector<double>& times,
                      bool precession, double latitude, double longitude) {
  count = 0;
  if (times.empty()) times.resize(1);
  const ScanParameters p = ScanParametersOf(point);
  for (int dir = -1; dir <= 1; dir += 2) {
    double jd = start_jd, prev_jd = start_jd, prev_v = 0.0, prev_d = 0.0;
    int stations = 0;
    bool first = true, done = false;
    while (!done) {
      SearchYield();
      if (CancelRequested()) return;
      double lon = 0.0, v = 0.0;
      if (!PlaceReturnPoint(slot, point, jd, precession, true, latitude, longitude, lon, v)) return;
      const double d = SignedDifference(target, lon);
      if (!first) {
        // The end tests set done without leaving the loop body, so a crossing inside this last
        // step is still recorded.
        if (std::fabs(d) > p.distance && std::fabs(prev_d) < std::fabs(d)) done = true;
        if (static_cast<float>(std::fabs(jd - start_jd)) > p.window) done = true;
        // Counts changes of direction made after the body has passed the target, as seen in the
        // direction of the scan. One may begin a loop that leads back over the target; after the
        // second the body is leaving it.
        if (Sign(v) != Sign(prev_v) && Sign(d) != dir) {
          if (++stations >= 2) done = true;
        }
        if (Sign(d) != Sign(prev_d)) {
          // Straight-line estimate of the crossing between two samples. Differences of 3 and then
          // -1 give f = 0.75, three quarters of the way, and the speed is estimated in the same
          // way.
          const double f = std::fabs(prev_d) / (std::fabs(d) + std::fabs(prev_d));
          double x = prev_jd + (jd - prev_jd) * f;
          double s = prev_v + (v - prev_v) * f;
          ++count;
          // The starting value only has to exceed the limit of 1e-6, so that the loop computes a
          // real position at least once.
          double e = 0.0002;
          for (int i = 0; i < 20 && std::fabs(e) > 1e-6; ++i) {
            if (s == 0.0) break;
            x += e / s;
            double xl = 0.0;
            if (!PlaceReturnPoint(slot, point, x, precession, true, latitude, longitude, xl, s)) {
              // The crossing was counted before it was refined, so it is taken back when it cannot
              // be finished.
              --count;
              return;
            }
            e = SignedDifference(target, xl);
          }
          x += LastNewtonStep(e, s);  // a slow planet is still seconds away at this residual
          // Makes room for times[count] before the shifting below writes to it.
          if (static_cast<int>(times.size()) <= count) times.resize(count + 1);
          bool placed = false;
          for (int i = 1; i <= count - 1; ++i) {
            // Times less than a day apart are one crossing, as when both directions find the one
            // at the start. With 100 and 250 stored, 250.4 is dropped while 180 moves 250 up and
            // takes its place.
            if (std::fabs(x - times[i]) < 1.0) {
              --count;
              placed = true;
              break;
            }
            if (x < times[i]) {
              for (int k = count; k > i; --k) times[k] = times[k - 1];
              times[i] = x;
              placed = true;
              break;
            }
          }
          // Later than everything stored, so it goes at the end.
          if (!placed) times[count] = x;
        }
      }
      first = false;
      prev_jd = jd;
      prev_v = v;
      prev_d = d;
      jd += dir * p.step;
    }
  }
}

// Expects difference to hold the gap in degrees at the jd passed in, and corrects jd until the gap
// is within the tolerance. The second and third passes use half and double the given period and
// speed, for a body whose first steps were misjudged.
void RefineReturnTime(int slot, int point, double& jd, double& difference, double period, double speed,
                      double target, double tolerance, bool precession, bool& failed) {
  const double start = jd;
  double tol_seconds = tolerance;
  for (int pass = 1; pass <= 3; ++pass) {
    double P = period, V = speed;
    if (pass == 2) {
      P /= 2.0;
      V /= 2.0;
    } else if (pass == 3) {
      P *= 2.0;
      V *= 2.0;
    }
    if (pass > 1 && tol_seconds < 9.9) tol_seconds = 0.1;
    // The tolerance comes in arcseconds and is compared in degrees; a floor of 0.1 arcseconds
    // keeps it reachable.
    const double tol = std::max(tol_seconds, 0.1) / 3600.0;
    jd = start;
    for (int i = 0; i < 21; ++i) {
      if (std::fabs(difference) <= tol) {
        failed = false;
        return;
      }
      SearchYield();
      if (CancelRequested()) return;
      // Far from the target the mean motion is a steadier guide than the speed of the moment, and
      // the factor 0.9 keeps the step short. With a period of 27.32 days and 40 degrees to go, it
      // moves about 2.73 days.
      if (std::fabs(difference) > 20.0) {
        jd += P * 0.9 * difference / 360.0;
      } else if (V != 0.0) {
        jd += difference / V;
      }
      double lon = 0.0;
      // Parallax is off, so the place on Earth does not matter and zeros are passed.
      if (!PlaceReturnPoint(slot, point, jd, precession, false, 0.0, 0.0, lon, V)) {
        failed = true;
        return;
      }
      difference = SignedDifference(target, lon);
    }
    failed = true;
  }
}

// Passing its own slot makes the search use this zodiac and node setting instead of the default
// taken from the options. The slot is freed after the search has returned.
bool SearchPointLongitudeTimeInZodiac(int point, double start_jd, double target, int direction, bool half,
                                      double latitude, double longitude, int zodiac, bool true_node, double& result_jd) {
  TempSlot slot;
  slot.get().Record.Zodiac = static_cast<std::uint8_t>(zodiac);
  slot.get().TrueNode = true_node;
  return SearchPointLongitudeTime(point, start_jd, target, direction, 0, half, latitude, longitude, result_jd,
                                  slot.number());
}

// Estimates the time from a mean period, then closes in with Newton steps. The return value tells
// whether it converged; result_jd is written either way and holds the last time tried on failure.
bool SearchPointLongitudeTime(int point, double start_jd, double target, int direction, double /*unused*/,
                              bool half, double latitude, double longitude, double& result_jd, int slot) {
  int slot_number = slot;
  const bool temporary = slot == -1;
  if (temporary) {
    slot_number = AllocTempChartSlot();
    ChartTable(slot_number).Record.Zodiac = static_cast<std::uint8_t>(CalcOptions().Ayanamsa);
  }
  ChartSlot& s = ChartTable(slot_number);
  // This changes a slot supplied by the caller too, and the position of the point is overwritten
  // by each trial.
  s.Record.Coordinates = 1;
  auto place = [&](double jd, double& lon, double& speed) {
    const double T = JulianCenturies1900(jd);
    // Worked out again for each trial time, so a zodiac offset that drifts is followed.
    const double offset = CalcZodiacOffset(s.Record.Zodiac, jd, s.TrueNode);
    CalcPlanetPositions(s, point, point, T, offset);
    if (point == 1 && CalcOptions().ParallaxMoonFlag) ApplyMoonParallax(s, T, offset, latitude, longitude);
    lon = s.Longitude[point];
    speed = s.LongitudeSpeed[point];
    return lon >= 0.0;
  };
  const double M = half ? 180.0 : 360.0;
  bool ok = false;
  double lon = 0.0, speed = 0.0;
  double jd = start_jd;
  if (place(start_jd, lon, speed)) {
    // The way still to go in the chosen direction. At longitude 100 with target 70 it is 330
    // degrees forward and, turned round on the next line, 30 degrees backward.
    double d = FMod(target - lon, M);
    if (direction == -1) d = M - d;
    // Only a first guess: the Moon gets a month and everything else a year, and the loop corrects
    // the rest. A direction of 0 starts at start_jd itself and so heads for the nearer crossing.
    const double R = point == 1 ? 29.5306 : 365.24219907;
    jd = start_jd + d / 360.0 * R * direction;
    for (int i = 0; i < kMaxNewtonSteps; ++i) {
      if (!place(jd, lon, speed)) break;
      const double r = Residual(lon, target, M);
      if (std::fabs(r) <= kResidualLimit) {
        jd -= LastNewtonStep(r, speed);
        ok = true;
        break;
      }
      if (speed != 0.0) jd -= r / speed;
    }
  }
  result_jd = jd;
  if (temporary) FreeTempChartSlot(slot_number);
  return ok;
}

// Solves for the Moon's lead over the Sun (points 1 and 3). A negative elongation asks for the
// lead at start_jd to be calculated first; if that fails, the four position outputs are left
// untouched.
bool SearchLunarPhase(double start_jd, double latitude, double longitude, double elongation, double target,
                      bool backward, double, double, bool half, double& result_jd, double& moon_longitude,
                      double& moon_latitude, double& sun_longitude, double& sun_latitude) {
  TempSlot temp;
  ChartSlot& s = temp.get();
  s.Record.Coordinates = 1;
  const double M = half ? 180.0 : 360.0;
  auto place = [&](double jd) {
    const double T = JulianCenturies1900(jd);
    // No zodiac offset is needed, since it would cancel in the difference; the longitudes handed
    // back are therefore without one.
    CalcPlanetPositions(s, 1, 3, T, 0.0);
    if (CalcOptions().ParallaxMoonFlag) ApplyMoonParallax(s, T, 0.0, latitude, longitude);
    return s.Longitude[1] >= 0.0 && s.Longitude[3] >= 0.0;
  };
  bool ok = false;
  double jd = start_jd;
  if (elongation < 0.0) {
    if (!place(start_jd)) {
      result_jd = start_jd;
      return false;
    }
    elongation = FMod(s.Longitude[1] - s.Longitude[3], 360.0);
  }
  // Forward the way runs from 0 up to M, backward from -M up to 0. With elongation 350 and target
  // 0 that is 10 degrees, or 0.82 days ahead, against 350 degrees, or 28.7 days back.
  double d = FMod(target - elongation, M);
  if (backward) d -= M;
  jd = start_jd + d / 360.0 * 29.53059027778;
  for (int i = 0; i < kMaxNewtonSteps; ++i) {
    if (!place(jd)) break;
    const double r = Residual(s.Longitude[1] - s.Longitude[3], target, M);
    const double relative = s.LongitudeSpeed[1] - s.LongitudeSpeed[3];
    if (std::fabs(r) <= kResidualLimit) {
      jd -= LastNewtonStep(r, relative);
      ok = true;
      break;
    }
    if (s.LongitudeSpeed[3] != 0.0 && relative != 0.0) jd -= r / relative;
  }
  result_jd = jd;
  // These belong to the last time calculated, just before the closing Newton step; the gap is
  // within the residual limit.
  moon_longitude = s.Longitude[1];
  moon_latitude = s.Latitude[1];
  sun_longitude = s.Longitude[3];
  sun_latitude = s.Latitude[3];
  return ok;
}

// The same search for callers that do not need the latitudes.
bool FindLunarPhase(double start_jd, double latitude, double longitude, double elongation, double target,
                    bool backward, double unused1, double unused2, bool half, double& result_jd,
                    double& moon_longitude, double& sun_longitude) {
  double moon_latitude = 0.0, sun_latitude = 0.0;
  return SearchLunarPhase(start_jd, latitude, longitude, elongation, target, backward, unused1, unused2, half,
                          result_jd, moon_longitude, moon_latitude, sun_longitude, sun_latitude);
}

// Looks for the time when the moving body stands at offset degrees from the reference point of the
// chart. The angles are recalculated at each trial, so the target itself runs through the zodiac
// about once a day. result_jd is written even when failed stays true.
void CalcEpochTrialPositions(int moving, double start_jd, int reference, double offset, int direction, bool half,
                             double, double latitude, double longitude, float zone_hours, double& result_jd,
                             bool& failed) {
  TempSlot temp;
  ChartSlot& s = temp.get();
  s.Record.Coordinates = 1;
  const double M = half ? 180.0 : 360.0;
  double jd = start_jd, prev_r = 0.0;
  failed = true;
  for (int iteration = 1; iteration <= 26; ++iteration) {
    const double T = JulianCenturies1900(jd);
    CalcPlanetPositions(s, moving, moving, T, 0.0);
    if (moving == 1 && CalcOptions().ParallaxMoonFlag) ApplyMoonParallax(s, T, 0.0, latitude, longitude);
    const double z = zone_hours;
    // Takes Delta T and the zone off to get local clock time, then splits it at local midnight.
    // Adding the zone back to the hours gives UT counted from j0, which may exceed 24.
    const double t = jd - (z + 24.0 * GetDeltaT(jd)) / 24.0;
    const double j0 = std::floor(t - 0.5) + 0.5;
    const double h = (t - j0) * 24.0;
    const double sidereal = SiderealTimeAtUT(SiderealTime0h(j0), z + h);
    CalcChartAngles(s, HourAngle(sidereal, longitude), ObliquityOfDate(T), latitude, 0.0);
    const double target = FMod(s.Longitude[reference] + offset, 360.0);
    const double L = s.Longitude[moving];
    double r;
    // Only the first step obeys the direction: r is the way the angle must turn, positive for
    // later and negative for earlier. With the body at 100 and the target at 70 it is 30 degrees,
    // about two hours. Later steps take the nearer side.
    if (iteration == 1 && (direction == 1 || direction == -1)) {
      r = FMod(L - target, M);
      if (direction == -1) r -= M;
    } else {
      r = Residual(L, target, M);
    }
    // Scales the step by how well the last one worked: if the rest fell from 4 to 1, only 3 of 4
    // degrees were gained, so r becomes 4/3. The inequality test prevents a division by zero.
    if (iteration >= 3 && r != prev_r) r = r * (prev_r / (prev_r - r));
    // The angle gains roughly 361 degrees a day, less the body's own motion. The step is applied
    // before the limit is tested, so the accepted time includes it.
    jd += r / (361.0 - s.LongitudeSpeed[moving]);
    prev_r = r;
    if (std::fabs(r) <= kResidualLimit) {
      failed = false;
      break;
    }
  }
  result_jd = jd;
}

// First adjusts the midheaven until it gives the wanted Ascendant, then turns the matching RAMC
// into a clock time on the local date of jd. midheaven is both the starting value and the result.
// The date and time are filled in even when failed is set.
void SearchAngleTime(double target_asc, double longitude, double latitude, double& jd, double& midheaven,
                     double zodiac_offset, float zone_hours, int& day, int& month, int& year, float& clock_hours,
                     bool& failed) {
  failed = false;
  const double T = JulianCenturies1900(jd);
  const double obliquity = ObliquityOfDate(T);
  double ramc = 0.0;
  RamcFromMidheaven(midheaven, zodiac_offset, obliquity, ramc, latitude);
  double previous = 0.0;
  bool converged = false;
  for (int i = 0; i < 50; ++i) {
    const double asc = AscendantLongitude(ramc, obliquity, latitude, zodiac_offset);
    const double e = FMod(asc - target_asc + 180.0, 360.0) - 180.0;
    if (std::fabs(e) < 0.00013) {
      converged = true;
      break;
    }
    double f;
    // The first correction is the full error. Later ones are scaled by the change the last one
    // brought: an error going from 10 to 4 gives 10/6, about 1.67. Equal errors would divide by
    // zero and get 0.
    if (previous == 0.0) f = 1.0;
    else if (previous == e) f = 0.0;
    else f = std::fabs(previous / (e - previous));
    midheaven = FMod(midheaven - f * e, 360.0);
    RamcFromMidheaven(midheaven, zodiac_offset, obliquity, ramc, latitude);
    previous = e;
  }
  if (!converged) failed = true;

  const double zone = zone_hours;
  // Midnight at the start of the local date: 2451545.0 with zone 0 gives 2451544.5.
  const double j0 = std::floor(jd - zone / 24.0 + 0.5) - 0.5;
  constexpr double kSiderealPerSolar = 1.00273790935;
  // The RAMC in hours is local sidereal time. Adding the west-positive longitude leads to
  // Greenwich, the division turns sidereal into solar hours, and taking off the zone gives the
  // clock.
  double hours = (longitude / 15.0 + FMod(ramc / 15.0 - SiderealTime0h(j0), 24.0)) / kSiderealPerSolar - zone;
  // The sky repeats after one sidereal day, so the same RAMC (and so the same Ascendant) recurs
  // 23.93 clock hours earlier or later: keep the crossing on the requested date.
  const double sidereal_day = 24.0 / kSiderealPerSolar;
  // A crossing at -1 hour moves to about 22.93 hours.
  if (hours < 0.0) hours += sidereal_day;
  else if (hours >= 24.0) hours -= sidereal_day;
  clock_hours = static_cast<float>(hours);
  double day_fraction = 0.0;
  JulianDayToDate(j0, day_fraction, month, year, false);
  // The small addition keeps a midnight that comes out a hair under the whole number from falling
  // to the day before.
  day = static_cast<int>(std::floor(day_fraction + 1e-9));
}

}  // namespace hy
