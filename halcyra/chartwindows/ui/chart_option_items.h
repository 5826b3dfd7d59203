#pragma once
// The items the chart windows' Chart Options menus share besides the file choices: the display
// switches, the aspect highlighting and the fonts.
class QMenu;
class QWidget;

namespace hy {

// "D&isplay Options" with the five wheel switches (names PutPropOn, PutHExpandOn, AspLines,
// AspGlyphs, mnuNodalOpposition), their check marks brought up to date whenever `options` opens.
QMenu* AddDisplayOptionsMenu(QMenu* options);
// "Aspect &Highlighting && Filtering..." (mnuAspectHighlighting) and "&Fonts..." (Fonts); the
// windows that show charts redraw after a font choice.
void AddHighlightItem(QMenu* options, QWidget* owner);
void AddFontsItem(QMenu* options, QWidget* owner);

}  // namespace hy
