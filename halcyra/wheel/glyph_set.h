#pragma once
// The program-wide catalogue of glyph characters: one glyph code (127..255, one byte) for every
// chart point, sign, aspect, motion mark and eclipse, their plain-text equivalents, the extra-point
// glyphs of "AstGlyphs2.dat" and the user's choice among alternative glyph designs. Glyph strings
// hold codes, not text: GlyphText (glyph_fonts.h) turns them into drawable symbols.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hy {

class GlyphSet;

// Base codes: base + number is the default code of a sign, point or aspect; report writers use the
// base itself as the kind of a glyph cell.
inline constexpr int SignGlyphBase = 127;
inline constexpr int PointGlyphBase = 181;
inline constexpr int AspectGlyphBase = 141;

// One point's or sign's alternative glyph designs and the chosen one.
class GlyphOptions {
 public:
  explicit GlyphOptions(GlyphSet& owner) : owner_(&owner) {}
  void Initialize(int number, int alternatives, const std::string& settings_key, bool is_sign = false);
  // Stores the code as alternative k and registers its text equivalent.
  void SetOption(int k, int code);
  void ReadFromIni(int default_alternative = 1);
  std::string Glyph() const;
  int which() const { return which_; }
  std::string Alternate(int k) const;
  // Chooses alternative k, stores its code under the settings key and applies it.
  void SetWhich(int k);
  int Count() const { return static_cast<int>(codes_.size()); }
  int Number() const { return number_; }
  bool IsSign() const { return is_sign_; }
  const std::string& Key() const { return key_; }

 private:
  void ApplyChoice();
  GlyphSet* owner_;
  int number_ = 0;
  bool is_sign_ = false;
  std::vector<int> codes_;  // alternative k at [k - 1]
  int which_ = 1;
  std::string key_;
};

class GlyphSet {
 public:
  GlyphSet();
  ~GlyphSet();
  GlyphSet(const GlyphSet&) = delete;
  GlyphSet& operator=(const GlyphSet&) = delete;

  std::string Degree() const { return degree_; }
  std::string Minute() const { return minute_; }
  std::string Second() const { return second_; }
  std::string Direct() const { return direct_; }
  std::string Retrograde() const { return retrograde_; }
  std::string LittleD() const { return Char(170); }
  std::string LittleN() const { return Char(171); }
  std::string LittleR() const { return Char(173); }
  std::string LittleP() const { return Char(172); }
  std::string LittleT() const { return Char(174); }
  std::string Station() const { return station_; }
  std::string SolarEclipse() const { return solar_eclipse_; }
  std::string LunarEclipse() const { return lunar_eclipse_; }
  std::string SpiritGlyph() const;
  std::string QuindecileGlyph() const { return Char(243); }
  bool ForceTrueTypeForGlyph(const std::string& text) const;

  // Builds every table: signs, aspects, points, alternatives, extra glyphs, marks.
  void InitAll();

  int NumExtraPoints() const { return static_cast<int>(extra_abbr_.size()); }
  // Entries 1..NumExtraPoints; an index outside gives an empty text or 0.
  std::string ExtraAbbr(int i) const;
  std::string ExtraChar(int i) const;
  int ExtraIndex(int i) const;
  // Replaces a glyph whose first code has a substitute by that one substitute; true when it did.
  bool ExtraCharUpdate(std::string& glyph) const;

  void SetSymbolToText(int code, const std::string& text);
  std::string GlyphToText(const std::string& glyph) const;

  std::string Point(int point) const;
  std::string Aspect(int aspect) const;
  std::string Sign(int sign) const;
  std::string Midpoint(int a, int b) const { return Point(a) + "/" + Point(b); }
  std::string PointOrPoint(int a, int b) const { return Point(a) + "|" + Point(b); }
  void SetPoint(int point, const std::string& text);
  void SetSign(int sign, const std::string& text);

  GlyphOptions& PlutoOptions() { return *pluto_; }
  GlyphOptions& UranusOptions() { return *uranus_; }
  GlyphOptions& NeptuneOptions() { return *neptune_; }
  GlyphOptions& CapricornOptions() { return *capricorn_; }
  GlyphOptions& ErisOptions() { return *eris_; }
  GlyphOptions& SpiritOptions() { return *spirit_; }

  // The substitute of a code 128..255 (0 when none).
  int GlyphSubstitute(int code) const;

  // Where "AstGlyphs2.dat" is read from (default: the "Points & Colors" folder).
  static std::string ExtraGlyphFilePath();

 private:
  static std::string Char(int code) { return std::string(1, static_cast<char>(code)); }
  void InitSignGlyphs();
  void InitAspectGlyphs();
  void InitPlanetGlyphOptions();
  void LoadExtraGlyphs();

  std::array<std::string, 101> points_;
  std::array<std::string, 14> signs_;    // 1..13
  std::array<std::string, 27> aspects_;  // 1..26
  std::array<std::string, 129> symbol_text_;  // code - 127
  std::array<std::int16_t, 128> substitute_{};  // code - 128
  std::vector<std::string> extra_abbr_;
  std::vector<int> extra_index_;
  std::vector<std::string> extra_char_;
  std::string degree_, minute_, second_, direct_, retrograde_, station_, solar_eclipse_, lunar_eclipse_;
  std::unique_ptr<GlyphOptions> pluto_, uranus_, neptune_, capricorn_, eris_, spirit_;
};

// The program-wide catalogue; created empty, filled by InitAll at start-up.
GlyphSet& Glyphs();
void ResetGlyphs();

// The four-letter abbreviation of aspect 1..26 of the active aspect set. The aspect subsystem
// registers its own; until then the standard set's abbreviations are used.
void SetAspectAbbrevSource(std::function<std::string(int aspect)> source);
std::string AspectAbbrevForGlyphs(int aspect);

}  // namespace hy
