// The event finder over one year of transits to a natal chart, against a plain bisection on bare
// ephemeris calls that finds the same exact aspects: (a) the slow bodies and the mean node to the
// ten natal bodies, Ascendant, Midheaven and node; (b) the ten bodies with the Moon to the natal ten.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cmath>
#include <vector>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/degree_math.h"

namespace {

using namespace hy;

const std::vector<int> kTenBodies = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12};
const std::vector<int> kSlowAndNode = {3, 5, 6, 7, 8, 9, 10, 11, 12, 20};

void Prepare(const std::vector<int>& transiting, const std::vector<int>& radix) {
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
  DynamicRunMode() = 3;
}

void RunFinder(benchmark::State& state, const std::vector<int>& transiting, const std::vector<int>& radix) {
  Prepare(transiting, radix);
  long events = 0;
  for (auto _ : state) {
    CalcDynamic(0, 0, 0, false);
    events = DynamicReport(0).TranEvents();
  }
  state.counters["events"] = static_cast<double>(events);
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate);
}

int SweBody(int point) {
  if (point == 1) return SE_MOON;
  if (point == 3) return SE_SUN;
  if (point == 20) return SE_MEAN_NODE;
  return point - 3;
}

// Every body at each step, then a bisection of each crossing on bare calls.
void RunPlain(benchmark::State& state, const std::vector<int>& transiting, const std::vector<int>& radix) {
  Prepare(transiting, radix);
  std::vector<double> targets;
  const double angles[] = {0, 180, 120, -120, 90, -90, 60, -60};
  for (int p : radix)
    for (double a : angles) targets.push_back(Norm360(ChartTable(1).Longitude[p] + a));
  const double start = JulianDayAtTime(1, 1, 2025, 0), end = JulianDayAtTime(1, 1, 2026, 0);
  char err[AS_MAXCH];
  long events = 0;
  for (auto _ : state) {
    events = 0;
    for (int p : transiting) {
      const int body = SweBody(p);
      const double dt = p == 1 ? 0.5 : 5.0;
      double xx[6];
      auto lon = [&](double jd) {
        swe_calc_ut(jd, body, SEFLG_SPEED, xx, err);
        return xx[0];
      };
      double l0 = lon(start);
      for (double t = start + dt; t < end + dt; t += dt) {
        const double l1 = lon(t);
        const double move = Norm180(l1 - l0);
        for (double T : targets) {
          const double r = Norm180(T - l0) / move;
          if (move == 0 || r < 0 || r > 1) continue;
          double lo = t - dt, hi = t;
          const int s = move > 0 ? 1 : -1;
          while ((hi - lo) * 86400 > 0.5) {
            const double mid = (lo + hi) / 2;
            if ((Norm180(lon(mid) - T) > 0 ? 1 : -1) == s) hi = mid; else lo = mid;
          }
          if ((lo + hi) / 2 > start && (lo + hi) / 2 <= end) ++events;
        }
        l0 = l1;
      }
    }
  }
  state.counters["events"] = static_cast<double>(events);
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate);
}

std::vector<int> WithAngles(std::vector<int> v) {
  v.push_back(22);
  v.push_back(23);
  v.push_back(20);
  return v;
}

void BM_FinderSlowBodies(benchmark::State& s) { RunFinder(s, kSlowAndNode, WithAngles(kTenBodies)); }
void BM_PlainSlowBodies(benchmark::State& s) { RunPlain(s, kSlowAndNode, WithAngles(kTenBodies)); }
void BM_FinderTenBodies(benchmark::State& s) { RunFinder(s, kTenBodies, kTenBodies); }
void BM_PlainTenBodies(benchmark::State& s) { RunPlain(s, kTenBodies, kTenBodies); }

BENCHMARK(BM_FinderSlowBodies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSlowBodies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinderTenBodies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTenBodies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
