/*
 * Makes a derived chart by copying a base chart and replacing the longitude of each point:
 * multiplied by a harmonic, moved to a Vedic division, reflected, or exchanged for another
 * coordinate. CalcHarmonic reads the current subsidiary request, settles the multiplier and the
 * slot, transforms the points in one loop, then redoes houses where the method needs it, point
 * order and placements. DivisionLongitude holds the Vedic rules. One Vedic case leaves this path
 * early and calculates a fresh natal chart instead.
 */
#include <cmath>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

namespace {

using calc_math::FMod;

double Mod360(double x) { return FMod(x, 360.0); }

// The Vedic division of a longitude (methods 50..69).
double DivisionLongitude(int method, double lon) {
  // Number of parts per sign, indexed by method minus 50, so the method must lie within 50 to 69.
  static const int kN[20] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 20, 24, 27, 30, 40, 45, 60, 11};
  const int n = kN[method - 50];
  // Signs and parts count from 0: s is the sign, d the part within it, r the distance into that
  // part. Most cases choose only the new sign, and the last line stretches the part to fill it.
  // Method 52 at 40 degrees: s is 1, d is 1, r is 2.5, so the sign is 4 and the result 120 + 10 =
  // 130.
  const int s = static_cast<int>(std::floor(lon / 30.0));
  const double w = 30.0 / n;
  const double in_sign = FMod(lon, 30.0);
  const int d = static_cast<int>(std::floor(in_sign / w));
  const double r = FMod(lon, w);
  int sign = 0;
  switch (method) {
    case 50: {
      // Shifting by 15 makes the half-sign limits fall on multiples of 30, and each result lands
      // between 90 and 150. A longitude of 5 gives 20 + 120 = 140, and 20 gives 5 + 90 = 95.
      const double x = Mod360(lon + 15.0);
      const int k = static_cast<int>(std::floor(x / 30.0));
      return FMod(x, 30.0) + (k % 2 == 1 ? 90.0 : 120.0);
    }
    case 51: sign = (s + 4 * d) % 12; break;
    case 52: sign = (s + 3 * d) % 12; break;
    // For these the parts follow each other round the whole circle, so plain multiplication gives
    // the same kind of result.
    case 53: case 54: case 56: case 57: case 59: return Mod360(n * lon);
    case 55: sign = s % 2 == 0 ? (s + d) % 12 : (s + 6 + d) % 12; break;
    case 58: sign = s % 2 == 0 ? (s + d) % 12 : (s + 8 + d) % 12; break;
    case 60: case 68: sign = (s + d) % 12; break;
    case 61: case 67: sign = (d + (s % 3) * 4) % 12; break;
    case 62: sign = (d + (s % 3 == 0 ? 0 : s % 3 == 1 ? 8 : 4)) % 12; break;
    case 63: sign = (d + (s % 2 == 0 ? 4 : 3)) % 12; break;
    case 64: sign = (d + (s % 4) * 3) % 12; break;
    case 65: {
      // The parts are unequal here, so whole degrees pick the sign and d is not used.
      const int g = static_cast<int>(std::floor(in_sign));
      if (s % 2 == 0) sign = g <= 4 ? 0 : g <= 9 ? 10 : g <= 17 ? 8 : g <= 24 ? 2 : 6;
      else sign = g <= 4 ? 1 : g <= 11 ? 5 : g <= 19 ? 11 : g <= 24 ? 9 : 7;
      // The position inside the sign is not kept. The small addition puts the point just past the
      // boundary, clear of rounding into the sign before.
      return sign * 30.0 + 0.00003;
    }
    case 66: sign = s % 2 == 0 ? d % 12 : (d + 6) % 12; break;
    // Counts backwards: part 0 stays at sign 0, part 1 goes to sign 11.
    case 69: sign = (12 - d) % 12; break;
    default: return lon;
  }
  return sign * 30.0 + n * r;
}

}  // namespace

