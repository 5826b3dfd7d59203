/*
 * Builds the test atlas from the sample files through the regular builder, so tests that use it
 * exercise the conversion too. The shared variant builds a single file at its first call and hands
 * the same path to later callers.
 */
#include "platform/atlas/atlas_fixture.h"

#include <QTemporaryDir>

#include "platform/atlas/atlas_builder.h"

namespace hy::atlas {

std::string FixtureDir() { return std::string(HY_SOURCE_DATA_DIR) + "/../platform/atlas/testdata/"; }
std::string ZoneCodesFile() { return std::string(HY_SOURCE_DATA_DIR) + "/atlas/zone_codes.txt"; }

bool BuildFixtureAtlas(const std::string& out_path, std::string* error) {
  AtlasSources s;
  s.cities = FixtureDir() + "atlas_cities.txt";
  s.admin1 = FixtureDir() + "atlas_admin1.json";
  s.admin2 = FixtureDir() + "atlas_admin2.json";
  s.countries = "/usr/share/zoneinfo/iso3166.tab";
  s.zone_codes = ZoneCodesFile();
  s.source_note = "fixture";
  BuildReport report;
  const bool ok = BuildAtlasDatabase(s, out_path, report);
  if (!ok && error) *error = report.error;
  return ok;
}

const std::string& SharedFixtureAtlas(std::string* error) {
  // The initialiser of `path` uses the two statics above it, so they must come first. It runs
  // once: a failed build is not retried, and later calls report the same error.
  static QTemporaryDir dir;
  static std::string build_error;
  static const std::string path = [] {
    const std::string p = dir.filePath(QStringLiteral("atlas.sqlite")).toStdString();
    return BuildFixtureAtlas(p, &build_error) ? p : std::string();
  }();
  if (error) *error = build_error;
  return path;
}

}  // namespace hy::atlas
