// The return search as the return charts run it, against a Newton search on the body's speed with
// bare library calls, each to one second: all solar returns of a natal chart over 100 years and
// all lunar returns of one year. Prints both rates and their ratio (the goal: at most 1.2), and
// beside them each return with its full chart (every point, houses) cast, against the bare search
// with the bare library calls of the same chart.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace {

constexpr double kNatalEt = 2451545.0 + 64.0 / 86400;  // 2000-01-01 12:00 UT

int g_calls = 0;
void Library(int body, double jd_et, double& lon, double& speed) {
  double xx[6];
  char serr[AS_MAXCH];
  hy::swe::Calc(jd_et, body, SEFLG_SWIEPH | SEFLG_SPEED, xx, serr);
  ++g_calls;
  lon = xx[0];
  speed = xx[3];
}

// Newton on the speed from an estimate one period on.
double NewtonReturn(int body, double target, double start) {
  double jd = start, lon = 0, v = 0;
  Library(body, jd, lon, v);
  double d = std::fmod(target - lon + 720.0, 360.0);
  if (d < 0.1) d += 360.0;
  jd += d / v;
  for (int i = 0; i < 20; ++i) {
    Library(body, jd, lon, v);
    const double e = std::remainder(target - lon, 360.0);
    jd += e / v;
    if (std::fabs(e / v) < 1.0 / 86400) break;
  }
  return jd;
}

struct Slots {
  int base = 0, work = 0;
};
Slots& TheSlots() {
  static Slots s = [] {
    hy::EnsureSwissEphPath();
    Slots v;
    v.base = hy::AllocTempChartSlot();
    hy::ChartSlot& b = hy::ChartTable(v.base);
    b.Record.ChartType = 1;
    b.Record.Zodiac = 1;
    b.Record.Coordinates = 1;
    b.Record.HouseSystem = 5;
    b.JulianDayET = kNatalEt;
    b.LatitudeUsed = 51.5;
    hy::CalcPlanetPositions(b, 0, 0, hy::JulianCenturies1900(kNatalEt), 0.0);
    v.work = hy::AllocTempChartSlot();
    hy::SubsidiaryRequest().Details.Latitude = 51.5f;
    return v;
  }();
  return s;
}

// Returns of `point` from the start, `count` in a row, by the return charts' search (not stored).
double EngineReturns(int point, double start, int count) {
  Slots& s = TheSlots();
  double last = 0;
  for (int n = 0; n < count; ++n) {
    hy::CopyChartSlot(s.base, s.work, false, false);
    hy::ChartTable(s.work).JulianDayET = n == 0 ? start : last;
    int base = s.base, work = s.work, which = 1;
    bool error = false;
    hy::FindReturn(false, base, work, 1, point, 0, 1, 1, false, false, which, error);
    last = hy::ChartTable(s.work).JulianDayET;
  }
  return last;
}

// The same returns by the search alone: the moment, no chart.
double EngineReturnMoments(int point, double start, int count) {
  Slots& s = TheSlots();
  double last = 0;
  for (int n = 0; n < count; ++n) {
    hy::CopyChartSlot(s.base, s.work, false, false);
    hy::ChartTable(s.work).JulianDayET = n == 0 ? start : last;
    bool error = false;
    last = hy::FindReturnMoment(s.base, s.work, point, 1, error);
  }
  return last;
}

double BareReturns(int body, double target, double start, int count) {
  double jd = start;
  for (int n = 0; n < count; ++n) jd = NewtonReturn(body, target, jd + 1.0 / 86400);
  return jd;
}

// The bare counterpart of a return chart: the library calls of a full chart at the moment (Delta T
// and obliquity, the 28 bodies whose files are installed, the houses), as the natal-chart
// benchmark makes them.
void BareChart(double jd_et) {
  static const int kBodies[] = {SE_MOON, SE_SUN, 55, 2, 3, 4, 5, 6, 7, 8, 9, SE_CHIRON, SE_VESTA, SE_PALLAS,
                                SE_JUNO, SE_CERES, SE_MEAN_NODE, 40, 41, 42, 43, 44, 45, 46, 47, 48,
                                SE_MEAN_APOG, 56};
  double xx[6], cusps[37], ascmc[10];
  char serr[AS_MAXCH];
  hy::swe::Calc(jd_et, SE_ECL_NUT, 0, xx, serr);
  const double eps = xx[1];
  for (int body : kBodies) hy::swe::Calc(jd_et, body, SEFLG_SWIEPH | SEFLG_SPEED, xx, serr);
  const double armc = std::fmod(hy::swe::SidTime(jd_et - hy::swe::DeltaT(jd_et)) * 15.0 - 0.1167 + 360.0, 360.0);
  hy::swe::HousesArmc(armc, 51.5, eps, 'P', cusps, ascmc);
  benchmark::DoNotOptimize(cusps[1]);
}