// A target_slot of 0 makes a new chart and lists it; otherwise the given slot is recalculated and
// keeps its id.
void CalcHarmonic(int base_slot, int target_slot) {
  const SubsidiaryRequestRecord req = SubsidiaryRequest();
  const int method = req.Method;
  const bool converse = (req.Options & ChartOption::kConverse) != 0;
  // Checked before a slot or an id is taken, so that a refused request leaves no orphan chart.
  if (req.ChartType == ChartType::kVedic && method != 1 && (method < 50 || method > 69)) {
    ShowMessage("The Vedic chart cannot be calculated: unknown method " + std::to_string(method) + ".",
                kMbIconExclamation, "Halcyra");
    return;
  }
  if (req.ChartType == ChartType::kVedic && method == 1) {
    const ChartSlot& base = ChartTable(base_slot);
    const int sid = SubsidiaryOptions().SidAyanamsa;
    // A base already in the chosen zodiac needs no new calculation; it falls through and is copied
    // with its longitudes unchanged.
    if (base.Record.Zodiac != sid) {
      // A fresh natal chart in the Vedic zodiac; it takes its own slot and id, and no other.
      ChartRecord record = base.Record;
      record.Zodiac = static_cast<std::uint8_t>(sid);
      record.ChartType = ChartType::kNatal;
      record.Method = ChartMethod::kChart;
      StoringNewChart() = true;
      if (target_slot == 0) {
        CalcAndStoreChart(record, "", {}, "", 0, 0, 0);
        const int row = ChartListRowOf(ChartTable(CurrentChart()).ChartId);
        if (row > 0 && SubsidiaryWindowHooks().select_new_chart) SubsidiaryWindowHooks().select_new_chart(row);
      } else {
        CalcAndStoreChart(record, "", {}, "", 0, target_slot, 0);
        CurrentChart() = target_slot;
      }
      return;
    }
  }

  float h = 1.0f;
  const ChartSlot& base0 = ChartTable(base_slot);
  if (method == 1 && req.ChartType != ChartType::kVedic) {
    // A converse harmonic runs the other way round: at 2, longitude 50 becomes -100, or 260.
    h = static_cast<float>(req.Rate);
    if (converse) h = -h;
  } else if (method == ChartMethod::kArcTransform) {
    const double a = base0.Longitude[std::clamp<int>(req.TypeParam2, 1, kMaxPoints)];
    const double b = base0.Longitude[std::clamp<int>(req.TypeParam3, 1, kMaxPoints)];
    const double arc = std::fabs(b - a);
    // The harmonic that brings the two points together: at 10 and 100 the arc is 90 and h is 4,
    // which puts both at 40. Points almost on the same degree use 1, as the division would blow
    // up.
    h = arc > 0.0001 ? static_cast<float>(360.0 / arc) : 1.0f;
  }

  int slot = target_slot;
  if (target_slot == 0) slot = TakeNewChartSlot(base_slot);
  CurrentChart() = slot;
  // A chart recalculated in its own slot keeps its id.
  const std::int16_t kept_id = target_slot != 0 ? ChartTable(target_slot).ChartId : 0;
  CopyChartSlot(base_slot, slot, base_slot > kLastListSlot, base_slot > kLastListSlot);
  if (target_slot != 0) ChartTable(slot).ChartId = kept_id;
  const ChartSlot& base = ChartTable(base_slot);
  ChartSlot& c = ChartTable(slot);
  if (target_slot == 0) c.ChartId = static_cast<std::int16_t>(LastChartId());
  c.Saved = c.RecordNumber > 0;
  c.CuspOneIsAscendant = c.CuspTenIsMidheaven = false;
  c.Record.Method = static_cast<std::uint8_t>(method);
  if (req.ChartType == ChartType::kVedic) {
    c.Record.ChartType = method == 1 ? ChartType::kNatal : ChartType::kVedic;
  } else if (req.ChartType == ChartType::kAntiscia && (method == 12 || method == 13)) {
    c.Record.ChartType = ChartType::kAntiscia;
  } else {
    c.Record.ChartType = ChartType::kHarmonic;
  }

  if (method == ChartMethod::kAge || method == ChartMethod::kAgePlusOne) {
    const ChartDetails& d = req.Details;
    const double ut = d.Moment.Hour + d.Moment.Minute / 60.0 + d.Moment.Second / 3600.0 + d.Zone.ZoneHours;
    const double jd = JulianDayEx(d.Moment.Day + ut / 24.0, d.Moment.Month, d.Moment.Year, false);
    // Age in years, with both moments in universal time; the birth is stored in ephemeris time,
    // hence the Delta T taken off. Converse negates the age before one is added, so 30.5 becomes
    // -30.5 and then -29.5.
    double age = (jd - (base.JulianDayET - base.DeltaTHours / 24.0)) / 365.24219907;
    if (converse) age = -age;
    h = static_cast<float>(method == ChartMethod::kAge ? age : age + 1.0);
    c.Record.Details = req.Details;
    c.Record.BaseDetails = base.Record.Details;
    c.Record.BaseDetails.Name = TrimBlanks(TrimNull(c.Record.BaseDetails.Name));
  }
  if (req.ChartType != ChartType::kVedic && method == 1) c.Record.Rate = std::fabs(h);
  if (method == ChartMethod::kArcTransform) {
    c.Record.TypeParam2 = req.TypeParam2;
    c.Record.TypeParam3 = req.TypeParam3;
    // Records the arc between the points, not the harmonic made from it.
    c.Record.Rate = std::fabs(base.Longitude[std::clamp<int>(req.TypeParam3, 1, kMaxPoints)] -
                              base.Longitude[std::clamp<int>(req.TypeParam2, 1, kMaxPoints)]);
  }
  if (method == ChartMethod::kAge || method == ChartMethod::kAgePlusOne) c.Record.Rate = h;

  const bool vedic = req.ChartType == ChartType::kVedic;
  // The groups decide which branch of the loop runs and whether the houses are redone. A method in
  // no group and without a branch of its own leaves the longitudes as copied.
  const bool scaled = !vedic && (method == 1 || method == 38 || method == 48 || method == 49);
  const bool divisional = vedic && method >= 50 && method <= 69;
  const bool analogue = !vedic && method >= 72 && method <= 80;
  for (int p = 1; p <= NumPoints(); ++p) {
    double& l = c.Longitude[p];
    if (scaled) {
      l = Mod360(h * l);
    } else if (!vedic && method == 12) {
      // Reflects about the axis through 90 and 270: 100 becomes 80. Using 540 and not 180 keeps
      // the difference positive for longitudes up to 360.
      l = Mod360(540.0 - l);
    } else if (!vedic && method == 13) {
      l = Mod360(360.0 - l);
    } else if (!vedic && (method == 70 || method == 71)) {
      l = LongitudeOfDeclination(c.Declination[p], l, c.Obliquity, method == 71);
    } else if (analogue) {
      double az = 0, alt = 0;
      if (method >= 75 && method <= 79) PointAzimuthAltitude(c, p, az, alt);
      switch (method) {
        case 72: l = Mod360(c.Latitude[p]); break;
        case 73: l = c.RightAscension[p]; break;
        case 74: l = Mod360(c.Declination[p]); break;
        case 75: l = Mod360(90.0 - az); break;
        case 76: l = Mod360(270.0 - az); break;
        // Altitudes below the horizon wrap round the circle, so -10 is stored as 350.
        case 77: l = Mod360(alt); break;
        case 78: l = Mod360(calc_math::RadToDeg(std::atan2(-TanD(alt), SinD(az)))); break;
        case 79: l = Mod360(calc_math::RadToDeg(std::asin(CosD(alt) * CosD(az)))); break;
        case 80: {
          // Measured the zodiac's way round from the Ascendant; -1 marks a circumpolar point.
          double mundane = 0.0;
          if (!CalcSemiArcPosition(c.RAMC, c.LatitudeUsed, c.RightAscension[p], c.Declination[p], mundane)) {
            l = -1.0;
          } else {
            // A tiny distance from the Ascendant would come out just under 360, at the far end of
            // the order, so it is set to 0.
            l = mundane < 0.000138 ? 0.0 : Mod360(360.0 - mundane);
          }
          break;
        }
        default: break;
      }
      // The value is no longer a zodiac position, so the retrograde mark copied from the base does
      // not apply.
      c.RetroFlag[p] = false;
    } else if (divisional) {
      l = DivisionLongitude(method, l);
    }
  }
  if (scaled || divisional || analogue) {
    // No RAMC, obliquity or latitude is passed on, so the house system must be one that works
    // without them. An equal system already in use is kept. Reflected charts do not come here and
    // keep the copied cusps.
    if (analogue) c.Record.HouseSystem = HouseSystemCode::kZeroAries;
    else if (!IsEqualHouseSystem(c.Record.HouseSystem)) c.Record.HouseSystem = HouseSystemCode::kEqual;
    CalcHouses(c, 0.0, 0.0, 0.0, c.Record.HouseSystem, 0.0);
  }
  SortPointsByLongitude(c, false);
  CalcHousePlacements(c, c, slot, NumPoints());
  if (target_slot == 0) ListNewChart(slot, false);
}

}  // namespace hy
