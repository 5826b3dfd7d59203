#include "halcyra/calc/work_slot_calc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {

namespace {

// Days of a month in the default calendar: the Julian leap rule up to 1582, the Gregorian after.
int DaysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kDays[month - 1];
  const bool leap = year <= 1582 ? year % 4 == 0 : (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
  return leap ? 29 : 28;
}

// Whether `points` marks the Ascendant or a point after it: the angles and the points placed from
// them (and a few bodies, which ask for the angles needlessly).
bool MarksPointFromAscendant(const std::vector<bool>& points) {
  for (std::size_t p = ChartPoint::kAscendant; p < points.size(); ++p)
    if (points[p]) return true;
  return false;
}

// Clears the slot but for the fields that say which chart of which file it holds.
void ClearKeepingIdentity(ChartSlot& slot) {
  const std::int16_t chart_id = slot.ChartId;
  const bool saved = slot.Saved;
  const std::int32_t text_position = slot.TextPosition;
  const std::int32_t text_length = slot.TextLength;
  const bool retained = slot.Retained;
  std::string file_name = std::move(slot.FileName);
  const std::int32_t record_number = slot.RecordNumber;
  slot.Clear();
  slot.ChartId = chart_id;
  slot.Saved = saved;
  slot.TextPosition = text_position;
  slot.TextLength = text_length;
  slot.Retained = retained;
  slot.FileName = std::move(file_name);
  slot.RecordNumber = record_number;
}

}  // namespace

bool IsCalculableMoment(int day, int month, int year, int hour, int minute, int second, double zone_hours,
                        double latitude, double longitude) {
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year)) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  // The comparisons are false for NaN, so a NaN is refused as well as an infinity.
  if (!(std::fabs(zone_hours) <= 24.0) || !(std::fabs(latitude) <= 90.0) || !(std::fabs(longitude) <= 180.0))
    return false;
  // Years far outside the range are refused before any arithmetic on them.
  if (year < -5500 || year > 5500) return false;
  const double jd = JulianDayAtTime(day, month, year, hour + minute / 60.0 + second / 3600.0 + zone_hours);
  return jd >= kFirstCalculableJulianDay && jd <= kLastCalculableJulianDay;
}

bool IsCalculableMoment(const ChartDetails& d) {
  const DateTimeRecord& m = d.Moment;
  return IsCalculableMoment(m.Day, m.Month, m.Year, m.Hour, m.Minute, m.Second, d.Zone.ZoneHours, d.Latitude,
                            d.Longitude);
}

void MarkChartNotCalculable(ChartSlot& slot, bool say) {
  for (int p = 1; p <= kMaxPoints; ++p) slot.Longitude[p] = -1.0;
  if (!say) return;
  SwissEphRunState& state = SwissEphState();
  const std::string text(kMomentOutOfRangeText);
  if (state.ReportedMessages.insert(text).second) {
    ++state.MessagesShown;
    ShowMessage(text, kMbIconExclamation, "Halcyra");
  }
}

bool ChartCalculationFailed(const ChartSlot& slot) {
  // The Moon, the Sun and Mercury to Pluto.
  for (int p : {1, 3, 5, 6, 7, 8, 9, 10, 11, 12}) {
    if (slot.Longitude[p] >= 0) return false;
  }
  return true;
}

bool ChartHasHouses(const ChartSlot& slot) {
  return slot.Longitude[ChartPoint::kAscendant] >= 0 && slot.Longitude[ChartPoint::kMidheaven] >= 0;
}

