// Positions of dynamic points, the refinement of a bracketed event and the event finders.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <vector>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/orbital_element_bodies.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/foundation/degree_math.h"

namespace hy {

namespace {
constexpr double kHalfSecond = 5.787037037037037e-6;
constexpr double kOneSecond = 1.1574074074074073e-5;
constexpr double kTropicalYear = 365.24219907;
int Sgn(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
int HouseIn(double lon, int slot) { return HouseOfLongitude(Norm360(std::fabs(lon)), ChartTable(slot).Cusps); }
}  // namespace

// ---- Arc multipliers and declination arcs ------------------------------------------------------

double& DynamicArcMultiplier() { static double m = 1.0; return m; }

double CodeFromMultiplier(double multiplier) {
  for (int i = 0; i <= 5; ++i)
    if (MultiplierFromCode(i) == multiplier) return i;
  return 0;
}

double ThousandsPart(double x) {
  double f = std::floor(x);
  double q = std::trunc(f / 1000.0);
  if (std::fabs(q) > 32767) throw std::overflow_error("Overflow");
  return q;
}

double ThousandsRemainder(double x) { return x - std::floor(x / 1000.0) * 1000.0; }

double AddDeclinationArc(double d, int s, double L, double a) {
  double v;
  if (d > L) {
    v = d - std::fabs(a);
    if (std::fabs(a) <= d - L) return v;
  } else if (d < -L) {
    v = d + std::fabs(a);
    if (std::fabs(a) <= -L - d) return v;
  } else {
    v = d + s * a;
    if (a == 0) return v;
  }
  if (L <= 0) return 0.0;  // no band to fold into
  // Folding at +-L is a reflection with period 4L: reduce by modulo instead of looping, so that a
  // limit near 0 or a huge arc cannot keep the loop going.
  double u = FMod(v + L, 4.0 * L);  // 0..4L
  if (u > 2.0 * L) u = 4.0 * L - u;
  return u - L;
}

namespace {
// The daily change of a point's declination, from its ecliptic place and speeds.
double DeclinationSpeed(const ChartSlot& s, int q) {
  double lam = s.Longitude[q] - s.ZodiacOffset, beta = s.Latitude[q], eps = s.Obliquity;
  double sd = SinD(eps) * CosD(beta) * SinD(lam) + SinD(beta) * CosD(eps);
  double cd = std::sqrt(std::max(1e-12, 1 - sd * sd));
  return ((CosD(lam) * CosD(beta) * s.LongitudeSpeed[q] - SinD(lam) * SinD(beta) * s.LatitudeSpeed[q]) * SinD(eps) +
          CosD(beta) * CosD(eps) * s.LatitudeSpeed[q]) / cd;
}
}  // namespace

double DeclinationArc(int p, int slot_a, int slot_b, bool converse) {
  ChartSlot& A = ChartTable(slot_a);
  ChartSlot& B = ChartTable(slot_b);
  auto speed = [](ChartSlot& s, int q) { return DeclinationSpeed(s, q); };
  double dA = A.Declination[p], sA = speed(A, p);
  CalcEquatorialPositions(B, B.Obliquity, B.ZodiacOffset, p, NumPoints());
  double dB = B.Declination[p], sB = speed(B, p);
  double arc;
  if (Sgn(sA) == Sgn(sB)) {
    arc = dB - dA;
  } else {
    double X = ((sA >= 0) != converse) ? A.Obliquity : -A.Obliquity;
    arc = (X - dA) + (X - dB);
  }
  arc = std::fabs(arc);
  return converse ? -arc : arc;
}

void DirectDeclinations(double arc, int from_slot, int to_slot) {
  ChartSlot& F = ChartTable(from_slot);
  ChartSlot& T = ChartTable(to_slot);
  // Each point moves in the sense of its own motion in declination, its latitude's motion included.
  for (int n = 1; n <= NumPoints(); ++n)
    T.Declination[n] = AddDeclinationArc(F.Declination[n], Sgn(DeclinationSpeed(F, n)), F.Obliquity, arc);
}

// ---- Charts of a moment ------------------------------------------------------------------------

namespace {
// Only the bodies the dynamic points rest on, each with one library call: a step or a trial
// moment never computes a whole chart.
void CalcNeededBodies(ChartSlot& S, const std::vector<int>& points, double T, double z) {
  const double jd = T * 36525.0 + 2415020.0;
  const int flags = S.Record.Coordinates == 2 ? kSweFlagHelio : kSweFlagSpeed;
  double xx[6];
  auto store = [&](int point, int code) {
    const bool ok = code >= 0 && std::isfinite(xx[0]);
    S.Longitude[point] = ok ? FMod(xx[0] + z, 360.0) : -1.0;
    S.Latitude[point] = ok ? xx[1] : 0.0;
    S.LongitudeSpeed[point] = ok ? xx[3] : 0.0;
    S.LatitudeSpeed[point] = ok ? xx[4] : 0.0;
    S.RetroFlag[point] = ok && xx[3] < 0.0;
  };
  auto opposite = [&](int point, int source) {
    S.Longitude[point] = S.Longitude[source] < 0 ? -1.0 : FMod(S.Longitude[source] + 180.0, 360.0);
    S.Latitude[point] = -S.Latitude[source];
    S.LongitudeSpeed[point] = S.LongitudeSpeed[source];
    S.LatitudeSpeed[point] = -S.LatitudeSpeed[source];
  };
  for (int p : points) {
    if (p >= 22 && p <= 26) continue;  // the angles come from the houses
    const int source = p == 2 ? 3 : (p == 21 ? 20 : p);
    const int body = SwissBodyOfPoint(source, S.TrueNode, false);
    if (body == kNoSwissBody || source == 4 || source > 50) {
      // Vulcan may be placed from Mercury: the engine then needs Mercury in the same call.
      CalcPlanetPositions(S, p, p == 4 ? 5 : p, T, z);
      continue;
    }
    store(source, SwissCalc(jd, body, source == 1 ? kSweFlagSpeed : flags, xx, false));
    if (source != p) opposite(p, source);
  }
}
}  // namespace

void RecalcChartForDate(double jd, double sidereal_time, double age_arc, double longitude, double long_dif,
                        double latitude, int slot, int radix_slot, int method, int first, int last, bool parallels,
                        bool precessed, double& direction_arc, double& decl_arc, int angle_method,
                        const std::vector<int>* bodies, double user_dir_rate) {
  ChartSlot& S = ChartTable(slot);
  ChartSlot& R = ChartTable(radix_slot);
  const DynamicSelection& sel = CurrentDynamicSelection();
  if (method == 2 && (sel.ProgMethod == 13 || sel.ProgMethod == 14)) {
    float H = static_cast<float>(sel.ProgMethod == 13 ? age_arc : age_arc + 1);
    for (int n = 1; n <= NumPoints(); ++n) {
      if (R.Longitude[n] < 0) {
        S.Longitude[n] = -1;  // not computed in the radix: nothing to multiply
        S.LongitudeSpeed[n] = 0;
        continue;
      }
      S.Longitude[n] = Norm360(H * R.Longitude[n]);
      S.LongitudeSpeed[n] = Norm360(R.Longitude[n] / 365.25);
    }
    return;
  }
  const double T = JulianCenturies1900(jd);
  // Sidereal time and the obliquity with its nutation are a large share of a moment's work; a
  // search among bodies' longitudes alone needs neither.
  const bool sky = !std::isnan(sidereal_time) || S.Obliquity == 0;
  const double eps = sky ? ObliquityOfDate(T) : S.Obliquity;
  const double ramc = std::isnan(sidereal_time) ? S.RAMC : HourAngle(sidereal_time, longitude);
  S.JulianDayET = jd;
  S.Centuries = T;
  S.RAMC = ramc;
  S.Obliquity = eps;
  S.LatitudeUsed = latitude;
  S.Record.Coordinates = R.Record.Coordinates;
  S.TrueNode = R.TrueNode;
  S.Record.Zodiac = R.Record.Zodiac;
  double z = 0;
  if (R.Record.Zodiac == 1) {
    if (precessed) {
      double a = 0, b = 0;
      S.Record.Zodiac = 2;
      ChartZodiacOffset(&S, T, a);
      ChartZodiacOffset(&S, JulianCenturies1900(R.JulianDayET), b);
      S.Record.Zodiac = 1;
      z = a - b;
    }
  } else {
    ChartZodiacOffset(&S, T, z);
  }
  S.ZodiacOffset = z;
  CurrentChart() = slot;

  if (method == 3) {
    CalcPlanetPositions(S, 3, 3, T, z);
    std::array<double, 5> angles{};
    for (int n = 22; n <= 26; ++n) angles[static_cast<std::size_t>(n - 22)] = R.Longitude[n];
    double rr = ramc;
    // Directions: the solar arc in longitude, whatever the method of progressed angles.
    CalcProgressedAngles(long_dif != 0, long_dif, age_arc, rr, eps, latitude, z, R, S, 1);
    double D = direction_arc, E = decl_arc;
    const bool c = age_arc < 0;
    switch (sel.DirnMethod) {
      case 1: D = Norm360(S.Longitude[3] - R.Longitude[3]); if (D > 180) D -= 360; E = parallels ? DeclinationArc(3, radix_slot, slot, c) : 0; break;
      case 2: D = Norm360(S.Longitude[22] - R.Longitude[22]); if (D > 180) D -= 360; E = parallels ? DeclinationArc(22, radix_slot, slot, c) : 0; break;
      case 3: D = Norm360(S.Longitude[24] - R.Longitude[24]); if (D > 180) D -= 360; E = parallels ? DeclinationArc(24, radix_slot, slot, c) : 0; break;
      case 4: D = user_dir_rate * age_arc; E = 0; break;
      case 6: D = FMod(age_arc * 30.0, 360.0); E = 0; break;
      default: D = 0; E = 0; break;  // primary methods place their own points
    }
    if (sel.DirnMethod >= 1 && sel.DirnMethod <= 3) { D *= DynamicArcMultiplier(); E *= DynamicArcMultiplier(); }
    if (sel.DirnMethod == 4) D *= DynamicArcMultiplier();
    direction_arc = D;
    decl_arc = E;
    if (sel.DirnMethod == 5 || sel.DirnMethod == 7 || sel.DirnMethod == 8) return;
    for (int n = 1; n <= NumPoints(); ++n) {
      double base = (n >= 22 && n <= 26) ? angles[static_cast<std::size_t>(n - 22)] : R.Longitude[n];
      if (R.Longitude[n] < 0 && !(n >= 22 && n <= 26)) { S.Longitude[n] = -1; continue; }
      S.Longitude[n] = Norm360(base + D);
      S.Latitude[n] = R.Latitude[n];
      S.LongitudeSpeed[n] = R.LongitudeSpeed[n] >= 0 ? 0.0 : -0.0;
    }
    if (parallels) DirectDeclinations(E, radix_slot, slot);
    return;
  }
  if (bodies) CalcNeededBodies(S, *bodies, T, z);
  else CalcPlanetPositions(S, first, last, T, z);
  if (method == 2) {
    if (angle_method < 1 || angle_method > 5) angle_method = 1;
    // A solar arc is that of the progressed Sun: a chart of other points alone (the angles, cusps or
    // a trial moment of one point) places the Sun too, or the arc would be that of whatever moment
    // the slot last held.
    const bool sun_placed = bodies ? std::any_of(bodies->begin(), bodies->end(), [](int p) { return p == 2 || p == 3; })
                                   : first <= 3 && last >= 3;
    if (!sun_placed && angle_method <= 2) CalcPlanetPositions(S, 3, 3, T, z);
    double rr = ramc;
    CalcProgressedAngles(long_dif != 0, long_dif, age_arc, rr, eps, latitude, z, R, S, angle_method);
    S.RAMC = rr;  // the progressed meridian, from which progressed cusps are placed
  } else if (method == 17 && last >= 22) {
    CalcChartAngles(S, ramc, eps, latitude, z);
  }
  if (parallels) CalcEquatorialPositions(S, eps, z, 0, NumPoints());
}

void CalcPointMidpoint(int p1, int p2, int slot, double& lon, double& lat, double& ra, double& decl) {
  ChartSlot& S = ChartTable(slot);
  lon = NearMidpoint(S.Longitude[p1], S.Longitude[p2]);
  lat = (S.Latitude[p1] + S.Latitude[p2]) / 2;
  EquatorialOfPosition(lon, lat, S.Obliquity, S.ZodiacOffset, ra, decl);
}

namespace {
// The chart of one side of the pass at jd (universal time) in `slot`; `houses` also places the
// slot's cusps (house cusps and Arabic parts follow them). Returns the direction arc of a
// directions chart (0 otherwise); `age` is the age arc of the moment.
double SideChart(double jd, DynamicDataClass& data, int radix_slot, int slot, int method, int first, int last,
                 const std::vector<int>* bodies, bool houses, bool longitudes_only, double& age_arc) {
  const double mult = data.ZodiacMult();
  const double jd_et = jd + GetDeltaT(jd);
  double darc = 0, earc = 0;
  age_arc = (jd_et - data.JulDayBase()) / kTropicalYear * mult;
  const bool parallels = data.DoParallels();
  if (method == 17) {
    const double st = longitudes_only && bodies && !houses && !parallels && last < 22
                          ? std::numeric_limits<double>::quiet_NaN()
                          : SiderealTimeOfJulianDay(jd_et);
    RecalcChartForDate(jd_et, st, (jd_et - data.JulDayBase()) / kTropicalYear,
                       data.Longitude(), data.LongDif(), data.Latitude(), slot, radix_slot, 17, first, last,
                       parallels, data.Precessed(), darc, earc, 1, bodies);
  } else {
    const double age = (jd_et - data.JulDayBase()) / kTropicalYear * mult;
    const int rate_code = method == 3 ? 1 : CurrentDynamicSelection().ProgMethod;
    const double rate = data.ProgressionRateOf(rate_code);
    const double pjd = data.JulDayBase() + (jd_et - data.JulDayBase()) * rate * mult;
    RecalcChartForDate(pjd, SiderealTimeOfJulianDay(pjd), age, data.Longitude(), data.ProgLongDif(), data.Latitude(),
                       slot, radix_slot, method, first, last, parallels, data.Precessed(), darc, earc,
                       data.ProgAngles(), bodies, data.UserDirRate());
  }
  if (houses && method != 3) {
    ChartSlot& S = ChartTable(slot);
    // The houses rest on the angles, which a transits chart of bodies alone has not placed.
    if (method == 17) CalcChartAngles(S, S.RAMC, S.Obliquity, S.LatitudeUsed, S.ZodiacOffset);
    CalcHouses(S, S.RAMC, S.Obliquity, S.LatitudeUsed, S.Record.HouseSystem, S.ZodiacOffset);
  }
  return method == 3 ? darc : 0.0;
}

void CopyPoint(DynamicPointSet& set, int i, int column, int slot, int method, double direction_arc, bool equatorial,
               double harmonic) {
  DynamicPoint* p = set.DynP(i);
  DynamicPointPos* pos = set.DynPos(column, i);
  if (!p || !pos) return;
  ChartSlot& S = ChartTable(slot);
  if (harmonic != 1 && p->PType() >= kDynFixedPosition) {
    // Under the age harmonics the chart holds harmonic longitudes of the radix; extra points follow
    // from their radix places the same way.
    pos->Longitude = FMod(harmonic * std::fabs(p->Longitude()), 360.0);
    pos->Latitude = p->Latitude();
    pos->RA = p->RA();
    pos->Decl = p->Decl();
    pos->Speed = 0;
    return;
  }
  if (method == 3 && p->PType() >= kDynFixedPosition) {
    // Directed extra points move by the arc from their radix places.
    pos->Longitude = FMod(std::fabs(p->Longitude()) + direction_arc, 360.0);
    pos->Latitude = p->Latitude();
    pos->RA = p->RA();
    pos->Decl = p->Decl();
    pos->Speed = 0;
    return;
  }
  switch (p->PType()) {
    case kDynChartPoint: {
      int n = p->P1();
      pos->Longitude = S.Longitude[n];
      pos->Speed = S.LongitudeSpeed[n];
      pos->Latitude = S.Latitude[n];
      pos->RA = S.RightAscension[n];
      pos->Decl = S.Declination[n];
      pos->LatSpeed = S.LatitudeSpeed[n];
      pos->DeclSpeed = DeclinationSpeed(S, n);
      break;
    }
    case kDynMidpoint: {
      if (S.Longitude[p->P1()] < 0 || S.Longitude[p->P2()] < 0) {
        *pos = DynamicPointPos{};
        pos->Longitude = -1;  // one end not computed
        break;
      }
      CalcPointMidpoint(p->P1(), p->P2(), slot, pos->Longitude, pos->Latitude, pos->RA, pos->Decl);
      pos->Speed = (S.LongitudeSpeed[p->P1()] + S.LongitudeSpeed[p->P2()]) / 2;
      break;
    }
    case kDynHouseCusp: {
      pos->Longitude = S.Cusps[static_cast<std::size_t>(std::clamp(p->P1(), 1, 12))];
      pos->Latitude = 0;
      pos->Speed = 0;
      if (equatorial) EquatorialOfPosition(pos->Longitude, 0, S.Obliquity, S.ZodiacOffset, pos->RA, pos->Decl);
      break;
    }
    case kDynFixedStar: case kDynArabicPart: case kDynAsteroid: case kDynExtraBody: {
      double lon, speed, lat, ra, decl;
      if (!CalcExtraPointPosition(*p, slot, equatorial, lon, speed, lat, ra, decl)) {
        *pos = DynamicPointPos{};
        pos->Longitude = -1;  // not placed at this moment
        break;
      }
      pos->Longitude = lon;
      pos->Speed = speed;
      pos->Latitude = lat;
      if (equatorial) {
        pos->RA = ra;
        pos->Decl = decl;
      }
      break;
    }
    default:
      pos->Longitude = std::fabs(p->Longitude());
      pos->Latitude = p->Latitude();
      pos->RA = p->RA();
      pos->Decl = p->Decl();
      pos->Speed = 0;
      break;
  }
}
// What a dynamic point rests on: the chart points it is computed from, whether it needs the
// houses (cusps and parts) and whether it may rest on any point of the chart (parts).
void AddPointNeeds(const DynamicPoint* p, std::vector<int>& bodies, bool& houses, bool& whole_chart) {
  if (!p) return;
  if (p->PType() == kDynChartPoint) {
    bodies.push_back(p->P1());
  } else if (p->PType() == kDynMidpoint) {
    bodies.push_back(p->P1());
    bodies.push_back(p->P2());
  } else if (p->PType() == kDynHouseCusp) {
    houses = true;
  } else if (p->PType() == kDynArabicPart) {
    houses = whole_chart = true;
  }
}
}  // namespace

void CalcDynamicPositions(DynamicPointSet& set, bool first_step, double jd, DynamicDataClass& data, int radix_slot, int column,
                          int work_slot, int only1, int only2) {
  const int method = data.DynMethod();
  auto side = [&](int from, int to, int chart_method, int first, int last) {
    if (to < from) return;
    // The chart points the wanted dynamic points rest on.
    std::vector<int> bodies;
    bool houses = false, whole_chart = false;
    auto want = [&](int q) { AddPointNeeds(set.DynP(q), bodies, houses, whole_chart); };
    if (only1 > 0) {
      for (int q : {only1, only2})
        if (q >= from && q <= to) want(q);
    } else {
      for (int i = from; i <= to; ++i) want(i);
    }
    if (CurrentDynamicSelection().EventFlags[12]) bodies.push_back(3);  // the eclipse finder reads the Sun
    std::sort(bodies.begin(), bodies.end());
    bodies.erase(std::unique(bodies.begin(), bodies.end()), bodies.end());
    const bool angles = !bodies.empty() && bodies.back() >= 22;
    int lo = first, hi = last;
    if (!bodies.empty()) {
      lo = bodies.front();
      hi = std::max(bodies.back(), angles ? 22 : 3);
    }
    if (whole_chart) {
      lo = first = 1;
      hi = last = NumPoints();
    }
    // Directions and age harmonics place every point from the radix: they take the whole range.
    const bool by_bodies = !houses && (chart_method == 17 || chart_method == 2) &&
                           !(chart_method == 2 && (CurrentDynamicSelection().ProgMethod == 13 ||
                                                   CurrentDynamicSelection().ProgMethod == 14));
    // Chart points and midpoints of bodies alone, without declinations: longitudes and speeds are
    // all the moment needs.
    bool longitudes_only = !angles && !data.DoParallels();
    auto plain = [&](int q) {
      const DynamicPoint* p = set.DynP(q);
      if (p && p->PType() != kDynChartPoint && p->PType() != kDynMidpoint) longitudes_only = false;
    };
    if (only1 > 0) {
      for (int q : {only1, only2})
        if (q >= from && q <= to) plain(q);
    } else {
      for (int i = from; i <= to && longitudes_only; ++i) plain(i);
    }
    double age = 0;
    const double darc = SideChart(jd, data, radix_slot, work_slot, chart_method, std::max(1, only1 > 0 ? lo : first),
                                  std::max(3, only1 > 0 ? hi : last), by_bodies ? &bodies : nullptr, houses,
                                  longitudes_only, age);
    const bool equatorial = data.DoParallels();
    const int pm = CurrentDynamicSelection().ProgMethod;
    const double harmonic = chart_method == 2 && (pm == 13 || pm == 14)
                                ? static_cast<float>(pm == 13 ? age : age + 1)
                                : 1.0;
    if (only1 > 0) {
      for (int q : {only1, only2})
        if (q >= from && q <= to) CopyPoint(set, q, column, work_slot, chart_method, darc, equatorial, harmonic);
    } else {
      for (int i = from; i <= to; ++i) CopyPoint(set, i, column, work_slot, chart_method, darc, equatorial, harmonic);
    }
  };
  if (data.ProgsUsed()) {
    const int side_method = method == 19 ? 2 : (method == 20 ? 3 : method);
    side(data.FromPP, data.ToPP, side_method, data.FPointP, data.LPointP);
    if (data.PrimaryVanDamDirections() && DynamicHooks().VanDamStep)
      DynamicHooks().VanDamStep(set, data, jd, radix_slot, column, first_step);
  }
  if (data.TransitsUsed()) side(data.FromTP, data.ToTP, 17, data.FPointT, data.LPointT);
}

void CalcDynamicPointSet(DynamicPointSet& set, int first, int last, double jd_et, double longitude, double latitude,
                         int slot, bool equatorial, int column) {
  std::vector<int> bodies;
  bool houses = false, whole_chart = false;
  for (int i = first; i <= last; ++i) AddPointNeeds(set.DynP(i), bodies, houses, whole_chart);
  std::sort(bodies.begin(), bodies.end());
  bodies.erase(std::unique(bodies.begin(), bodies.end()), bodies.end());
  const bool angles = houses || (!bodies.empty() && bodies.back() >= 22);
  if (angles && !whole_chart) bodies.push_back(22);
  int lo = bodies.empty() ? 3 : bodies.front(), hi = bodies.empty() ? 3 : std::max(bodies.back(), 3);
  if (whole_chart) {
    lo = 1;
    hi = NumPoints();
  }
  double darc = 0, earc = 0;
  RecalcChartForDate(jd_et, SiderealTimeOfJulianDay(jd_et), 0, longitude, 0, latitude, slot, slot, 17, lo, hi,
                     equatorial, false, darc, earc, 1, whole_chart ? nullptr : &bodies);
  if (houses) {
    ChartSlot& S = ChartTable(slot);
    CalcChartAngles(S, S.RAMC, S.Obliquity, S.LatitudeUsed, S.ZodiacOffset);
    CalcHouses(S, S.RAMC, S.Obliquity, S.LatitudeUsed, S.Record.HouseSystem, S.ZodiacOffset);
  }
  for (int i = first; i <= last; ++i) CopyPoint(set, i, column, slot, 17, 0, equatorial, 1.0);
}

// ---- Refinement --------------------------------------------------------------------------------

void AspectStepEvents(float angle, float enter_orb, float leave_orb, double sep1, double sep2, bool& entering,
                      double& enter_fraction, bool& exact, double& exact_fraction, bool& leaving,
                      double& leave_fraction, double& event_angle) {
  entering = exact = leaving = false;
  const double A = angle;
  double s1, s2, Ap = A;
  if (A == 0) {
    s1 = FMod(sep1 + 180, 360);
    s2 = FMod(sep2 + 180, 360);
    Ap = 180;
  } else if (A > 160 && ((sep1 < 180) != (sep2 < 180))) {
    s1 = sep1;
    s2 = sep2;
  } else {
    s1 = std::fabs(FMod(sep1 + 180, 360) - 180);
    s2 = std::fabs(FMod(sep2 + 180, 360) - 180);
  }
  auto exact_test = [&] {
    float f1 = static_cast<float>(s1), f2 = static_cast<float>(s2);
    if ((f1 < Ap && Ap <= f2) || (f1 > Ap && Ap >= f2)) {
      exact = true;
      exact_fraction = (Ap - s1) / (s2 - s1);
    }
  };
  if (enter_orb == 0 && leave_orb == 0) {
    exact_test();
    event_angle = Ap;
  } else {
    double lowE = Ap - enter_orb, highE = Ap + enter_orb, lowL = Ap - leave_orb, highL = Ap + leave_orb;
    if (s1 < lowE && lowE <= s2) { entering = true; enter_fraction = (lowE - s1) / (s2 - s1); event_angle = lowE; }
    if (s1 > highE && highE >= s2) { entering = true; enter_fraction = (highE - s1) / (s2 - s1); event_angle = highE; }
    bool before = exact;
    exact_test();
    if (exact && !before) event_angle = Ap;
    if (s1 < highL && highL <= s2) { leaving = true; leave_fraction = (highL - s1) / (s2 - s1); event_angle = highL; }
    if (s1 > lowL && lowL >= s2) { leaving = true; leave_fraction = (lowL - s1) / (s2 - s1); event_angle = lowL; }
  }
  if (A == 0) event_angle = FMod(event_angle - 180, 360);
  if (sep1 > 180 && sep2 > 180) event_angle = 360 - event_angle;
}

void DynamicIterationClass::InitDynamicToRadix(double jd1, double jd2, double pos1, double pos2, int point,
                                               double full_travel, double ref_pos) {
  DynIterationType = 0;
  JD1 = jd1; JD2 = jd2; Pos1 = pos1; Pos2 = pos2; Point1 = point; fullTravel = full_travel; refPos = ref_pos;
}

void DynamicIterationClass::InitParallel(int kind, double ref_pos, int aspect_code, double jd1, double jd2,
                                         double pos1, double pos2, int point1, int point2, int aspect, float eorb,
                                         float lorb, int hit_type) {
  if (kind == 1 || kind == 5 || kind == 7) {
    DynIterationType = 3;
    refPos = ref_pos;
    fullTravel = pos2 - pos1;
  } else {
    DynIterationType = 4;
    fullTravel = pos1 - pos2;
  }
  if (aspect_code == 26) fullTravel = -fullTravel;
  JD1 = jd1; JD2 = jd2; Pos1 = pos1; Pos2 = pos2; Point1 = point1; Point2 = point2; Aspect = aspect;
  EOrb = eorb; LOrb = lorb; HitType = hit_type;
}

void DynamicIterationClass::InitDynamicIngress(double jd1, double jd2, double pos1, double pos2, int point,
                                               double ingress_pos) {
  DynIterationType = 2;
  JD1 = jd1; JD2 = jd2; Pos1 = pos1; Pos2 = pos2; Point1 = point; IngressPos = ingress_pos;
  fullTravel = SignedMod(pos2 - pos1, 180);
}

void DynamicIterationClass::InitDynToDyn(double jd1, double jd2, double pos1, double pos2, int point1, int point2,
                                         int aspect, float eorb, float lorb, int hit_type, double actual_angle,
                                         double hit_ratio) {
  DynIterationType = 1;
  JD1 = jd1; JD2 = jd2; Pos1 = pos1; Pos2 = pos2; Point1 = point1; Point2 = point2; Aspect = aspect;
  EOrb = eorb; LOrb = lorb; HitType = hit_type; ActualEXLAngle = actual_angle; HitRatio = hit_ratio;
  RefAngle = pos1;
}

void DynamicIterationClass::InitStation(double jd1, double jd2, int point, double old_speed) {
  DynIterationType = 5;
  JD1 = jd1; JD2 = jd2; Point1 = point; OldSpeed = old_speed;
}

namespace {
float AspectAngle(int aspect) {
  const AspectDefinition* def = AspectTables().Active.At(aspect);
  return def ? static_cast<float>(def->Angle) : 0.0f;
}

int SignOfValue(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

double ThreePointZeroSolve(double a, double b, double c, double y2) {
  double n = 0, next = 0;
  for (int i = 0; i < 26; ++i) {
    if (a + b == 0) return n;
    next = -2.0 * y2 / (a + b + c * n);
    if (std::fabs(next - n) < 1e-6) return next;
    n = next;
  }
  return next;
}

double ThreePointZero(double y1, double y2, double y3) {
  return ThreePointZeroSolve(y2 - y1, y3 - y2, y1 + y3 - 2.0 * y2, y2);
}

double SecantZero(const std::array<double, 5>& values, const std::array<double, 5>& times) {
  int k = 0;
  for (int i = 1; i < 5 && !k; ++i)
    if (SignOfValue(values[static_cast<std::size_t>(i)]) != SignOfValue(values[0])) k = i;
  if (!k) k = std::fabs(values[4]) <= std::fabs(values[0]) ? 4 : 1;
  const double dv = std::fabs(values[static_cast<std::size_t>(k)] - values[static_cast<std::size_t>(k - 1)]);
  if (dv == 0) return times[static_cast<std::size_t>(k)];
  return times[static_cast<std::size_t>(k)] -
         std::fabs(times[static_cast<std::size_t>(k)] - times[static_cast<std::size_t>(k - 1)]) *
             std::fabs(values[static_cast<std::size_t>(k)]) / dv;
}

bool& DynamicFullAccuracy() {
  static bool full = false;
  return full;
}

// The calendar's quick search of an aspect between two moving points: the separation sampled at
// five moments of the bracket and the zero found by the secant, then again around that estimate.
double DynamicIterationClass::FiveSampleSearch(DynamicPointSet& set, DynamicDataClass& data, int base_slot) {
  const double span = JD2 - JD1;
  const double A = AspectAngle(Aspect);
  const double Ap = A == 0 ? 180.0 : A;
  double tA = Ap, tB = Ap;
  if (HitType == 2) {
    tA = Norm360(Ap - EOrb);
    tB = Norm360(Ap + EOrb);
  } else if (HitType == 3) {
    tA = Norm360(Ap + LOrb);
    tB = Norm360(Ap - LOrb);
  }
  double result = 0;
  for (int pass = 0; pass < 2; ++pass) {
    std::array<double, 5> times{}, values{};
    if (pass == 0) {
      times = {JD1, JD1 + span * 0.25, JD1 + span * 0.5, JD1 + span * 0.75, JD2};
    } else {
      const double t = result;
      times = {t - 54000.0 / 86400.0, t - 21600.0 / 86400.0, t, t + 21600.0 / 86400.0, t + 54000.0 / 86400.0};
    }
    bool faster_is_2 = false, fwd1 = false, back1 = false, fwd2 = false, back2 = false, flip = false, beyond = false;
    double direction = 0;
    std::array<double, 5> speeds{};
    for (int i = 0; i < 5; ++i) {
      CalcDynamicPositions(set, false, times[static_cast<std::size_t>(i)], data, base_slot, 2, WorkSlot, Point1, Point2);
      const DynamicPointPos* p1 = set.DynPos2(Point1);
      const DynamicPointPos* p2 = set.DynPos2(Point2);
      double L1 = p1->Longitude, L2 = p2->Longitude;
      if (i == 0) {
        faster_is_2 = std::fabs(p1->Speed) < std::fabs(p2->Speed);
        direction = faster_is_2 ? p2->Speed : p1->Speed;
        const double width = times[4] - times[0];
        fwd1 = p1->Speed >= 0 && L1 + width * p1->Speed >= 360;
        back1 = p1->Speed < 0 && L1 + width * p1->Speed < 0;
        fwd2 = p2->Speed >= 0 && L2 + width * p2->Speed >= 360;
        back2 = p2->Speed < 0 && L2 + width * p2->Speed < 0;
      }
      speeds[static_cast<std::size_t>(i)] = faster_is_2 ? p2->Speed : p1->Speed;
      if (A == 0) {
        if (L1 > 330 && L2 < 30) L2 += 360;
        if (L2 > 330 && L1 < 30) L1 += 360;
      }
      if (fwd1 && L1 < 180) L1 += 360;
      if (back1 && L1 > 180) L1 -= 360;
      if (fwd2 && L2 < 180) L2 += 360;
      if (back2 && L2 > 180) L2 -= 360;
      double d = faster_is_2 ? L2 - L1 : L1 - L2;
      beyond = A != 180 && (d > 180 || (d > -180 && d < 0));
      if (A == 0) {
        if (i == 0 && beyond) flip = true;
        if (flip) {
          d = -d;
          beyond = false;
        } else {
          beyond = true;
        }
        d = 180 - d;
      } else {
        d = std::fabs(d);
        if (A != 180) d = std::fabs(Norm180(d));
      }
      double value;
      if (direction >= 0) value = beyond ? d - tB : tA - d;
      else value = beyond ? d - tA : tB - d;
      values[static_cast<std::size_t>(i)] = value;
    }
    bool turned = false;
    for (int i = 1; i < 5; ++i) turned |= SignOfValue(speeds[static_cast<std::size_t>(i)]) != SignOfValue(speeds[0]);
    if (turned) {
      const double c = (direction >= 0) != beyond ? tA - tB : tB - tA;
      for (double& v : values) v += c;
    }
    result = SecantZero(values, times);
  }
  return result;
}

double DynamicPointRate(DynamicDataClass& data, int point) {
  if (data.TransitsUsed() && point >= data.FromTP && point <= data.ToTP) return 1;
  if (data.DynMethod() == 2 || data.DynMethod() == 19) {
    const int m = CurrentDynamicSelection().ProgMethod;
    if (m != 13 && m != 14) return data.ProgressionRateOf(m) * data.ZodiacMult();
  }
  return 0;
}

double DynamicTurningMoment(const DynamicStep& step, int p, int q) {
  DynamicPointSet& set = step.Report->PointSet();
  DynamicDataClass& data = *step.Data;
  const int base = step.Report->RadixDynChart();
  const double rp = DynamicPointRate(data, p), rq = q > 0 ? DynamicPointRate(data, q) : 0.0;
  auto rate = [&](int column) {
    const double v = set.DynPos(column, p)->Speed * rp;
    return q > 0 ? v - set.DynPos(column, q)->Speed * rq : v;
  };
  const int start_sign = Sgn(rate(step.StartColumn));
  double lo = step.JD2 - step.DT, hi = step.JD2;
  for (int i = 0; i < 48 && hi - lo > kHalfSecond; ++i) {
    const double mid = (lo + hi) * 0.5;
    CalcDynamicPositions(set, false, mid, data, base, 2, step.WorkSlot, p, q);
    if (Sgn(rate(2)) == start_sign) lo = mid;
    else hi = mid;
  }
  const double t = (lo + hi) * 0.5;
  CalcDynamicPositions(set, false, t, data, base, 2, step.WorkSlot, p, q);
  return t;
}

namespace {
// Where the stations are timed from the library's smoothed speed, the halving stops at a bracket
// this wide (a minute): well outside the few seconds over which the raw speed's sign is unsure.
constexpr double kStationBracket = 60.0 / 86400.0;
constexpr double kTenthSecond = 0.1 / 86400.0;

// The library body of a dynamic point that is a chart point the library places itself (the Earth
// and the south node through the Sun and the north node); kNoSwissBody for any other.
int StationBody(const DynamicPoint* p, const ChartSlot& slot) {
  if (!p || p->PType() != kDynChartPoint) return kNoSwissBody;
  const int point = p->P1() == 2 ? 3 : (p->P1() == 21 ? 20 : p->P1());
  if (point == 4 || point > 50) return kNoSwissBody;
  const int body = SwissBodyOfPoint(point, slot.TrueNode, CalcOptions().TrueBlackMoon);
  return body >= kFirstElementBody && body <= kLastElementBody ? kNoSwissBody : body;
}

// The library's longitudinal speed of a body at ephemeris time `et` with the flags of the chart's
// positions, smoothed. The library gives the part of the speed that the gravitational deflection of
// light adds from a difference over a very short interval, which leaves the speed with a numerical
// noise of about 1e-8 degrees a day: near a slow body's station (Pluto's speed changes by about 5e-9
// degrees a day per second there) its sign flips to and fro over some seconds. That part is taken
// here from the deflection's displacement over `deflection_rate`'s +-0.01 day instead, so that the
// speed's zero is a moment to a hundredth of a second; the mean of the library's own speed over
// some minutes around it agrees to that.
double DeflectionRate(double et, int body, int flags) {
  constexpr double h = 0.01;
  double xx[6];
  auto displacement = [&](double t) {
    if (SwissCalc(t, body, flags, xx, true) < 0) return std::numeric_limits<double>::quiet_NaN();
    const double with = xx[0];
    if (SwissCalc(t, body, flags | kSweFlagNoDeflection, xx, true) < 0) return std::numeric_limits<double>::quiet_NaN();
    return Norm180(with - xx[0]);
  };
  return (displacement(et + h) - displacement(et - h)) / (2 * h);
}
double SpeedWithoutDeflection(double et, int body, int flags) {
  double xx[6];
  if (SwissCalc(et, body, flags | kSweFlagNoDeflection, xx, true) < 0) return std::numeric_limits<double>::quiet_NaN();
  return xx[3];
}
}  // namespace

bool DynamicIterationClass::RefineStation(DynamicPointSet& set, DynamicDataClass& data, int base_slot) {
  Converges = true;
  const double span = JD2 - JD1;
  const ChartSlot& work = ChartTable(WorkSlot);
  const int body = StationBody(set.DynP(Point1), work);
  const bool smooth = body != kNoSwissBody && span > 0;
  // Halving on the sign of the speed: to a minute where the smoothed speed then times the turn,
  // else to a tenth of a second.
  double lo = JD1, hi = JD2, et_lo = 0, et_hi = 0, pos_lo = 0, pos_hi = 0;
  bool lo_moved = false, hi_moved = false;
  int halvings = 0;
  while (hi - lo >= (smooth ? kStationBracket : kTenthSecond)) {
    const double mid = (lo + hi) * 0.5;
    CalcDynamicPositions(set, false, mid, data, base_slot, 2, WorkSlot, Point1);
    const DynamicPointPos* p1 = set.DynPos2(Point1);
    if (Sgn(p1->Speed) == Sgn(OldSpeed)) {
      hi = mid; hi_moved = true; pos_hi = p1->Longitude; et_hi = work.JulianDayET;
    } else {
      lo = mid; lo_moved = true; pos_lo = p1->Longitude; et_lo = work.JulianDayET;
    }
    if (++halvings > 48) { Converges = false; return true; }
  }
  if (lo_moved && hi_moved && std::fabs(Norm180(pos_lo - pos_hi)) > 2.0) return false;
  double t = (lo + hi) * 0.5;
  if (smooth) {
    // The ends' ephemeris times (report time maps onto them linearly within the bracket).
    if (!lo_moved) { CalcDynamicPositions(set, false, lo, data, base_slot, 2, WorkSlot, Point1); et_lo = work.JulianDayET; }
    if (!hi_moved) { CalcDynamicPositions(set, false, hi, data, base_slot, 2, WorkSlot, Point1); et_hi = work.JulianDayET; }
    const int flags = work.Record.Coordinates == 2 && body != 1 ? kSweFlagHelio : kSweFlagSpeed;
    const double rate = (et_hi - et_lo) / (hi - lo);
    const double et_mid = (et_lo + et_hi) * 0.5;
    const double deflection = DeflectionRate(et_mid, body, flags);
    // The secant on the smoothed speed, from the bracket's ends (a straight line to well under a
    // millisecond over a minute), once more from the nearer end when the zero lies outside.
    double a = et_lo, b = et_hi;
    double ga = SpeedWithoutDeflection(a, body, flags) + deflection;
    double gb = SpeedWithoutDeflection(b, body, flags) + deflection;
    double e = std::numeric_limits<double>::quiet_NaN();
    for (int round = 0; round < 4 && std::isfinite(ga) && std::isfinite(gb) && ga != gb; ++round) {
      e = b - gb * (b - a) / (gb - ga);
      if (std::fabs(e - b) < kTenthSecond * 0.01 || std::fabs(e - a) < kTenthSecond * 0.01) break;
      // Keep the two nearest the zero.
      if (std::fabs(e - a) < std::fabs(e - b)) { b = e; gb = SpeedWithoutDeflection(e, body, flags) + deflection; }
      else { a = e; ga = SpeedWithoutDeflection(e, body, flags) + deflection; }
    }
    const double ts = rate != 0 && std::isfinite(e) ? lo + (e - et_lo) / rate : std::numeric_limits<double>::quiet_NaN();
    if (std::isfinite(ts) && ts > JD1 - span && ts < JD2 + span) t = ts;
  }
  t += kOneSecond;  // the moment kept is one second past the turn, as for every refined event
  HitRatio = (t - JD1) / span;
  CalcDynamicPositions(set, false, t, data, base_slot, 2, WorkSlot, Point1);
  return true;
}

bool DynamicIterationClass::RefineHit(DynamicPointSet& set, DynamicDataClass& data, int base_slot) {
  if (DynIterationType == 3 || DynIterationType == 4) return RefineParallel(set, data, base_slot);
  if (DynIterationType == 5) return RefineStation(set, data, base_slot);
  const double span = JD2 - JD1;
  Converges = true;
  // Calendar runs take quick first estimates: a parabola through three samples for a point
  // reaching a radix longitude, the five-sample search for an aspect between two moving points.
  // The point's motion per day of report time: transiting points move at their own speed,
  // progressed points at their ephemeris speed times the rate; directed points have no speed. A
  // point moving at a known rate is timed by Newton's method below, also in calendar runs: it takes
  // fewer trial moments than the parabola and is exact to a fiftieth of a second.
  const double rate = DynamicPointRate(data, Point1);
  if (DynamicRunMode() == 3 && !DynamicFullAccuracy() && span > 0) {
    if (DynIterationType == 0 && rate == 0) {
      const double mid = (JD1 + JD2) * 0.5;
      CalcDynamicPositions(set, false, mid, data, base_slot, 2, WorkSlot, Point1);
      double t = mid + span / 2 * ThreePointZero(Norm180(Pos1 - refPos), Norm180(set.DynPos2(Point1)->Longitude - refPos),
                                                  Norm180(Pos2 - refPos));
      if (span > 0.99 && std::isfinite(t)) {
        const double w = span * 0.1 / 2;
        CalcDynamicPositions(set, false, t, data, base_slot, 2, WorkSlot, Point1);
        const double p = set.DynPos2(Point1)->Longitude;
        CalcDynamicPositions(set, false, t + w, data, base_slot, 2, WorkSlot, Point1);
        Pos2 = set.DynPos2(Point1)->Longitude;
        CalcDynamicPositions(set, false, t - w, data, base_slot, 2, WorkSlot, Point1);
        Pos1 = set.DynPos2(Point1)->Longitude;
        t += w * ThreePointZero(Norm180(Pos1 - refPos), Norm180(p - refPos), Norm180(Pos2 - refPos));
      }
      if (std::isfinite(t) && t > JD1 - span && t < JD2 + span) {
        CalcDynamicPositions(set, false, t, data, base_slot, 2, WorkSlot, Point1);
        HitRatio = (t - JD1) / span;
        return true;
      }
    } else if (DynIterationType == 1) {
      const double t = FiveSampleSearch(set, data, base_slot);
      if (t == 0 || !std::isfinite(t)) {
        DynamicSearchFailed() = true;
        return false;
      }
      HitRatio = (t - JD1) / span;
      CalcDynamicPositions(set, false, t, data, base_slot, 2, WorkSlot, Point1, Point2);
      return true;
    }
  }
  if ((DynIterationType == 0 || DynIterationType == 2) && span > 0 && rate != 0) {
    // Refined from the speed: a few Newton steps from the linear estimate, kept only when they
    // settle inside the bracket; otherwise the halving below decides.
    const double target = DynIterationType == 0 ? refPos : IngressPos;
    const double move = Norm180(Pos2 - Pos1);
    double t = JD1 + (move != 0 ? std::clamp(Norm180(target - Pos1) / move, 0.0, 1.0) : 0.5) * span;
    for (int i = 0; i < 8; ++i) {
      CalcDynamicPositions(set, false, t, data, base_slot, 2, WorkSlot, Point1);
      const DynamicPointPos* p = set.DynPos2(Point1);
      if (p->Speed == 0 || !std::isfinite(p->Speed)) break;
      const double step = Norm180(p->Longitude - target) / (p->Speed * rate);
      if (std::fabs(step) < 2e-7) {  // about 0.02 second
        if (t < JD1 - 2 * kHalfSecond || t > JD2 + 2 * kHalfSecond) break;
        // The moment kept is one second past the crossing, as the halving below keeps it. The
        // point's place a second on follows from its speed, within a thousandth of an arc second
        // of the ephemeris's own: a run asks the ephemeris a quarter less often.
        t += kOneSecond;
        HitRatio = (t - JD1) / span;
        DynamicPointPos* at = set.DynPos2(Point1);
        at->Longitude = Norm360(at->Longitude + at->Speed * rate * kOneSecond);
        return true;
      }
      t -= step;
      if (t < JD1 - span || t > JD2 + span) break;
    }
  }
  double lo = JD1, hi = JD2, pos_lo = 0, pos_hi = 0;
  bool lo_moved = false, hi_moved = false;
  int halvings = 0;
  for (;;) {
    const double mid = (lo + hi) * 0.5;
    CalcDynamicPositions(set, false, mid, data, base_slot, 2, WorkSlot, Point1, DynIterationType == 1 ? Point2 : 0);
    const DynamicPointPos* p1 = set.DynPos2(Point1);
    bool lower = false;
    switch (DynIterationType) {
      case 0: lower = Sgn(Norm180(p1->Longitude - refPos)) == Sgn(fullTravel); break;
      case 1: {
        const double s = Norm360(p1->Longitude - set.DynPos2(Point2)->Longitude);
        bool en, ex, lv;
        double ef = 0, xf = 0, lf = 0, ang = ActualEXLAngle;
        AspectStepEvents(AspectAngle(Aspect), EOrb, LOrb, s, RefAngle, en, ef, ex, xf, lv, lf, ang);
        const bool upper = HitType == 1 ? ex : (HitType == 2 ? en : lv);
        lower = !upper;
        if (lower) RefAngle = s;
        break;
      }
      case 2: lower = Sgn(Norm180(p1->Longitude - IngressPos)) == Sgn(fullTravel); break;
      default: lower = Sgn(p1->Speed) == Sgn(OldSpeed); break;
    }
    if (lower) { hi = mid; hi_moved = true; pos_hi = p1->Longitude; }
    else { lo = mid; lo_moved = true; pos_lo = p1->Longitude; }
    if (hi - lo < kHalfSecond) break;
    if (++halvings > 40) { Converges = false; return true; }
  }
  if (lo_moved && hi_moved && std::fabs(Norm180(pos_lo - pos_hi)) > 2.0) return false;
  // One second after the middle of the last bracket, which lies within a quarter second of the
  // event: the moment shown, cut down to its second, is the first whole second past the event.
  const double t = (lo + hi) * 0.5 + kOneSecond;
  HitRatio = (t - JD1) / span;
  CalcDynamicPositions(set, false, t, data, base_slot, 2, WorkSlot, Point1, DynIterationType == 1 ? Point2 : 0);
  return true;
}

bool DynamicIterationClass::RefineParallel(DynamicPointSet& set, DynamicDataClass& data, int base_slot) {
  const bool decl = data.DoPllDec();
  auto q = [&](int p) { const DynamicPointPos* x = set.DynPos2(p); return decl ? x->Decl : x->Latitude; };
  double lo = JD1, hi = JD2, pos_lo = 0, pos_hi = 0;
  bool lo_moved = false, hi_moved = false;
  int halvings = 0;
  Converges = true;
  for (;;) {
    const double mid = (lo + hi) * 0.5;
    CalcDynamicPositions(set, false, mid, data, base_slot, 2, WorkSlot, Point1, DynIterationType == 4 ? Point2 : 0);
    bool lower;
    if (DynIterationType == 3) {
      lower = Sgn(q(Point1) - refPos) == Sgn(fullTravel);
    } else {
      double q1 = q(Point1), q2 = q(Point2);
      if (Aspect == 26) q2 = -q2;
      double d = q2 - q1;
      if (HitType == 2) d += Aspect == 25 ? -EOrb : EOrb;
      if (HitType == 3) d += Aspect == 25 ? LOrb : -LOrb;
      lower = Sgn(d) == Sgn(fullTravel);
    }
    const double lon = set.DynPos2(Point1)->Longitude;
    if (lower) { hi = mid; hi_moved = true; pos_hi = lon; }
    else { lo = mid; lo_moved = true; pos_lo = lon; }
    if (hi - lo < kHalfSecond) break;
    if (++halvings > 40) { Converges = false; return true; }
  }
  // Only ends that moved are compared (an unmoved end has no longitude of its own).
  if (lo_moved && hi_moved && std::fabs(Norm180(pos_lo - pos_hi)) > 170) return false;
  HitRatio = ((lo + hi) * 0.5 + kOneSecond - JD1) / (JD2 - JD1);
  return true;
}

// ---- Finders -----------------------------------------------------------------------------------

namespace {
// Orb column: the luminary column for a chart point 1 or 3.
int OrbColumnOf(DynamicPoint* p) {
  return p && p->PType() == kDynChartPoint && (p->P1() == 1 || p->P1() == 3) ? kOrbLuminary : kOrbOther;
}
bool InPeriod(const DynamicReportClass& r, double t) { return t > r.JulDayStart() && t <= r.JulDayEnd(); }
}  // namespace

void StoreAspectHitEvents(DynamicReportClass& report, DynamicPointSet& set, double start_pos, double end_pos,
                          int point, int radix_point, int aspect, int column, int end_column, int house_slot,
                          double dt, double jd2, const std::string& symbol, double ratio, int event_type) {
  const double t = jd2 - (1 - ratio) * dt;
  if (!InPeriod(report, t)) return;
  double L;
  if (column >= 2) L = set.DynPos(column, point)->Longitude;
  else L = FMod(start_pos + (FMod(end_pos - start_pos + 180, 360) - 180) * ratio, 360);
  const double R = set.RP(radix_point)->Longitude();
  const bool retro = set.DynPos(end_column, point)->Speed < 0 && event_type != 7;
  const AspectDefinition* def = AspectTables().Active.At(aspect);
  report.StoreTransits(point, def ? def->ID : aspect, radix_point, symbol, L, retro, true, R, R < 0, true,
                       HouseIn(L, house_slot), HouseIn(R, house_slot), t, event_type);
}

namespace {
// The aspects of P to Q within one part of a step, [jd2 - dt, jd2], over which their separation
// moves one way. Every enabled aspect is tested against the part's two separations (no library
// call): NextAspectAngle answers only where a growing separation is next exact, while
// a part's separation may shrink and the entering and leaving events need each aspect's orb
// window too, and asking it would not spare a single position of the library, which is what a
// run's time goes on. `retro_column` gives P's direction for the line: the step's end column, or 2 for
// the moment of each hit when the step was split at a turn.
void AspectHitsInBracket(const DynamicStep& step, int P, int Q, bool enter_leave, int event_type, double jd2,
                         double dt, double LP0, double LP1, double LQ0, double LQ1, int retro_column) {
  DynamicReportClass& report = *step.Report;
  DynamicPointSet& set = report.PointSet();
  if (dt <= 0) return;
  const double s0 = Norm360(LP0 - LQ0), s1 = Norm360(LP1 - LQ1);
  const AspectTablesState& tables = AspectTables();
  // The switched-on longitude aspects (the parallels excluded) by increasing angle, and the largest
  // transiting orb among them.
  struct ListEntry {
    int k;
    float angle;
  };
  std::vector<ListEntry> list;
  float largest_orb = 0.0f;
  const int n = tables.Active.Count() - 2;
  for (int number = 1; number <= n; ++number) {
    const AspectDefinition* def = tables.Active.At(number);
    if (!def || !def->Enabled) continue;
    list.push_back({number, static_cast<float>(def->Angle)});
    for (int column = 0; column <= 1; ++column)
      for (int phase : {kOrbApplying, kOrbSeparating})
        largest_orb = std::max(largest_orb, static_cast<float>(def->OrbOf(kOrbTransiting, column, phase)));
  }
  if (list.empty()) return;
  std::stable_sort(list.begin(), list.end(), [](const ListEntry& x, const ListEntry& y) { return x.angle < y.angle; });
  // The next aspect at or beyond separation x going upwards through 0..360, an aspect of angle A
  // standing both at A and at 360 - A.
  auto next_aspect = [&list](float x, int& number, float& angle) {
    if (x < 180.0f) {
      for (const ListEntry& e : list)
        if (e.angle > x) {
          number = e.k, angle = e.angle;
          return;
        }
      number = list.back().k, angle = 360.0f - list.back().angle;
      return;
    }
    for (auto e = list.rbegin(); e != list.rend(); ++e)
      if (e->angle <= 360.0f - x) {
        number = e->k, angle = 360.0f - e->angle;
        return;
      }
    number = list.front().k, angle = list.front().angle;
  };
  // Only the aspects on the arc the separation passed over (widened by the largest orb when the
  // entering and leaving events are wanted) are tested: a conjunction crossed between 359 and 1
  // degrees is not also an opposition.
  const bool forward = Norm180(s1 - s0) > 0;
  const double lo = forward ? s0 : s1, hi = forward ? s1 : s0;
  const double margin = enter_leave ? largest_orb : 0.0;
  const double a = Norm360(lo - margin), b = Norm360(hi + margin);
  std::vector<int> on_arc;
  int candidate = 0;
  float g = 0.0f;
  next_aspect(static_cast<float>(a), candidate, g);
  for (std::size_t counter = 0; Norm360(b - g) <= 180.0 && counter < list.size(); ++counter) {
    if (Norm360(g - a) < 180.0) on_arc.push_back(candidate);
    if (g == 360.0f) g = 0.0f;
    next_aspect(g + 1.0f, candidate, g);
  }
  for (const int k : on_arc) {
    const AspectDefinition* def = tables.Active.At(k);
    if (!def || !def->Enabled) continue;
    float eorb = 0, lorb = 0;
    if (enter_leave) {
      const int col = OrbColumnOf(set.DynP(Q));
      eorb = static_cast<float>(def->OrbOf(kOrbTransiting, col, kOrbApplying));
      lorb = static_cast<float>(def->OrbOf(kOrbTransiting, col, kOrbSeparating));
    }
    bool en, ex, lv;
    double ef = 0, xf = 0, lf = 0, ang = 0;
    AspectStepEvents(static_cast<float>(def->Angle), eorb, lorb, s0, s1, en, ef, ex, xf, lv, lf, ang);
    const struct { bool on; double f; const char* sym; int type; } events[3] = {
        {ex, xf, "X", 1}, {en && enter_leave, ef, "E", 2}, {lv && enter_leave, lf, "L", 3}};
    for (const auto& e : events) {
      if (!e.on) continue;
      DynamicIterationClass it;
      it.WorkSlot = step.WorkSlot;
      it.InitDynToDyn(jd2 - dt, jd2, s1, s0, P, Q, k, eorb, lorb, e.type, ang, e.f);
      if (!it.RefineHit(set, *step.Data, report.RadixDynChart())) {
        if (DynamicSearchFailed()) return;
        continue;
      }
      const double t = jd2 - (1 - it.HitRatio) * dt;
      if (!InPeriod(report, t)) continue;
      const DynamicPointPos* p = set.DynPos2(P);
      const DynamicPointPos* q = set.DynPos2(Q);
      const bool pr = set.DynPos(retro_column, P)->Speed < 0 && event_type != 7;
      report.StoreTransits(P, def->ID, Q, e.sym, p->Longitude, pr, true, q->Longitude, q->Speed < 0, true,
                           HouseIn(p->Longitude, report.RadixPosChart()), HouseIn(q->Longitude, report.RadixPosChart()),
                           t, event_type);
    }
  }
}
}  // namespace

void FindAspectHits(const DynamicStep& step, int P, int Q, bool enter_leave, int event_type) {
  DynamicPointSet& set = step.Report->PointSet();
  const DynamicPointPos *p0 = set.DynPos(step.StartColumn, P), *p1 = set.DynPos(step.EndColumn, P);
  const DynamicPointPos *q0 = set.DynPos(step.StartColumn, Q), *q1 = set.DynPos(step.EndColumn, Q);
  const double LP0 = p0->Longitude, LP1 = p1->Longitude, LQ0 = q0->Longitude, LQ1 = q1->Longitude;
  if (std::fabs(Norm180(LP1 - LP0)) >= 90 || std::fabs(Norm180(LQ1 - LQ0)) >= 90) return;
  // Where the separation turns within the step, an aspect may be reached and left again before
  // the step's end: each part is searched on its own.
  const double rp = DynamicPointRate(*step.Data, P), rq = DynamicPointRate(*step.Data, Q);
  const int turn0 = Sgn(p0->Speed * rp - q0->Speed * rq), turn1 = Sgn(p1->Speed * rp - q1->Speed * rq);
  if (turn0 == 0 || turn1 != -turn0) {
    AspectHitsInBracket(step, P, Q, enter_leave, event_type, step.JD2, step.DT, LP0, LP1, LQ0, LQ1, step.EndColumn);
    return;
  }
  const double jd1 = step.JD2 - step.DT;
  const double tm = DynamicTurningMoment(step, P, Q);
  const double LPm = set.DynPos2(P)->Longitude, LQm = set.DynPos2(Q)->Longitude;
  AspectHitsInBracket(step, P, Q, enter_leave, event_type, tm, tm - jd1, LP0, LPm, LQ0, LQm, 2);
  if (DynamicSearchFailed()) return;
  AspectHitsInBracket(step, P, Q, enter_leave, event_type, step.JD2, step.JD2 - tm, LPm, LP1, LQm, LQ1, 2);
}

namespace {
// The parallels (pass 0) or contra-parallels (pass 1) of P to Q within [jd2 - dt, jd2], over which
// the difference of their declinations (latitudes) moves one way: a, c the values of P and Q at
// jd2, b, d at the start. True when one was found.
bool ParallelHitsInBracket(const DynamicStep& step, int pass, double jd2, double dt, double a, double b, double c,
                           double d, double radix_value, bool enter_leave, int event_type, int P, int Q) {
  DynamicReportClass& report = *step.Report;
  DynamicPointSet& set = report.PointSet();
  const bool to_radix = event_type == 1 || event_type == 5 || event_type == 7;
  const AspectTablesState& tables = AspectTables();
  const int count = tables.Active.Count();
  const int code = pass == 0 ? kParallelId : kContraParallelId;
  const AspectDefinition* def = tables.Active.At(count - 1 + pass);
  if (!def || !def->Enabled || dt <= 0) return false;
  double s1 = pass == 0 ? a - c : -a - c, s0 = pass == 0 ? b - d : -b - d;
  if (s1 == s0) return false;
  const int r = pass == 0 ? Sgn(a - b) : -Sgn(a - b);
  const double base = pass == 0 ? c : -c;
  const int col = OrbColumnOf(set.DynP(P));
  const float eo = enter_leave ? static_cast<float>(def->OrbOf(kOrbTransiting, col, kOrbApplying)) : 0.0f;
  const float lo = enter_leave ? static_cast<float>(def->OrbOf(kOrbTransiting, col, kOrbSeparating)) : 0.0f;
  const float e = std::fabs(eo) * r, l = std::fabs(lo) * r;
  bool hit = false;
  const struct { int type; const char* sym; double off; double ref; } events[3] = {
      {1, "X", 0.0, base},
      {2, "E", static_cast<double>(e), pass == 0 ? base - e : base + e},
      {3, "L", -static_cast<double>(l), pass == 0 ? base + l : base - l}};
  for (int i = 0; i < (enter_leave ? 3 : 1); ++i) {
    const double s1p = s1 + events[i].off, s0p = s0 + events[i].off;
    if (!(Sgn(s1p) == -Sgn(s0p) && Sgn(s1p) != 0)) continue;
    double f = 1 - s1p / (s1p - s0p);
    DynamicIterationClass it;
    it.WorkSlot = step.WorkSlot;
    it.InitParallel(event_type, events[i].ref, code, jd2 - dt, jd2, s0p, s1p, P, Q, code, e, l, events[i].type);
    if (!it.RefineParallel(set, *step.Data, report.RadixDynChart())) continue;
    hit = true;
    if (it.Converges) f = it.HitRatio;
    const double t = jd2 - (1 - f) * dt;
    if (!InPeriod(report, t)) continue;
    CalcDynamicPositions(set, false, t, *step.Data, report.RadixDynChart(), 2, step.WorkSlot, P, to_radix ? 0 : Q);
    const bool decl = step.Data->DoPllDec();
    const DynamicPointPos* pp = set.DynPos2(P);
    const double first = decl ? pp->Decl : pp->Latitude;
    double second, qlon;
    if (to_radix) {
      second = radix_value;
      qlon = set.RP(Q)->Longitude();
    } else {
      const DynamicPointPos* qp = set.DynPos2(Q);
      second = decl ? qp->Decl : qp->Latitude;
      qlon = qp->Longitude;
    }
    report.StoreTransits(P, code, Q, events[i].sym, first, false, false, second, false, false,
                         HouseIn(pp->Longitude, report.RadixPosChart()), HouseIn(qlon, report.RadixPosChart()), t,
                         event_type);
  }
  return hit;
}
}  // namespace

void FindParallelHits(const DynamicStep& step, double a, double b, double c, double d, double radix_value,
                      bool enter_leave, int event_type, int P, int Q) {
  DynamicReportClass& report = *step.Report;
  DynamicPointSet& set = report.PointSet();
  DynamicDataClass& data = *step.Data;
  const bool to_radix = event_type == 1 || event_type == 5 || event_type == 7;
  const bool decl = data.DoPllDec();
  // A declination (latitude) that turns within the step, or a difference of two that stops growing,
  // may reach a value and leave it again before the step ends: the step is split where the
  // difference's rate changes sign, and each part is searched on its own.
  const double rp = DynamicPointRate(data, P), rq = to_radix ? 0.0 : DynamicPointRate(data, Q);
  auto speed = [&](int column, int point) {
    const DynamicPointPos* x = set.DynPos(column, point);
    return x ? (decl ? x->DeclSpeed : x->LatSpeed) : 0.0;
  };
  for (int pass = 0; pass < 2; ++pass) {
    const double sign = pass == 0 ? 1.0 : -1.0;
    auto rate = [&](int column) {
      return sign * speed(column, P) * rp - (to_radix ? 0.0 : speed(column, Q) * rq);
    };
    const int r0 = Sgn(rate(step.StartColumn)), r1 = Sgn(rate(step.EndColumn));
    bool hit;
    if (r0 != 0 && r1 == -r0 && (rp != 0 || rq != 0)) {
      // The turning moment, to half a second; the values there split the step.
      double lo = step.JD2 - step.DT, hi = step.JD2;
      for (int i = 0; i < 48 && hi - lo > kHalfSecond; ++i) {
        const double mid = (lo + hi) * 0.5;
        CalcDynamicPositions(set, false, mid, data, report.RadixDynChart(), 2, step.WorkSlot, P, to_radix ? 0 : Q);
        if (Sgn(rate(2)) == r0) lo = mid;
        else hi = mid;
      }
      const double tm = (lo + hi) * 0.5;
      CalcDynamicPositions(set, false, tm, data, report.RadixDynChart(), 2, step.WorkSlot, P, to_radix ? 0 : Q);
      const DynamicPointPos* pm = set.DynPos2(P);
      const double am = decl ? pm->Decl : pm->Latitude;
      double cm = c;
      if (!to_radix) {
        const DynamicPointPos* qm = set.DynPos2(Q);
        cm = decl ? qm->Decl : qm->Latitude;
      }
      hit = ParallelHitsInBracket(step, pass, tm, tm - (step.JD2 - step.DT), am, b, cm, d, radix_value, enter_leave,
                                  event_type, P, Q);
      hit |= ParallelHitsInBracket(step, pass, step.JD2, step.JD2 - tm, a, am, c, cm, radix_value, enter_leave,
                                   event_type, P, Q);
    } else {
      hit = ParallelHitsInBracket(step, pass, step.JD2, step.DT, a, b, c, d, radix_value, enter_leave, event_type,
                                  P, Q);
    }
    if (hit) return;
  }
}

void FindIngressHits(const DynamicStep& step, int start_index, int end_index, double start_pos, double end_pos,
                     int point, int event_type, const std::string& symbol) {
  DynamicReportClass& report = *step.Report;
  DynamicPointSet& set = report.PointSet();
  const bool house = symbol == "H";
  // Every boundary between the two indices, in the direction of motion: a fast point can pass two
  // house cusps in one step.
  const int forward = Norm180(end_pos - start_pos) >= 0 ? 1 : -1;
  std::vector<std::pair<int, int>> crossings;  // (boundary k, index entered)
  for (int idx = start_index, guard = 0; idx != end_index && guard < 12; ++guard) {
    int next = forward > 0 ? idx % 12 + 1 : (idx + 10) % 12 + 1;
    crossings.emplace_back(forward > 0 ? next : idx, next);
    idx = next;
  }
  const ChartSlot& pos_chart = ChartTable(report.RadixPosChart());
  for (const auto& [k, entered] : crossings) {
    double B;
    int h1, h2, code, type = event_type;
    if (house) {
      B = pos_chart.Cusps[static_cast<std::size_t>(k)];
      h1 = k;
      h2 = 0;
      code = entered + 100;
    } else {
      B = (k - 1) * 30.0;
      h1 = h2 = HouseIn(B, report.RadixPosChart());
      code = entered + 200;
      const auto& f = CurrentDynamicSelection().EventFlags;
      if (!f[0] && f[1]) type = 2;
    }
    const double s0 = FMod(start_pos - B, 360), s1 = FMod(end_pos - B, 360);
    bool en, ex, lv;
    double ef = 0, xf = 0, lf = 0, ang = 0;
    AspectStepEvents(0, 0, 0, s0, s1, en, ef, ex, xf, lv, lf, ang);
    if (!ex) continue;
    DynamicIterationClass it;
    it.WorkSlot = step.WorkSlot;
    it.InitDynamicIngress(step.JD2 - step.DT, step.JD2, start_pos, end_pos, point, B);
    if (!it.RefineHit(set, *step.Data, report.RadixDynChart())) continue;
    const double f = it.Converges ? it.HitRatio : xf;
    const double t = step.JD2 - (1 - f) * step.DT;
    if (!InPeriod(report, t)) continue;
    const bool retro = Norm360(s1 - s0) > 180;
    report.StoreTransits(point, 1, code, symbol, B, retro, true, B, false, true, h1, h2, t, type);
  }
}

void FindStationHits(const DynamicStep& step, int point, int event_type) {
  DynamicReportClass& report = *step.Report;
  DynamicPointSet& set = report.PointSet();
  const double u = set.DynPos(step.StartColumn, point)->Speed, w = set.DynPos(step.EndColumn, point)->Speed;
  if (std::fabs(u) + std::fabs(w) == 0) return;
  double f = std::fabs(u) / (std::fabs(u) + std::fabs(w));
  DynamicIterationClass it;
  it.WorkSlot = step.WorkSlot;
  it.InitStation(step.JD2 - step.DT, step.JD2, point, w);
  if (!it.RefineHit(set, *step.Data, report.RadixDynChart())) return;
  if (it.Converges) f = it.HitRatio;
  const double t = step.JD2 - (1 - f) * step.DT;
  if (!InPeriod(report, t)) return;
  const double L = set.DynPos2(point)->Longitude;
  const bool retro = w < 0;
  report.StoreTransits(point, -1, 0, retro ? "R" : "D", L, retro, true, -999.0, false, true,
                       HouseIn(L, report.RadixPosChart()), 0, t, event_type);
}

namespace {
// Report time to the time scale of the searches and back. Progressed-to-progressed events (type 6)
// live in the progressed ephemeris, which runs at the progression method's rate (days of ephemeris
// per day of life).
double MapForward(double x, double b, double m, double rate, int type) {
  return type == 6 ? b + (x - b) * m * rate : b + (x - b) * m;
}
double MapBack(double x, double b, double m, double rate, int type) {
  return type == 6 ? b + (x - b) / (m * rate) : b + (x - b) / m;
}
}  // namespace

void FindEclipseEvents(const DynamicStep& step, double sun_start, double sun_end, int event_type, double base,
                       double, double multiplier, double prog_rate) {
  if (!DynamicHooks().FindEclipseInRange) return;
  DynamicReportClass& report = *step.Report;
  const double a = step.JD2 - step.DT, b2 = step.JD2;
  double a1 = MapForward(a, base, multiplier, prog_rate, event_type);
  double b1 = MapForward(b2, base, multiplier, prog_rate, event_type);
  bool found = false;
  int kind = 0;
  double e = 0;
  DynamicHooks().FindEclipseInRange(a1, b1, found, kind, e);
  if (!found) return;
  const double t = MapBack(e, base, multiplier, prog_rate, event_type);
  const double ratio = (t - a) / step.DT;
  if (!InPeriod(report, t)) return;
  // The eclipse's own place: the geocentric Sun at the eclipse moment (universal time) in the
  // zodiac of the report's radix chart, whatever the step's charts hold (a heliocentric chart's
  // Sun is not the Sun seen from the Earth, and a progressed one is not the eclipse's).
  double S = -1.0;
  if (IsValidSlot(report.RadixDynChart())) {
    const double T = (e + GetDeltaT(e) - 2415020.0) / 36525.0;
    double offset = 0.0, distance = 0.0;
    ChartZodiacOffset(report.RadixDynChart(), T, offset);
    CalcSunLongDist(T, offset, S, distance);
  }
  if (S < 0) S = Norm360(Norm180(sun_end - sun_start) * ratio + sun_start);
  const int n = step.Trailing;
  const int point = kind == 1 ? n + 3 : n + 1;
  const AspectDefinition* def = AspectTables().Active.At(kind == 1 ? 1 : 2);
  const double pos = kind == 1 ? S : Norm360(S + 180);
  report.PushWriteTime(true);
  report.StoreTransits(point, def ? def->ID : kind, point, "O", pos, false, true, -999.0, false, true,
                       HouseIn(pos, report.RadixPosChart()), 0, t, event_type);
  report.PopWriteTime();
}

void FindVoidOfCourseEvents(const DynamicStep& step, int event_type, double base, double,
                            double multiplier, double prog_rate) {
  if (!DynamicHooks().FindVoidOfCourse) return;
  DynamicReportClass& report = *step.Report;
  const double a = step.JD2 - step.DT, b2 = step.JD2;
  const double a1 = MapForward(a, base, multiplier, prog_rate, event_type);
  const double b1 = MapForward(b2, base, multiplier, prog_rate, event_type);
  const int n = step.Trailing;
  const int zodiac = ChartTable(report.RadixPosChart()).Record.Zodiac;
  const AspectTablesState& tables = AspectTables();
  double x = std::min(a1, b1);
  const double stop = std::max(a1, b1);
  // A void period under way at the start of the report: search from a few days back so that its
  // end line is not lost.
  if (a <= report.JulDayStart() + 1e-9) x -= 3.0;
  for (int guard = 0; x < stop && guard < 1000; ++guard) {
    int k = 0, asp = 0;
    double moon = 0, partner = 0, s = 0, ingress = 0, s2 = 0;
    if (!DynamicHooks().FindVoidOfCourse(x, zodiac, k, asp, moon, partner, s, ingress, s2)) break;
    // A period that does not end after the moment searched from would be found again and again.
    if (s >= stop || !(s2 > x)) break;
    const double t = MapBack(s, base, multiplier, prog_rate, event_type);
    if (InPeriod(report, t) && asp != 0 && s >= std::min(a1, b1)) {
      const AspectDefinition* def = tables.Active.At(asp);
      report.PushWriteTime(true);
      report.StoreTransits(n + 1, def ? def->ID : asp, n + k, "V", moon, false, true, partner, false, true,
                           HouseIn(moon, report.RadixPosChart()), HouseIn(partner, report.RadixPosChart()), t,
                           event_type);
      report.PopWriteTime();
    }
    const double t2 = MapBack(s2, base, multiplier, prog_rate, event_type);
    if (InPeriod(report, t2) && (s >= std::min(a1, b1) || a <= report.JulDayStart() + 1e-9)) {
      const int sign = static_cast<int>(std::floor(ingress / 30)) + 1;
      const int h = HouseIn(ingress, report.RadixPosChart());
      report.PushWriteTime(true);
      report.StoreTransits(n + 1, 1, 200 + sign, "S", ingress, false, true, ingress, false, true, h, h, t2,
                           event_type);
      report.PopWriteTime();
    }
    // Always move on, past the ingress and never backwards.
    x = std::max(x + 0.001, s2 + 0.001);
  }
}

}  // namespace hy
