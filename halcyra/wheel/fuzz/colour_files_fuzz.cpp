// Colour files: any bytes are read as a colour file of each length the program asks for, and as
// a nakshatra colour file.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include <vector>

#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/nakshatra_mgr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string path = hy::fuzz::WriteInput("fuzz.cpt", hy::fuzz::Bytes(data, size));
  for (int n : {1, 12, 26, 100}) {
    std::vector<std::uint32_t> table(n + 1);
    bool failed = false;
    hy::ReadColourFile(path, table.data(), n, failed);
  }
  hy::NakshatraManager nakshatras;
  bool failed = false;
  nakshatras.ReadColorFile(path, true, failed);
  nakshatras.InterpolateSignColors(path, false, failed);
  return 0;
}
