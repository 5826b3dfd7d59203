#include "halcyra/calc/void_of_course.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/degree_math.h"

namespace hy {

namespace {

using calc_math::SignOfLongitude;

constexpr int kMoon = 1;
constexpr int kSun = 3;
constexpr int kSaturn = 9;
constexpr int kPluto = 12;
// Bisection of an aspect's moment stops below this bracket (about a minute and a half); a secant
// step inside it then times the aspect to a few milliseconds (the Moon's motion relative to a
// planet hardly changes in a minute).
constexpr double kAspectBracketDays = 1e-3;
// A sign without a counted aspect moves the search one sign on; two months of signs without one
// cannot happen with the Sun among the planets, so this only stops a broken ephemeris.
constexpr int kMaxSignsSearched = 30;

// The search's state: the start moment, the Moon's sign end and ingress, and per planet the aspect
// that the Moon will perfect with it before the ingress.
struct VocState {
  double StartJD = 0;       // ephemeris time
  double StartMoonLon = 0;
  double SignEnd = 0;       // 30 * sign number: 30 for Aries .. 360 for Pisces
  double IngressJD = 0;     // ephemeris time
  std::array<int, kPluto + 1> AspectKind{};       // 1..5, or 0
  std::array<double, kPluto + 1> AspectAngle{};   // signed, +-n*30
};

// Aspect number of n multiples of 30 degrees (semi-sextile and quincunx never count).
constexpr int kAspectOfMultiple[7] = {1, 0, 5, 4, 3, 0, 2};

// A temporary chart slot for the length of one search.
class WorkSlot {
 public:
  explicit WorkSlot(int zodiac) : slot_(AllocTempChartSlot()) {
    ChartSlot& s = get();
    s.Record.Zodiac = static_cast<std::uint8_t>(zodiac);
    s.Record.Coordinates = 1;  // geocentric
    s.TrueNode = false;
  }
  ~WorkSlot() { FreeTempChartSlot(slot_); }
  WorkSlot(const WorkSlot&) = delete;
  WorkSlot& operator=(const WorkSlot&) = delete;
  int number() const { return slot_; }
  ChartSlot& get() const { return ChartTable(slot_); }

