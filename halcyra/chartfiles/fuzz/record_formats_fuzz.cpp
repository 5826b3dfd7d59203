// The record readers of the older formats and the Zarvex format, and the writers fed with
// whatever they decode.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/chartfiles/legacy_chart_records.h"
#include "halcyra/chartfiles/zarvex_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  hy::ChartRecord r;
  hy::V12ChartRecord v12;
  if (hy::DecodeV12Record(bytes, v12)) hy::V12RecordToChartRecord(v12, r, 336.5f);
  hy::V34ChartRecord v34;
  if (hy::DecodeV34Record(bytes, v34)) {
    hy::V34RecordToChartRecord(v34, r);
    hy::ChartRecordToV34(r, v34);
    if (hy::EncodeV34Record(v34).size() != hy::kV34RecordSize) std::abort();
  }
  hy::ZarvexToV34Record(bytes, v34);
  hy::V34RecordToChartRecord(v34, r);
  if (hy::ChartRecordFromBytes(bytes, r)) {
    // A record of any content writes a whole Zarvex record.
    if (hy::ChartRecordToZarvex(r).size() != hy::kZarvexRecordSize) std::abort();
  }
  return 0;
}
