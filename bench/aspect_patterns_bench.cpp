// The aspects of one chart as the aspects analysis report needs them: the grid of all 100 points
// under the standard set, then the search of every shipped pattern on it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"

#ifndef HY_SOURCE_DATA_DIR
#define HY_SOURCE_DATA_DIR "data"
#endif

namespace {

// Points spread so that trines, squares and conjunctions are frequent.
void FillChart() {
  hy::ChartSlot& chart = hy::ChartTable(1);
  chart.Record.ChartType = 1;
  for (int p = 1; p <= hy::kMaxPoints; ++p) {
    chart.Longitude[static_cast<std::size_t>(p)] = (p * 30 + (p % 7) * 1.3) - 360.0 * ((p * 30) / 360);
    chart.LongitudeSpeed[static_cast<std::size_t>(p)] = 0.1 * (p % 5) - 0.2;
  }
}

void BM_PatternGridAndSearch(benchmark::State& state) {
  hy::SetUserPointCount(50);
  FillChart();
  int count = 0;
  std::vector<hy::AspectPattern> table;
  hy::ReadAspectPatterns(std::string(HY_SOURCE_DATA_DIR) + "/AspPat.ini", count, table);
  hy::PatternPointFlags flags{};
  for (int p = 1; p <= hy::NumPoints(); ++p) flags[static_cast<std::size_t>(p)] = true;
  long found = 0;
  for (auto _ : state) {
    hy::PatternAspectGrid grid;
    hy::BuildPatternGrid(1, 1, flags, flags, grid, true);
    for (const hy::AspectPattern& p : table) {
      int n = 0;
      std::vector<hy::PatternMatch> matches;
      hy::SearchAspectPatterns(p, grid, true, n, matches);
      found += n;
    }
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_PatternGridAndSearch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
