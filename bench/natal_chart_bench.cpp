// A full natal chart (default points, angles, Placidus cusps) calculated in a work slot, against
// the same chart with the elements-file bodies from the library's own calls (the earlier path) and
// the bare library calls the same chart needs. Prints the rates and their ratios.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/ratio_reporter.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/work_slot_calc.h"
#include "platform/message_backend.h"

namespace {

// The moments step through a month so that the library's one-position cache never answers.
void MomentOf(long i, int& day, int& hour, int& minute) {
  day = 1 + static_cast<int>(i % 28);
  hour = static_cast<int>(i % 24);
  minute = static_cast<int>((i * 7) % 60);
}

void NatalCharts(benchmark::State& state, bool element_bodies_from_library) {
  hy::ElementBodiesFromLibrary() = element_bodies_from_library;
  hy::ChartRecord record;
  record.ChartType = 1;
  record.Method = 1;
  record.HouseSystem = 5;
  record.Zodiac = 1;
  record.Coordinates = 1;
  record.Details.Latitude = 51.5f;
  record.Details.Longitude = 0.1167f;
  record.Details.Moment = hy::DateTimeRecord{2000, 1, 1, 12, 0, 0};
  auto slot = std::make_unique<hy::ChartSlot>();
  hy::CalcChartForListing(record, *slot);  // path set and missing files met before timing
  long i = 0;
  for (auto _ : state) {
    int day, hour, minute;
    MomentOf(i++, day, hour, minute);
    record.Details.Moment.Day = static_cast<std::uint8_t>(day);
    record.Details.Moment.Hour = static_cast<std::uint8_t>(hour);
    record.Details.Moment.Minute = static_cast<std::uint8_t>(minute);
    hy::CalcChartForListing(record, *slot);
    benchmark::DoNotOptimize(slot->Cusps[1]);
  }
  hy::ElementBodiesFromLibrary() = false;
}
void BM_NatalChart(benchmark::State& state) { NatalCharts(state, false); }
// The path before the elements were read once: the library reads its elements file twice for each
// of the 11 hypothetical bodies.
void BM_NatalChartToday(benchmark::State& state) { NatalCharts(state, true); }
BENCHMARK(BM_NatalChart);
BENCHMARK(BM_NatalChartToday);

// The library calls of one chart: Delta T, obliquity, the 28 bodies whose files are installed,
// and the Placidus houses. `element_bodies` false leaves out the 11 bodies the library takes from
// its orbital-elements file, which it opens and parses again at every call: what the chart's other
// calls cost without those re-reads.
void BareCalls(benchmark::State& state, bool element_bodies) {
  static const int kBodies[] = {SE_MOON, SE_SUN, 2, 3, 4, 5, 6, 7, 8, 9, SE_CHIRON, SE_VESTA, SE_PALLAS,
                                SE_JUNO, SE_CERES, SE_MEAN_NODE, SE_MEAN_APOG};
  static const int kElementBodies[] = {55, 40, 41, 42, 43, 44, 45, 46, 47, 48, 56};
  hy::swe::SetEphePath(hy::CalcOptions().SwissEphemPath.c_str());
  char serr[AS_MAXCH];
  double xx[6], cusps[37], ascmc[10];
  long i = 0;
  for (auto _ : state) {
    int day, hour, minute;
    MomentOf(i++, day, hour, minute);
    double jd_ut = 2451544.5 + (day - 1) + hour / 24.0 + minute / 1440.0;
    double jd = jd_ut + hy::swe::DeltaT(jd_ut);
    hy::swe::Calc(jd, SE_ECL_NUT, 0, xx, serr);
    double eps = xx[1];
    for (int body : kBodies) hy::swe::Calc(jd, body, SEFLG_SPEED, xx, serr);
    if (element_bodies)
      for (int body : kElementBodies) hy::swe::Calc(jd, body, SEFLG_SPEED, xx, serr);
    hy::swe::HousesArmc(std::fmod(100.0 + i * 13.1, 360.0), 51.5, eps, 'P', cusps, ascmc);
    benchmark::DoNotOptimize(cusps[1]);
  }
}
void BM_BareLibraryCalls(benchmark::State& state) { BareCalls(state, true); }
void BM_BareLibraryCallsWithoutElementFile(benchmark::State& state) { BareCalls(state, false); }
BENCHMARK(BM_BareLibraryCalls);
BENCHMARK(BM_BareLibraryCallsWithoutElementFile);

}  // namespace

int main(int argc, char** argv) {
  // A missing-file note must not wait for a click.
  hy::SetMessageBackend(std::make_unique<hy::RecordingMessageBackend>());
  benchmark::Initialize(&argc, argv);
  hy::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto chart = reporter.seconds.find("BM_NatalChart");
  auto bare = reporter.seconds.find("BM_BareLibraryCalls");
  if (chart != reporter.seconds.end() && bare != reporter.seconds.end()) {
    std::printf("natal chart: %.0f charts/s\n", 1.0 / chart->second);
    std::printf("bare calls:  %.0f call sets/s\n", 1.0 / bare->second);
    std::printf("chart / bare calls: %.3fx (goal: at most 1.25x)\n", chart->second / bare->second);
  }
  auto today = reporter.seconds.find("BM_NatalChartToday");
  if (chart != reporter.seconds.end() && today != reporter.seconds.end())
    std::printf("chart / chart as computed before: %.3fx (goal: at most 0.5x)\n", chart->second / today->second);
  auto lean = reporter.seconds.find("BM_BareLibraryCallsWithoutElementFile");
  if (chart != reporter.seconds.end() && lean != reporter.seconds.end())
    std::printf("chart / bare calls without the element-file bodies: %.3fx\n", chart->second / lean->second);
  benchmark::Shutdown();
  return 0;
}
