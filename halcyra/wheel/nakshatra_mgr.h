#pragma once
// The 27 nakshatras: glyph codes in a glyph font of their own, names and abbreviations from
// "NakGlyphs.dat", and their line and fill colours from nakshatra colour files (".cnk").
#include <array>
#include <cstdint>
#include <string>

#include <QFont>

namespace hy {

class NakshatraManager {
 public:
  // Nakshatra 1..27; an id outside gives an empty text or black.
  std::string Char(int id) const;
  int Code(int id) const;
  std::string Abbr(int id) const;
  std::string Name(int id) const;
  std::uint32_t Color(int id) const;
  std::uint32_t FillColor(int id) const;
  const std::string& Font() const { return font_; }

  // Reads "NakGlyphs.dat" from the "Points & Colors" folder (copying the shipped one when missing).
  void Initialize();
  // Reads the file at `path` (the work of Initialize).
  bool LoadGlyphFile(const std::string& path);

  // The nakshatra font at a size in points; width factor 0 keeps the font's own proportions.
  QFont CreateFontResource(double size, double width_factor, bool bold, bool italic) const;

  // 27 four-byte colours; err_flag true when the file cannot be opened or read.
  void ReadColorFile(const std::string& color_file, bool fill_colors, bool& err_flag);
  void SaveColorFile(const std::string& color_file, bool fill_colors, bool& err_flag) const;
  // The 27 colours interpolated between the 12 colours of a sign colour file.
  void InterpolateSignColors(const std::string& sign_color_file, bool fill_flag, bool& err_flag);

  void SetColor(int id, std::uint32_t colour, bool fill);

  // "0x41", "&H41" and "65" all give 65; text that is not a number gives 0; nullopt-like -1 for
  // "0x" followed by digits that are not hexadecimal.
  static long ParseHexNumber(const std::string& text);
  static void ColourToBytes(std::int32_t colour, std::array<std::uint8_t, 4>& bytes);
  static std::int32_t BytesToColour(const std::array<std::uint8_t, 4>& bytes);

 private:
  std::array<int, 28> code_{};
  std::array<std::string, 28> abbr_;
  std::array<std::string, 28> name_;
  std::array<std::uint32_t, 28> color_{};
  std::array<std::uint32_t, 28> fill_{};
  std::string font_;
};

// The program-wide manager; Initialize runs at start-up.
NakshatraManager& NakshatraMgr();
void ResetNakshatraMgr();

}  // namespace hy
