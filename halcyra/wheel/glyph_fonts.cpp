/*
 * Translates one-byte glyph codes into drawable text and supplies the fonts to draw it with. A
 * constant list of codes is spread once into a table indexed by code, and the lookups read from
 * that table, while ASCII codes bypass it. GlyphText applies the lookup byte by byte to a whole
 * string. Nakshatra glyphs take a separate path, in which the font name decides whether a code
 * becomes a number or a character of that font.
 */
#include "halcyra/wheel/glyph_fonts.h"

#include <array>

namespace hy {
namespace {

struct CodeGlyph {
  int code;
  const char16_t* text;
  bool symbol;
};

// Code -> symbol. Points follow the chart point numbers (code 181 + n, 192 + n from point 37),
// signs 128..139 (and 220, 221, 250), aspects 141 + n with six moved codes, marks and
// alternatives as the glyph catalogue hands them out.
constexpr CodeGlyph kCodeGlyphs[] = {
    // Signs Aries..Pisces, the retrograde pseudo-sign and the moved and alternative signs.
    {128, u"\u2648", true}, {129, u"\u2649", true}, {130, u"\u264A", true}, {131, u"\u264B", true},
    {132, u"\u264C", true}, {133, u"\u264D", true}, {134, u"\u264E", true}, {135, u"\u264F", true},
    {136, u"\u2650", true}, {137, u"\u2651", true}, {138, u"\u2652", true}, {139, u"\u2653", true},
    {140, u"\u211E", true}, {220, u"\u2648", true}, {221, u"\u2649", true}, {250, u"\u2651", true},
    // Aspects of the standard set, numbers 1..26 at 141 + n.
    {142, u"\u260C", true}, {143, u"\u260D", true}, {144, u"\u25B3", true}, {145, u"\u25A1", true},
    {146, u"\u26B9", true}, {147, u"\u2220", true}, {148, u"\u26BC", true}, {149, u"\u26BA", true},
    {150, u"\u26BB", true}, {151, u"\u2BF5", true}, {152, u"bQ", false},    {153, u"\u22A5", true},
    {154, u"sQ", false},    {155, u"S7", false},    {156, u"bS", false},    {157, u"tS", false},
    {158, u"\u2BF4", true}, {159, u"\u2BF6", true}, {160, u"qN", false},    {161, u"U", false},
    {162, u"bU", false},    {163, u"tU", false},    {164, u"qU", false},    {165, u"QU", false},
    {166, u"\u2225", true}, {167, u"\u22D5", true},
    // The six moved aspect codes (aspects 1, 2, 3, 16, 17 and 19).
    {223, u"\u260C", true}, {224, u"\u260D", true}, {225, u"\u25B3", true}, {226, u"tS", false},
    {227, u"\u2BF4", true}, {228, u"\u2BF6", true},
    // Marks.
    {168, u"\u25CF", true}, {169, u"\u25D0", true}, {170, u"d", false}, {171, u"n", false},
    {172, u"p", false},     {173, u"r", false},     {174, u"t", false}, {176, u"\u00B0", true},
    {222, u"D", false},     {243, u"Qd", false},
    // Codes the shipped extra-glyph file gives to Pholus, Nessus and Proserpina.
    {177, u"\u2BDB", true}, {178, u"\u2BDC", true}, {179, u"\u2BD8", true},
    // Points 0..36.
    {181, u"\u2648", true}, {182, u"\u263D", true}, {183, u"\u2641", true}, {184, u"\u2609", true},
    {185, u"Vu", false},    {186, u"\u263F", true}, {187, u"\u2640", true}, {188, u"\u2642", true},
    {189, u"\u2643", true}, {190, u"\u2644", true}, {191, u"\u2645", true}, {192, u"\u2646", true},
    {193, u"\u2647", true}, {194, u"\u26B7", true}, {195, u"\u26B6", true}, {196, u"\u26B4", true},
    {197, u"\u26B5", true}, {198, u"\u26B3", true}, {199, u"\u2BDA", true}, {200, u"\u2BD9", true},
    {201, u"\u260A", true}, {202, u"\u260B", true}, {203, u"AC", false},    {204, u"MC", false},
    {205, u"Vx", false},    {206, u"EA", false},    {207, u"\u2297", true}, {208, u"\u2BE0", true},
    {209, u"\u2BE1", true}, {210, u"\u2BE2", true}, {211, u"\u2BE3", true}, {212, u"\u2BE4", true},
    {213, u"\u2BE5", true}, {214, u"\u2BE6", true}, {215, u"\u2BE7", true}, {216, u"TP", false},
    {217, u"\u26B8", true},
    // Points 37..50.
    {229, u"CA", false},    {230, u"PA", false},    {231, u"DC", false},    {232, u"IC", false},
    {233, u"AV", false},    {234, u"ED", false},    {235, u"CD", false},    {236, u"PD", false},
    {237, u"\u2648", true}, {238, u"\u264E", true}, {239, u"\u2648", true}, {240, u"\u2BDD", true},
    {241, u"\u2BF2", true}, {242, u"\u2BF0", true},
    // Alternative designs: Part of Spirit, Neptune, Eris, Uranus, Pluto.
    {218, u"\u2295", true}, {175, u"\u2299", true}, {245, u"\u2BC9", true}, {246, u"\u2BF1", true},
    {251, u"\u26E2", true}, {254, u"\u2BD3", true}, {255, u"\u2BD4", true},
};

// The list unfolded for direct access by code. Codes without a row keep an empty text and a false
// flag. Each code in the list must lie in 0..255, since the arrays are indexed unchecked, and a
// code listed twice would take its later row.
struct CodeTable {
  std::array<QString, 256> text;
  std::array<bool, 256> symbol{};
  CodeTable() {
    for (const CodeGlyph& g : kCodeGlyphs) {
      text[static_cast<std::size_t>(g.code)] = QString::fromUtf16(g.text);
      symbol[static_cast<std::size_t>(g.code)] = g.symbol;
    }
  }
};

// Built on the first call and shared afterwards; the language makes this initialisation happen
// once even with several threads.
const CodeTable& Table() {
  static const CodeTable table;
  return table;
}

}  // namespace

// Qt tries the families in this order for each character, so moving one changes which font
// supplies a symbol that several of them contain.
QStringList GlyphFontFamilies() {
  // Letters and digits of the text stand-ins come from Noto Sans, the symbols from the others.
  return {"Noto Sans", "Noto Sans Symbols", "Noto Sans Symbols2", "Noto Sans Math"};
}

QString WheelTextFamily() { return "Noto Sans"; }

QFont GlyphFont(double point_size, bool bold, bool italic) {
  QFont font;
  font.setFamilies(GlyphFontFamilies());
  // Qt does not accept a point size of zero or less, so such a size becomes 1.
  font.setPointSizeF(point_size > 0 ? point_size : 1.0);
  font.setBold(bold);
  font.setItalic(italic);
  font.setStyleStrategy(QFont::PreferAntialias);
  // Without hinting the outlines are not fitted to the pixel grid, so symbols keep their shape
  // from one size to another.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// Code 65 gives "A" and code 130 gives U+264A from the table. Code 127 has no row and gives an
// empty string, as does a code outside 0..255.
QString GlyphCodeText(int code) {
  if (code < 0 || code > 255) return {};
  if (code < 127) return QString(QChar(code));
  return Table().text[static_cast<std::size_t>(code)];
}

QString GlyphText(std::string_view glyph_codes) {
  QString out;
  // The cast matters where char is signed: byte 130 would otherwise arrive as -126 and vanish as
  // out of range.
  for (const char c : glyph_codes) out += GlyphCodeText(static_cast<unsigned char>(c));
  return out;
}

// ASCII codes have no rows in the table, so they count as text here although GlyphCodeText draws
// them.
bool GlyphCodeIsSymbol(int code) {
  return code >= 0 && code <= 255 && Table().symbol[static_cast<std::size_t>(code)];
}

// In the numeral font code 5 becomes "5" and code 28 gives nothing, as there are 27 numbers. In
// another font the code is used directly as the Unicode character of that value, so 200 is U+00C8.
QString NakshatraGlyphText(const std::string& font_name, int code) {
  if (code <= 0 || code > 255) return {};
  if (font_name == kNakshatraNumeralFont) return code <= 27 ? QString::number(code) : QString();
  return QString(QChar(code));
}

QFont NakshatraFont(const std::string& font_name, double point_size, bool bold, bool italic) {
  QFont font;
  // The numeral font's name only marks that numbers are wanted; the digits are drawn in the
  // ordinary text family, which also serves when no font is named.
  if (font_name.empty() || font_name == kNakshatraNumeralFont) {
    font.setFamilies({WheelTextFamily()});
  } else {
    // The text family stands second, so a character the named font lacks is still drawn.
    font.setFamilies({QString::fromStdString(font_name), WheelTextFamily()});
  }
  font.setPointSizeF(point_size > 0 ? point_size : 1.0);
  font.setBold(bold);
  font.setItalic(italic);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace hy
