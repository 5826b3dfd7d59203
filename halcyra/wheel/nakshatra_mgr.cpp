/*
 * Loads the glyph table of the 27 nakshatras from a text file, and reads, saves or derives their
 * line and fill colours in binary files of four bytes a colour. The tables are indexed by the id
 * itself, so slot 0 stays unused and lookups check the id first. Glyph data and colours arrive
 * separately: Initialize brings in names, abbreviations, codes and the font name, while a colour
 * stays 0 until SetColor, ReadColorFile or InterpolateSignColors sets it. The program shares one
 * instance through NakshatraMgr.
 */
#include "halcyra/wheel/nakshatra_mgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "platform/cp1252.h"
#include "platform/folders.h"

namespace hy {
namespace {

// Built on first use. ResetNakshatraMgr replaces the object held here, so a reference obtained
// from NakshatraMgr must not be used after a reset, and the new manager starts with empty tables.
std::unique_ptr<NakshatraManager>& Holder() {
  static auto mgr = std::make_unique<NakshatraManager>();
  return mgr;
}

bool ValidId(int id) { return id >= 1 && id <= 27; }

// Lowest byte first: the bytes 1, 2, 3, 0 give 0x00030201. The caller must pass at least four
// bytes. Going through unsigned char stops a byte of 0x80 or more from spreading its sign over the
// higher ones.
std::uint32_t FromBytes(const std::string& b) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[0])) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[1])) << 8) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[2])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[3])) << 24);
}

std::string ToBytes(std::uint32_t c) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<char>((c >> (8 * i)) & 0xFF);
  return b;
}

// Rounds halves to even, as the stored colours were always computed.
long RoundEven(double v) { return std::lrint(v); }

}  // namespace

NakshatraManager& NakshatraMgr() { return *Holder(); }
void ResetNakshatraMgr() { Holder() = std::make_unique<NakshatraManager>(); }

// Code 0 means that no glyph is set, and gives an empty text rather than one holding a null
// character.
std::string NakshatraManager::Char(int id) const {
  return ValidId(id) && code_[static_cast<std::size_t>(id)] > 0
             ? std::string(1, static_cast<char>(code_[static_cast<std::size_t>(id)]))
             : std::string();
}
int NakshatraManager::Code(int id) const { return ValidId(id) ? code_[static_cast<std::size_t>(id)] : 0; }
std::string NakshatraManager::Abbr(int id) const { return ValidId(id) ? abbr_[static_cast<std::size_t>(id)] : ""; }
std::string NakshatraManager::Name(int id) const { return ValidId(id) ? name_[static_cast<std::size_t>(id)] : ""; }
std::uint32_t NakshatraManager::Color(int id) const { return ValidId(id) ? color_[static_cast<std::size_t>(id)] : 0; }
std::uint32_t NakshatraManager::FillColor(int id) const {
  return ValidId(id) ? fill_[static_cast<std::size_t>(id)] : 0;
}

void NakshatraManager::SetColor(int id, std::uint32_t colour, bool fill) {
  if (!ValidId(id)) return;
  (fill ? fill_ : color_)[static_cast<std::size_t>(id)] = colour;
}

// The whole text after the prefix must parse in its base: "12a" gives 0 but "0x12g" gives -1, and
// a number too large for a long fails in the same way. LoadGlyphFile depends on the difference,
// since 0 overwrites a stored code and -1 leaves it.
long NakshatraManager::ParseHexNumber(const std::string& text) {
  const std::string t = TrimBlanksAndTabs(text);
  auto parse = [](std::string_view digits, int base, long& value) {
    if (digits.empty()) return false;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return ec == std::errc() && end == digits.data() + digits.size();
  };
  long value = 0;
  if (t.rfind("0x", 0) == 0) return parse(std::string_view(t).substr(2), 16, value) ? value : -1;
  if (t.size() > 2 && (t[0] == '&') && (t[1] == 'H' || t[1] == 'h')) {
    return parse(std::string_view(t).substr(2), 16, value) ? value : 0;
  }
  return parse(t, 10, value) ? value : 0;
}

