// String tables: any bytes are read as a language's string table.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include <map>

#include "halcyra/foundation/resource_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  std::map<int, std::string> table;
  hy::LoadStringTableFile(hy::fuzz::WriteInput("strings.txt", hy::fuzz::Bytes(data, size)), table);
  return 0;
}
