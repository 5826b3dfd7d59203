#pragma once
// Start-up of the program-wide wheel objects: the glyph catalogue, the nakshatra manager, the font
// manager, the display switches and the colour schemes, with the settings the start-up read.
#include <array>
#include <string>

#include "halcyra/wheel/colour_files.h"

namespace hy {

struct WheelStartSettings {
  CurrentColourSettings colours;                // the six colour files and the screen background
  std::array<std::string, 4> scheme_names{"Light Background", "Std", "Light Background", "Dark Background"};
  std::array<std::string, 7> wheel_files{"uni2.wh1", "bi2.wh2", "tri2.wh3", "quad1.wh4", "quin1.wh5", "uni2.wh1",
                                         "uni2.wh1"};
  std::array<std::string, 7> dial_files{"dial90b.di1", "dial90.di2", "dial90.di3", "dial90.di4", "dial90.di5",
                                        "dial90b.di1", "dial90b.di1"};
};

// Creates and fills GlyphSet, NakshatraMgr, FontManager and DisplayOptions, loads the colour
// schemes and makes the screen scheme current, and installs the glyph services of the foundation
// (degree marks, sign glyphs, plain text of glyphs). `settings_file` empty: the main settings file.
void InitWheelServices(const WheelStartSettings& settings, const std::string& settings_file = std::string());

// Resets every program-wide wheel object (tests).
void ResetWheelServices();

}  // namespace hy
