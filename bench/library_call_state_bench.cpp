// One position call of the ephemeris library (Mars with its speed, at a new moment each time so
// that the library's cache does not answer) right after a frame has been painted the way the
// windows paint, against the same call on a clean processor state, in one run. On the clean state
// a frame's worth of memory is written instead of painted, so that both calls find the caches
// alike. The program's calls go through its wrappers, which clear the vector state that the
// drawing leaves behind; the last benchmark calls the library directly after the frame to show
// what that state costs.
// Goal: the wrapped call after a painted frame within 1.2 times the call on a clean state.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstring>

#include "bench/ratio_reporter.h"
#include "halcyra/calc/library_calls.h"

namespace {

// A frame as the raster engine paints a window: the background, filled and outlined boxes,
// lines, and antialiased circles.
void PaintFrame(QImage& image, int frame) {
  image.fill(Qt::white);
  QPainter p(&image);
  for (int i = 0; i < 40; ++i) {
    const int x = (i * 37 + frame) % 700, y = (i * 53 + frame) % 500;
    p.fillRect(x, y, 60, 40, QColor(20 * (i % 12), 90, 160));
    p.drawRect(x + 3, y + 3, 50, 30);
    p.drawLine(0, y, 800, 600 - y);
  }
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 12; ++i) p.drawEllipse(QPointF(400, 300), 40.0 + 20 * i, 40.0 + 20 * i);
}

double g_moment = 2460676.5;  // 1 January 2025

double NextMoment() {
  g_moment += 0.37;
  return g_moment;
}

void BM_CallOnCleanState(benchmark::State& state) {
  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  double xx[6];
  char serr[AS_MAXCH];
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::memset(image.bits(), ++frame & 0xff, static_cast<std::size_t>(image.sizeInBytes()));
    hy::swe::CleanVectorState();
    const double jd = NextMoment();
    state.ResumeTiming();
    hy::swe::Calc(jd, SE_MARS, SEFLG_SWIEPH | SEFLG_SPEED, xx, serr);
    benchmark::DoNotOptimize(xx[0]);
  }
}
BENCHMARK(BM_CallOnCleanState);

void BM_CallAfterPaintedFrame(benchmark::State& state) {
  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  double xx[6];
  char serr[AS_MAXCH];
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PaintFrame(image, ++frame);
    const double jd = NextMoment();
    state.ResumeTiming();
    hy::swe::Calc(jd, SE_MARS, SEFLG_SWIEPH | SEFLG_SPEED, xx, serr);
    benchmark::DoNotOptimize(xx[0]);
  }
}
BENCHMARK(BM_CallAfterPaintedFrame);

// The library entered straight from the drawing's state (what every call paid before the wrappers
// cleared it).
void BM_DirectCallAfterPaintedFrame(benchmark::State& state) {
  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  double xx[6];
  char serr[AS_MAXCH];
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PaintFrame(image, ++frame);
    const double jd = NextMoment();
    state.ResumeTiming();
    swe_calc(jd, SE_MARS, SEFLG_SWIEPH | SEFLG_SPEED, xx, serr);
    benchmark::DoNotOptimize(xx[0]);
  }
}
BENCHMARK(BM_DirectCallAfterPaintedFrame);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  hy::swe::SetEphePath("/usr/share/libswe/ephe");
  benchmark::Initialize(&argc, argv);
  hy::bench::RatioReporter reporter(/*cpu_time=*/true);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& s = reporter.seconds;
  const double clean = s["BM_CallOnCleanState"];
  if (clean > 0 && s.count("BM_CallAfterPaintedFrame")) {
    const double ratio = s["BM_CallAfterPaintedFrame"] / clean;
    std::printf("\none call after a painted frame / on a clean state: %.2f (goal <= 1.2)%s\n", ratio,
                ratio <= 1.2 ? "" : "  MISSES");
    if (s.count("BM_DirectCallAfterPaintedFrame"))
      std::printf("the library called directly after the frame / on a clean state: %.2f\n",
                  s["BM_DirectCallAfterPaintedFrame"] / clean);
  }
  benchmark::Shutdown();
  return 0;
}
