#include "halcyra/search/ui/criteria_display.h"

#include "halcyra/wheel/glyph_fonts.h"

namespace hy {

namespace {

// The length of a well-formed UTF-8 sequence starting at `i`, 0 when none starts there.
std::size_t Utf8SequenceAt(const std::string& text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
  if (lead >= 0xF5 || n == 0 || i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

}  // namespace

QString CriteriaDisplayText(const std::string& text) {
  // The texts mix UTF-8 (names, degree marks) with single glyph-code bytes; each byte that starts
  // no UTF-8 sequence is a glyph code.
  QString shown;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      shown += QChar(byte);
      ++i;
    } else if (const std::size_t n = Utf8SequenceAt(text, i)) {
      shown += QString::fromUtf8(text.data() + i, static_cast<qsizetype>(n));
      i += n;
    } else {
      shown += GlyphCodeText(byte);
      ++i;
    }
  }
  return shown;
}

}  // namespace hy
