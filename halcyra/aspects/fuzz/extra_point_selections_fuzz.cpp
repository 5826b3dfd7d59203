// Extra-point selections and asteroid lists: any bytes are read as an extra-point file (with and
// without positions) and as an asteroid list.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include <vector>

#include "halcyra/aspects/asteroid_selection_files.h"
#include "halcyra/aspects/extra_point_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  const std::string path = hy::fuzz::WriteInput("fuzz.adp", bytes);
  for (bool positions : {false, true}) {
    hy::ExtraPointFile file;
    std::string error;
    hy::ReadExtraPointFile(path, positions, file, &error);
  }
  std::vector<hy::AsteroidEntry> entries;
  std::string description;
  hy::ReadAsteroidListFile(hy::fuzz::WriteInput("fuzz.asl", bytes), entries, description);
  return 0;
}
