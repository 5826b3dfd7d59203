#pragma once
// Gives one control of a window the program's text font or its glyph font, by the font strategy;
// windows call it as they are built for their lists, report boxes and panels.
#include <QWidget>

#include "halcyra/wheel/font_manager.h"

namespace hy {

// The glyph font (its size kept) when asked for or when the strategy puts TrueType everywhere, else
// the standard screen font at the standard size.
inline QFont ControlFont(const QFont& current, bool glyph_font) {
  QFont font = current;
  if (glyph_font || FontManager().ForceTruetype()) {
    font.setFamilies(FontManagerClass::FamiliesFor(FontManagerClass::StdTTFont()));
  } else {
    font.setFamilies(FontManagerClass::FamiliesFor(FontManagerClass::StdScreenFont()));
    font.setPointSizeF(FontManagerClass::StdFontSize());
  }
  return font;
}

inline void ApplyControlFont(QWidget* control, bool glyph_font = false) {
  if (control) control->setFont(ControlFont(control->font(), glyph_font));
}

}  // namespace hy
