// Eclipse files: any bytes are read as the solar and the lunar eclipse file, record by record and
// by the nearest-eclipse search.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/search/eclipse_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  hy::SetEclipseFolderOverride(hy::fuzz::Folder());
  for (int kind : {1, 2}) {
    hy::WriteFileAtomically(hy::EclipseFilePath(kind), bytes);
    hy::SolarEclipseRecord solar;
    hy::LunarEclipseRecord lunar;
    {
      hy::EclipseFile file(kind);
      const std::int32_t records = file.Records();
      for (std::int32_t n : {0, 1, 2, records, records + 1}) file.Read(n, solar, lunar);
    }
    double found = 0;
    std::int32_t number = 0;
    bool failed = false;
    for (bool before : {false, true}) {
      if (kind == 1) hy::FindSolarEclipseNear(2451545.0, found, solar, number, failed, before);
      else hy::FindLunarEclipseNear(2451545.0, found, lunar, number, failed, before);
    }
  }
  return 0;
}