void NakshatraManager::Initialize() {
  EnsureUserFile("NakGlyphs.dat", kFolderPointsColors);
  const std::string path = MatchFileNameNoCase(FolderPath(kFolderPointsColors) + "NakGlyphs.dat");
  if (!FileExists(path)) {
    ShowMessage(path + "\r\n\r\nError - file not found", kMbOk, "Error during Initialization");
    return;
  }
  LoadGlyphFile(path);
}

// Each line is accepted or skipped on its own, so a bad one does not stop the load. Ids that no
// line names keep their earlier values, and the later of two lines for one id wins.
bool NakshatraManager::LoadGlyphFile(const std::string& path) {
  FileHandle file = OpenFileChecked(path, kOpenTextRead);
  if (!file) return false;
  std::string raw;
  while (file.ReadLine(raw)) {
    const std::string line = TrimBlanksAndTabs(Cp1252ToUtf8(raw));
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("Font:", 0) == 0) {
      font_ = line.substr(5);
      continue;
    }
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = line.find(',', start);
      fields.push_back(TrimBlanksAndTabs(line.substr(start, comma == std::string::npos ? std::string::npos
                                                                                        : comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (fields.size() < 4) continue;
    int n = 0;
    const auto [end, ec] = std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), n);
    // from_chars stops at the first character it cannot use, so the check of the end turns away an
    // id such as "7b".
    if (ec != std::errc() || end != fields[0].data() + fields[0].size() || !ValidId(n)) continue;
    const auto i = static_cast<std::size_t>(n);
    name_[i] = fields[1];
    abbr_[i] = FixWidth(fields[2], 3);
    const long code = ParseHexNumber(fields[3]);
    // A code outside 0 to 255 leaves the old one in place, although the name and abbreviation of
    // the same line are already stored.
    if (code >= 0 && code <= 255) code_[i] = static_cast<int>(code);
  }
  return true;
}

QFont NakshatraManager::CreateFontResource(double size, double width_factor, bool bold, bool italic) const {
  QFont font = NakshatraFont(font_, size, bold, italic);
  // The character height in pixels at 96 pixels per inch; width factor 0 keeps the proportions.
  const long height = RoundEven(size * 12.0 / 9.0);
  // A size of 9 gives 9 * 12 / 9 = 12 pixels; the lower limit of 1 is there because Qt needs a
  // pixel size above zero. Stretch is a percentage, so a width factor of 1.5 becomes 150.
  font.setPixelSize(static_cast<int>(std::max(1L, height)));
  if (width_factor > 0) font.setStretch(std::clamp(static_cast<int>(std::lround(width_factor * 100)), 1, 4000));
  return font;
}

void NakshatraManager::ReadColorFile(const std::string& color_file, bool fill_colors, bool& err_flag) {
  // Set before anything can fail, so that each early return reports an error.
  err_flag = true;
  if (!FileExists(color_file)) {
    OpenFileChecked(color_file, kOpenTextRead);  // reports the missing file; binary opening would create it
    return;
  }
  FileHandle file = OpenFileChecked(color_file, kOpenBinary, 0, false, true);
  if (!file) return;
  err_flag = false;
  auto& table = fill_colors ? fill_ : color_;
  // A short file sets the colours it holds; a colour cut short by the end of the file is left alone
  // (a short read is the end: the file's size is not asked for again at each colour).
  for (int n = 1; n <= 27; ++n) {
    const std::string b = file.Read(4);
    if (b.size() < 4) break;
    table[static_cast<std::size_t>(n)] = FromBytes(b);
  }
}

void NakshatraManager::SaveColorFile(const std::string& color_file, bool fill_colors, bool& err_flag) const {
  err_flag = true;
  FileHandle file = OpenFileChecked(color_file, kOpenBinary, 0, true, true);
  if (!file) return;
  const auto& table = fill_colors ? fill_ : color_;
  // All 27 * 4 = 108 bytes are gathered first and go out in one write from offset 0; a failed
  // seek, write or flush leaves err_flag true.
  std::string bytes;
  for (int n = 1; n <= 27; ++n) bytes += ToBytes(table[static_cast<std::size_t>(n)]);
  err_flag = !(file.Seek(0) && file.Write(bytes) && file.Flush());
}

