#pragma once
// SVG pictures name one font family per text, the first of the font's list; a renderer that does not
// substitute fonts then finds no symbol glyph in it. This names the whole list of the wheel fonts
// (text first, then the symbol fonts that hold the glyphs) wherever the picture names the first.
#include <QByteArray>

namespace hy {

QByteArray SvgWithGlyphFontFamilies(const QByteArray& svg);
// The same for an SVG file, rewritten in place; false when it cannot be read or written.
bool NameGlyphFontsInSvgFile(const QString& path);

}  // namespace hy
