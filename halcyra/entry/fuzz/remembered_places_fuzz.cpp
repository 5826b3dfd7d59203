// Remembered places ("Place0.fil", "Place1.fil"): any bytes are loaded as both lists, used and saved.
#include <cstdint>
#include <string>

#include "halcyra/chartfiles/fuzz/fuzz_support.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/entry/remembered_places.h"

// Stores the input as both remembered-place files, loads the two lists from them, uses them and
// saves them again. Both files are written after the reset and before the loads, so the lists are
// read from this input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  hy::SetPlacesFolder(hy::fuzz::Folder());
  const std::string bytes = hy::fuzz::Bytes(data, size);
  hy::ResetRememberedPlaces();
  hy::WriteFileAtomically(hy::RememberedPlaceFile(hy::kFavouritePlaces), bytes);
  // The recent list gets only the second half: 10 bytes give it the last 5. An empty input is fine
  // too, since substr(0) of an empty string is valid.
  hy::WriteFileAtomically(hy::RememberedPlaceFile(hy::kRecentPlaces), bytes.substr(size / 2));
  hy::LoadSavePlaceList(hy::kFavouritePlaces, false);
  hy::LoadSavePlaceList(hy::kRecentPlaces, false);
  hy::PlaceRecord place;
  for (int n = 0; n <= 11; ++n) {
    if (hy::GetRememberedPlace(place, n)) hy::RememberPlace(place, hy::kRecentPlaces, 1);
  }
  hy::RemoveRememberedPlace(2, hy::kFavouritePlaces);
  hy::SaveRememberedPlaces();
  return 0;
}
