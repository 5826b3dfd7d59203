#pragma once
// What the wheel-design editor sets up before its window opens: the name tables of the property
// grid, the sign and point tables of the preview, the colour files named in the main settings file,
// the rulership sets, and the small angle routines the preview and the mouse editing share.
#include <array>
#include <string>
#include <vector>

namespace hy {

// Names of the value choices, in the order of their stored values.
const std::array<std::string, 6>& LineStyleNames();
const std::array<std::string, 4>& CuspStyleNames();
const std::array<std::string, 15>& GlyphTypeNames();
const std::array<std::string, 3>& SignGlyphModeNames();  // values -1, 0, 1
const std::array<std::string, 4>& ZodiacTypeNames();
const std::array<float, 11>& FontSizeSteps();
// Ecliptic longitudes where the 13 constellations of the "Constellations" zodiac begin.
const std::array<double, 13>& ConstellationBoundaries();

// The glyph codes of sign 1..12 as the program's glyph catalogue gives them (Aries and Taurus 220
// and 221, Gemini 130 ... Pisces 139), and the two-letter abbreviations ("Ar" ... "Pi").
std::string SignGlyphChars(int sign);
std::string SignAbbreviations(int sign);
// The three-character abbreviation of the editor's point number 0..35 ("Mon", "MC ").
std::string PointAbbreviations(int point);

// The six colour-file names of the main settings file's section "Halcyra", with their defaults.
struct ColourFileSettings {
  std::string ColSgnFileName = "elements";
  std::string ColSgnFillFileName = "elements";
  std::string ColPntFileName = "tradit";
  std::string ColAspFileName = "standard";
  std::string ColNakFileName = "Nakshatra";
  std::string ColNakFillFileName = "Nakshatra";
};
ColourFileSettings& WheelColourFileSettings();

// Reads a key of the main settings file (an empty `file`) or of `file`, trimmed; the default when missing.
std::string ReadWheelIniString(const std::string& section, const std::string& key, const std::string& fallback,
                               const std::string& file = std::string());

// Folders, glyph catalogue, nakshatra glyphs and fonts, the colour-file names, the colour tables and
// the rulership sets, in that order.
void InitWheelEditorGlobals();
// Reads the sign, sign-fill, point, aspect and nakshatra colour files named by the settings into
// the program's colour tables (a file that is missing leaves its table as it was).
void LoadWheelColourFiles();
// The rulership sets of the Settings folder's rulers2.fil, as the preview reads them: per set (set 1
// first) the ruler of each sign 1..12 and of each decanate 1..36 (point numbers).
struct RulershipSetTable {
  std::string Name;
  std::string ShortName;
  std::array<int, 13> SignRulers{};
  std::array<int, 37> DecanRulers{};
};
struct EditorRulershipTables {
  bool Loaded = false;
  std::vector<RulershipSetTable> Sets;
};
EditorRulershipTables& EditorRulerships();
void ReadRulershipSets();
// The ruler of sign 1..12 and of decanate 1..36 in rulership set 1..n; 0 when the file has no such set.
int RulershipSignRuler(int set, int sign);
int RulershipDecanateRuler(int set, int decanate);

// The full-circle arc tangent of y / x in radians (0 for x = 0 and y = 0, and for x < 0, y = 0).
double ArcTan2(double x, double y);
// The arc sine of -1 <= v <= 1 in radians.
double ArcSine(double v);

}  // namespace hy
