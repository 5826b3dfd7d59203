// One position call of the ephemeris library (Mars with its speed, at a new moment each time so
// that the library's cache does not answer) right after a frame has been painted the way the
// windows paint, against the same call on a clean processor state, in one run. On the clean state
// a frame's worth of memory is written instead of painted, so that both calls find the caches
// alike. The program's calls go through its wrappers, which clear the vector state that the
// drawing leaves behind; a third call enters the library directly after the frame to show what
// that state costs.
// Times are the calling thread's processor time around the call alone: the painting's helper
// threads may still run when it returns, and the process's time would count them.
// Goal: the wrapped call after a painted frame within 1.2 times the call on a clean state.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <time.h>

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

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double g_moment = 2460676.5;  // 1 January 2025

double NextMoment() {
  g_moment += 0.37;
  return g_moment;
}

// Each iteration times, in turn, the call on a clean state, the call through the wrappers right
// after a painted frame, and the library called directly right after a painted frame, so that
// the machine's drift weighs on the three alike. Times in microseconds per call.
void BM_OneCall(benchmark::State& state) {
  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  double xx[6];
  char serr[AS_MAXCH];
  int frame = 0;
  double clean = 0, after_frame = 0, direct = 0;
  for (auto _ : state) {
    std::memset(image.bits(), ++frame & 0xff, static_cast<std::size_t>(image.sizeInBytes()));
    hy::swe::CleanVectorState();
    double jd = NextMoment();
    double t0 = ThreadCpuSeconds();
    hy::swe::Calc(jd, SE_MARS, SEFLG_SWIEPH | SEFLG_SPEED, xx, serr);
    clean += ThreadCpuSeconds() - t0;
    benchmark::DoNotOptimize(xx[0]);

    PaintFrame(image, frame);
    jd = NextMoment();
    t0 = ThreadCpuSeconds();
    hy::swe::Calc(jd, SE_MARS, SEFLG_SWIEPH | SEFLG_SPEED, xx, serr);
    after_frame += ThreadCpuSeconds() - t0;
    benchmark::DoNotOptimize(xx[0]);

    // The library entered straight from the drawing's state (what every call paid before the
    // wrappers cleared it).
    PaintFrame(image, frame);
    jd = NextMoment();
    t0 = ThreadCpuSeconds();
    swe_calc(jd, SE_MARS, SEFLG_SWIEPH | SEFLG_SPEED, xx, serr);
    direct += ThreadCpuSeconds() - t0;
    benchmark::DoNotOptimize(xx[0]);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["clean_us"] = 1e6 * clean / n;
  state.counters["after_frame_us"] = 1e6 * after_frame / n;
  state.counters["direct_us"] = 1e6 * direct / n;
}
BENCHMARK(BM_OneCall)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  hy::swe::SetEphePath("/usr/share/libswe/ephe");
  // Qt splits a large fill among helper threads and waits for them; the calling thread, woken
  // again, runs its first tens of microseconds at a fraction of its speed, whatever it runs
  // (measured: one call 4 times slower, the next one not, the wrappers' clearing or not). With
  // one helper that wait is gone, and what is left is the state the drawing leaves behind.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  benchmark::Initialize(&argc, argv);
  hy::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& c = reporter.counters["BM_OneCall"];
  if (c["clean_us"] > 0) {
    const double ratio = c["after_frame_us"] / c["clean_us"];
    std::printf("\none call after a painted frame / on a clean state: %.2f (goal <= 1.2)%s\n", ratio,
                ratio <= 1.2 ? "" : "  MISSES");
    std::printf("the library called directly after the frame / on a clean state: %.2f\n",
                c["direct_us"] / c["clean_us"]);
  }
  benchmark::Shutdown();
  return 0;
}
