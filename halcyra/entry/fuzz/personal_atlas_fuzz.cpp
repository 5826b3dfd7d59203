// The personal atlas ("kvpa.dat"): any bytes are loaded, looked up and written again.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/entry/personal_atlas.h"
#include "halcyra/entry/place_file_paths.h"

// Entries that load are looked up by their own place and country, and the table is written back
// only after a successful read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  hy::SetPlacesFolder(hy::fuzz::Folder());
  hy::WriteFileAtomically(hy::PersonalAtlasPath(), hy::fuzz::Bytes(data, size));
  if (hy::ReadPersonalAtlas()) {
    hy::PersonalAtlasEntry entry;
    for (const auto& e : hy::PersonalAtlasTable()) {
      hy::PersonalAtlasLine(e);
      hy::FindPersonalAtlasPlace(e.place.Place, e.place.Country, entry);
    }
    hy::WritePersonalAtlas();
  }
  // Runs after a failed read too, so entries left by one input cannot reach the next.
  hy::PersonalAtlasTable().clear();
  return 0;
}
