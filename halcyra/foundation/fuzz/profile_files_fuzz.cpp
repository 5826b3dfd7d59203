// Profile (INI) files: any bytes are parsed, listed, read key by key, changed and written again.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  hy::ProfileDocument doc = hy::ProfileDocument::FromCp1252(bytes);
  for (const std::string& section : doc.Sections()) {
    for (const std::string& key : doc.Keys(section)) {
      const auto value = doc.Get(section, key);
      if (value) hy::ParseProfileNumber(*value);
    }
  }
  doc.Set("Halcyra", "Key", "value");
  doc.Set("Halcyra", "Key", "changed");
  doc.RemoveKey("Halcyra", "Key");
  if (!doc.Sections().empty()) doc.RemoveSection(doc.Sections().front());
  // What is written must read back.
  const hy::ProfileDocument again = hy::ProfileDocument::FromCp1252(doc.ToCp1252());
  again.Sections();
  // The one-call readers go through the file.
  const std::string path = hy::fuzz::WriteInput("f.ini", bytes);
  hy::ProfileReadInt(path, "Halcyra", "NumAbsOrbs", 0);
  hy::ProfileReadDouble(path, "Halcyra", "Value", 0);
  hy::ProfileReadBool(path, "Halcyra", "Flag", false);
  hy::ProfileWriteString(path, "Halcyra", "Written", "1");
  return 0;
}
