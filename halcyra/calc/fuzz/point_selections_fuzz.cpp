// Point selections: any bytes are read as a point file (".pts" and its kin), as the editor reads
// it, as an inline list and as a user-defined points file.
#include <cstdint>
#include <string>
#include <vector>

#include "halcyra/calc/point_selection.h"
#include "halcyra/chartfiles/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  const std::string path = hy::fuzz::WriteInput("fuzz.pts", bytes);
  hy::PointSelection selection;
  bool failed = false;
  hy::ReadPointFile(path, selection, true, failed);
  std::vector<int> on, off;
  hy::ReadPointFileForEditor(path, on, off);
  hy::PointSelection inline_selection;
  hy::IsInlinePointList(bytes);
  hy::ReadInlinePointList(bytes, inline_selection);
  hy::IntersectPointSelection(selection, inline_selection);
  if (auto points = hy::ReadUserPointFile(hy::fuzz::WriteInput("fuzz.ptu", bytes))) {
    hy::WriteUserPointFile(hy::fuzz::Folder() + "out.ptu", *points);
  }
  return 0;
}
