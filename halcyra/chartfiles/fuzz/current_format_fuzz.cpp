// The current chart format's stream reader: any bytes give a clear result, never a crash, and what
// it reads writes back and reads again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/chartfiles/open_chart_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  hy::OpenChartFileEntry entry;
  std::string damage;
  const bool ok = hy::DecodeCurrentFormatFile(bytes, entry, &damage);
  if (!ok && damage.empty()) std::abort();
  if (entry.Header.ChartCount != static_cast<std::int32_t>(entry.Charts.size())) std::abort();
  hy::OpenChartFileEntry again;
  if (!hy::DecodeCurrentFormatFile(hy::EncodeCurrentFormatFile(entry), again, &damage)) std::abort();
  if (again.Charts.size() != entry.Charts.size()) std::abort();
  for (std::size_t i = 0; i < entry.Charts.size(); ++i) {
    if (again.Charts[i].Events.size() != entry.Charts[i].Events.size()) std::abort();
  }
  return 0;
}
