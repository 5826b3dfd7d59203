// The graphic ephemeris of one year of transits of the ten bodies Sun..Pluto (the Moon sets the
// step: 731 half-day steps) against bare ephemeris calls of those ten bodies at the same moments,
// one core. The page is calculated (positions, wrap marks, sign-change dots) and, separately, the
// whole page with radix lines and lunations is calculated and drawn on a picture.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamicviews/graphic_ephemeris.h"
#include "halcyra/wheel/graphic_ephemeris_page.h"

namespace {

using namespace hy;

const std::vector<int> kTenBodies = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12};

int SweBody(int point) {
  if (point == 1) return SE_MOON;
  if (point == 3) return SE_SUN;
  return point - 3;
}

// Milliseconds of CPU for the bare calls: the ten bodies at the page's 731 moments.
double BareCallsMs() {
  const double start = JulianDayAtTime(1, 1, 2025, 0), end = JulianDayAtTime(1, 1, 2026, 0);
  char err[AS_MAXCH];
  double xx[6];
  const int rounds = 10;
  const std::clock_t c0 = std::clock();
  for (int r = 0; r < rounds; ++r)
    for (double t = start; t < end + 0.01; t += 0.5)
      for (int p : kTenBodies) {
        swe::CalcUt(t, SweBody(p), SEFLG_SPEED, xx, err);
        benchmark::DoNotOptimize(xx[0]);
      }
  return 1000.0 * static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC / rounds;
}

// The page's CPU time per run against the bare calls, as counters.
void Ratio(benchmark::State& state, std::clock_t used) {
  const double page_ms = 1000.0 * static_cast<double>(used) / CLOCKS_PER_SEC / static_cast<double>(state.iterations());
  const double bare_ms = BareCallsMs();
  state.counters["page_ms"] = page_ms;
  state.counters["bare_ms"] = bare_ms;
  state.counters["ratio"] = bare_ms > 0 ? page_ms / bare_ms : 0;
}

void Prepare(bool full_page) {
  ResetChartTable();
  ResetAspectTables();
  ChartSlot& s = ChartTable(1);
  s.Clear();
  InitDefaultChartRecord(s.Record);
  s.Record.Zodiac = 1;
  s.Record.Coordinates = 1;
  auto& d = s.Record.Details;
  d.Name = "Reference";
  d.Longitude = 7.0f / 60.0f;
  d.Latitude = 51.5f;
  d.Moment = DateTimeRecord{2000, 1, 1, 12, 0, 0};
  CalcNatalPositions(1, 1, 2000, 12, 0, 0, 0.0f, d.Latitude, d.Longitude, s.Record.HouseSystem, 1);
  s.ChartId = 1;
  CurrentChart() = 1;
  DynamicPointTables& tables = DynamicPointSelections();
  tables = DynamicPointTables{};
  for (int p : kTenBodies) {
    tables.Transiting.Set(p, 1, true);
    tables.Radix.Set(p, 1, true);
  }
  DynamicRequestRecord& r = DynamicRequest(1);
  r = DynamicRequestRecord{};
  r.StartDate = DateTimeRecord{2025, 1, 1, 0, 0, 0};
  r.Period = 1;
  r.OptDMY = JoinNibbles(2, 1);
  r.EventFlags[0] = -1;                      // transits
  r.EventFlags[7] = full_page ? -1 : 0;      // radix positions
  r.EventFlags[8] = full_page ? -1 : 0;      // radix aspects
  r.EventFlags[13] = full_page ? 1 + 6 + 8 : 6;  // date grid, sign labels, lunations
  r.ModAng = 45;
}

void BM_GraphicEphemerisCalculation(benchmark::State& state) {
  Prepare(false);
  std::string error;
  long steps = 0;
  const std::clock_t c0 = std::clock();
  for (auto _ : state) {
    CalcGraphicEphemerisForSlots(1, 1, {}, error);
    steps = GraphicEphemeris().PositionTableCount() / std::max(1, GraphicEphemeris().PlotPointCount());
  }
  Ratio(state, std::clock() - c0);
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["points"] = static_cast<double>(GraphicEphemeris().PlotPointCount());
}
BENCHMARK(BM_GraphicEphemerisCalculation)->Unit(benchmark::kMillisecond);

void BM_GraphicEphemerisWholePage(benchmark::State& state) {
  Prepare(true);
  std::string error;
  QImage image(1200, 800, QImage::Format_RGB32);
  const std::clock_t c0 = std::clock();
  for (auto _ : state) {
    CalcGraphicEphemerisForSlots(1, 1, {}, error);
    QPainter p(&image);
    DrawGraphicEphemeris(p, kEphemScreen, 1, GraphicEphemeris());
  }
  Ratio(state, std::clock() - c0);
  state.counters["lunations"] = static_cast<double>(GraphicEphemeris().Lunations.size());
}
BENCHMARK(BM_GraphicEphemerisWholePage)->Unit(benchmark::kMillisecond);

// The bare calls: the ten bodies at the same 731 moments.
void BM_BareEphemerisCalls(benchmark::State& state) {
  Prepare(false);
  const double start = JulianDayAtTime(1, 1, 2025, 0), end = JulianDayAtTime(1, 1, 2026, 0);
  char err[AS_MAXCH];
  double xx[6];
  long calls = 0;
  for (auto _ : state) {
    calls = 0;
    for (double t = start; t < end + 0.01; t += 0.5)
      for (int p : kTenBodies) {
        swe::CalcUt(t, SweBody(p), SEFLG_SPEED, xx, err);
        benchmark::DoNotOptimize(xx[0]);
        ++calls;
      }
  }
  state.counters["calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_BareEphemerisCalls)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
