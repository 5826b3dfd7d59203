/*
 * Installs a callback that seeds the atlas search with the place's own coordinates and writes them
 * back only when at least one zone code came back set.
 */
#include "halcyra/entry/atlas_calc_hook.h"

#include "halcyra/calc/atlas_hook.h"
#include "halcyra/entry/atlas_binding.h"

namespace hy {

void RegisterAtlasCalcHook() {
  SetAtlasPlaceFinder([](KVPlaceClass& place, std::int16_t& code1, std::int16_t& code2) {
    float longitude = place.Longi(), latitude = place.Lati();
    FindPlaceInAtlas(place.Placename(), place.Country(), code1, code2, false, &longitude, &latitude);
    if (code1 != kNoAtlasZoneCode || code2 != kNoAtlasZoneCode) place.SetCoordinates(longitude, latitude);
  });
}

}  // namespace hy