// The bare returns, each with its bare chart: the like of the engine's returns with their charts.
double BareReturnsWithCharts(int body, double target, double start, int count) {
  double jd = start;
  for (int n = 0; n < count; ++n) {
    jd = NewtonReturn(body, target, jd + 1.0 / 86400);
    BareChart(jd);
  }
  return jd;
}

void BM_EngineSolarReturns100Years(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EngineReturns(3, kNatalEt, 100));
}
void BM_EngineSolarReturnSearch100Years(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EngineReturnMoments(3, kNatalEt, 100));
}
void BM_EngineLunarReturnSearchOneYear(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EngineReturnMoments(1, kNatalEt, 13));
}
void BM_BareSolarReturns100Years(benchmark::State& state) {
  const double sun = hy::ChartTable(TheSlots().base).Longitude[3];
  for (auto _ : state) benchmark::DoNotOptimize(BareReturns(SE_SUN, sun, kNatalEt, 100));
}
void BM_EngineLunarReturnsOneYear(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EngineReturns(1, kNatalEt, 13));
}
void BM_BareLunarReturnsOneYear(benchmark::State& state) {
  const double moon = hy::ChartTable(TheSlots().base).Longitude[1];
  for (auto _ : state) benchmark::DoNotOptimize(BareReturns(SE_MOON, moon, kNatalEt, 13));
}
BENCHMARK(BM_EngineSolarReturns100Years)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSolarReturnSearch100Years)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineLunarReturnSearchOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSolarReturns100Years)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineLunarReturnsOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLunarReturnsOneYear)->Unit(benchmark::kMillisecond);

void Report() {
  // The best of seven runs, so that a loaded machine disturbs the ratio as little as it can.
  auto seconds = [](auto fn) {
    fn();
    double best = 1e9;
    for (int run = 0; run < 7; ++run) {
      const auto t0 = std::chrono::steady_clock::now();
      fn();
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
  };
  const double sun = hy::ChartTable(TheSlots().base).Longitude[3];
  const double moon = hy::ChartTable(TheSlots().base).Longitude[1];
  const double es = seconds([] { EngineReturnMoments(3, kNatalEt, 100); });
  const double ec = seconds([] { EngineReturns(3, kNatalEt, 100); });
  g_calls = 0;
  const double bs = seconds([&] { BareReturns(SE_SUN, sun, kNatalEt, 100); });
  const int solar_calls = g_calls / 8;
  const double el = seconds([] { EngineReturnMoments(1, kNatalEt, 13); });
  const double elc = seconds([] { EngineReturns(1, kNatalEt, 13); });
  g_calls = 0;
  const double bl = seconds([&] { BareReturns(SE_MOON, moon, kNatalEt, 13); });
  const int lunar_calls = g_calls / 8;
  const double bsc = seconds([&] { BareReturnsWithCharts(SE_SUN, sun, kNatalEt, 100); });
  const double blc = seconds([&] { BareReturnsWithCharts(SE_MOON, moon, kNatalEt, 13); });
  // The goal (1.2) is the search's; beside it, each return with its full chart cast against the
  // bare search with the bare calls of the same chart (like with like).
  std::printf("solar returns, 100 years: search %.1f/s  bare Newton %.1f/s (%.1f calls a return)  ratio %.2f"
              "   [with the chart cast: %.1f/s, bare with a bare chart %.1f/s, ratio %.2f]\n",
              100 / es, 100 / bs, solar_calls / 100.0, es / bs, 100 / ec, 100 / bsc, ec / bsc);
  std::printf("lunar returns, one year:  search %.1f/s  bare Newton %.1f/s (%.1f calls a return)  ratio %.2f"
              "   [with the chart cast: %.1f/s, bare with a bare chart %.1f/s, ratio %.2f]\n",
              13 / el, 13 / bl, lunar_calls / 13.0, el / bl, 13 / elc, 13 / blc, elc / blc);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Report();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
