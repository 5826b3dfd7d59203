// The event finder over one year of transits to a natal chart, against a Newton search on bare
// ephemeris calls that finds the same exact aspects: (a) the slow bodies and the mean node to the
// ten natal bodies, Ascendant, Midheaven and node; (b) the ten bodies with the Moon to the natal ten.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/degree_math.h"

namespace {

using namespace hy;

const std::vector<int> kTenBodies = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12};
const std::vector<int> kSlowAndNode = {3, 5, 6, 7, 8, 9, 10, 11, 12, 20};

void Prepare(const std::vector<int>& transiting, const std::vector<int>& radix, bool stations = false) {
  ResetChartTable();
  ResetAspectTables();
  AspectSet& set = AspectTables().Active;
  for (int k = 1; k <= set.Count(); ++k) set.At(k)->Enabled = k <= 5;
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
  for (int p : radix) tables.Radix.Set(p, 1, true);
  for (int p : transiting) tables.Transiting.Set(p, 1, true);
  DynamicRequestRecord& r = DynamicRequest(0);
  r = DynamicRequestRecord{};
  r.StartDate = DateTimeRecord{2025, 1, 1, 0, 0, 0};
  r.Period = 1;
  r.OptDMY = JoinNibbles(2, 1);
  r.EventFlags[0] = -1;
  if (stations) r.EventFlags[11] = -1;
  DynamicRunMode() = 3;
}

void RunFinder(benchmark::State& state, const std::vector<int>& transiting, const std::vector<int>& radix,
               bool stations = false) {
  Prepare(transiting, radix, stations);
  long events = 0;
  long long calls = 0;
  for (auto _ : state) {
    const long long before = SwissLibraryCalls();
    CalcDynamic(0, 0, 0, false);
    calls = SwissLibraryCalls() - before;
    events = DynamicReport(0).TranEvents();
  }
  state.counters["events"] = static_cast<double>(events);
  state.counters["calls"] = static_cast<double>(calls);  // position calls of the library in one run
  state.counters["calls/event"] = events ? static_cast<double>(calls) / static_cast<double>(events) : 0.0;
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate);
}

int SweBody(int point) {
  if (point == 1) return SE_MOON;
  if (point == 3) return SE_SUN;
  if (point == 20) return SE_MEAN_NODE;
  return point - 3;
}

// The limit on bare library calls: each body stepped by its own pace, a step split where the body
// turns (so that a crossing and its return within one step are both seen), and each crossing
// timed by Newton's method from the speeds, to the same 0.02 s as the finder.
void RunNewton(benchmark::State& state, const std::vector<int>& transiting, const std::vector<int>& radix) {
  Prepare(transiting, radix);
  std::vector<double> targets;
  const double angles[] = {0, 180, 120, -120, 90, -90, 60, -60};
  for (int p : radix)
    for (double a : angles) targets.push_back(Norm360(ChartTable(1).Longitude[p] + a));
  const double start = JulianDayAtTime(1, 1, 2025, 0), end = JulianDayAtTime(1, 1, 2026, 0);
  char err[AS_MAXCH];
  long events = 0;
  long long calls = 0;
  for (auto _ : state) {
    events = 0;
    calls = 0;
    for (int p : transiting) {
      const int body = SweBody(p);
      const double dt = p == 1 ? 0.5 : (p <= 6 ? 2.0 : (p == 7 ? 4.0 : 8.0));
      double xx[6];
      auto calc = [&](double jd, double& lon, double& speed) {
        ++calls;
        swe::CalcUt(jd, body, SEFLG_SPEED, xx, err);
        lon = xx[0];
        speed = xx[3];
      };
      auto crossings = [&](double t0, double l0, double t1, double l1) {
        const double move = Norm180(l1 - l0);
        if (move == 0) return;
        for (double T : targets) {
          const double r = Norm180(T - l0) / move;
          if (r < 0 || r > 1 || (Norm180(l1 - T) > 0) != (move > 0)) continue;
          double t = t0 + r * (t1 - t0), lon, speed;
          for (int i = 0; i < 12; ++i) {
            calc(t, lon, speed);
            const double step = Norm180(lon - T) / speed;
            t -= step;
            if (std::fabs(step) < 2e-7) break;
          }
          if (t > start && t <= end) ++events;
        }
      };
      double t0 = start, l0, v0;
      calc(t0, l0, v0);
      for (double t1 = start + dt; t0 < end; t1 += dt) {
        double l1, v1;
        calc(t1, l1, v1);
        if ((v0 > 0) != (v1 > 0)) {
          double lo = t0, hi = t1, lm = l0, vm = v0;
          while (hi - lo > 1e-5) {
            const double mid = (lo + hi) / 2;
            calc(mid, lm, vm);
            if ((vm > 0) == (v0 > 0)) lo = mid; else hi = mid;
          }
          const double tm = (lo + hi) / 2;
          calc(tm, lm, vm);
          crossings(t0, l0, tm, lm);
          crossings(tm, lm, t1, l1);
        } else {
          crossings(t0, l0, t1, l1);
        }
        t0 = t1;
        l0 = l1;
        v0 = v1;
      }
    }
  }
  state.counters["events"] = static_cast<double>(events);
  state.counters["calls"] = static_cast<double>(calls);
  state.counters["calls/event"] = events ? static_cast<double>(calls) / static_cast<double>(events) : 0.0;
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate);
}

std::vector<int> WithAngles(std::vector<int> v) {
  v.push_back(22);
  v.push_back(23);
  v.push_back(20);
  return v;
}

void BM_FinderSlowBodies(benchmark::State& s) { RunFinder(s, kSlowAndNode, WithAngles(kTenBodies)); }
void BM_NewtonSlowBodies(benchmark::State& s) { RunNewton(s, kSlowAndNode, WithAngles(kTenBodies)); }
void BM_FinderTenBodies(benchmark::State& s) { RunFinder(s, kTenBodies, kTenBodies); }
void BM_NewtonTenBodies(benchmark::State& s) { RunNewton(s, kTenBodies, kTenBodies); }
// The same year with the stations of the ten bodies as events too.
void BM_FinderTenBodiesStations(benchmark::State& s) { RunFinder(s, kTenBodies, kTenBodies, true); }

BENCHMARK(BM_FinderSlowBodies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewtonSlowBodies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinderTenBodies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewtonTenBodies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinderTenBodiesStations)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's CPU time an iteration (the machine may be shared: CPU time is the fairer
// measure) so that the ratios can be printed after the run.
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  hy::bench::RatioReporter reporter(/*cpu_time=*/true);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* finder, const char* newton, const char* goal) {
    auto f = reporter.seconds.find(finder), n = reporter.seconds.find(newton);
    if (f != reporter.seconds.end() && n != reporter.seconds.end())
      std::printf("%s / %s: %.2fx (goal: at most %s)\n", finder, newton, f->second / n->second, goal);
  };
  ratio("BM_FinderSlowBodies", "BM_NewtonSlowBodies", "1.0x");
  ratio("BM_FinderTenBodies", "BM_NewtonTenBodies", "1.0x");
  benchmark::Shutdown();
  return 0;
}
