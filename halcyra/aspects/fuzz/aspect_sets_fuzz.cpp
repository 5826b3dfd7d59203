// Aspect sets: any bytes are read as an aspect set file, with and without its extra points.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/aspects/aspect_set_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string path = hy::fuzz::WriteInput("fuzz.asp", hy::fuzz::Bytes(data, size));
  for (bool extras : {false, true}) {
    hy::AspectSet set;
    bool failed = false;
    hy::ReadAspectSetFile(path, true, extras, set, failed);
  }
  return 0;
}
