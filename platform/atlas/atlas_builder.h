#pragma once
// Converts the GeoNames gazetteer ("cities500" as tab-separated text), the region lists (admin1 and
// admin2 as JSON arrays of {code, name}), the tz database's country list (iso3166.tab) and the
// project's zone-code list into the one SQLite file that the atlas reads.
#include <string>

namespace hy::atlas {

struct AtlasSources {
  std::string cities;      // cities500.txt
  std::string admin1;      // admin1.json (regions: states, provinces)
  std::string admin2;      // admin2.json (counties); may be empty
  std::string countries;   // iso3166.tab
  std::string zone_codes;  // data/atlas/zone_codes.txt
  std::string source_note; // e.g. the package versions, kept in the file's meta table
};

struct BuildReport {
  int places = 0;
  int unknown_zones = 0;   // places whose zone is not in the zone-code list (stored without codes)
  std::string error;
};

// Writes `out_path` through a temporary file in the same folder, so a failed build leaves an
// existing atlas untouched. False with report.error set on failure.
bool BuildAtlasDatabase(const AtlasSources& sources, const std::string& out_path, BuildReport& report);

}  // namespace hy::atlas
