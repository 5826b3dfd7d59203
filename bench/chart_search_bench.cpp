// The chart search over 10,000 charts (one a day at noon GMT in London from 1 January 1990): "Sun in
// Aries AND Moon in Fire Signs", then with "OR Mars in 10th House". Prints the charts searched a
// second and the library calls made a chart (goal: each search under 1.5 s on one core, only the
// criteria's bodies calculated, and the houses for the second).
#include <benchmark/benchmark.h>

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

void RunSearch(benchmark::State& state, const std::vector<hy::SearchCriterion>& lines) {
  hy::SearchState().Criteria.Items = lines;
  long long calls = 0;
  long found = 0;
  for (auto _ : state) {
    const long long before = hy::SwissLibraryCalls();
    hy::SearchChartFiles({ChartFile()}, "bench");
    calls += hy::SwissLibraryCalls() - before;
    found = static_cast<long>(hy::SearchState().FoundCharts.size());
  }
  state.counters["charts/s"] = benchmark::Counter(static_cast<double>(kCharts) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
  state.counters["calls/chart"] = static_cast<double>(calls) / (static_cast<double>(kCharts) * state.iterations());
  state.counters["found"] = static_cast<double>(found);
}

void BM_SunInAriesAndMoonInFire(benchmark::State& state) {
  RunSearch(state, {Line(hy::kInSign, 3, 1, -1), Line(hy::kInSign, 1, 101, -1)});
}
BENCHMARK(BM_SunInAriesAndMoonInFire)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OrMarsInTenthHouse(benchmark::State& state) {
  RunSearch(state,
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
  benchmark::Shutdown();
  return 0;
}
