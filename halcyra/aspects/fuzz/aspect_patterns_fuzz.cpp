// The aspect pattern file: any bytes are read as "AspPat.ini".
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include <vector>

#include "halcyra/aspects/aspect_patterns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string path = hy::fuzz::WriteInput("AspPat.ini", hy::fuzz::Bytes(data, size));
  int count = 0;
  std::vector<hy::AspectPattern> table;
  hy::ReadAspectPatterns(path, count, table);
  return 0;
}
