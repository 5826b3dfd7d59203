/*
 * Holds the glyph catalogue: which one-byte code stands for each sign, aspect and point, and which
 * abbreviation replaces a code where text is needed. InitAll fills the tables, applies the
 * alternative designs chosen in the settings and then reads the extra glyph file. A GlyphOptions
 * object belongs to one sign or point and writes its choice back into the owning GlyphSet.
 * Glyphs() gives access to one shared set, which stays unfilled until InitAll runs.
 */
#include "halcyra/wheel/glyph_set.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>

#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/user_files_setup.h"
#include "platform/cp1252.h"
#include "platform/folders.h"

namespace hy {
namespace {

// Indexed by aspect number; entry 0 is only a placeholder.
constexpr const char* kStandardAspectAbbrevs[27] = {
    "",    "Cnj", "Opp", "Tri", "Sqr", "Sxt", "SSq", "Sqq", "SSx", "Qnx", "Qnt", "BQnl", "Dec", "SqQn",
    "Spt", "BSpt", "TSpt", "Nov", "BNv", "QNv", "Und", "BiUn", "TrUn", "QaUn", "QiUn", "Pll", "Cpl"};

std::function<std::string(int)>& AspectAbbrevSource() {
  static std::function<std::string(int)> source;
  return source;
}

// Holds the shared set. ResetGlyphs replaces the object, so a reference taken from Glyphs() before
// that must not be used afterwards.
std::unique_ptr<GlyphSet>& Holder() {
  static std::unique_ptr<GlyphSet> set = std::make_unique<GlyphSet>();
  return set;
}

// A whole number, or nullopt for text that is not one (blanks around it allowed).
std::optional<long> ParseWhole(const std::string& text) {
  const std::string t = TrimBlanks(text);
  if (t.empty()) return std::nullopt;
  long value = 0;
  // std::from_chars does not accept a leading plus sign, so it is stepped over here.
  const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
  // Trailing text makes the whole value invalid, so "12x" is refused instead of read as 12; a
  // number too large for long is refused through ec.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

// Empty fields are kept, so "a||b" gives three fields and a line without a separator gives one.
// Callers can therefore rely on field positions.
std::vector<std::string> SplitFields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = line.find(separator, start);
    fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return fields;
    start = bar + 1;
  }
}

// Sign 13 is the retrograde pseudo-sign; other numbers outside 1..12 give an empty text.
std::string SignAbbrevOf(int sign) {
  if (sign >= 1 && sign <= 12) return SignAbbrevs()[static_cast<std::size_t>(sign - 1)];
  return sign == 13 ? "R" : std::string();
}

}  // namespace

void SetAspectAbbrevSource(std::function<std::string(int aspect)> source) { AspectAbbrevSource() = std::move(source); }

// The range is checked before the source is asked, so a source only sees aspects 1..26.
// InitAspectGlyphs copies the results, so a source set later has no effect on the stored texts
// until that runs again.
std::string AspectAbbrevForGlyphs(int aspect) {
  if (aspect < 1 || aspect > 26) return {};
  if (AspectAbbrevSource()) return AspectAbbrevSource()(aspect);
  return kStandardAspectAbbrevs[aspect];
}

// ---- GlyphOptions ----

void GlyphOptions::Initialize(int number, int alternatives, const std::string& settings_key, bool is_sign) {
  number_ = number;
  codes_.assign(static_cast<std::size_t>(std::max(alternatives, 0)), 0);
  which_ = 1;
  key_ = settings_key;
  is_sign_ = is_sign;
}

// Besides storing the code, this registers the abbreviation for it, so every alternative design
// reads as the same text, whichever one is chosen. Options count from 1, and others are ignored.
void GlyphOptions::SetOption(int k, int code) {
  if (k < 1 || k > Count()) return;
  codes_[static_cast<std::size_t>(k - 1)] = code;
  std::string text;
  if (is_sign_) {
    text = SignAbbrevOf(number_);
  } else if (number_ == 53) {
    text = "Spirit";
  } else {
    text = PointAbbreviation(number_);
  }
  owner_->SetSymbolToText(code, text);
}

