// The hand-over line: any bytes as a later instance (or anyone able to connect) could send them,
// taken apart as the running instance does before it runs a chart command.
#include <cstdint>
#include <string>

#include "halcyra/program/instance_handover.h"
#include "halcyra/chartfiles/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  hy::IsAcceptableHandoverLine(bytes);
  if (const auto line = hy::HandoverLineOf(bytes)) {
    const hy::ChartCommand command = hy::ParseChartCommand(*line);
    (void)command;
  }
  return 0;
}
