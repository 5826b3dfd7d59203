// A single-wheel page with aspect lines for one calculated chart, drawn into a 1200x1200 image, into
// a PDF, and written as a PNG file as Copy/Send writes it. Goals: under 20 ms a page to the image,
// under 50 ms to PDF, under 30 ms to the PNG file (drawing and encoding).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/page_drawing_setup.h"
#include "halcyra/aspects/aspect_queries.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pagedraw/page_outputs.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/wheel/wheel_services.h"
#include "platform/message_backend.h"

namespace {

void SetUpProgram() { bench_support::SetUpPageDrawingBench(); }

std::string Page() { return std::string(HY_SOURCE_DATA_DIR) + "/uni.pag"; }

void BM_UniPageToImage(benchmark::State& state) {
  QImage image(1200, 1200, QImage::Format_RGB32);
  for (auto _ : state) {
    std::string sizes;
    bool redraw = false, failed = true;
    hy::RenderChartPage(hy::kOutputFile, &image, 0, Page(), sizes, 0, {-1}, redraw, false, failed, 2);
    if (failed) state.SkipWithError("page not drawn");
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_UniPageToImage)->Unit(benchmark::kMillisecond);

void BM_UniPageToPdf(benchmark::State& state) {
  for (auto _ : state) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
      QPdfWriter pdf(&buffer);
      pdf.setResolution(300);
      std::string sizes;
      bool redraw = false, failed = true;
      hy::RenderChartPage(hy::kOutputPrinter, &pdf, 0, Page(), sizes, 0, {-1}, redraw, false, failed, 2);
      if (failed) state.SkipWithError("page not drawn");
    }
    benchmark::DoNotOptimize(buffer.data().size());
  }
}
BENCHMARK(BM_UniPageToPdf)->Unit(benchmark::kMillisecond);

void BM_UniPageToPngFile(benchmark::State& state) {
  QTemporaryDir dir;
  hy::PageFileRequest request;
  request.LayoutFile = Page();
  request.ChartRefs = {-1};
  request.Path = dir.path().toStdString() + "/page.png";
  request.WidthPx = 1200;
  request.HeightPx = 1200;
  request.ReplaceExisting = true;
  for (auto _ : state) {
    if (!hy::WriteChartPageFile(request).Ok) state.SkipWithError("page not written");
  }
  state.counters["bytes"] = static_cast<double>(QFileInfo(QString::fromStdString(request.Path)).size());
}
BENCHMARK(BM_UniPageToPngFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  SetUpProgram();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // What one page held, so that a fast time is not an empty wheel.
  if (!hy::DrawnWheels().empty()) {
    std::printf("glyphs per wheel: %zu, aspect lines: %zu\n", hy::DrawnWheels().back().Glyphs.size(),
                hy::DrawnWheels().back().AspectLines.size());
  }
  benchmark::Shutdown();
  return 0;
}
