// Dynamic setups: any bytes are decoded as one setup record, and read as a setup file of each mode
// (listed, upgraded, read record by record).
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include <utility>
#include <vector>

#include "halcyra/dynamic/dynamic_setups.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  hy::fuzz::UserFolders();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  const hy::DynamicSetupRecord record = hy::LoadDynamicSetup(bytes);
  hy::LoadDynamicSetup(hy::StoreDynamicSetup(record));
  for (int mode : {0, 1}) {
    hy::WriteFileAtomically(hy::DynamicSetupFile(mode), bytes);
    std::vector<std::pair<std::string, int>> list;
    bool failed = false;
    hy::ListDynamicSetups(list, mode, failed);
    for (std::size_t i = 0; i < list.size() && i < 8; ++i) {
      hy::DynamicSetupRecord read;
      bool read_failed = false;
      hy::ReadDynamicSetup(list[i].second, mode, read, read_failed);
    }
  }
  return 0;
}
