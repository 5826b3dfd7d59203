#pragma once
// A looked-up, remembered, default or personal-atlas place (66 bytes when written to a file).
#include <cstdint>
#include <string>

#include "halcyra/foundation/date_time_record.h"

namespace hy {

// A place without atlas zone codes carries this in both.
constexpr std::int16_t kNoAtlasZoneCode = -20000;

// Where a place's zone at a chart's moment comes from.
enum PlaceZoneSourceKind : std::uint8_t {
  kZoneSourceLookUpAgain = 0,
  kZoneSourcePlaceFile = 1,  // a place file and its zone-history table
  kZoneSourceAtlas = 2,      // the atlas's change tables through the two zone codes
};

struct PlaceRecord {
  std::string Place;    // up to 20 characters
  std::string Country;  // up to 20 characters
  float Longitude = 0.0f;  // degrees, west positive
  float Latitude = 0.0f;   // degrees, north positive
  ZoneRecord Zone;
  std::uint8_t PlaceZoneSource = kZoneSourceLookUpAgain;
  std::int16_t FirstAtlasCode = kNoAtlasZoneCode;
  std::int16_t SecondAtlasCode = kNoAtlasZoneCode;
  std::int32_t PlaceZoneTable = 0;
  bool operator==(const PlaceRecord&) const = default;
};

// The place last found or chosen in the atlas dialog or the place files.
PlaceRecord& LookedUpPlace();

}  // namespace hy
