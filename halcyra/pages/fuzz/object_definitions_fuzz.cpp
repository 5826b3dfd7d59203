// Page object definitions: any bytes are read as "objects.dfn", as a list-column file and as a
// default-column file.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/pages/object_definitions.h"
#include "halcyra/pages/page_object_class.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  hy::PageObjectClasses table;
  std::string error;
  hy::ReadObjectDefinitions(hy::fuzz::WriteInput("objects.dfn", bytes), table, &error);
  std::vector<hy::ListColumnRow> rows;
  hy::ReadListColumnFile(hy::fuzz::WriteInput("plist.dfn", bytes), rows);
  hy::ReadValueListFile(hy::fuzz::WriteInput("values.dfn", bytes));
  return 0;
}
