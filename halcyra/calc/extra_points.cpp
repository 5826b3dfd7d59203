/*
 * Computes the position of a user-defined extra point in a chart slot and searches for the
 * eclipses that some of these points need. CalcUserPointPosition is the entry: it prepares shared
 * values in the cache, then takes the point from the chart itself, from one base chart whose
 * result is transformed, or from two base charts that are combined. Base charts are copied to
 * temporary slots and sent through the same entry as plain charts. A longitude of -1 means no
 * position, and the helpers write a result only when they have one. Services can be replaced
 * through hooks, some with a library fallback.
 */
#include "halcyra/calc/extra_points.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/element_bodies.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/star_catalogue.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/folders.h"
#include "platform/record_io.h"

namespace hy {

using calc_math::FMod;
using calc_math::NearMidpoint;
using calc_math::Norm360;

namespace {

// The starting value of each calculation. Its longitude of -1 is what callers test for, so a
// helper that returns early reports "no position" without doing anything more.
BodyPosition NoPosition() { return BodyPosition{-1, 0, 1, 0, 0, 0}; }

// Trailing blanks are removed before a file extension is appended or the last word of a name is
// looked for; otherwise the path or the word would be wrong.
std::string RightTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void OwnChart(int slot_number, const UserPointRecord& r, BodyPosition& pos);

// A temporary slot holding a copy of a base chart for the length of one computation.
class BaseSlot {
 public:
  // Works on a copy, so the cached base chart stays unchanged while the calculation addresses it
  // by slot number.
  explicit BaseSlot(const ChartSlot& base) : slot_(AllocTempChartSlot()) { ChartTable(slot_) = base; }
  // The destructor returns the slot on every way out, early returns included. Copying is forbidden
  // because two owners would free the same slot twice.
  ~BaseSlot() { FreeTempChartSlot(slot_); }
  BaseSlot(const BaseSlot&) = delete;
  BaseSlot& operator=(const BaseSlot&) = delete;
  int number() const { return slot_; }

