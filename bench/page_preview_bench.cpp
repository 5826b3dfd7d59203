// The page-layout editor's preview: the shipped single-wheel page's screen size drawn into a
// 1000x750 image with the editor's look, keeping the page, page-area and object rectangles (each
// mouse move over the preview redraws it). Goal: under 16 ms a drawing on one core.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <memory>
#include <string>

#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_preview.h"

namespace {

void BM_EditorPreviewUniScreen(benchmark::State& state) {
  const auto page = hy::ReadPageFile(std::string(HY_SOURCE_DATA_DIR) + "/uni.pag", -1, false);
  if (!page || page->NumFormats() < 1) {
    state.SkipWithError("uni.pag not read");
    return;
  }
  const hy::PageFormat& format = *page->GetFormat(1);
  QImage image(1000, 750, QImage::Format_RGB32);
  hy::PreviewGeometry kept;
  for (auto _ : state) {
    image.fill(QColor(192, 192, 192));
    QPainter painter(&image);
    hy::DrawPagePreview(painter, hy::RectClass(0, 0, 1000, 750), page->NumCharts(), format, true, true, true, nullptr,
                        false, &kept);
    painter.end();
    benchmark::DoNotOptimize(image.bits());
  }
  if (kept.objects.size() != static_cast<std::size_t>(format.NumObjects())) state.SkipWithError("rectangles not kept");
}
BENCHMARK(BM_EditorPreviewUniScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
