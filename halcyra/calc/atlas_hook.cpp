/*
 * Holds a place as name, country and coordinates, and asks a registered finder for its two atlas
 * codes. The finder is one function-static object, so installing one replaces the last for the
 * whole program. A look-up starts from the not-found codes and may change the place's coordinates,
 * which is why the key is filled afterwards.
 */
#include "halcyra/calc/atlas_hook.h"

#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"

namespace hy {

namespace {

AtlasPlaceFinder& Finder() {
  static AtlasPlaceFinder finder;
  return finder;
}

// The width of the place and country fields of chart records.
constexpr std::size_t kPlaceFieldWidth = 20;

// The first trim keeps leading blanks from using up the 20 characters; the second removes a blank
// the cut may leave at the end.
std::string NormalisePlaceText(const std::string& text) {
  return TrimBlanks(Utf8Left(TrimBlanks(text), kPlaceFieldWidth));
}

}  // namespace

void KVPlaceClass::Initialize(const std::string& place_name, const std::string& country, float longitude,
                              float latitude) {
  place_ = NormalisePlaceText(place_name);
  country_ = NormalisePlaceText(country);
  longitude_ = longitude;
  latitude_ = latitude;
}

void SetAtlasPlaceFinder(AtlasPlaceFinder finder) { Finder() = std::move(finder); }

void FindPlaceInAtlas(KVPlaceClass& place, std::int16_t& code1, std::int16_t& code2) {
  code1 = kAtlasCodeNotFound;
  code2 = kAtlasCodeNotFound;
  if (Finder()) Finder()(place, code1, code2);
}

void FindPlaceAtlasCodes(AtlasZoneKey& key, KVPlaceClass& place, const ZoneRecord& default_zone, int zone_flag) {
  std::int16_t code1 = kAtlasCodeNotFound, code2 = kAtlasCodeNotFound;
  FindPlaceInAtlas(place, code1, code2);
  key.AtlasCode1 = code1;
  key.AtlasCode2 = code2;
  key.Spare = 0;
  key.ZoneFlag = static_cast<std::int16_t>(zone_flag);
  // Read after the look-up, so coordinates set by the atlas win over those typed.
  key.PlaceLongitude = place.Longi();
  key.DefaultZone = default_zone;
}

KVPlaceClass NewPlaceFromRecord(ChartPlace& place) {
  KVPlaceClass object;
  object.Initialize(place.Place, place.Country, place.Longitude, place.Latitude);
  place.Place = object.Placename();
  place.Country = object.Country();
  return object;
}

}  // namespace hy
