#pragma once
// The settings the calculation engine reads. The settings reader fills them at start-up; the
// engine only reads them. Defaults are those of a fresh installation.
#include <cstdint>
#include <string>

namespace hy {

struct CalcSettings {
  std::string SwissEphemPath = "/usr/share/libswe/ephe";  // the ephemeris files' folder
  bool GeocentricLatitude = false;  // "Geocentric"
  bool TrueNodeFlag = false;        // "TrueNode"
  bool ParallaxMoonFlag = false;    // "Parallax"
  bool UseTrueObliquity = true;     // "UseTrueObliquity": as the settings reading defaults it
  bool TrueBlackMoon = false;       // "TrueBlackMoon"
  int VulcanCalc = 0;               // "VulcanCalc": 2 places Vulcan from Mercury's elongation
  bool MCAlwaysAbove = true;        // "MCAlwaysAbove"
  bool DayPartOnly = false;         // "DayPartOnly"
  int Ayanamsa = 1;                 // "Ayanamsa": the default ZodiacCode
  double UserSVP = 336.6560694;     // "UserSVP": epoch value of the user zodiac (zodiac 10)
  double UserProgRate = 0.0;        // "UserProgRate"
  int RADecMPMethod = 0;            // "RADecMPMethod" 0..3
  bool HighlightOOBPoints = true;   // "HighlightOOBPoints"
  std::uint32_t HighlightOOBColor = 16711935;  // "HighlightOOBColor"
  bool AlwaysShowAsc = false;       // "AlwaysShowAsc"
  bool AlwaysShowMC = false;        // "AlwaysShowMC"
};

// The one set of the run.
CalcSettings& CalcOptions();
// Back to the defaults (tests).
void ResetCalcSettings();

}  // namespace hy
