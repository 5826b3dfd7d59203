#include "platform/atlas/atlas_fixture.h"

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

}  // namespace hy::atlas