// The settings hold the glyph code, not the option number. For Pluto with the codes 193, 254 and
// 255, a stored "254" selects option 2; a missing entry selects the default alternative, and an
// unknown or unreadable value selects option 1. All options must be set before this call.
void GlyphOptions::ReadFromIni(int default_alternative) {
  which_ = 1;
  if (Count() == 0) return;
  const int d = std::clamp(default_alternative, 1, Count());
  const std::string stored =
      ReadIniString(kMainSection, key_, std::to_string(codes_[static_cast<std::size_t>(d - 1)]));
  if (const auto value = ParseWhole(stored)) {
    for (int k = 2; k <= Count(); ++k) {
      if (*value == codes_[static_cast<std::size_t>(k - 1)]) which_ = k;
    }
  }
  ApplyChoice();
}

std::string GlyphOptions::Glyph() const { return Alternate(which_); }

std::string GlyphOptions::Alternate(int k) const {
  if (k < 1 || k > Count()) return {};
  return std::string(1, static_cast<char>(codes_[static_cast<std::size_t>(k - 1)]));
}

// A number out of range or equal to the present choice returns early, so nothing is written to the
// settings. Otherwise the code is stored, in the form ReadFromIni compares.
void GlyphOptions::SetWhich(int k) {
  if (k < 1 || k > Count() || k == which_) return;
  which_ = k;
  WriteIniNumber(kMainSection, key_, codes_[static_cast<std::size_t>(k - 1)]);
  ApplyChoice();
}

void GlyphOptions::ApplyChoice() {
  if (is_sign_) {
    owner_->SetSign(number_, Glyph());
  } else if (number_ < 51) {
    owner_->SetPoint(number_, Glyph());
  }
}

// ---- GlyphSet ----

GlyphSet::GlyphSet() = default;
GlyphSet::~GlyphSet() = default;

GlyphSet& Glyphs() { return *Holder(); }
void ResetGlyphs() { Holder() = std::make_unique<GlyphSet>(); }

std::string GlyphSet::SpiritGlyph() const { return spirit_ ? spirit_->Glyph() : std::string(); }

bool GlyphSet::ForceTrueTypeForGlyph(const std::string& text) const {
  // The test for empty text is needed because SpiritGlyph() is empty until its options exist, and
  // an empty text would then match.
  return !text.empty() && (text == QuindecileGlyph() || text == SpiritGlyph());
}

// The order matters: retrograde_ must be set before InitSignGlyphs copies it into sign 13.
void GlyphSet::InitAll() {
  retrograde_ = Char(140);
  station_ = "S";
  SetSymbolToText(140, "R");
  InitSignGlyphs();
  InitAspectGlyphs();
  InitPlanetGlyphOptions();
  LoadExtraGlyphs();
  degree_ = Char(176);
  SetSymbolToText(176, "\u00B0");
  minute_ = "'";
  second_ = minute_ + minute_;
  direct_ = Char(222);
  SetSymbolToText(222, "D");
  solar_eclipse_ = Char(168);
  SetSymbolToText(168, "SEcl");
  lunar_eclipse_ = Char(169);
  SetSymbolToText(169, "LEcl");
}

void GlyphSet::InitSignGlyphs() {
  for (int i = 1; i <= 12; ++i) {
    signs_[static_cast<std::size_t>(i)] = Char(SignGlyphBase + i);
    SetSymbolToText(SignGlyphBase + i, SignAbbrevOf(i));
  }
  // Aries and Taurus move to the codes 220 and 221. Their former codes keep their abbreviations,
  // so a glyph string that still holds 128 or 129 can be turned into text.
  signs_[1] = Char(220);
  SetSymbolToText(220, SignAbbrevOf(1));
  signs_[2] = Char(221);
  SetSymbolToText(221, SignAbbrevOf(2));
  signs_[13] = retrograde_;
  capricorn_ = std::make_unique<GlyphOptions>(*this);
  capricorn_->Initialize(10, 2, "CapricornGlyph", true);
  capricorn_->SetOption(1, 137);
  capricorn_->SetOption(2, 250);
  capricorn_->ReadFromIni(1);
}

