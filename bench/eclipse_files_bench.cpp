// The eclipse nearest a date, as the main window's timer and the dynamic reports ask for it: a
// walk through the eclipse files with the tabulated times and with computed lunations.
#include <benchmark/benchmark.h>

#include "halcyra/search/eclipse_files.h"

namespace {

void BM_FindNearestEclipse(benchmark::State& state) {
  hy::EclipsePhaseTimes() = state.range(0) != 0;
  double target = 2451545.0;
  for (auto _ : state) {
    double jd = 0;
    std::int32_t kind = 0, number = 0;
    bool failed = true;
    hy::SolarEclipseRecord solar;
    hy::LunarEclipseRecord lunar;
    hy::FindNearestEclipse(target, jd, kind, solar, lunar, number, failed, true);
    benchmark::DoNotOptimize(jd);
    target += 37.3;  // a new date each time, spread over a century
    if (target > 2451545.0 + 36525) target = 2451545.0;
  }
}
BENCHMARK(BM_FindNearestEclipse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
