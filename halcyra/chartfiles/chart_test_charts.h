/*
 * Builds ready-filled chart records so that tests state only the name, moment, place and zone they
 * care about. A second helper turns degrees, minutes and seconds into the single-precision degrees
 * those records hold.
 */
#pragma once
// Charts shared by the chart-file tests.
#include <string>

#include "halcyra/calc/chart_record.h"

namespace hy::test {

inline ChartRecord MakeChart(const std::string& name, int year, int month, int day, int hour, int minute, int second,
                             float longitude, float latitude, float zone, const std::string& abbrev = "EST",
                             const std::string& place = "Boston", const std::string& country = "") {
  ChartRecord r;
  // Type 1 counts as a moment chart in IsMomentChartKind, so the event-or-transit tests can rely
  // on the event type and name being examined.
  r.ChartType = 1;
  r.Method = 1;
  r.Details.Name = name;
  r.Details.Place = place;
  r.Details.Country = country;
  r.Details.Longitude = longitude;
  r.Details.Latitude = latitude;
  // The casts do not check ranges: a negative year such as -50 fits, but a month of 300 would wrap
  // to 44.
  r.Details.Moment.Year = static_cast<std::int16_t>(year);
  r.Details.Moment.Month = static_cast<std::uint8_t>(month);
  r.Details.Moment.Day = static_cast<std::uint8_t>(day);
  r.Details.Moment.Hour = static_cast<std::uint8_t>(hour);
  r.Details.Moment.Minute = static_cast<std::uint8_t>(minute);
  r.Details.Moment.Second = static_cast<std::uint8_t>(second);
  r.Details.Zone.ZoneHours = zone;
  r.Details.Zone.ZoneAbbrev = abbrev;
  r.HouseSystem = HouseSystemCode::kPlacidus;
  r.Zodiac = ZodiacCode::kTropical;
  r.Coordinates = CoordinateCode::kGeocentric;
  return r;
}

// Degrees, minutes and seconds as one value (the older formats keep coordinates to the second).
inline float Dms(int d, int m, int s) { return static_cast<float>(d + m / 60.0 + s / 3600.0); }

}  // namespace hy::test
