// Merging a 10,000-chart file into a copy of itself (every chart matched, nothing appended) against
// reading both files through the chart-file layer: the matching must stay within twice the reading.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <string>

#include "halcyra/calc/chart_record.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/userfiles/file_merger.h"

namespace {

// Compares a merge that should find every chart already present with plainly opening and closing
// the same two files. Both benchmarks take their files from one shared object, which writes the
// same chart list twice when first asked for. That happens before the timed loops, so building the
// files is not measured.
constexpr int kCharts = 10000;

struct MergeFiles {
  // Owns the folder, so both files are deleted with this object when the program ends.
  QTemporaryDir dir;
  std::string source, copy;
  MergeFiles() {
    hy::OpenChartFileEntry entry;
    for (int i = 0; i < kCharts; ++i) {
      hy::ChartRecord r;
      r.ChartType = 1;
      r.Method = 1;
      // With 10,000 charts, numbers 0 to 2999 each have a namesake: charts 0 and 7000 are both
      // "Person 0", but their years are 1900 and 1940, so a name alone does not identify a chart.
      r.Details.Name = "Person " + std::to_string(i % 7000);  // some names shared by two charts
      r.Details.Place = "Place";
      r.Details.Latitude = static_cast<float>(i % 90);
      r.Details.Longitude = static_cast<float>(i % 180);
      r.Details.Moment.Year = static_cast<std::int16_t>(1900 + i % 120);
      r.Details.Moment.Month = static_cast<std::uint8_t>(1 + i % 12);
      // Days run from 1 to 28, which keeps the date valid in every month.
      r.Details.Moment.Day = static_cast<std::uint8_t>(1 + i % 28);
      r.Details.Moment.Hour = static_cast<std::uint8_t>(i % 24);
      r.HouseSystem = 1;
      r.Zodiac = 1;
      r.Coordinates = 1;
      entry.Charts.push_back(hy::ChartListEntry{r, {}, {}});
    }
    entry.Header.ChartCount = kCharts;
    const std::string folder = dir.path().toStdString() + "/";
    source = folder + "source.HYcht";
    copy = folder + "copy.HYcht";
    hy::SaveChartFile(source, hy::ChartFileFormat::kCurrent, entry);
    hy::SaveChartFile(copy, hy::ChartFileFormat::kCurrent, entry);
  }
};

MergeFiles& Files() {
  static MergeFiles files;
  return files;
}

void BM_MergeCharts(benchmark::State& state) {
  MergeFiles& f = Files();
  hy::FileMerger merger;
  for (auto _ : state) {
    std::int64_t added = 0;
    benchmark::DoNotOptimize(merger.MergeCharts(f.source, f.copy, added));
    // An appended chart would also make the copy longer for later passes and for the reading
    // benchmark.
    if (added != 0) state.SkipWithError("charts were appended to a copy of the source");
  }
}
BENCHMARK(BM_MergeCharts)->Unit(benchmark::kMillisecond);

void BM_ReadBothFiles(benchmark::State& state) {
  MergeFiles& f = Files();
  for (auto _ : state) {
    int count = 0;
    int source = hy::OpenChartFile(f.source, count, false, true);
    int copy = hy::OpenChartFile(f.copy, count, false, true);
    benchmark::DoNotOptimize(count);
    // Closing inside the loop keeps open files from piling up over the passes, and its cost is
    // part of the time.
    hy::CloseChartFile(hy::ChartFileFormat::kCurrent, copy);
    hy::CloseChartFile(hy::ChartFileFormat::kCurrent, source);
  }
}
BENCHMARK(BM_ReadBothFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
