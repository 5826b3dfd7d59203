// Converts the downloaded gazetteer into the atlas file. Used by scripts/build_atlas.sh.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/atlas/atlas_builder.h"

// Reads the options, checks them, then leaves the work to BuildAtlasDatabase. The exit code is 2
// for missing options, 1 for a failed build and 0 for a written atlas, so a calling script can
// tell them apart.
int main(int argc, char** argv) {
  hy::atlas::AtlasSources sources;
  std::string out;
  // Steps over key and value pairs; the bound i + 1 < argc keeps argv[i + 1] a real argument. When
  // a key is repeated, its last value wins.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const std::string value = argv[i + 1];
    if (key == "--cities") sources.cities = value;
    else if (key == "--admin1") sources.admin1 = value;
    else if (key == "--admin2") sources.admin2 = value;
    else if (key == "--countries") sources.countries = value;
    else if (key == "--zone-codes") sources.zone_codes = value;
    else if (key == "--note") sources.source_note = value;
    else if (key == "--out") out = value;
  }
  // An option given with an empty value counts as missing here too.
  if (sources.cities.empty() || sources.countries.empty() || sources.zone_codes.empty() || out.empty()) {
    std::fprintf(stderr,
                 "usage: %s --cities cities500.txt --admin1 admin1.json [--admin2 admin2.json] --countries "
                 "iso3166.tab --zone-codes zone_codes.txt [--note text] --out atlas.sqlite\n",
                 argv[0]);
    return 2;
  }
  hy::atlas::BuildReport report;
  if (!hy::atlas::BuildAtlasDatabase(sources, out, report)) {
    std::fprintf(stderr, "atlas: %s\n", report.error.c_str());
    return 1;
  }
  std::printf("atlas: %d places written to %s\n", report.places, out.c_str());
  // Unknown zones are only reported: the atlas is already written and the run still succeeds.
  if (report.unknown_zones > 0)
    std::printf("atlas: %d places have a zone missing from the zone-code list (stored without codes); "
                "append the zones to data/atlas/zone_codes.txt\n",
                report.unknown_zones);
  return 0;
}
