#pragma once
// How glyph codes are drawn. Files and settings keep the one-byte glyph codes (127..255) of the
// program's glyph catalogue; on screen and paper each code is a Unicode astrological symbol drawn
// in Noto Sans Symbols and Noto Sans Symbols 2 (with Noto Sans Math and Noto Sans behind them for
// the few mathematical marks), or a short text where Unicode has no symbol.
#include <string>
#include <string_view>

#include <QFont>
#include <QString>
#include <QStringList>

namespace hy {

// The font families of the glyph font, in fallback order.
QStringList GlyphFontFamilies();
// The family of ordinary text on wheels.
QString WheelTextFamily();

// The glyph font at a point size (bold, italic as asked); the families fall back symbol by symbol.
QFont GlyphFont(double point_size, bool bold = false, bool italic = false);

// The drawable form of one glyph code: its Unicode symbol or short text; empty for a code that has
// no glyph. Codes below 127 are themselves (ASCII).
QString GlyphCodeText(int code);

// The drawable form of a glyph string (one byte per code, as GlyphSet hands them out). Bytes below
// 127 pass through as ASCII.
QString GlyphText(std::string_view glyph_codes);

// True when the drawable form of the code is a real symbol (not a text stand-in).
bool GlyphCodeIsSymbol(int code);

// The nakshatra glyph font that the shipped "NakGlyphs.dat" names: codes 1..27 are drawn as the
// nakshatra's number, as no font has nakshatra symbols.
inline constexpr const char* kNakshatraNumeralFont = "Halcyra Nakshatra";
// The drawable form of a nakshatra glyph code in the named font.
QString NakshatraGlyphText(const std::string& font_name, int code);
// The font a nakshatra glyph is drawn in.
QFont NakshatraFont(const std::string& font_name, double point_size, bool bold = false, bool italic = false);

}  // namespace hy
