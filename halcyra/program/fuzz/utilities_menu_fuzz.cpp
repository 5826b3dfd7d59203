// The utilities menu and the weights file: any bytes are read as "Halcyra9.mnu" and as "Weights.fil".
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/program/rulerships.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  hy::ReadUtilitiesMenuFile(hy::fuzz::WriteInput("Halcyra9.mnu", bytes));
  hy::fuzz::WriteInFolder(hy::kFolderSettings, "Weights.fil", bytes);
  hy::LoadWeightsFile();
  return 0;
}
