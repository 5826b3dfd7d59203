// The design editor's preview: the default design and a five-chart design drawn into a 1000x1000
// image with the sample chart, as each redraw after an edit does. Goal: under 25 ms a redraw on one
// core, a tenth of the 250 ms the editor waits after the last edit.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

#include "cyclorin/design/design_files.h"
#include "cyclorin/design/editor_tables.h"
#include "cyclorin/design/wheel_preview.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/wheel/wheel_design.h"

namespace {

void Redraw(benchmark::State& state, hy::WheelDesignRecord design) {
  QImage image(1000, 1000, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    hy::DrawWheelPreview(painter, design, 1000, 1000);
    painter.end();
    benchmark::DoNotOptimize(image.bits());
  }
}

void BM_PreviewDefaultDesign(benchmark::State& state) { Redraw(state, hy::DefaultWheelDesign()); }
BENCHMARK(BM_PreviewDefaultDesign)->Unit(benchmark::kMillisecond);

void BM_PreviewFiveCharts(benchmark::State& state) {
  const auto design = hy::ReadWheelDesignFile(std::string(HY_SOURCE_DATA_DIR) + "/defaults/Wheels & Dials/quin1.wh5",
                                              false);
  if (!design || design->NumCharts != 5) {
    state.SkipWithError("quin1.wh5 not read");
    return;
  }
  Redraw(state, *design);
}
BENCHMARK(BM_PreviewFiveCharts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QTemporaryDir home;
  setenv("HALCYRA_HOME", home.path().toLocal8Bit().constData(), 1);
  QGuiApplication app(argc, argv);
  hy::InitFolders(0);
  hy::InitWheelEditorGlobals();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