void GlyphSet::InitAspectGlyphs() {
  for (int i = 1; i <= 26; ++i) {
    aspects_[static_cast<std::size_t>(i)] = Char(AspectGlyphBase + i);
    SetSymbolToText(AspectGlyphBase + i, AspectAbbrevForGlyphs(i));
  }
  // These aspects get new codes after the general loop, which must run first or it would overwrite
  // them. Conjunction ends with 223, while 142 still has its text.
  constexpr std::pair<int, int> kMoved[] = {{1, 223}, {2, 224}, {3, 225}, {16, 226}, {17, 227}, {19, 228}};
  for (const auto& [aspect, code] : kMoved) {
    aspects_[static_cast<std::size_t>(aspect)] = Char(code);
    SetSymbolToText(code, AspectAbbrevForGlyphs(aspect));
  }
}

// Points 0..36 lie at 181 + n, ending at 217, and points 37..50 at 192 + n, from 229 to 242. The
// codes between serve other glyphs, such as 218 for Part of Spirit and 223 to 228 for aspects.
void GlyphSet::InitPlanetGlyphOptions() {
  for (int n = 0; n <= 36; ++n) {
    points_[static_cast<std::size_t>(n)] = Char(PointGlyphBase + n);
    SetSymbolToText(PointGlyphBase + n, PointAbbreviation(n));
  }
  for (int n = 37; n <= 50; ++n) {
    points_[static_cast<std::size_t>(n)] = Char(192 + n);
    SetSymbolToText(192 + n, PointAbbreviation(n));
  }
  // The first code in each list is the default design. The settings are read last, because the
  // stored value is compared with codes that must already be in place.
  auto make = [this](std::unique_ptr<GlyphOptions>& options, int point, const char* key,
                     std::initializer_list<int> codes) {
    options = std::make_unique<GlyphOptions>(*this);
    options->Initialize(point, static_cast<int>(codes.size()), key);
    int k = 1;
    for (const int code : codes) options->SetOption(k++, code);
    options->ReadFromIni(1);
  };
  make(pluto_, 12, "PlutoGlyph", {193, 254, 255});
  make(uranus_, 10, "UranusGlyph", {191, 251});
  make(neptune_, 11, "NeptuneGlyph", {192, 245});
  make(eris_, 50, "ErisGlyph", {242, 246});
  make(spirit_, 53, "PartOfSpiritGlyph", {218, 175});
}

std::string GlyphSet::ExtraGlyphFilePath() { return FolderPath(kFolderPointsColors) + "AstGlyphs2.dat"; }

void GlyphSet::LoadExtraGlyphs() {
  EnsureUserFile("AstGlyphs2.dat", kFolderPointsColors);
  const std::string path = MatchFileNameNoCase(ExtraGlyphFilePath());
  if (!FileExists(path)) {
    ShowMessage(path + "\r\n\r\nError - file not found", kMbOk, GetResString(91, 0));
    return;
  }
  FileHandle file = OpenFileChecked(path, kOpenTextRead);
  if (!file) return;
  // Emptied only once the file is open, so a repeated load replaces the lists, and a missing or
  // unreadable file leaves the previous ones as they were.
  extra_abbr_.clear();
  extra_index_.clear();
  extra_char_.clear();
  extra_abbr_.reserve(25);
  // Zero means that a code has no substitute.
  substitute_.fill(0);
  std::string raw;
  while (file.ReadLine(raw)) {
    const std::string line = raw;
    if (line.size() < 2 || line[0] == '#') continue;
    const std::vector<std::string> fields = SplitFields(line, '|');
    if (fields.size() < 3) continue;
    extra_abbr_.push_back(Cp1252ToUtf8(fields[0]));
    // Asteroid numbers run far above 32767: they are kept whole, never cut to 16 bits.
    const auto index = ParseWhole(fields[1]);
    // A bad number becomes 0 and a bad code below becomes an empty string, but the row still
    // counts. That keeps the three lists equally long, as the accessors use one index for all of
    // them.
    extra_index_.push_back(index && *index >= 0 && *index <= 2147483647L ? static_cast<int>(*index) : 0);
    const auto code = ParseWhole(fields[2]);
    const bool code_ok = code && *code >= 1 && *code <= 255;
    extra_char_.push_back(code_ok ? Char(static_cast<int>(*code)) : std::string());
    if (fields.size() >= 4 && code_ok) {
      // The optional fourth field names the code to be replaced by the third: with 177 in the
      // third and 200 in the fourth, entry 200 - 128 = 72 becomes 177.
      if (const auto replaced = ParseWhole(fields[3]); replaced && *replaced >= 128 && *replaced <= 255) {
        substitute_[static_cast<std::size_t>(*replaced - 128)] = static_cast<std::int16_t>(*code);
      }
    }
  }
}

