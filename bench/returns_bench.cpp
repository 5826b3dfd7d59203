// Solar and lunar returns of a natal chart: the engine's scan-and-refine search against a plain
// bisection on the bare library calls, each to one second.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"

namespace {

constexpr double kNatalUt = 2451545.0;  // 2000-01-01 12:00 UT

double LibraryLongitude(int body, double jd_et) {
  double xx[6];
  char serr[AS_MAXCH];
  hy::swe::Calc(jd_et, body, SEFLG_SWIEPH, xx, serr);
  return xx[0];
}

double Diff(double target, double lon) { return std::remainder(target - lon, 360.0); }

// Bisection on a bracket stepped forward from `start` in steps shorter than a return's half period.
double BareReturn(int body, double target, double start, double step) {
  double a = start, da = Diff(target, LibraryLongitude(body, a));
  for (;;) {
    const double b = a + step;
    const double db = Diff(target, LibraryLongitude(body, b));
    if (da > 0 && db <= 0 && std::fabs(da - db) < 90) {
      double lo = a, hi = b;
      while (hi - lo > 1.0 / 86400.0) {
        const double m = (lo + hi) / 2;
        (Diff(target, LibraryLongitude(body, m)) > 0 ? lo : hi) = m;
      }
      return (lo + hi) / 2;
    }
    a = b;
    da = db;
  }
}

// The return window scan brackets returns near its start; the Moon, which leaves its 2-degree
// scan distance within one step, is found from a far start by the body-reaches-longitude search.
double EngineReturn(int point, double target, double start) {
  if (point == 1) {
    double jd = 0;
    hy::SearchPointLongitudeTime(1, start, target, 1, 0, false, 51.5, 0.1, jd, -1);
    return jd;
  }
  int slot = hy::AllocTempChartSlot();
  hy::ChartTable(slot).Record.Zodiac = 1;
  hy::ChartTable(slot).Record.Coordinates = 1;
  int count = 0;
  std::vector<double> times;
  hy::ScanReturnWindow(start, point, target, slot, count, times, false, 51.5, 0.1);
  double best = 0;
  for (int i = 1; i <= count; ++i) {
    if (times[i] >= start && (best == 0 || times[i] < best)) best = times[i];
  }
  double diff = 0;
  bool failed = false;
  hy::RefineReturnTime(slot, point, best, diff, hy::OrbitalPeriodOfPoint(point), 1.0, target, 0, false, failed);
  hy::FreeTempChartSlot(slot);
  return best;
}

struct Natal {
  double sun, moon, start_sun, start_moon;
};
const Natal& TheNatal() {
  static Natal n = [] {
    hy::EnsureSwissEphPath();
    const double et = kNatalUt + hy::GetDeltaT(kNatalUt);
    Natal v{LibraryLongitude(SE_SUN, et), LibraryLongitude(SE_MOON, et), 0, 0};
    v.start_sun = 2461030.5;   // 2025-12-20
    v.start_moon = 2461030.5;
    return v;
  }();
  return n;
}

void BM_EngineSolarReturn(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EngineReturn(3, TheNatal().sun, TheNatal().start_sun));
}
void BM_BareSolarReturn(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BareReturn(SE_SUN, TheNatal().sun, TheNatal().start_sun, 30));
}
void BM_EngineLunarReturn(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EngineReturn(1, TheNatal().moon, TheNatal().start_moon));
}
void BM_BareLunarReturn(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BareReturn(SE_MOON, TheNatal().moon, TheNatal().start_moon, 2));
}
BENCHMARK(BM_EngineSolarReturn);
BENCHMARK(BM_BareSolarReturn);
BENCHMARK(BM_EngineLunarReturn);
BENCHMARK(BM_BareLunarReturn);

// Prints both moments and the time ratio of engine to bare bisection.
void Report() {
  auto time_of = [](auto fn) {
    const auto t0 = std::chrono::steady_clock::now();
    double r = 0;
    for (int i = 0; i < 20; ++i) r = fn();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 20;
    return std::pair<double, double>(r, s);
  };
  const Natal& n = TheNatal();
  // Pay the first-use costs (chart table, ephemeris files, caches) before anything is timed.
  EngineReturn(3, n.sun, n.start_sun);
  EngineReturn(1, n.moon, n.start_moon);
  BareReturn(SE_SUN, n.sun, n.start_sun, 30);
  BareReturn(SE_MOON, n.moon, n.start_moon, 2);
  auto es = time_of([&] { return EngineReturn(3, n.sun, n.start_sun); });
  auto bs = time_of([&] { return BareReturn(SE_SUN, n.sun, n.start_sun, 30); });
  auto el = time_of([&] { return EngineReturn(1, n.moon, n.start_moon); });
  auto bl = time_of([&] { return BareReturn(SE_MOON, n.moon, n.start_moon, 2); });
  std::printf("solar return (ET JD): engine %.6f  bare %.6f  diff %.2f s  time ratio engine/bare %.2f\n", es.first,
              bs.first, (es.first - bs.first) * 86400, es.second / bs.second);
  std::printf("lunar return (ET JD): engine %.6f  bare %.6f  diff %.2f s  time ratio engine/bare %.2f\n", el.first,
              bl.first, (el.first - bl.first) * 86400, el.second / bl.second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Report();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
