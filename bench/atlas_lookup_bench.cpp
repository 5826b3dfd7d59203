// Look-ups in the full atlas (the file the build makes from the gazetteer).
#include <benchmark/benchmark.h>

#include "platform/atlas/atlas.h"
#include "platform/atlas/atlas_paths.h"

namespace {

// Measures three kinds of atlas query: all places of one name, one place from a fuller
// description, and the zone in force at a moment. The benchmarks share one static atlas, opened by
// the first that needs it and then left open. If opening fails, the run is marked with the error
// and the null result makes the benchmark return before its loop.
hy::atlas::Atlas* OpenAtlas(benchmark::State& state) {
  static hy::atlas::Atlas atlas;
  if (!atlas.IsOpen()) {
    std::string error;
    if (!atlas.Open(hy::atlas::DefaultAtlasFile(), &error)) {
      state.SkipWithError(("atlas data missing: " + error).c_str());
      return nullptr;
    }
  }
  return &atlas;
}

void BM_FindAllSpringfields(benchmark::State& state) {
  hy::atlas::Atlas* atlas = OpenAtlas(state);
  if (!atlas) return;
  std::size_t found = 0;
  for (auto _ : state) {
    const auto all = atlas->FindAllByName("Springfield");
    found = all.size();
    benchmark::DoNotOptimize(all);
  }
  state.counters["places"] = static_cast<double>(found);
}
BENCHMARK(BM_FindAllSpringfields)->Unit(benchmark::kMillisecond);

void BM_FindPlace(benchmark::State& state) {
  hy::atlas::Atlas* atlas = OpenAtlas(state);
  if (!atlas) return;
  for (auto _ : state) {
    hy::atlas::FoundPlace found;
    benchmark::DoNotOptimize(atlas->FindPlace("Springfield, Illinois, USA", found));
  }
}
BENCHMARK(BM_FindPlace)->Unit(benchmark::kMillisecond);

void BM_ZoneAtMoment(benchmark::State& state) {
  hy::atlas::Atlas* atlas = OpenAtlas(state);
  if (!atlas) return;
  // The zone code is resolved before the loop, so its cost stays out of the timed look-up.
  const int london = atlas->ZoneCode("Europe/London");
  for (auto _ : state) {
    std::int32_t zone = 0;
    int kind = 0;
    std::string abbreviation;
    benchmark::DoNotOptimize(atlas->TimeChangeLookup(1944, 7, 1, 12, 0, london, 1, zone, kind, abbreviation));
  }
}
BENCHMARK(BM_ZoneAtMoment)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
