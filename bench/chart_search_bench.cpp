// The chart search over 10,000 charts (one a day at noon GMT in London from 1 January 1990): "Sun in
// Aries AND Moon in Fire Signs", then with "OR Mars in 10th House". Prints the charts searched a
// second and the library calls made a chart (goal: each search under 1.5 s on one core, only the
// criteria's bodies calculated, and the houses for the second), and beside each the floor: the
// library calls alone that its criteria need for the same charts (Delta T, each body, the houses),
// with the search's ratio to it (goal: 1.5).
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <time.h>

#include <map>

#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

#include "halcyra/calc/library_calls.h"
#include "halcyra/search/chart_search.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/search_test_charts.h"
#include "platform/message_backend.h"

namespace {

constexpr int kCharts = 10000;

std::string& ChartFile() {
  static std::string path;
  return path;
}

hy::SearchCriterion Line(int kind, int item1, int item2, int connector) {
  hy::SearchCriterion k;
  k.Kind = kind;
  k.Item1 = item1;
  k.Item2 = item2;
  k.AndWithPrevious = connector;
  return k;
}

// Processor time: the machine may be shared with other work.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::map<std::string, double>& SecondsPerRun() {
  static std::map<std::string, double> seconds;
  return seconds;
}

// The library calls alone for the same charts: Delta T, the bodies, and the houses when asked.
void RunFloor(benchmark::State& state, const char* key, const std::vector<int>& bodies, bool houses) {
  char path[] = "/usr/share/libswe/ephe";
  hy::swe::SetEphePath(path);
  double total = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    const double first = hy::swe::JulDay(1990, 1, 1, 12.0, SE_GREG_CAL);
    for (int i = 0; i < kCharts; ++i) {
      const double ut = first + i;
      const double et = ut + hy::swe::DeltaT(ut);
      double xx[6], cusps[13], ascmc[10];
      char err[256];
      for (int body : bodies) hy::swe::Calc(et, body, SEFLG_SWIEPH | SEFLG_SPEED, xx, err);
      if (houses) hy::swe::Houses(ut, 51.5072, -0.1276, 'P', cusps, ascmc);
      benchmark::DoNotOptimize(xx[0]);
    }
    total += CpuSeconds() - start;
  }
  SecondsPerRun()[key] = total / static_cast<double>(state.iterations());
}

void BM_FloorSunMoon(benchmark::State& state) { RunFloor(state, "floor sun moon", {SE_SUN, SE_MOON}, false); }
BENCHMARK(BM_FloorSunMoon)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FloorSunMoonMarsHouses(benchmark::State& state) { RunFloor(state, "floor sun moon mars houses", {SE_SUN, SE_MOON, SE_MARS}, true);
}
BENCHMARK(BM_FloorSunMoonMarsHouses)->Unit(benchmark::kMillisecond)->Iterations(3);

void RunSearch(benchmark::State& state, const char* key, const std::vector<hy::SearchCriterion>& lines) {
  hy::SearchState().Criteria.Items = lines;
  long long calls = 0;
  long found = 0;
  double total = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    const long long before = hy::SwissLibraryCalls();
    hy::SearchChartFiles({ChartFile()}, "bench");
    calls += hy::SwissLibraryCalls() - before;
    found = static_cast<long>(hy::SearchState().FoundCharts.size());
    total += CpuSeconds() - start;
  }
  SecondsPerRun()[key] = total / static_cast<double>(state.iterations());
  state.counters["charts/s"] = benchmark::Counter(static_cast<double>(kCharts) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
  state.counters["calls/chart"] = static_cast<double>(calls) / (static_cast<double>(kCharts) * state.iterations());
  state.counters["found"] = static_cast<double>(found);
}

void BM_SunInAriesAndMoonInFire(benchmark::State& state) {
  RunSearch(state, "sun moon", {Line(hy::kInSign, 3, 1, -1), Line(hy::kInSign, 1, 101, -1)});
}
BENCHMARK(BM_SunInAriesAndMoonInFire)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OrMarsInTenthHouse(benchmark::State& state) {
  RunSearch(state, "sun moon mars houses",
            {Line(hy::kInSign, 3, 1, -1), Line(hy::kInSign, 1, 101, -1), Line(hy::kInHouse, 7, 10, 0)});
}
BENCHMARK(BM_OrMarsInTenthHouse)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  hy::SetMessageBackend(std::make_unique<hy::RecordingMessageBackend>());
  QTemporaryDir dir;
  ChartFile() = dir.path().toStdString() + "/Daily.HYcht";
  if (!hy::test::WriteDailyChartFile(ChartFile(), kCharts)) {
    std::fprintf(stderr, "The chart file could not be written.\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const auto& t = SecondsPerRun();
  auto ratio = [&](const char* search, const char* floor) {
    if (t.count(search) && t.count(floor) && t.at(floor) > 0) {
      std::printf("search (%s) / its library calls: %.2f (goal 1.5)\n", search, t.at(search) / t.at(floor));
    }
  };
  ratio("sun moon", "floor sun moon");
  ratio("sun moon mars houses", "floor sun moon mars houses");
  benchmark::Shutdown();
  return 0;
}
