// The ephemeris generator's table of Sun to Pluto, every day for ten years (3,653 rows), with
// longitude, declination and daily motion, and the same without declination: the equatorial
// coordinates are computed only for the table that shows them. Goal: under 0.5 s a table.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <QDir>
#include <QTemporaryDir>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calendar/ephemeris_generator.h"
#include "halcyra/foundation/folder_table.h"

namespace {

using namespace hy;

void WritePlanets(const std::string& folder) {
  std::ofstream out(folder + "planets.trp", std::ios::binary);
  for (int n = 1; n <= 50; ++n) {
    out << std::string(20, ' ');
    const bool on = n == 1 || n == 3 || (n >= 5 && n <= 12);
    out.write(on ? "\xff\xff" : "\0\0", 2);
  }
}

void Table(benchmark::State& state, bool declination) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  WritePlanets(folder);
  SetFolderPath(kFolderPointsColors, folder);
  ResetChartTable();
  EphemerisSettings s;
  s.Date1 = "1 Jan 2020";
  s.Date2 = "1 Jan 2030";
  s.Time1 = s.Time2 = "0:00";
  s.Points = "planets";
  s.Items = {true, false, false, declination, true, false, false};
  EphemerisTable table;
  bool equatorial = false;
  EphemerisRunHooks hooks;
  hooks.EquatorialUsed = &equatorial;
  const long long calls_before = SwissLibraryCalls();
  long rows = 0;
  for (auto _ : state) {
    GenerateEphemeris(s, {}, table, hooks);
    rows += table.Rows() - 1;
    benchmark::DoNotOptimize(table.Cells.data());
  }
  state.counters["rows"] = static_cast<double>(table.Rows() - 1);
  state.counters["library_calls_per_row"] =
      rows > 0 ? static_cast<double>(SwissLibraryCalls() - calls_before) / static_cast<double>(rows) : 0;
  state.counters["equatorial"] = equatorial ? 1 : 0;
}

void BM_EphemerisTenYearsWithDeclination(benchmark::State& state) { Table(state, true); }
void BM_EphemerisTenYearsNoEquatorial(benchmark::State& state) { Table(state, false); }

BENCHMARK(BM_EphemerisTenYearsWithDeclination)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EphemerisTenYearsNoEquatorial)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
