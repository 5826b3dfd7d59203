// "TIMEZONE.FIL": any bytes are loaded as the named-zone file and every zone's time is read.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/entry/named_zone.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  hy::ParseZoneTimeText(bytes.substr(0, 64));
  hy::LoadTimeZoneFileFrom(hy::fuzz::WriteInput("TIMEZONE.FIL", bytes));
  for (const auto& zone : hy::NamedZoneDetails().zones) {
    hy::ParseZoneTimeText(zone.zone_time);
    hy::NamedZoneHours(zone.mnemonic);
  }
  hy::ResetNamedZoneDetails();
  return 0;
}
