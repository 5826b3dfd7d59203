// Page layouts: any bytes are read as a page file, every format and each single one, and what is
// read is written back and read again.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/pages/page_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string path = hy::fuzz::WriteInput("fuzz.pag", hy::fuzz::Bytes(data, size));
  hy::PageFileChartCount(path);
  for (int format : {-1, 0, 1, 2}) {
    auto page = hy::ReadPageFile(path, format, true);
    if (page && format < 0) {
      const std::string again = hy::fuzz::Folder() + "again.pag";
      if (hy::WritePageFile(again, *page)) hy::ReadPageFile(again, -1, true);
    }
  }
  return 0;
}
