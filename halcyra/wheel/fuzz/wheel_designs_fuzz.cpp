// Wheel and dial designs: any bytes are read as a design file of either version; what is read is
// written back and read again.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/wheel/wheel_design.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string path = hy::fuzz::WriteInput("fuzz.wh1", hy::fuzz::Bytes(data, size));
  bool repaired = false;
  if (auto design = hy::ReadWheelDesignFile(path, true, &repaired)) {
    const std::string again = hy::fuzz::Folder() + "again.wh1";
    if (hy::WriteWheelDesignFile(again, *design)) hy::ReadWheelDesignFile(again, true, &repaired);
  }
  return 0;
}
