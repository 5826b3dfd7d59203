// Station files: any bytes are the file of a body for the 20th century, searched around moments
// of that century as the chart windows do.
#include <cstdint>
#include <cstring>
#include <string>

#include "halcyra/calc/stations.h"
#include "halcyra/chartfiles/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  hy::StationFolderOverride() = hy::fuzz::Folder();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  // Mercury reads windows of six stations, Jupiter of twelve.
  for (int point : {5, 8}) hy::WriteFileAtomically(hy::StationFileName(20, point), bytes);
  for (double fraction : {0.0, 0.001, 0.25, 0.5, 0.999}) {
    const double jd = 2415020.0 + 36525.0 * (1.0 + fraction);
    for (int point : {5, 8}) {
      double before_jd = 0, after_jd = 0, before_lon = 0, after_lon = 0;
      hy::FindStationInFile(point, 1, jd, before_jd, after_jd, before_lon, after_lon);
      double lons[13] = {}, jds[13] = {};
      int first = 0, last = 0;
      hy::ReadStationFile(jd, point, 123.0, lons, jds, first, last);
    }
  }
  return 0;
}
