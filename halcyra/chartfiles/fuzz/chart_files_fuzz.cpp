// Whole chart files and slot files on disk: the bytes are written as a chart file of each kind and
// as a slot file with its companions, then opened and read through the ordinary operations.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "halcyra/chartfiles/chart_file_convert.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "platform/file_io.h"

namespace {
const std::string& Folder() { return hy::fuzz::Folder(); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"f.HYcht", "f.zvx"}) {
    const std::string path = Folder() + name;
    hy::WriteFileAtomically(path, bytes);
    hy::WriteFileAtomically(Folder() + "f.chm", bytes.substr(size / 2));
    hy::ResetOpenChartFiles();
    hy::OpenChartFileEntry entry;
    hy::ReadWholeChartFile(path, entry);
    int count = 0;
    int handle = hy::OpenChartFile(path, count, false, true);
    const int format = hy::CurrentFileFormat();
    hy::ChartRecord r;
    for (int n = 0; n <= count + 1; ++n) hy::ReadChartRecord(format, handle, n, r);
    hy::CloseChartFile(format, handle);
  }
  // A slot file with its comment and events companions cut from the same bytes.
  const std::string slot = Folder() + "~S700001.CH~";
  hy::WriteFileAtomically(slot, bytes);
  hy::WriteFileAtomically(hy::ChartSlotCompanionName(slot, 'M'), bytes.substr(size / 3));
  hy::WriteFileAtomically(hy::ChartSlotCompanionName(slot, 'E'), bytes.substr(size / 4));
  auto record = std::make_unique<hy::ChartSlot>();
  std::string comment;
  hy::EventList events;
  hy::ReadChartSlotFile(slot, *record, comment, events, 1);
  return 0;
}
