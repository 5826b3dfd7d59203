/*
 * Supplies the lookup tables and start-up loading that the wheel editor's property grid and
 * preview draw on. The name lists are function-local statics, built on the first call and handed
 * out by const reference. InitWheelEditorGlobals is the entry point: it prepares glyphs and fonts,
 * fills one shared settings object with colour-file names, then has LoadWheelColourFiles pass
 * those names to the main program's colour reader. ReadRulershipSets unpacks fixed-layout records
 * into a second shared object, which the two ruler lookups read by one-based set number. The arc
 * routines at the end use no shared state.
 */
#include "cyclorin/design/editor_tables.h"

#include <cmath>
#include <numbers>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/nakshatra_mgr.h"
#include "plattera/editor/editor_shared.h"

namespace hy {

const std::array<std::string, 6>& LineStyleNames() {
  static const std::array<std::string, 6> names = {"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot", "Invisible"};
  return names;
}

const std::array<std::string, 4>& CuspStyleNames() {
  static const std::array<std::string, 4> names = {"Normal", "Crystal", "Teardrop", "Lotus"};
  return names;
}

// Stored glyph types count from 1, so the property grid takes entry v - 1: a stored 4 shows
// "Degrees".
const std::array<std::string, 15>& GlyphTypeNames() {
  static const std::array<std::string, 15> names = {
      "None", "Vertical", "Rotated", "Degrees", "Vertical Text Abbr", "Rotated Text Abbr", "Rotated Degrees",
      "Ruler - Vertical", "Ruler - Rotated", "Ruler Abbr - Vertical", "Ruler Abbr - Rotated",
      "Nakshatra - Vertical", "Nakshatra - Rotated", "Nakshatra Abbr - Vertical", "Nakshatra Abbr - Rotated"};
  return names;
}

// Indexed with the stored value plus one, so that -1 finds the first entry.
const std::array<std::string, 3>& SignGlyphModeNames() {
  static const std::array<std::string, 3> names = {"Sign Glyphs On", "No Sign Glyphs", "Sign Abbr On"};
  return names;
}

const std::array<std::string, 4>& ZodiacTypeNames() {
  static const std::array<std::string, 4> names = {"Default", "Tropical", "Sidereal", "Constellations"};
  return names;
}

// The steps must stay in ascending order: ApplyWheelPropertyValue takes the first one that is not
// below the typed size.
const std::array<float, 11>& FontSizeSteps() {
  static const std::array<float, 11> steps = {3.75f, 5.25f, 6.75f, 8.25f, 9.0f, 11.25f,
                                              12.75f, 14.25f, 16.5f, 18.0f, 22.5f};
  return steps;
}

// Ascending, but the first entry is not 0: a longitude of 10 lies below 28.39722 and so belongs to
// the last entry, which runs from 351.65694 through 0.
const std::array<double, 13>& ConstellationBoundaries() {
  static const std::array<double, 13> b = {28.39722,  53.12805,  89.85194,  117.70083, 137.75194,
                                           173.56583, 217.52694, 240.43361, 247.35556, 265.95583,
                                           299.36278, 327.19528, 351.65694};
  return b;
}

std::string SignGlyphChars(int sign) {
  // The catalogue's own sign glyphs: base + sign would put Pisces on the retrograde mark.
  if (sign < 1 || sign > 12) return std::string();
  return Glyphs().Sign(sign);
}

std::string SignAbbreviations(int sign) {
  static const std::array<std::string, 12> abbr = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi",
                                                   "Li", "Sc", "Sg", "Cp", "Aq", "Pi"};
  if (sign < 1 || sign > 12) return std::string();
  return abbr[static_cast<std::size_t>(sign - 1)];
}

// Two-letter names carry a trailing blank so that each entry is three characters wide. Unlike the
// sign functions, this one counts from 0.
std::string PointAbbreviations(int point) {
  static const std::array<std::string, 36> abbr = {
      "Non", "Mon", "Ear", "Sun", "Vul", "Mer", "Ven", "Mar", "Jup", "Sat", "Ura", "Nep",
      "Plu", "Chi", "Ves", "Pal", "Jun", "Cer", "Hyg", "Ast", "Nod", "SNo", "Asc", "MC ",
      "Vx ", "Ep ", "PF ", "Cup", "Had", "Zeu", "Kro", "Apo", "Adm", "Vus", "Pos", "TPl"};
  if (point < 0 || point > 35) return std::string();
  return abbr[static_cast<std::size_t>(point)];
}

ColourFileSettings& WheelColourFileSettings() {
  static ColourFileSettings settings;
  return settings;
}

std::string ReadWheelIniString(const std::string& section, const std::string& key, const std::string& fallback,
                               const std::string& file) {
  return TrimBlanks(ReadIniString(section, key, fallback, file));
}

