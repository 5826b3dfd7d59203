#pragma once
// The engine's view of the atlas: a place value, and the two atlas codes of a place, which the
// derived-chart calculators keep to ask for the zone in force at each moment they find. The atlas
// itself lives above the engine; the entry subsystem registers the look-up at start-up.
#include <cstdint>
#include <functional>
#include <string>

#include "halcyra/calc/chart_record.h"

namespace hy {

constexpr std::int16_t kAtlasCodeNotFound = -20000;

// A place: name and country (outer blanks removed, at most 20 characters each) and coordinates in
// degrees, longitude west positive.
class KVPlaceClass {
 public:
  void Initialize(const std::string& place_name, const std::string& country, float longitude, float latitude);
  const std::string& Placename() const { return place_; }
  const std::string& Country() const { return country_; }
  float Longi() const { return longitude_; }
  float Lati() const { return latitude_; }
  // The atlas look-up puts the coordinates it found here.
  void SetCoordinates(float longitude, float latitude) {
    longitude_ = longitude;
    latitude_ = latitude;
  }

 private:
  std::string place_, country_;
  float longitude_ = 0.0f, latitude_ = 0.0f;
};

// The atlas look-up: both codes kAtlasCodeNotFound first; when the atlas knows the place, its two
// codes, and the object gets the atlas's coordinates.
using AtlasPlaceFinder = std::function<void(KVPlaceClass& place, std::int16_t& code1, std::int16_t& code2)>;
// Installed by the entry subsystem; an empty finder means no atlas (every place not found).
void SetAtlasPlaceFinder(AtlasPlaceFinder finder);
void FindPlaceInAtlas(KVPlaceClass& place, std::int16_t& code1, std::int16_t& code2);

struct AtlasZoneKey {
  std::int16_t AtlasCode1 = kAtlasCodeNotFound;
  std::int16_t AtlasCode2 = kAtlasCodeNotFound;
  std::int16_t Spare = 0;
  std::int16_t ZoneFlag = 0;
  double PlaceLongitude = 0.0;  // west positive
  ZoneRecord DefaultZone;
};

// Fills `key` from the atlas codes of `place` (the derived-chart calculators pass zone flag 1).
void FindPlaceAtlasCodes(AtlasZoneKey& key, KVPlaceClass& place, const ZoneRecord& default_zone, int zone_flag);
inline void FindPlaceTimeZone(AtlasZoneKey& key, KVPlaceClass& place, const ZoneRecord& default_zone,
                              int zone_flag) {
  FindPlaceAtlasCodes(key, place, default_zone, zone_flag);
}

// A place object made from `place`, whose name and country are written back in their normalised form.
KVPlaceClass NewPlaceFromRecord(ChartPlace& place);

}  // namespace hy