// Stores the magnitude lowest byte first and the sign as the top bit of b[3], which is not two's
// complement: -5 becomes 5, 0, 0, 128. The 64-bit value lets the lowest 32-bit number be negated
// without overflow.
void NakshatraManager::ColourToBytes(std::int32_t colour, std::array<std::uint8_t, 4>& b) {
  const std::int64_t v = colour >= 0 ? colour : -static_cast<std::int64_t>(colour);
  b[3] = colour >= 0 ? 0 : 128;
  b[0] = static_cast<std::uint8_t>(v % 256);
  b[1] = static_cast<std::uint8_t>((v / 256) % 256);
  b[2] = static_cast<std::uint8_t>((v / 65536) % 256);
  b[3] = static_cast<std::uint8_t>(b[3] + (v / 16777216) % 256);
}

// Undoes ColourToBytes: a b[3] of 128 or more marks a negative number whose highest magnitude byte
// is b[3] - 128.
std::int32_t NakshatraManager::BytesToColour(const std::array<std::uint8_t, 4>& b) {
  std::int64_t c = b[0] + 256 * b[1] + 65536 * b[2];
  if (b[3] < 128) {
    c += static_cast<std::int64_t>(16777216) * b[3];
  } else {
    c = -(c + static_cast<std::int64_t>(16777216) * (b[3] - 128));
  }
  return static_cast<std::int32_t>(c);
}

void NakshatraManager::InterpolateSignColors(const std::string& sign_color_file, bool fill_flag, bool& err_flag) {
  err_flag = true;
  if (!FileExists(sign_color_file)) {
    OpenFileChecked(sign_color_file, kOpenTextRead);  // reports the missing file; binary opening would create it
    return;
  }
  FileHandle file = OpenFileChecked(sign_color_file, kOpenBinary, 0, false, true);
  if (!file) return;
  // The signs are collected here before any nakshatra colour is touched, which is what lets a
  // short file leave the table as it was.
  std::array<std::uint32_t, 13> signs{};
  for (int s = 1; s <= 12; ++s) {
    const std::string b = file.Read(4);
    if (b.size() < 4) return;  // fewer than twelve colours: nothing changes
    signs[static_cast<std::size_t>(s)] = FromBytes(b);
  }
  err_flag = false;
  for (int n = 1; n <= 27; ++n) {
    const double middle = (2.0 * n - 1.0) * 360.0 / 54.0;
    // A sign's colour belongs to the middle of its 30 degrees, so p is a whole number there and f
    // is the share of the next sign. Nakshatra 2 is centred on 20 degrees: p = 35 / 30 = 1.167,
    // hence five sixths of sign 1 and one sixth of sign 2.
    const double p = (middle + 15.0) / 30.0;
    int s = static_cast<int>(std::floor(p));
    const double f = p - s;
    // Nakshatra 1 is centred before the middle of sign 1, so its s is 0 and stands for sign 12;
    // past the middle of sign 12, t wraps round to 1.
    if (s == 0) s = 12;
    int t = (s + 1) % 12;
    if (t == 0) t = 12;
    std::array<std::uint8_t, 4> bs{}, bt{}, out{};
    ColourToBytes(static_cast<std::int32_t>(signs[static_cast<std::size_t>(s)]), bs);
    ColourToBytes(static_cast<std::int32_t>(signs[static_cast<std::size_t>(t)]), bt);
    // Only the three low bytes are blended; out[3] stays 0, so the combined colour is never
    // negative.
    for (int k = 0; k < 3; ++k) {
      out[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::clamp<long>(
          RoundEven((1.0 - f) * bs[static_cast<std::size_t>(k)] + f * bt[static_cast<std::size_t>(k)]), 0, 255));
    }
    SetColor(n, static_cast<std::uint32_t>(BytesToColour(out)), fill_flag);
  }
}

}  // namespace hy
