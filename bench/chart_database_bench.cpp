// The Chart Database with 10,000 charts.
// Row selection: the listed chart with its comment and events read as a click on a row reads it,
// against reading it by decoding the whole file again (the way a selection was read before the file
// was kept in memory between selections). Goal: a selection under 2 ms whatever the file's size.
// Opening the list: the window reads the file, fills its list and paints it, against filling and
// painting a bare tree of the same rows and columns, texts ready. Goal: at most 1.3 times.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <map>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/ratio_reporter.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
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

// The window as a user opens its list: the file read from disk, the rows filled, the list painted.
void BM_ChartDatabaseOpenList10000(benchmark::State& state) {
  hy::ChartDatabaseDialog& db = hy::ChartDB();
  db.resize(900, 600);
  db.show();
  QApplication::processEvents();
  for (auto _ : state) {
    hy::ForgetListedChartFile();
    db.LoadChartFileList(0);
    db.repaint();
  }
  state.counters["rows"] = db.List().Count();
}
BENCHMARK(BM_ChartDatabaseOpenList10000)->Unit(benchmark::kMillisecond);

// A bare tree of the same size, columns and rows (texts taken from the window's list), filled and
// painted the plain way.
void BM_BareTreeWidget10000(benchmark::State& state) {
  const hy::ChartFileList rows = hy::ChartDB().List();
  QTreeWidget tree;
  tree.setColumnCount(static_cast<int>(rows.Rows.empty() ? 1 : rows.Rows.front().size()));
  tree.setRootIsDecorated(false);
  tree.setUniformRowHeights(true);
  tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree.resize(900, 600);
  tree.show();
  QApplication::processEvents();
  for (auto _ : state) {
    tree.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.Rows.size()));
    for (const auto& cells : rows.Rows) {
      auto* item = new QTreeWidgetItem;
      for (std::size_t c = 0; c < cells.size(); ++c)
        item->setText(static_cast<int>(c), QString::fromStdString(cells[c]));
      items.push_back(item);
    }
    tree.addTopLevelItems(items);
    tree.setCurrentItem(tree.topLevelItem(0));
    tree.repaint();
  }
  state.counters["rows"] = tree.topLevelItemCount();
}
BENCHMARK(BM_BareTreeWidget10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir home;
  qputenv("HALCYRA_HOME", (home.path() + "/").toUtf8());
  hy::SetMessageBackend(std::make_unique<hy::RecordingMessageBackend>());
  hy::InitFolders(0);
  hy::MakeFolderPath(hy::FolderPath(hy::kFolderCharts));
  hy::MakeFolderPath(hy::FolderPath(hy::kFolderSettings));
  hy::MainSettingsPath() = hy::FolderPath(hy::kFolderSettings) + "Halcyra9.ini";
  ChartFile() = hy::FolderPath(hy::kFolderCharts) + "Daily.HYcht";
  if (!hy::test::WriteDailyChartFile(ChartFile(), kCharts)) {
    std::fprintf(stderr, "The chart file could not be written.\n");
    return 1;
  }
  hy::ChartSaving().ChartFileName = "Daily";
  hy::ChartSaving().ChartFileExt = ".HYcht";
  hy::ChartDB().LoadChartFileList(0);  // the rows the bare tree fills
  benchmark::Initialize(&argc, argv);
  hy::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto open = reporter.seconds.find("BM_ChartDatabaseOpenList10000");
  auto bare = reporter.seconds.find("BM_BareTreeWidget10000");
  if (open != reporter.seconds.end() && bare != reporter.seconds.end())
    std::printf("opening the list / bare tree: %.3fx (goal: at most 1.3x)\n", open->second / bare->second);
  auto select = reporter.seconds.find("BM_ChartDatabaseSelect10000");
  auto again = reporter.seconds.find("BM_ChartDatabaseSelect10000DecodeAgain");
  if (select != reporter.seconds.end() && again != reporter.seconds.end())
    std::printf("row selection: %.1f us (decoding the file again: %.1f us)\n", select->second * 1e6,
                again->second * 1e6);
  hy::ResetChartDB();
  benchmark::Shutdown();
  return 0;
}
