#include "halcyra/calc/work_slot_calc.h"

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/zodiac.h"

namespace hy {

namespace {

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

void CalcChartForListing(const ChartRecord& record, ChartSlot& slot) {
  ClearKeepingIdentity(slot);
  for (int p = kFirstUserPoint; p <= kMaxPoints; ++p) slot.Longitude[p] = -1.0;

  const CalcSettings& options = CalcOptions();
  slot.Record = record;
  slot.GeocentricLat = options.GeocentricLatitude;
  slot.TrueNode = options.TrueNodeFlag;
  slot.ParallaxMoon = options.ParallaxMoonFlag;

  const ChartDetails& d = record.Details;
  double latitude = d.Latitude;
  if (slot.GeocentricLat) latitude += GeocentricLatitudeCorrection(latitude);
  slot.LatitudeUsed = latitude;
  const double longitude = d.Longitude;
  const double ut = d.Moment.Hour + d.Moment.Minute / 60.0 + d.Moment.Second / 3600.0 + d.Zone.ZoneHours;

  const double jd = JulianDayAtTime(d.Moment.Day, d.Moment.Month, d.Moment.Year, ut);
  slot.DeltaTHours = GetDeltaT(jd) * 24.0;
  slot.JulianDayET = jd + slot.DeltaTHours / 24.0;
  slot.SiderealTime = SiderealTimeAtUT(SiderealTime0h(JulianDayAt0h(d.Moment.Day, d.Moment.Month, d.Moment.Year)), ut);
  slot.Centuries = JulianCenturies1900(slot.JulianDayET);
  ChartZodiacOffset(&slot, slot.Centuries, slot.ZodiacOffset);
  slot.Obliquity = ObliquityOfDate(slot.Centuries);
  slot.RAMC = HourAngle(slot.SiderealTime, longitude);

  CalcPlanetPositions(slot, 0, 0, slot.Centuries, slot.ZodiacOffset);
  if (slot.ParallaxMoon) ApplyMoonParallax(slot, slot.Centuries, slot.ZodiacOffset, latitude, longitude);
  CalcChartAngles(slot, slot.RAMC, slot.Obliquity, slot.LatitudeUsed, slot.ZodiacOffset);
  const int points = NumPoints();
  CalcEquatorialPositions(slot, slot.Obliquity, slot.ZodiacOffset, 0, points);
  CalcHouses(slot, slot.RAMC, slot.Obliquity, slot.LatitudeUsed, record.HouseSystem, slot.ZodiacOffset);
  CalcHousePlacements(slot, slot, 0, points);
}

}  // namespace hy
