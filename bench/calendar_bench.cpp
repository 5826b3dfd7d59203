// The astrological calendar of the London chart: (a) the month view of January 2025 with the
// default events and point files, computed and drawn to an image; (b) the iCalendar export of the
// events of the twelve months of 2025.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calendar/calendar_export.h"
#include "halcyra/calendar/calendar_request.h"
#include "halcyra/calendar/calendar_settings.h"
#include "halcyra/calendar/calendar_views.h"
#include "halcyra/foundation/folder_table.h"

namespace {

using namespace hy;

// Measures one calendar routine with two kinds of output, a painted month and a text export. Both
// benchmarks first call the one-time setup, which builds a temporary home, the folder table, one
// natal chart and the calendar settings, all of it global state that the calendar calls then use.
// Each pass clears the calendar cache and hands over an output record that says where the result
// goes. The temporary home is held here so that its folder lasts until the program ends.
std::unique_ptr<QTemporaryDir> g_home;

void Prepare() {
  // The library may call a benchmark function several times while it settles the iteration count,
  // so the setup must not repeat.
  static bool done = false;
  if (done) return;
  done = true;
  g_home = std::make_unique<QTemporaryDir>();
  setenv("HALCYRA_HOME", g_home->path().toUtf8().constData(), 1);
  InitFolders(0);
  const std::string data = std::string(HY_SOURCE_DATA_DIR) + "/";
  FolderTable().paths[kFolderProgram] = data;
  FolderTable().paths[kFolderPointsColors] = data + "defaults/Points & Colors/";
  FolderTable().paths[kFolderAspects] = data + "defaults/Aspects/";
  ResetChartTable();
  ResetAspectTables();
  ChartSlot& s = ChartTable(1);
  s.Clear();
  InitDefaultChartRecord(s.Record);
  s.Record.Zodiac = 1;
  s.Record.Coordinates = 1;
  auto& d = s.Record.Details;
  d.Name = "London";
  d.Place = "London";
  d.Country = "England";
  // Seven arc minutes written in degrees, about 0.117.
  d.Longitude = 7.0f / 60.0f;
  d.Latitude = 51.5f;
  d.Moment = DateTimeRecord{2000, 1, 1, 12, 0, 0};
  // The date and time are given again here, not read from d.Moment, so a change to one must be
  // made to the other.
  CalcNatalPositions(1, 1, 2000, 12, 0, 0, 0.0f, d.Latitude, d.Longitude, s.Record.HouseSystem, 1);
  s.ChartId = 1;
  CurrentChart() = 1;
  LoadCalendarSettings();
  // These values are set after the load so that loaded settings do not replace them.
  CalSettings().UserSelectedSettings = 1;
  CalSettings().RadixChartId = 1;
  CalSettings().UseFixedTimeZone = true;
  CalSettings().GardenType = 1;
}

void BM_MonthView(benchmark::State& state) {
  Prepare();
  QImage image(1400, 1000, QImage::Format_RGB32);
  long events = 0;
  for (auto _ : state) {
    // Without this, later passes could reuse the first pass's results and the average would hide
    // the cost of computing.
    ResetCalendarCache();
    image.fill(Qt::white);
    QPainter p(&image);
    CalendarOutput out;
    out.Mode = kCalScreen;
    out.Painter = &p;
    out.Area = image.rect();
    ShowCalendarMonth(1, DateTimeRecord{2025, 1, 15, 0, 0, 0}, out);
    events = DynamicReport(kCalendarRequestKind).TranEvents();
  }
  state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_MonthView)->Unit(benchmark::kMillisecond);

void BM_YearIcsExport(benchmark::State& state) {
  Prepare();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Cleared once a pass, not once a month, so the twelve months may share cached work as in a
    // single export.
    ResetCalendarCache();
    CalendarOutput out;
    out.Mode = kCalICalendar;
    // One output record serves the whole year: the head is put in first, the months follow in
    // order and the tail closes the text.
    out.Text = CalendarFileHead(kCalICalendar);
    for (int month = 1; month <= 12; ++month)
      ShowCalendarMonth(1, DateTimeRecord{2025, static_cast<std::uint8_t>(month), 1, 0, 0, 0}, out);
    out.Text += CalendarFileTail(kCalICalendar);
    bytes = out.Text.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_YearIcsExport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
