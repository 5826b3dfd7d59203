// Place files (".plc"): any bytes are read as the file, listed in both name orders and shown.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/entry/place_file.h"
#include "halcyra/entry/place_file_paths.h"

// Feeds one input through the place file code as a file of its own. The file is counted and read
// whole, and each record of a successful read is turned into its lines and both list texts. The
// single-record reads, the reset and the list building follow even when the whole read gave
// nothing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  hy::SetPlacesFolder(hy::fuzz::Folder());
  const std::string path = hy::fuzz::WriteInput("fuzz.plc", hy::fuzz::Bytes(data, size));
  hy::PlaceFileCount(path);
  if (auto records = hy::ReadPlaceFile(path)) {
    for (const auto& r : *records) {
      hy::PlaceRecordLines(r);
      hy::PlaceListTextOf(r, hy::PlaceNameOrder::kCityFirst);
      hy::PlaceListTextOf(r, hy::PlaceNameOrder::kCountryFirst);
    }
  }
  hy::ReadPlaceRecord(path, 1);
  // A number far beyond a small input's records, next to record 1, tries both ends of the lookup.
  hy::ReadPlaceRecord(path, 1000000);
  hy::ResetCurrentPlaceFile();
  hy::CurrentPlaceFile().file_name = "fuzz";
  hy::BuildPlaceList();
  return 0;
}
