#pragma once
// The checks every loaded wheel or dial design passes: each out-of-range field is replaced by the
// nearest limit of its kind, so that drawing never indexes outside its arrays, divides by zero or
// picks a pen or glyph that does not exist. Also the conversion of version 1 designs.
#include <cstdint>
#include <optional>
#include <string>

#include "halcyra/wheel/wheel_design.h"

namespace hy {

// Field kinds: 1 Boolean, 2 whole-number setting, 3 ratio, 4 line style, 5 colour, 6 font size,
// 7 cusp style, 8 zodiac glyph type, 9 line width, 10 zodiac type, 11 cusp glyph display.
void DesignFieldLimits(int kind, float& lower, float& upper);
// True when the field was already inside its limits; a NaN counts as below the lower limit.
bool ClampDesignField(std::int16_t& field, int kind, float lower = 0, float upper = 0);
bool ClampDesignField(float& field, int kind, float lower = 0, float upper = 0);

bool ValidateDesignCircles(WheelDesignRecord& design);
bool ValidateAspectLineBlock(WheelDesignRecord& design);
bool ValidatePlanetBlock(const WheelDesignRecord& design, PlanetRingBlock& block);
bool ValidateHouseLineBlock(const WheelDesignRecord& design, HouseLineBlock& block);
bool ValidateCuspBlock(const WheelDesignRecord& design, CuspBlock& block);
bool ValidateHouseNumberBlock(const WheelDesignRecord& design, HouseNumberBlock& block);
bool ValidateZodiacBlock(const WheelDesignRecord& design, ZodiacBlock& block);
// The fields of the whole wheel that drawing divides by or indexes with: "Dial Degrees",
// `DesignRadius`, "House Anchor Chart", "Anchor Degrees" and the Booleans.
bool ValidateGeneralFields(WheelDesignRecord& design);
// Checks and repairs the whole design; true when nothing had to change.
bool ValidateWheelDesign(WheelDesignRecord& design);

// The current record made from the 962 bytes of a version 1 record; nothing when the bytes are too
// few or the counts overrun the version 1 arrays.
std::optional<WheelDesignRecord> ConvertWheelDesignV1(const std::string& v1_bytes);

}  // namespace hy
