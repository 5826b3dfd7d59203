// Animation frames: a bi-wheel of a natal chart and its transits stepping one hour a frame, the
// transits recalculated and the page drawn into a 1100x800 image, as the animation window does at
// each tick. Goal: at least 30 frames a second (under 33 ms a frame).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>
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
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/wheel/wheel_services.h"
#include "platform/message_backend.h"

namespace {

// Times one animation tick from end to end: the moment moves on, the moving chart is recalculated
// and the page is drawn. The setup gives both animation entries chart 1 and prepares them, and the
// benchmark loop relies on that shared state. The slots filled in by the recalculation go straight
// into the rendering, so the steps have to run in this order.
void SetUpProgram() {
  bench_support::SetUpPageDrawingBench();
  hy::LastChartId() = 1;
  std::string message;
  hy::SetAnimChartIds({1, 1}, message);
  hy::DateTimeRecord start;
  float zone = 0;
  std::string name;
  bool has_start = false;
  hy::PrepareAnimCharts(start, zone, name, has_start);
}

std::string Page() { return std::string(HY_SOURCE_DATA_DIR) + "/bi.pag"; }

void BM_BiWheelAnimationFrame(benchmark::State& state) {
  QImage image(1100, 800, QImage::Format_ARGB32_Premultiplied);
  hy::DateTimeRecord moment{2026, 3, 20, 12, 0, 0};
  std::array<int, 6> wheel_slots{};
  for (auto _ : state) {
    // The moment carries over between frames: the first frame shows 13:00 on 20 March 2026, the
    // second 14:00.
    moment = hy::StepMoment(moment, hy::kStepHours, 1);
    hy::RecalcAnimCharts(moment, "Transits", wheel_slots);
    // A new QImage holds undefined pixels, and later frames would otherwise be drawn over the one
    // before.
    image.fill(Qt::white);
    std::string sizes;
    // failed starts true, so a rendering that returns without clearing it counts as a failure.
    bool redraw = false, failed = true;
    // Slots are passed as negative chart references, so slot 5 would go in as -5.
    hy::RenderChartPage(hy::kOutputScreen, &image, 0, Page(), sizes, 0, {-wheel_slots[1], -wheel_slots[2]}, redraw, false, failed);
    if (failed) state.SkipWithError("page not drawn");
    benchmark::DoNotOptimize(image.bits());
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BiWheelAnimationFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform when the application object is built, so this must come first; the final
  // 0 keeps a value already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  SetUpProgram();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (!hy::DrawnWheels().empty()) std::printf("glyphs on the last wheel: %zu\n", hy::DrawnWheels().back().Glyphs.size());
  benchmark::Shutdown();
  return 0;
}
