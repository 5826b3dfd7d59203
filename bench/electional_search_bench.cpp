// The electional search over 2025 at London (fixed zone GMT) for "Moon's Declination > +18°00' AND
// Moon in Fire Signs": the declination sets an hourly step, 8,760 steps. Prints the steps searched
// a second and the library calls made a step (goal: under 1 s on one core, only the Moon's
// positions asked of the library beside what every listed chart takes).
#include <benchmark/benchmark.h>

#include <memory>

#include "halcyra/calc/library_calls.h"
#include "halcyra/search/electional_search.h"
#include "halcyra/search/search_criteria.h"
#include "platform/message_backend.h"

namespace {

hy::ElectionalRequest LondonYear() {
  hy::ElectionalRequest r;
  hy::SearchCriterion declination;
  declination.Kind = hy::kPropertyCompare;
  declination.Item1 = 1;  // the Moon
  declination.Item2 = 6;  // declination
  declination.Comparison = 4;  // ">"
  declination.Value = 18.0;
  hy::SearchCriterion fire;
  fire.Kind = hy::kInSign;
  fire.Item1 = 1;
  fire.Item2 = 101;  // the fire signs
  fire.AndWithPrevious = -1;
  r.Criteria.Items = {declination, fire};
  r.Settings.Placename = "London";
  r.Settings.Country = "England";
  r.Settings.Lati = 51.5;
  r.Settings.Longi = 7.0 / 60.0;
  r.Settings.Zone = {0.0f, "GMT"};
  r.Settings.UseFixedTimeZone = true;
  hy::SetDate(2025, 1, 1, r.Start);
  hy::SetDate(2026, 1, 1, r.End);
  return r;
}

void BM_MoonDeclinationAndFireSigns(benchmark::State& state) {
  long long calls = 0;
  double steps = 0;
  std::size_t rows = 0;
  for (auto _ : state) {
    hy::ElectionalRequest r = LondonYear();
    const long long before = hy::SwissLibraryCalls();
    hy::SearchTimePeriods(r);
    calls += hy::SwissLibraryCalls() - before;
    steps += 365.0 / r.Step;
    rows = hy::ElectionalEvents().size();
  }
  state.counters["steps/s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
  state.counters["calls/step"] = static_cast<double>(calls) / steps;
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_MoonDeclinationAndFireSigns)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  hy::SetMessageBackend(std::make_unique<hy::RecordingMessageBackend>());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