std::string FailedChartText(const ChartSlot& slot) {
  const ChartDetails& d = slot.Record.Details;
  // A moment the ephemeris can calculate failed in the ephemeris itself, whose own message has
  // said so: the chart's details are not at fault.
  if (IsCalculableMoment(d)) return {};
  const DateTimeRecord& m = d.Moment;
  const std::string name = TrimBlanks(d.Name);
  std::string text = name.empty() ? std::string("A chart") : "The chart \"" + name + "\"";
  const bool valid_date = m.Month >= 1 && m.Month <= 12 && m.Day >= 1 && m.Day <= DaysInMonth(m.Month, m.Year);
  if (valid_date) text += " (" + DateText(m, 0) + ")";
  text += " has no positions: ";
  // The same checks as IsCalculableMoment, taken apart to name the one that failed.
  const bool valid_time = m.Hour >= 0 && m.Hour <= 23 && m.Minute >= 0 && m.Minute <= 59 && m.Second >= 0 &&
                          m.Second <= 59;
  const bool valid_place = std::fabs(d.Zone.ZoneHours) <= 24.0 && std::fabs(d.Latitude) <= 90.0 &&
                           std::fabs(d.Longitude) <= 180.0;
  if (!valid_date || !valid_time || !valid_place) {
    text += std::string("its ") + (!valid_date ? "date" : !valid_time ? "time" : "zone or place") + " is not valid.";
  } else {
    text += "its date lies outside the years the ephemeris covers (5401 BC to 5398 AD).";
  }
  return text + " Its wheel stays empty until its details are corrected (Chart > Edit > Edit Chart).";
}

bool ReportFailedChart(const ChartSlot& slot) {
  SwissEphRunState& state = SwissEphState();
  const std::string text = FailedChartText(slot);
  if (text.empty()) return false;
  // The moment is part of the key, so the same name with another failing moment is said again.
  const DateTimeRecord& m = slot.Record.Details.Moment;
  const std::string key = text + "|" + std::to_string(m.Year) + "/" + std::to_string(m.Month) + "/" +
                          std::to_string(m.Day) + " " + std::to_string(m.Hour) + ":" + std::to_string(m.Minute);
  if (!state.ReportedMessages.insert(key).second) return false;
  ++state.MessagesShown;
  ShowMessage(text, kMbIconExclamation, "Halcyra");
  return true;
}

void CalcChartPositions(ChartSlot& slot, int day, int month, int year, int hour, int minute, int second,
                        double zone_hours, double latitude, double longitude, int house_system) {
  const CalcSettings& options = CalcOptions();
  slot.GeocentricLat = options.GeocentricLatitude;
  slot.TrueNode = options.TrueNodeFlag;
  slot.ParallaxMoon = options.ParallaxMoonFlag;
  if (slot.GeocentricLat) latitude += GeocentricLatitudeCorrection(latitude);
  slot.LatitudeUsed = latitude;
  const double ut = hour + minute / 60.0 + second / 3600.0 + zone_hours;
  const double jd = JulianDayAtTime(day, month, year, ut);
  slot.DeltaTHours = GetDeltaT(jd) * 24.0;
  slot.JulianDayET = jd + slot.DeltaTHours / 24.0;
  slot.SiderealTime = SiderealTimeAtUT(SiderealTime0h(JulianDayAt0h(day, month, year)), ut);
  slot.Centuries = JulianCenturies1900(slot.JulianDayET);
  ChartZodiacOffset(&slot, slot.Centuries, slot.ZodiacOffset);
  slot.Obliquity = ObliquityOfDate(slot.Centuries);
  slot.RAMC = HourAngle(slot.SiderealTime, longitude);
  CalcPlanetPositions(slot, 0, 0, slot.Centuries, slot.ZodiacOffset);
  if (slot.ParallaxMoon) ApplyMoonParallax(slot, slot.Centuries, slot.ZodiacOffset, latitude, longitude);
  CalcChartAngles(slot, slot.RAMC, slot.Obliquity, slot.LatitudeUsed, slot.ZodiacOffset);
  CalcEquatorialPositions(slot, slot.Obliquity, slot.ZodiacOffset, 0, NumPoints());
  CalcHouses(slot, slot.RAMC, slot.Obliquity, slot.LatitudeUsed, house_system, slot.ZodiacOffset);
}