 private:
  int slot_;
};

std::shared_ptr<ChartSlot> CalcBase(const ChartRecord& record, std::int16_t chart_id) {
  auto base = std::make_shared<ChartSlot>();
  base->ChartId = chart_id;
  CalcChartForListing(record, *base);
  return base;
}

// Takes the point's position in the plain chart that a derived chart is built on, then applies the
// transformation the derived chart's type and method call for. A point without a position in the
// base chart keeps -1 and is not transformed.
void BaseRoute(int slot_number, const UserPointRecord& r, BodyPosition& pos) {
  const ChartSlot& chart = ChartTable(slot_number);
  ExtraPointCacheRecord& cache = ExtraPointCache();
  const int type = chart.Record.ChartType, method = chart.Record.Method;
  ChartRecord base_record = chart.Record;
  // Type 1 and method 1 make the base a plain chart, so the call back into CalcUserPointPosition
  // below ends in OwnChart and does not come here again.
  base_record.ChartType = 1;
  base_record.Method = 1;
  // These charts are cast from the base details; the others use their own details for the base
  // chart.
  if (type == 3 || (type == 6 && (method == 48 || method == 49))) base_record.Details = chart.Record.BaseDetails;
  // The base chart is kept by chart id and record, so a later chart with the same id is recalculated.
  if (!cache.Base1 || cache.BaseChartId != chart.ChartId || chart.ChartId == 0 || !(cache.Base1->Record == base_record)) {
    cache.Base1 = CalcBase(base_record, chart.ChartId);
    // The second base belongs to the chart that was cached before. Dropping it makes TwoBaseRoute
    // calculate its pair afresh.
    cache.Base2.reset();
    cache.BaseChartId = chart.ChartId;
  }
  BaseSlot temp(*cache.Base1);
  const ChartSlot& base = ChartTable(temp.number());
  // Through the full routine, so a node point takes the base chart's own moment and offset.
  CalcUserPointPosition(temp.number(), r, pos);
  if (pos.Longitude < 0) return;
  const double L = pos.Longitude;
  double ra = 0, decl = 0, az = 0, alt = 0;
  // Right ascension, declination, azimuth and altitude all come from the base chart's own
  // obliquity, sidereal time and latitude. Several methods below use them in place of the
  // longitude.
  EquatorialOfPosition(L, pos.Latitude, base.Obliquity, base.ZodiacOffset, ra, decl);
  HorizonPosition(ra, decl, base.RAMC, base.LatitudeUsed, az, alt);
  switch (type) {
    case 3:
      // Adds the distance point 5 has moved between the two charts: from 355 to 15 is 20 degrees,
      // so a point at 350 goes to 10.
      pos.Longitude = FMod(FMod(chart.Longitude[5] - base.Longitude[5], 360.0) + L, 360.0);
      break;
    case 7:
      // Method 12 mirrors the longitude about the 90-270 axis, any other method about 0-180: 100
      // becomes 80 or 260.
      pos.Longitude = method == 12 ? FMod(540.0 - L, 360.0) : FMod(360.0 - L, 360.0);
      break;
    case 16:
      break;
    case 6:
      switch (method) {
        case 1: case 48: case 49:
          // Harmonic multiplication: with a rate of 5, longitude 100 gives 500, wrapped to 140.
          // The rate is cut to single precision first.
          pos.Longitude = FMod(static_cast<float>(chart.Record.Rate) * L, 360.0);
          break;
        case 38: {
          // The chart's own two points, not whatever request happens to be in force.
          const int a = chart.Record.TypeParam2, b = chart.Record.TypeParam3;
          double d = 0;
          if (IsValidPointNumber(a) && IsValidPointNumber(b)) d = std::fabs(base.Longitude[a] - base.Longitude[b]);
          // Stretches the zodiac so that the distance between the two points fills the circle: for
          // points at 30 and 120 the factor is 360 / 90 = 4, and longitude 100 becomes 40. Invalid
          // point numbers or a distance near zero leave the factor at 1, which avoids a division
          // by zero.
          const float k = d > 0.0001 ? static_cast<float>(360.0 / d) : 1.0f;
          pos.Longitude = FMod(k * L, 360.0);
          break;
        }
        case 70: pos.Longitude = LongitudeOfDeclination(decl, L, base.Obliquity, false); break;
        case 71: pos.Longitude = LongitudeOfDeclination(decl, L, base.Obliquity, true); break;
        case 72: pos.Longitude = pos.Latitude; break;
        case 73: pos.Longitude = ra; break;
        // A southern declination is wrapped, so -10 is shown as 350 and is not mistaken for "no
        // position".
        case 74: pos.Longitude = FMod(decl, 360.0); break;
        // This and the next method count from the same zero point in opposite directions: azimuth
        // 30 gives 60 here and 300 there.
        case 75: pos.Longitude = FMod(90.0 - az, 360.0); break;
        case 76: pos.Longitude = FMod(az - 90.0, 360.0); break;
        case 77: pos.Longitude = FMod(alt, 360.0); break;
        case 78: case 79: {
          double pv = 0, amp = 0;
          PrimeVerticalPosition(az, alt, pv, amp);
          pos.Longitude = method == 78 ? pv : FMod(amp, 360.0);
          break;
        }
        case 80: {
          double angle = 0;
          auto& crossing = ExtraPointServices().CalcHorizonCrossing;
          // With no crossing service, or when it finds no crossing, the base chart's longitude
          // stays as the result.
          if (crossing && crossing(base.RAMC, base.LatitudeUsed, ra, decl, angle)) pos.Longitude = FMod(360.0 - angle, 360.0);
          break;
        }
        default: break;
      }
      break;
    default: break;
  }
}

// Calculates the point in two plain charts, one from the chart's own details and one from its base
// details, and combines the results. A point missing in either has no position.
void TwoBaseRoute(int slot_number, const UserPointRecord& r, BodyPosition& pos) {
  const ChartSlot& chart = ChartTable(slot_number);
  ExtraPointCacheRecord& cache = ExtraPointCache();
  ChartRecord first = chart.Record;
  first.ChartType = first.Method = 1;
  ChartRecord second = first;
  second.Details = chart.Record.BaseDetails;
  // Both bases must exist and match their records. The check on the second is needed because
  // BaseRoute shares this cache and clears Base2; a chart id of 0 never counts as a match.
  if (!cache.Base1 || !cache.Base2 || cache.BaseChartId != chart.ChartId || chart.ChartId == 0 ||
      !(cache.Base1->Record == first) || !(cache.Base2->Record == second)) {
    cache.Base1 = CalcBase(first, chart.ChartId);
    cache.Base2 = CalcBase(second, chart.ChartId);
    cache.BaseChartId = chart.ChartId;
  }
  BodyPosition a, b;
  {
    // Each block frees its temporary slot before the next one is taken, so only one is held at a
    // time here.
    BaseSlot temp(*cache.Base2);
    CalcUserPointPosition(temp.number(), r, b);
  }
  {
    BaseSlot temp(*cache.Base1);
    CalcUserPointPosition(temp.number(), r, a);
  }
  if (a.Longitude < 0 || b.Longitude < 0) {
    pos.Longitude = -1;
    return;
  }
  if (chart.Record.Method == 37) {
    double d = FMod(a.Longitude - b.Longitude, 360.0);
    // The shorter way round: 350 and 10 are 20 degrees apart, not 340.
    if (d > 180) d = 360 - d;
    pos = a;
    // With longitudes 40 and 130 the distance is 90, and 130 * 360 / 90 = 520 wraps to 160. Below
    // one degree the factor would grow without useful limit, so the midpoint is taken instead.
    pos.Longitude = d >= 1 ? FMod(std::max(a.Longitude, b.Longitude) * 360.0 / d, 360.0)
                           : NearMidpoint(a.Longitude, b.Longitude);
    return;
  }
  pos.Longitude = NearMidpoint(a.Longitude, b.Longitude);
  pos.Latitude = (a.Latitude + b.Latitude) / 2;
  pos.LongitudeSpeed = (a.LongitudeSpeed + b.LongitudeSpeed) / 2;
  pos.LatitudeSpeed = (a.LatitudeSpeed + b.LatitudeSpeed) / 2;
  // Latitude and the speeds are averaged, but the distance and its speed are those of the first
  // chart.
  pos.Distance = a.Distance;
  pos.DistanceSpeed = a.DistanceSpeed;
}

void FixedStar(const ChartSlot& chart, const UserPointRecord& r, BodyPosition& pos) {
  ExtraPointCacheRecord& cache = ExtraPointCache();
  const std::string path = FolderPath(kFolderPointsColors) + RightTrim(r.DataFile) + ".fst";
  auto& load = ExtraPointServices().LoadFixedStarFile;
  if (!load) return;
  // The star list is read again only when the path changes (case ignored) or nothing is held. A
  // failed load returns before the cache is touched, so the stored name and the stored stars
  // always belong together.
  if (CompareTextNoCase(path, cache.StarFile) != 0 || cache.Stars.empty()) {
    std::vector<FixedStarEntry> stars;
    if (!load(path, stars)) return;
    cache.Stars = std::move(stars);
    cache.StarFile = path;
  }
  // Star numbers count from 1, the vector from 0.
  if (r.Param1 < 1 || r.Param1 > static_cast<int>(cache.Stars.size())) return;
  double lon = -1, lat = 0;
  if (!CalcStarPos(cache.Stars[r.Param1 - 1], chart.JulianDayET, lon, lat)) return;
  pos.Longitude = lon;
  pos.Latitude = lat;
  // CalcStarPos knows nothing of the chart's zodiac, so the offset is added here for any zodiac
  // setting but 1.
  if (chart.Record.Zodiac != 1) pos.Longitude = FMod(pos.Longitude + chart.ZodiacOffset, 360.0);
}

// Gives a position only if the part applies to a day or night chart such as this one. The loading,
// counting and calculating services are required; without the day/night service every part
// applies.
void ArabicPart(int slot_number, const ChartSlot& chart, const UserPointRecord& r, BodyPosition& pos) {
  ExtraPointHooks& h = ExtraPointServices();
  if (!h.LoadArabicPartsFile || !h.ArabicPartCount || !h.CalcArabicPart) return;
  if (!h.LoadArabicPartsFile(FolderPath(kFolderPointsColors) + RightTrim(r.DataFile) + ".arp")) return;
  // It is day when the Sun lies less than 180 degrees behind the Ascendant, that is, above the
  // horizon. Ascendant 100 and Sun 350 give -250, wrapped to 110: day.
  const bool day = Norm360(chart.Longitude[22] - chart.Longitude[3]) < 180;
  if (r.Param1 < 1 || r.Param1 > h.ArabicPartCount()) return;
  const int kind = h.ArabicPartDayNight ? h.ArabicPartDayNight(r.Param1) : 0;
  // 0 applies to every chart and 2 to night charts; any other value is treated as a day part.
  const bool applies = kind == 0 || (kind == 2 ? !day : day);
  if (applies) h.CalcArabicPart(slot_number, r.Param1, pos);
}

// Finds the asteroid by its catalogue number if the point's texts hold one, and otherwise by its
// place in the named asteroid file.
void Asteroid(int slot_number, const ChartSlot& chart, const UserPointRecord& r, BodyPosition& pos) {
  const std::string name = RightTrim(r.Name);
  long long n = 0;
  const auto blank = name.rfind(' ');
  // The number is the last word of the name: "Ceres 1" gives 1. A last word that is not a number
  // converts to 0, and the abbreviation is tried next.
  if (blank != std::string::npos) n = std::atoll(name.substr(blank + 1).c_str());
  if (n == 0) n = std::atoll(TrimBlanks(r.Abbreviation).c_str());
  // The number is a 32-bit catalogue number; anything larger is no asteroid.
  if (n > std::numeric_limits<std::int32_t>::max()) return;
  if (n > 0) {
    // One-entry tables: the entry's index is no catalogue number, so nothing is sized by n.
    std::vector<std::string> numbers{"", std::to_string(n)}, names(2);
    std::vector<BodyPosition> positions(2);
    CalcAsteroidPosition(slot_number, chart.JulianDayET, chart.ZodiacOffset, chart.Record.Coordinates, numbers, names,
                         positions, 1);
    pos = positions[1];
    return;
  }
  AsteroidTables& t = Asteroids();
  std::string title;
  bool failed = true;
  ReadAsteroidFile(FolderPath(kFolderPointsColors) + RightTrim(r.DataFile) + ".ast", title, t.AsteroidCount, failed);
  // Param1 is checked against the size of the positions table, which is what it indexes below.
  // Entry 0 is not used.
  if (failed || r.Param1 < 1 || r.Param1 >= static_cast<int>(t.AsteroidPositions.size())) return;
  CalcAsteroidPosition(slot_number, chart.JulianDayET, chart.ZodiacOffset, chart.Record.Coordinates, t.AsteroidNumbers,
                       t.AsteroidNames, t.AsteroidPositions, r.Param1);
  pos = t.AsteroidPositions[r.Param1];
}

void ExtraBody(const ChartSlot& chart, const UserPointRecord& r, BodyPosition& pos) {
  ExtraBodyTables& e = ExtraBodies();
  bool flag = false;
  ReadExtraBodiesFile(FolderPath(kFolderPointsColors) + RightTrim(r.DataFile) + ".dat", e.LoadedPath, e.Count,
                      e.Bodies, e.Abbreviations, e.Names, e.Positions, flag);
  // Bodies count from 1, and the check must follow the read, which sets the count for this file.
  if (r.Param1 < 1 || r.Param1 > e.Count) return;
  CalcExtraBodyPositions(JulianCenturies1900(chart.JulianDayET), chart.ZodiacOffset, chart.Record.Coordinates,
                         e.Count, e.Bodies, e.Positions, r.Param1);
  pos = e.Positions[r.Param1];
}

// Finds the last lunar phase before the chart and takes the Moon's or the Sun's longitude at that
// moment. Parameters 1 to 3 search with `half` set and a target of 0, 4 searches for 0 degrees
// alone, and 5 and 6 for 180. The Sun is used for 2 and 6, the body nearer the Midheaven for 3,
// and the Moon for the rest.
void PriorLunarPhase(const ChartSlot& chart, const UserPointRecord& r, BodyPosition& pos) {
  if (r.Param1 < 1 || r.Param1 > 6) return;
  const double e = FMod(chart.Longitude[1] - chart.Longitude[3], 360.0);
  const bool half = r.Param1 <= 3;
  const double target = (r.Param1 == 5 || r.Param1 == 6) ? 180.0 : 0.0;
  double jd = 0, moon = 0, sun = 0;
  // The chart's own place serves the topocentric Moon (a natal chart has no base place).
  if (!FindLunarPhase(chart.JulianDayET, chart.LatitudeUsed, chart.Record.Details.Longitude, e, target, true, 0, 0,
                      half, jd, moon, sun))
    return;
  double lon;
  switch (r.Param1) {
    case 2: case 6: lon = sun; break;
    case 3: {
      // The search returns longitudes without the zodiac offset, so it is taken off the Midheaven
      // before comparing and added to the chosen body at the end. With the Midheaven at 10, the
      // Moon at 15 and the Sun at 195, the distances are 5 and 175, and the Moon is taken.
      const double mc = chart.Longitude[23] - ExtraPointCache().ZodiacOffset;
      const double dm = std::fabs(calc_math::Norm180(moon - mc)), ds = std::fabs(calc_math::Norm180(sun - mc));
      lon = dm < ds ? moon : sun;
      break;
    }
    default: lon = moon; break;
  }
  pos.Longitude = FMod(lon + ExtraPointCache().ZodiacOffset, 360.0);
}

void PriorEclipse(const ChartSlot& chart, const UserPointRecord& r, BodyPosition& pos) {
  if (r.Param1 < 1 || r.Param1 > 4) return;
  auto& find = ExtraPointServices().FindEclipseBefore;
  // The chart's moment is in ephemeris time, but the eclipse search works in universal time; Delta
  // T is held in hours, hence the division by 24.
  const double jd_ut = chart.JulianDayET - chart.DeltaTHours / 24.0;
  // Parameter 1 accepts either kind of eclipse, 2 any solar one, 3 a solar one that is not
  // partial, and 4 a lunar one.
  const int kind = r.Param1 == 1 ? 0 : (r.Param1 == 4 ? 2 : 1);
  double ejd = 0;
  int found = 0;
  const bool ok = find ? find(jd_ut, kind, r.Param1 == 3, ejd, found)
                       : LibraryEclipseBefore(jd_ut, kind, r.Param1 == 3, ejd, found);
  if (!ok) return;
  // Nothing between here and the release at the end returns early, which is what keeps this slot
  // from being lost.
  int temp = AllocTempChartSlot();
  ChartSlot& t = ChartTable(temp);
  t.Record.Zodiac = chart.Record.Zodiac;
  t.Record.Coordinates = 1;
  t.TrueNode = chart.TrueNode;
  // Back from universal to ephemeris time: Delta T is in days here and becomes centuries when
  // divided by 36525.
  const double T = JulianCenturies1900(ejd) + GetDeltaT(ejd) / 36525.0;
  ChartZodiacOffset(&t, T, ExtraPointCache().ZodiacOffset);
  CalcPlanetPositions(t, 1, 3, T, ExtraPointCache().ZodiacOffset);
  // The point stands where the eclipsed body was: the Moon (1) for a lunar eclipse, the Sun (3)
  // for a solar one.
  const int body = found == 2 ? 1 : 3;
  pos.Longitude = t.Longitude[body];
  pos.Latitude = t.Latitude[body];
  FreeTempChartSlot(temp);
}

// Relies on the Sun's place and the time that CalcUserPointPosition has just put in the cache, so
// it must not be called before that step. A registered node service takes precedence over the
// built-in calculation.
void PlanetNode(const ChartSlot& chart, const UserPointRecord& r, BodyPosition& pos) {
  ExtraPointCacheRecord& c = ExtraPointCache();
  double asc = 0, desc = 0, asc_speed = 0, desc_speed = 0;
  bool done = false;
  auto& node = ExtraPointServices().CalcPlanetaryNodePosition;
  if (node) {
    done = node(r.Param1, chart.Record.Coordinates, c.SunCenturies, c.SunCenturies2, c.ZodiacOffset, c.SunLongitude,
                c.SunDistance, c.SunLongitude2, c.SunDistance2, ReadPlanetParameters(r.Param1), asc, desc, asc_speed,
                desc_speed);
  } else {
    CalcNodesApsides(r.Param1, chart.Record.Coordinates, c.SunCenturies, c.ZodiacOffset, asc, desc, asc_speed,
                     desc_speed, done);
  }
  if (!done) return;
  // Param2 of 0 asks for the ascending node; any other value gives the descending one.
  pos.Longitude = r.Param2 == 0 ? asc : desc;
  pos.LongitudeSpeed = r.Param2 == 0 ? asc_speed : desc_speed;
}

// Calculates the point from the chart in the slot, whatever its type. The result is set to "no
// position" first, so an unknown point type or a helper that gives up needs no handling here.
void OwnChart(int slot_number, const UserPointRecord& r, BodyPosition& pos) {
  const ChartSlot& chart = ChartTable(slot_number);
  pos = NoPosition();
  ExtraPointCache().ZodiacOffset = chart.ZodiacOffset;
  switch (r.PointType) {
    case UserPointType::kPoint:
      if (IsValidPointNumber(r.Param1)) {
        pos = GetPointPosition(chart, r.Param1);
        pos.DistanceSpeed = 0;
      }
      break;
    case UserPointType::kMidpoint:
      if (IsValidPointNumber(r.Param1) && IsValidPointNumber(r.Param2)) {
        const int a = r.Param1, b = r.Param2;
        pos.Longitude = NearMidpoint(chart.Longitude[a], chart.Longitude[b]);
        pos.Latitude = (chart.Latitude[a] + chart.Latitude[b]) / 2;
        pos.LongitudeSpeed = (chart.LongitudeSpeed[a] + chart.LongitudeSpeed[b]) / 2;
        pos.LatitudeSpeed = (chart.LatitudeSpeed[a] + chart.LatitudeSpeed[b]) / 2;
      }
      break;
    case UserPointType::kFixedPosition: pos.Longitude = r.FixedLongitude; break;
    case UserPointType::kFixedStar: FixedStar(chart, r, pos); break;
    case UserPointType::kArabicPart: ArabicPart(slot_number, chart, r, pos); break;
    case UserPointType::kAsteroid: Asteroid(slot_number, chart, r, pos); break;
    case UserPointType::kExtraBody: ExtraBody(chart, r, pos); break;
    case UserPointType::kPriorLunarPhase: PriorLunarPhase(chart, r, pos); break;
    case UserPointType::kPriorEclipse: PriorEclipse(chart, r, pos); break;
    case UserPointType::kNode: PlanetNode(chart, r, pos); break;
    default: break;
  }
}

}  // namespace

// One set of services for the process, handed out by reference. Callers test a hook before using
// it, because it may be empty.
ExtraPointHooks& ExtraPointServices() {
  static ExtraPointHooks hooks;
  return hooks;
}
// Replaces the whole set. To add a single service, copy the current set, change the copy and pass
// that.
void SetExtraPointHooks(ExtraPointHooks hooks) { ExtraPointServices() = std::move(hooks); }

// Shared by every chart slot: base charts, star list, Sun places and the current zodiac offset.
// Calculations overwrite it as they go, so concurrent calls would disturb each other.
ExtraPointCacheRecord& ExtraPointCache() {
  static ExtraPointCacheRecord cache;
  return cache;
}
void ResetExtraPointCache() { ExtraPointCache() = ExtraPointCacheRecord{}; }

namespace {

// The library marks an eclipse outside its Saros tables with a huge number.
int SarosFromLibrary(double value) {
  return std::fabs(value) < 10000 ? static_cast<int>(std::lround(value)) : 0;
}

void FillSolarEclipse(int flags, const double tret[10], EclipseRecord& r) {
  r.JulianDayUT = tret[0];
  // Tested from hybrid (3) through total (2) to annular (1); what is left is partial and gets 0.
  r.Type = (flags & SE_ECL_ANNULAR_TOTAL) ? 3 : (flags & SE_ECL_TOTAL) ? 2 : (flags & SE_ECL_ANNULAR) ? 1 : 0;
  // Days from the beginning to the end of the whole eclipse. Missing contact times give 0 instead
  // of a negative length.
  r.Duration = tret[3] > tret[2] ? tret[3] - tret[2] : 0;
  char serr[AS_MAXCH];
  double geopos[10] = {}, attr[20] = {}, xx[6] = {};
  // If the library cannot place the eclipse, magnitude, series and place keep the record's
  // defaults, while the time and type stay valid.
  if (swe::SolEclipseWhere(tret[0], SEFLG_SWIEPH, geopos, attr, serr) >= 0) {
    r.Magnitude = attr[8];
    r.SarosSeries = SarosFromLibrary(attr[9]);
    r.GreatestLongitude = geopos[0];
    r.GreatestLatitude = geopos[1];
  }
  std::copy(tret, tret + 10, r.Contacts.begin());
  if (swe::CalcUt(tret[0], SE_SUN, SEFLG_SWIEPH, xx, serr) >= 0) r.Longitude = xx[0];
}

void FillLunarEclipse(int flags, const double tret[10], EclipseRecord& r) {
  r.JulianDayUT = tret[0];
  r.Type = (flags & SE_ECL_TOTAL) ? 2 : (flags & SE_ECL_PARTIAL) ? 1 : 0;
  // Contacts 6 and 7 are the beginning and end of the penumbral phase, so this is the length of
  // the whole eclipse in days.
  r.Duration = tret[7] > tret[6] ? tret[7] - tret[6] : 0;
  char serr[AS_MAXCH];
  double attr[20] = {}, xx[6] = {};
  if (swe::LunEclipseHow(tret[0], SEFLG_SWIEPH, nullptr, attr, serr) >= 0) {
    // A penumbral eclipse does not reach the umbra, so its penumbral magnitude is the one to show.
    r.Magnitude = r.Type == 0 ? attr[1] : attr[0];
    r.UmbralMagnitude = attr[0];
    r.PenumbralMagnitude = attr[1];
    r.SarosSeries = SarosFromLibrary(attr[9]);
  }
  std::copy(tret, tret + 10, r.Contacts.begin());
  if (swe::CalcUt(tret[0], SE_MOON, SEFLG_SWIEPH, xx, serr) >= 0) r.Longitude = xx[0];
}

}  // namespace

// Finds the nearest eclipse at or before `jd` when `latest` is set, otherwise at or after it. Kind
// 1 looks for solar eclipses only, 2 for lunar only, and any other value for both. When nothing is
// found, `record` and `found_kind` are left as they were.
bool LibraryEclipseSearch(double jd, int kind, bool non_partial, bool latest, EclipseRecord& record, int& found_kind) {
  EnsureSwissEphPath();
  char serr[AS_MAXCH];
  double solar[10] = {}, lunar[10] = {};
  int solar_flags = 0, lunar_flags = 0;
  const int backward = latest ? 1 : 0;
  // Guards against a result on the wrong side of the starting moment, which is then treated as not
  // found.
  auto in_range = [&](double t) { return latest ? t <= jd : t >= jd; };
  if (kind != 2) {
    // The library's type filter does not take total, annular and hybrid together: step past
    // partial eclipses one by one instead (a run of them is short).
    double from = jd;
    for (int tries = 0; tries < 12; ++tries) {
      solar_flags = swe::SolEclipseWhenGlob(from, SEFLG_SWIEPH, 0, solar, backward, serr);
      if (solar_flags <= 0 || !in_range(solar[0])) {
        solar_flags = 0;
        break;
      }
      if (!non_partial || !(solar_flags & SE_ECL_PARTIAL)) break;
      // Moves a day past the rejected eclipse so that the next call cannot return it again.
      // Clearing the flags means that running out of tries counts as no solar eclipse.
      from = solar[0] + (latest ? -1.0 : 1.0);
      solar_flags = 0;
    }
  }
  if (kind != 1) {
    // `non_partial` has no effect on lunar eclipses; they are accepted whatever their type.
    lunar_flags = swe::LunEclipseWhen(jd, SEFLG_SWIEPH, 0, lunar, backward, serr);
    if (lunar_flags <= 0 || !in_range(lunar[0])) lunar_flags = 0;
  }
  if (solar_flags == 0 && lunar_flags == 0) return false;
  // With both kinds found, the one nearer the starting moment wins: the later when searching
  // backward, the earlier when searching forward. A tie goes to the solar eclipse.
  const bool solar_wins =
      solar_flags != 0 && (lunar_flags == 0 || (latest ? solar[0] >= lunar[0] : solar[0] <= lunar[0]));
  record = EclipseRecord{};
  if (solar_wins) {
    FillSolarEclipse(solar_flags, solar, record);
    found_kind = 1;
  } else {
    FillLunarEclipse(lunar_flags, lunar, record);
    found_kind = 2;
  }
  return true;
}

bool LibraryEclipseBefore(double jd, int kind, bool non_partial, double& eclipse_jd, int& found_kind) {
  EclipseRecord record;
  if (!LibraryEclipseSearch(jd, kind, non_partial, true, record, found_kind)) return false;
  eclipse_jd = record.JulianDayUT;
  return true;
}

// Reads one planet's 13 doubles from a file of fixed 104-byte records; planet 3 starts at byte
// 208. A number below 1, a missing file or a short record yields all zeros.
std::array<double, 13> ReadPlanetParameters(int planet) {
  std::array<double, 13> values{};
  constexpr std::size_t kRecordSize = 13 * sizeof(double);
  if (planet < 1) return values;
  const std::string path = MatchFileNameNoCase(FolderPath(kFolderProgram) + "planparm.fil");
  std::ifstream in(path, std::ios::binary);
  if (!in || !in.seekg(static_cast<std::streamoff>(planet - 1) * kRecordSize)) return values;
  char bytes[kRecordSize];
  if (!in.read(bytes, kRecordSize)) return values;
  RecordReader reader(std::string_view(bytes, kRecordSize));
  // Read into a second array first, so a failure part way never returns a mixture of values and
  // zeros.
  std::array<double, 13> read{};
  for (double& v : read) v = reader.Double();
  if (reader.ok()) values = read;
  return values;
}

// Longitude and latitude are written even for a star that is not known, so the return value must
// be checked before they are used.
bool CalcStarPos(const FixedStarEntry& star, double jd_et, double& longitude, double& latitude) {
  StarPlace place;
  const bool known = CalcStarPlace(star, jd_et, place);
  longitude = place.Longitude;
  latitude = place.Latitude;
  return known;
}

// Chooses how a point is calculated from the chart's type and method and the kind of point. It
// also calls itself indirectly for base charts and for Arabic-part terms, and since each call sets
// the shared zodiac offset again, an outer calculation should not expect its value to survive an
// inner one.
void CalcUserPointPosition(int slot_number, const UserPointRecord& r, BodyPosition& pos) {
  pos = NoPosition();
  const ChartSlot& chart = ChartTable(slot_number);
  ExtraPointCacheRecord& cache = ExtraPointCache();
  cache.ZodiacOffset = chart.ZodiacOffset;
  if (r.PointType == UserPointType::kNode) {
    const double T = JulianCenturies1900(chart.JulianDayET);
    // The Sun's two places are kept for the last moment used, so several node points of one chart
    // share one calculation.
    if (T != cache.SunCenturies) {
      cache.SunCenturies = T;
      CalcSunLongDist(T, cache.ZodiacOffset, cache.SunLongitude, cache.SunDistance);
      // 1.1408e-6 centuries of 36525 days is about 0.0417 day, an hour later. The second place
      // lets a node service see how things change with time.
      cache.SunCenturies2 = T + 1.1408e-6;
      CalcSunLongDist(cache.SunCenturies2, cache.ZodiacOffset, cache.SunLongitude2, cache.SunDistance2);
    }
  }
  // Chart points and their midpoints are read from the finished chart whatever its type, because
  // its slot already holds the derived positions; transforming them again would be wrong.
  if (r.PointType == UserPointType::kPoint || r.PointType == UserPointType::kMidpoint) {
    OwnChart(slot_number, r, pos);
    return;
  }
  const int type = chart.Record.ChartType, method = chart.Record.Method;
  if (type == 3 || type == 6 || type == 7 || type == 16) {
    BaseRoute(slot_number, r, pos);
    return;
  }
  if (type == 5) {
    if (method == 14 && r.PointType == UserPointType::kFixedPosition) return;
    // These methods combine two charts. An Arabic part is left out and calculated from the
    // combined chart's own positions below.
    if ((method == 2 || method == 3 || method == 4 || method == 37) && r.PointType != UserPointType::kArabicPart) {
      TwoBaseRoute(slot_number, r, pos);
      return;
    }
  }
  OwnChart(slot_number, r, pos);
}

namespace {

// Points drawn in the extra ring of a slot, kept with the chart's id, moment and first cusp so
// that it can be told later whether the slot still holds the same chart.
struct RecordedRing {
  // The chart the points were drawn for.
  std::int16_t ChartId = 0;
  double JulianDayET = 0;
  double Ascendant = 0;
  std::vector<ExtraRingPoint> Points;
};

std::map<int, RecordedRing>& RecordedRings() {
  static std::map<int, RecordedRing> rings;
  return rings;
}

}  // namespace

void RecordExtraRingPoints(int slot, std::vector<ExtraRingPoint> points) {
  if (!IsValidSlot(slot)) return;
  // At most 100 points are kept; the rest are dropped from the end.
  if (points.size() > 100) points.resize(100);
  const ChartSlot& chart = ChartTable(slot);
  RecordedRings()[slot] = RecordedRing{chart.ChartId, chart.JulianDayET, chart.Cusps[1], std::move(points)};
}

// Returns nothing once the slot holds another chart, so old points are never shown with a new one.
// The stale entry stays in the map until the slot is recorded again.
std::vector<ExtraRingPoint> ExtraRingPointsOf(int slot) {
  const auto it = RecordedRings().find(slot);
  if (it == RecordedRings().end() || !IsValidSlot(slot)) return {};
  const ChartSlot& chart = ChartTable(slot);
  const RecordedRing& r = it->second;
  // Exact comparison of the doubles works because they are copies of the slot's own values. The
  // first cusp catches a chart with the same id and moment but another place.
  if (r.ChartId != chart.ChartId || r.JulianDayET != chart.JulianDayET || r.Ascendant != chart.Cusps[1]) return {};
  return r.Points;
}

}  // namespace hy
