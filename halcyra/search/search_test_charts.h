#pragma once
// Chart files for the chart search's tests and benchmark: one chart a day at noon GMT in London
// (51N30, 0W07) from 1 January 1990.
#include <chrono>
#include <string>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/chartfiles/open_chart_files.h"

namespace hy::test {

inline ChartRecord LondonNoonChart(int day_offset, const std::string& name) {
  using namespace std::chrono;
  const year_month_day date{sys_days{year{1990} / January / 1} + days{day_offset}};
  ChartRecord r;
  InitDefaultChartRecord(r);
  r.ChartType = 1;
  r.Method = 1;
  r.EventType = 4;
  r.Details.Name = name;
  r.Details.Place = "London";
  r.Details.Country = "England";
  r.Details.Latitude = 51.5f;
  r.Details.Longitude = 7.0f / 60.0f;  // west positive
  r.Details.Zone.ZoneHours = 0.0f;
  r.Details.Zone.ZoneAbbrev = "GMT";
  r.Details.Moment.Year = static_cast<std::int16_t>(static_cast<int>(date.year()));
  r.Details.Moment.Month = static_cast<std::uint8_t>(static_cast<unsigned>(date.month()));
  r.Details.Moment.Day = static_cast<std::uint8_t>(static_cast<unsigned>(date.day()));
  r.Details.Moment.Hour = 12;
  return r;
}

// Writes `count` daily charts named "Day <n>" into a current-format chart file. False when the
// file could not be written.
inline bool WriteDailyChartFile(const std::string& path, int count) {
  OpenChartFileEntry entry;
  entry.Header.Description = "Daily charts";
  for (int i = 0; i < count; ++i) {
    ChartListEntry c;
    c.Record = LondonNoonChart(i, "Day " + std::to_string(i + 1));
    entry.Charts.push_back(std::move(c));
  }
  entry.Header.ChartCount = count;
  return SaveChartFile(path, ChartFileFormat::kCurrent, entry);
}

}  // namespace hy::test