// Extra points are counted from 1, and a number outside the list gives an empty value.
std::string GlyphSet::ExtraAbbr(int i) const {
  return i >= 1 && i <= NumExtraPoints() ? extra_abbr_[static_cast<std::size_t>(i - 1)] : std::string();
}
std::string GlyphSet::ExtraChar(int i) const {
  return i >= 1 && i <= NumExtraPoints() ? extra_char_[static_cast<std::size_t>(i - 1)] : std::string();
}
int GlyphSet::ExtraIndex(int i) const {
  return i >= 1 && i <= NumExtraPoints() ? extra_index_[static_cast<std::size_t>(i - 1)] : 0;
}

int GlyphSet::GlyphSubstitute(int code) const {
  return code >= 128 && code <= 255 ? substitute_[static_cast<std::size_t>(code - 128)] : 0;
}

// Looks at the first byte only and replaces the whole string by the substitute. The result tells
// whether that happened; when it is false, the string is unchanged.
bool GlyphSet::ExtraCharUpdate(std::string& glyph) const {
  if (glyph.empty()) return false;
  const int code = static_cast<unsigned char>(glyph[0]);
  const int replacement = GlyphSubstitute(code);
  if (replacement <= 0) return false;
  glyph = Char(replacement);
  return true;
}

// The table starts at code 127, so code 140 lies at place 13. Codes outside 127..255 are ignored.
void GlyphSet::SetSymbolToText(int code, const std::string& text) {
  if (code < 127 || code > 255) return;
  symbol_text_[static_cast<std::size_t>(code - 127)] = text;
}

// Only the first byte is translated. ASCII below 127 gives an empty string, not the character
// itself.
std::string GlyphSet::GlyphToText(const std::string& glyph) const {
  if (glyph.empty()) return {};
  const int code = static_cast<unsigned char>(glyph[0]);
  return code >= 127 ? symbol_text_[static_cast<std::size_t>(code - 127)] : std::string();
}

std::string GlyphSet::Point(int point) const {
  return point >= 0 && point <= 100 ? points_[static_cast<std::size_t>(point)] : std::string();
}
std::string GlyphSet::Aspect(int aspect) const {
  return aspect >= 1 && aspect <= 26 ? aspects_[static_cast<std::size_t>(aspect)] : std::string();
}
std::string GlyphSet::Sign(int sign) const {
  return sign >= 1 && sign <= 13 ? signs_[static_cast<std::size_t>(sign)] : std::string();
}

// A glyph is one byte, so longer text is cut to its first byte, and empty text becomes a blank so
// that the entry is never empty after a set.
void GlyphSet::SetPoint(int point, const std::string& text) {
  if (point < 0 || point > 100) return;
  points_[static_cast<std::size_t>(point)] = text.empty() ? std::string(" ") : text.substr(0, 1);
}

// Follows the same rule as SetPoint for signs 1..13, where 13 holds the retrograde glyph.
void GlyphSet::SetSign(int sign, const std::string& text) {
  if (sign < 1 || sign > 13) return;
  signs_[static_cast<std::size_t>(sign)] = text.empty() ? std::string(" ") : text.substr(0, 1);
}

}  // namespace hy