bool CalcChartForListing(const ChartRecord& record, ChartSlot& slot) {
  ClearKeepingIdentity(slot);
  for (int p = kFirstUserPoint; p <= kMaxPoints; ++p) slot.Longitude[p] = -1.0;

  slot.Record = record;
  const ChartDetails& d = record.Details;
  if (!IsCalculableMoment(d)) {
    MarkChartNotCalculable(slot);
    return false;
  }
  CalcChartPositions(slot, d.Moment.Day, d.Moment.Month, d.Moment.Year, d.Moment.Hour, d.Moment.Minute,
                     d.Moment.Second, d.Zone.ZoneHours, d.Latitude, d.Longitude, record.HouseSystem);
  const int points = NumPoints();
  CalcHousePlacements(slot, slot, 0, points);
  return true;
}

bool CalcChartForListing(const ChartRecord& record, ChartSlot& slot, int first_point, int last_point,
                         bool needs_equatorial, bool needs_houses, const std::vector<bool>* only) {
  ClearKeepingIdentity(slot);
  // Every point starts as not computed, so a test of a point outside the range finds no position.
  for (int p = 1; p <= kMaxPoints; ++p) slot.Longitude[p] = -1.0;
  slot.Record = record;
  const ChartDetails& d = record.Details;
  if (!IsCalculableMoment(d)) {
    MarkChartNotCalculable(slot);
    return false;
  }
  first_point = std::max(first_point, 1);
  last_point = std::min(std::max(last_point, first_point), 50);
  const CalcSettings& options = CalcOptions();
  slot.GeocentricLat = options.GeocentricLatitude;
  slot.TrueNode = options.TrueNodeFlag;
  slot.ParallaxMoon = options.ParallaxMoonFlag;
  double latitude = d.Latitude;
  if (slot.GeocentricLat) latitude += GeocentricLatitudeCorrection(latitude);
  slot.LatitudeUsed = latitude;
  const DateTimeRecord& m = d.Moment;
  const double ut = m.Hour + m.Minute / 60.0 + m.Second / 3600.0 + d.Zone.ZoneHours;
  const double jd = JulianDayAtTime(m.Day, m.Month, m.Year, ut);
  slot.DeltaTHours = GetDeltaT(jd) * 24.0;
  slot.JulianDayET = jd + slot.DeltaTHours / 24.0;
  slot.Centuries = JulianCenturies1900(slot.JulianDayET);
  ChartZodiacOffset(&slot, slot.Centuries, slot.ZodiacOffset);
  const bool parallax = slot.ParallaxMoon && first_point == 1;
  // The sidereal time and the obliquity (two fifths of a search's time over Sun and Moon signs)
  // only for what turns on them: the angles and the points placed from them, the houses, the
  // equatorial positions and the Moon's parallax.
  const bool angles = !only || needs_houses || needs_equatorial || parallax || MarksPointFromAscendant(*only);
  if (angles) {
    slot.SiderealTime = SiderealTimeAtUT(SiderealTime0h(JulianDayAt0h(m.Day, m.Month, m.Year)), ut);
    slot.Obliquity = ObliquityOfDate(slot.Centuries);
    slot.RAMC = HourAngle(slot.SiderealTime, d.Longitude);
  }
  CalcBodiesSwiss(slot, first_point, last_point, slot.Centuries, slot.ZodiacOffset, only);
  if (parallax) ApplyMoonParallax(slot, slot.Centuries, slot.ZodiacOffset, latitude, d.Longitude);
  if (angles) CalcChartAngles(slot, slot.RAMC, slot.Obliquity, slot.LatitudeUsed, slot.ZodiacOffset);
  if (needs_equatorial) {
    CalcEquatorialPositions(slot, slot.Obliquity, slot.ZodiacOffset, 0, NumPoints());
  }
  if (needs_houses) {
    CalcHouses(slot, slot.RAMC, slot.Obliquity, slot.LatitudeUsed, record.HouseSystem, slot.ZodiacOffset);
    CalcHousePlacements(slot, slot, 0, NumPoints());
  }
  return true;
}

}  // namespace hy
