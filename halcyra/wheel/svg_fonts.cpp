/*
 * Widens the font-family attribute in SVG markup by exact text replacement, so an attribute
 * written in any other form stays as it is.
 */
#include "halcyra/wheel/svg_fonts.h"

#include <QFile>
#include "platform/file_io.h"
#include <QStringList>

#include "halcyra/wheel/glyph_fonts.h"

namespace hy {

QByteArray SvgWithGlyphFontFamilies(const QByteArray& svg) {
  QStringList quoted;
  // Single quotes keep a family name with blanks together inside the double-quoted attribute.
  for (const QString& family : GlyphFontFamilies()) quoted << "'" + family + "'";
  const QByteArray named = "font-family=\"" + WheelTextFamily().toUtf8() + "\"";
  const QByteArray all = "font-family=\"" + quoted.join(", ").toUtf8() + ", sans-serif\"";
  QByteArray out = svg;
  out.replace(named, all);
  return out;
}

bool NameGlyphFontsInSvgFile(const QString& path) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = SvgWithGlyphFontFamilies(in.readAll());
  // Closed first, because the write replaces the file at this same path.
  in.close();
  return WriteFileAtomically(QFile::encodeName(path).toStdString(), text.toStdString());
}

}  // namespace hy
