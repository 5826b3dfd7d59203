#include "halcyra/userfiles/stellarium_script.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/time_scales.h"

namespace hy {

std::string StellariumUtcText(const ChartRecord& chart) {
  const ChartDetails& d = chart.Details;
  // A tenth of a second keeps 59.99... seconds from showing as 59 after the split.
  double hours = d.Moment.Hour + d.Moment.Minute / 60.0 + d.Moment.Second / 3600.0 + 0.1 / 3600.0;
  int day = d.Moment.Day, month = d.Moment.Month, year = d.Moment.Year;
  AddHoursToDate(static_cast<double>(d.Zone.ZoneHours), hours, day, month, year);
  const long total = static_cast<long>(std::floor(hours * 3600.0));
  const int h = static_cast<int>(total / 3600), m = static_cast<int>(total / 60 % 60), s = static_cast<int>(total % 60);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d-%02d-%02dT%02d:%02d:%02d", year, month, day, h, m, s);
  return buffer;
}

namespace {

// A stored single-precision value in its shortest form ("151.2"), "." whatever the locale.
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string StellariumScriptText(const ChartRecord& chart) {
  const ChartDetails& d = chart.Details;
  // Stored longitudes count west as positive; the planetarium counts east.
  const std::string longitude = FloatText(d.Longitude == 0.0f ? 0.0f : -d.Longitude);
  const std::string latitude = FloatText(d.Latitude);
  return "// Shows a chart's moment and place; written for this start only.\n"
         "core.setTimeRate(0);\n"
         "core.setDate(\"" + StellariumUtcText(chart) + "\", \"utc\");\n"
         "core.setObserverLocation(" + longitude + ", " + latitude + ", 0, 0, \"\", \"Earth\");\n";
}

}  // namespace hy
