// Zone tables: the input is cut into the index, the tables and the names file of the set, which
// are then read and looked up as a chart's place would.
#include <cstdint>
#include <string>
#include <vector>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/entry/zone_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  hy::SetPlacesFolder(hy::fuzz::Folder());
  const std::string bytes = hy::fuzz::Bytes(data, size);
  // The first two bytes say where the index ends and the names begin.
  const std::size_t a = size >= 2 ? static_cast<std::uint8_t>(bytes[0]) * 4u : 0;
  const std::size_t b = size >= 2 ? a + static_cast<std::uint8_t>(bytes[1]) * 16u : 0;
  const std::string rest = size >= 2 ? bytes.substr(2) : bytes;
  auto part = [&rest](std::size_t from, std::size_t to) {
    return from >= rest.size() ? std::string() : rest.substr(from, to - from);
  };
  hy::WriteFileAtomically(hy::ZoneIndexPath(), part(0, a));
  hy::WriteFileAtomically(hy::ZoneNamesPath(), part(a, b));
  hy::WriteFileAtomically(hy::ZoneBinPath(), part(b, std::string::npos));

  std::vector<hy::ZoneTableIndexEntry> index;
  std::vector<hy::ZoneNameRecord> names;
  hy::ReadZoneNames(hy::ZoneNamesPath(), names);
  if (hy::ReadZoneIndex(hy::ZoneIndexPath(), index)) {
    for (std::size_t i = 0; i < index.size() && i < 8; ++i) {
      hy::ZoneTable table;
      if (!hy::ReadZoneTable(hy::ZoneBinPath(), index[i].position, table)) continue;
      for (const auto& e : table.entries) {
        hy::IsBeforeZoneChange(6, 15, 12, 0, e);
        std::string abbreviation;
        int units = 0;
        hy::ZoneFromCode(names, e.zone_code, abbreviation, units);
      }
      for (int year : {1600, 1900, 1970, 2024, 3000}) {
        std::string abbreviation = "UT";
        float hours = 0;
        bool verify = false;
        hy::LookupTimeZone(index[i].number, year, 3, 31, 2, 30, -10.0, abbreviation, hours, verify);
      }
    }
  }
  std::vector<std::pair<std::string, std::int32_t>> lines;
  hy::ZoneTableListLines(lines);
  return 0;
}
