// The Chart Database's row selection in a list of 10,000 charts: the listed chart with its comment
// and events read as a click on a row reads it, against reading it by decoding the whole file again
// (the way a selection was read before the file was kept in memory between selections). Goal: a
// selection under 2 ms whatever the file's size.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/search/search_test_charts.h"
#include "platform/message_backend.h"

namespace {

constexpr int kCharts = 10000;

std::string& ChartFile() {
  static std::string path;
  return path;
}

void Select(benchmark::State& state, bool decode_again) {
  hy::ChartRecord chart;
  std::string comment;
  hy::EventList events;
  int format = 0, row = 0;
  long read = 0;
  hy::ForgetListedChartFile();
  for (auto _ : state) {
    if (decode_again) hy::ForgetListedChartFile();
    row = row * 7919 % kCharts + 1;  // rows all over the list
    read += hy::ReadListedChart(ChartFile(), row, chart, comment, events, format);
  }
  state.counters["read"] = static_cast<double>(read) / static_cast<double>(state.iterations());
}

void BM_ChartDatabaseSelect10000(benchmark::State& state) { Select(state, false); }
void BM_ChartDatabaseSelect10000DecodeAgain(benchmark::State& state) { Select(state, true); }
BENCHMARK(BM_ChartDatabaseSelect10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChartDatabaseSelect10000DecodeAgain)->Unit(benchmark::kMicrosecond);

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