void InitWheelEditorGlobals() {
  // The folders and the help page are set by the editors' common start-up. The language file is
  // the main program's (prefix HY5); without one the main program's own table is used.
  LoadLanguageDLL(0, "EN", "HY5");
  Glyphs().InitAll();
  NakshatraMgr().Initialize();
  FontManager().InitAll();
  ColourFileSettings& s = WheelColourFileSettings();
  // Back to the defaults first, because the reads below pass the current field as the fallback.
  // Without this, a second call would fall back on names from the earlier run.
  s = ColourFileSettings{};
  s.ColSgnFileName = ReadWheelIniString("Halcyra", "ColSgnFileName", s.ColSgnFileName);
  // Falls back on the sign file name just read, not on the fill default, so the sign name has to
  // be read first. With "mine" for the signs and no fill key, the fill name is "mine" too. The
  // nakshatra pair works the same way.
  s.ColSgnFillFileName = ReadWheelIniString("Halcyra", "ColSgnFillFileName", s.ColSgnFileName);
  s.ColPntFileName = ReadWheelIniString("Halcyra", "ColPntFileName", s.ColPntFileName);
  s.ColAspFileName = ReadWheelIniString("Halcyra", "ColAspFileName", s.ColAspFileName);
  s.ColNakFileName = ReadWheelIniString("Halcyra", "ColNakFileName", s.ColNakFileName);
  s.ColNakFillFileName = ReadWheelIniString("Halcyra", "ColNakFillFileName", s.ColNakFileName);
  LoadWheelColourFiles();
  ReadRulershipSets();
}

void LoadWheelColourFiles() {
  // The main program's tables and reader, so that the preview shows the colours its wheels use.
  const ColourFileSettings& s = WheelColourFileSettings();
  // LoadColourFiles is given no names as arguments, so they are put into the shared settings
  // before it is called.
  CurrentColourSettings& names = CurrentColours();
  names.ColSgnFileName = s.ColSgnFileName;
  names.ColSgnFillFileName = s.ColSgnFillFileName;
  names.ColPntFileName = s.ColPntFileName;
  names.ColAspFileName = s.ColAspFileName;
  names.ColNakFileName = s.ColNakFileName;
  names.ColNakFillFileName = s.ColNakFillFileName;
  // A colour file that is not there would be made empty by the editor's opening: its colours are 0.
  LoadColourFiles(MissingColourFile::kBlack);
}

EditorRulershipTables& EditorRulerships() {
  static EditorRulershipTables tables;
  return tables;
}

void ReadRulershipSets() {
  LoadRulershipSets();
  EditorRulershipTables& tables = EditorRulerships();
  // Starts from an empty table, so that reading again replaces the sets instead of appending them
  // a second time.
  tables = EditorRulershipTables{};
  for (const std::string& record : RulershipSetRecords()) {
    RulershipSetTable set;
    // Record layout: 40 characters of name, 15 of short name, then 12 groups of 9 point codes. The
    // last index read is 154 + 8 = 162, so a record must hold at least 163 characters.
    set.Name = TrimBlanks(record.substr(0, 40));
    set.ShortName = TrimBlanks(record.substr(40, 15));
    // Nine point codes a sign: the ruler first, the three decanate rulers last.
    for (std::size_t sign = 1; sign <= 12; ++sign) {
      const std::size_t at = 55 + 9 * (sign - 1);
      // The cast through unsigned char keeps a code above 127 from turning negative where char is
      // signed.
      set.SignRulers[sign] = static_cast<unsigned char>(record[at]);
      for (std::size_t d = 0; d < 3; ++d) {
        // Decanates are numbered on through the signs: sign 2 starts at 64, and its characters 70
        // to 72 fill entries 4 to 6. Entry 0 of both arrays stays 0.
        set.DecanRulers[3 * (sign - 1) + d + 1] = static_cast<unsigned char>(record[at + 6 + d]);
      }
    }
    tables.Sets.push_back(set);
  }
  tables.Loaded = true;
}

// Also returns 0 before the sets have been read, since the list is then empty.
int RulershipSignRuler(int set, int sign) {
  const std::vector<RulershipSetTable>& sets = EditorRulerships().Sets;
  if (set < 1 || static_cast<std::size_t>(set) > sets.size() || sign < 1 || sign > 12) return 0;
  return sets[static_cast<std::size_t>(set - 1)].SignRulers[static_cast<std::size_t>(sign)];
}

int RulershipDecanateRuler(int set, int decanate) {
  const std::vector<RulershipSetTable>& sets = EditorRulerships().Sets;
  if (set < 1 || static_cast<std::size_t>(set) > sets.size() || decanate < 1 || decanate > 36) return 0;
  return sets[static_cast<std::size_t>(set - 1)].DecanRulers[static_cast<std::size_t>(decanate)];
}

// Takes x before y, the reverse of std::atan2. The x = 0 cases are settled first because the
// quotient below would divide by zero.
double ArcTan2(double x, double y) {
  if (x == 0) {
    if (y > 0) return std::numbers::pi / 2;
    if (y < 0) return -std::numbers::pi / 2;
    return 0;
  }
  // std::atan covers only the right half-plane, so points with negative x are moved by half a
  // turn. For x = -1, y = 1 it gives -45 degrees and pi is added, making 135; for x = -1, y = -1
  // it gives 45 and pi is taken off, making -135.
  const double t = std::atan(y / x);
  if (y < 0 && y / x > 0) return t - std::numbers::pi;
  if (y >= 0 && y / x < 0) return t + std::numbers::pi;
  return t;
}

// The cosine serves as x and v as y. std::max keeps the root real when rounding has pushed v
// slightly past 1; the root is then 0 and the result is a quarter turn.
double ArcSine(double v) { return ArcTan2(std::sqrt(std::max(0.0, 1 - v * v)), v); }

}  // namespace hy