 private:
  int slot_;
};

// Points first..last of `slot` at the ephemeris-time moment `jd_et`, in the slot's zodiac (a
// node-based zodiac with the mean node unless `slot_node` asks for the slot's own node).
void PlaceAt(ChartSlot& slot, double jd_et, int first, int last, bool slot_node = false) {
  slot.JulianDayET = jd_et;
  slot.Centuries = JulianCenturies1900(jd_et);
  slot.ZodiacOffset = CalcZodiacOffset(slot.Record.Zodiac, jd_et, slot_node && slot.TrueNode);
  CalcPlanetPositions(slot, first, last, slot.Centuries, slot.ZodiacOffset);
}

// The Moon's ingress into the next sign, from the Moon of `start` (geocentric: the user's parallax
// choice is for charts of a place, not for the Moon's sign).
void FindMoonIngress(const ChartSlot& start, int temp_slot, VocState& st) {
  st.StartJD = start.JulianDayET;
  st.StartMoonLon = start.Longitude[kMoon];
  st.SignEnd = 30.0 * SignOfLongitude(st.StartMoonLon);
  bool& parallax = CalcOptions().ParallaxMoonFlag;
  const bool kept = parallax;
  parallax = false;
  double jd = st.StartJD;
  SearchPointLongitudeTime(kMoon, st.StartJD, Norm360(st.SignEnd), 1, 0.0, false, 0.0, 0.0, jd, temp_slot);
  parallax = kept;
  // The Moon needs at most about two and a half days for a sign; a search that ran away or back
  // falls back to the mean motion, which keeps the moments in order.
  if (!(jd > st.StartJD) || jd - st.StartJD > 3.5)
    jd = st.StartJD + Norm360(st.SignEnd - st.StartMoonLon) / 13.176;
  st.IngressJD = jd;
}

void TestAspectBeforeIngress(const ChartSlot& start, const ChartSlot& end, int p, VocState& st) {
  const double p0 = start.Longitude[p], p1 = end.Longitude[p];
  const double moon_mid = (st.SignEnd + st.StartMoonLon) * 0.5;
  const double d = Norm180(MidpointLong(p0, p1) - moon_mid);
  const int n = static_cast<int>(std::floor((std::fabs(d) + 15.0) / 30.0));
  st.AspectKind[p] = n >= 0 && n <= 6 ? kAspectOfMultiple[n] : 0;
  if (st.AspectKind[p] == 0) return;
  const double angle = d > 0 ? -n * 30.0 : n * 30.0;
  st.AspectAngle[p] = angle;
  const double e0 = Norm180(st.StartMoonLon - (p0 + angle));
  const double e1 = Norm180(st.SignEnd - (p1 + angle));
  if (!(e0 < 0 && e1 > 0)) st.AspectKind[p] = 0;
}

// Fills the aspects that the Moon perfects before its ingress; the number of planets with one.
// The start positions are computed in a copy, so the caller's chart keeps its own.
int FindAspectsBeforeIngress(const ChartSlot& slot, int temp_slot, int rule, VocState& st) {
  st.AspectKind.fill(0);
  st.AspectAngle.fill(0);
  const int last = rule != 0 ? kSaturn : kPluto;
  ChartSlot& end = ChartTable(temp_slot);
  // In the zodiac the ingress was found in: with a chart's true node, the sign's end is measured
  // from the true node, and so are the planets there.
  PlaceAt(end, st.IngressJD, kSun, last, true);
  ChartSlot start = slot;
  start.Record.Coordinates = 1;
  CalcPlanetPositions(start, kSun, last, slot.Centuries, slot.ZodiacOffset);
  int count = 0;
  for (int p = kSun; p <= last; ++p) {
    if (p == 4) continue;  // Vulcan never counts
    TestAspectBeforeIngress(start, end, p, st);
    if (st.AspectKind[p] != 0) ++count;
  }
  return count;
}

void FindAspectTime(ChartSlot& temp, int p, const VocState& st, double& aspect_jd, double& moon_lon) {
  // The Moon's distance from the aspect's exact place at a moment (negative before it).
  double moon = 0;
  auto distance = [&](double jd) {
    PlaceAt(temp, jd, kMoon, kMoon);
    moon = temp.Longitude[kMoon];
    PlaceAt(temp, jd, p, p);
    return Norm180(moon - temp.Longitude[p] - st.AspectAngle[p]);
  };
  double lo = st.StartJD, hi = st.IngressJD;
  bool lo_known = false, hi_known = false;
  double d_lo = 0, d_hi = 0;
  for (int guard = 0; guard < 60; ++guard) {
    if (hi - lo <= kAspectBracketDays) break;
    const double mid = (lo + hi) / 2;
    const double d = distance(mid);
    if (d == 0) {
      aspect_jd = mid;
      moon_lon = moon;
      return;
    }
    if (d < 0) {
      lo = mid;
      d_lo = d;
      lo_known = true;
    } else {
      hi = mid;
      d_hi = d;
      hi_known = true;
    }
  }
  if (!lo_known) d_lo = distance(lo);
  if (!hi_known) d_hi = distance(hi);
  // A secant inside the bracket; a bracket that does not straddle the aspect (an end at the start
  // or the ingress) keeps its middle.
  double t = (lo + hi) / 2;
  if (d_lo < 0 && d_hi > 0 && d_hi - d_lo < 1.0) {
    t = lo - d_lo * (hi - lo) / (d_hi - d_lo);
    // One more secant step from the nearer end takes up the curvature of the Moon's path.
    const double d = distance(t);
    if (d < 0 && d_hi - d > 0) t -= d * (hi - t) / (d_hi - d);
    else if (d > 0 && d - d_lo > 0) t -= d * (t - lo) / (d - d_lo);
  }
  aspect_jd = t;
  PlaceAt(temp, aspect_jd, kMoon, kMoon);
  moon_lon = temp.Longitude[kMoon];
}

int FindLastAspectBeforeIngress(ChartSlot& temp, const VocState& st, double& aspect_jd, double& moon_lon) {
  aspect_jd = st.StartJD;
  moon_lon = st.StartMoonLon;
  int result = 0;
  for (int p = kSun; p <= kPluto; ++p) {
    if (st.AspectKind[p] == 0) continue;
    double t = 0, m = 0;
    FindAspectTime(temp, p, st, t, m);
    // Later planets win only with a strictly later moment.
    if (aspect_jd < t && t < st.IngressJD) {
      aspect_jd = t;
      moon_lon = m;
      result = p;
    }
  }
  return result;
}

bool IsExemptSign(int sign) { return sign == 2 || sign == 4 || sign == 9 || sign == 12; }

struct CachedPeriod {
  bool Valid = false;
  double From = 0;  // the moment searched from
  int Zodiac = 0, Rule = 0;
  double OffsetAtFrom = 0;  // the zodiac offset then, which changes with the calculation settings
  std::string EphemerisPath;  // the ephemeris files the positions came from
  int AspectPoint = 0, AspectNumber = 0;
  double MoonLon = 0, PointLon = 0, Start = 0, IngressLon = 0, End = 0;
};
CachedPeriod& Cache() {
  static CachedPeriod cache;
  return cache;
}

}  // namespace

int& VoidOfCourseType() {
  static int rule = 0;
  return rule;
}

bool IsMoonVoidOfCourse(int slot, int rule) {
  if (!IsValidSlot(slot)) return false;
  const ChartSlot& chart = ChartTable(slot);
  WorkSlot temp(chart.Record.Zodiac);
  temp.get().TrueNode = chart.TrueNode;
  VocState st;
  FindMoonIngress(chart, temp.number(), st);
  if (rule == 2 && IsExemptSign(SignOfLongitude(st.StartMoonLon))) return false;
  return FindAspectsBeforeIngress(chart, temp.number(), rule, st) == 0;
}

bool FindVoidOfCourse(double jd, int zodiac, int& aspect_point, int& aspect_number, double& moon_longitude,
                      double& point_longitude, double& void_start, double& ingress_longitude, double& void_end) {
  aspect_point = 0;
  aspect_number = 0;
  const int rule = VoidOfCourseType();
  double from = jd;
  // Each round looks at one sign: a sign in which no counted aspect remains (or, under the Lilly
  // rule, a sign in which the Moon is never void) moves the search on to the next sign.
  for (int round = 0; round < kMaxSignsSearched; ++round) {
    WorkSlot a(zodiac), b(zodiac);
    PlaceAt(a.get(), from + GetDeltaT(from), kMoon, kMoon);
    if (a.get().Longitude[kMoon] < 0) return false;  // outside the ephemeris
    VocState st;
    FindMoonIngress(a.get(), b.number(), st);
    const bool exempt = rule == 2 && IsExemptSign(SignOfLongitude(st.StartMoonLon));
    const int count = exempt ? 0 : FindAspectsBeforeIngress(a.get(), b.number(), rule, st);
    if (count == 0) {
      const double ingress_ut = st.IngressJD - GetDeltaT(st.IngressJD);
      from = ingress_ut + 0.0001;
      continue;
    }
    double start = 0, moon = 0;
    const int p = FindLastAspectBeforeIngress(b.get(), st, start, moon);
    aspect_point = p;
    if (p == 0) return false;
    aspect_number = st.AspectKind[p];
    moon_longitude = moon;
    point_longitude = Norm360(moon - st.AspectAngle[p]);
    ingress_longitude = Norm360(st.SignEnd);
    void_start = start - GetDeltaT(start);
    void_end = st.IngressJD - GetDeltaT(st.IngressJD);
    return true;
  }
  return false;
}

bool FindVoidOfCourseCached(double jd, int zodiac, int& aspect_point, int& aspect_number, double& moon_longitude,
                            double& point_longitude, double& void_start, double& ingress_longitude,
                            double& void_end) {
  CachedPeriod& c = Cache();
  const int rule = VoidOfCourseType();
  // From any moment between the one searched from and the period's start the same period is the
  // next one: the Moon is in the same sign with the same last aspect still ahead, or void in a sign
  // the search passed over.
  if (c.Valid && c.Zodiac == zodiac && c.Rule == rule && jd >= c.From && jd < c.Start &&
      c.EphemerisPath == CalcOptions().SwissEphemPath &&
      CalcZodiacOffset(zodiac, c.From + GetDeltaT(c.From), false) == c.OffsetAtFrom) {
    aspect_point = c.AspectPoint;
    aspect_number = c.AspectNumber;
    moon_longitude = c.MoonLon;
    point_longitude = c.PointLon;
    void_start = c.Start;
    ingress_longitude = c.IngressLon;
    void_end = c.End;
    return true;
  }
  const bool found = FindVoidOfCourse(jd, zodiac, aspect_point, aspect_number, moon_longitude, point_longitude,
                                      void_start, ingress_longitude, void_end);
  c = CachedPeriod{};
  if (found) {
    c.Valid = true;
    c.From = jd;
    c.Zodiac = zodiac;
    c.Rule = rule;
    c.OffsetAtFrom = CalcZodiacOffset(zodiac, jd + GetDeltaT(jd), false);
    c.EphemerisPath = CalcOptions().SwissEphemPath;
    c.AspectPoint = aspect_point;
    c.AspectNumber = aspect_number;
    c.MoonLon = moon_longitude;
    c.PointLon = point_longitude;
    c.Start = void_start;
    c.IngressLon = ingress_longitude;
    c.End = void_end;
  }
  return found;
}

void ClearVoidOfCourseCache() { Cache() = CachedPeriod{}; }

}  // namespace hy
