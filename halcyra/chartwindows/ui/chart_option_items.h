#pragma once
// The items the chart windows' Chart Options menus share besides the file choices: the display
// switches, the aspect highlighting, the superimposition, the colour scheme and the fonts.
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace hy {

// A display switch item (n = 1 to 5): its check mark and its caption's " On"/" Off" ending show the
// switch as it stands now; the toggle inverts the switch itself, not the item's possibly stale mark.
void RefreshDisplaySwitchItem(QAction* item, int n);
void ToggleDisplaySwitchItem(QAction* item, int n);

// "D&isplay Options" with the first `switches` of the five wheel switches (names PutPropOn,
// PutHExpandOn, AspLines, AspGlyphs, mnuNodalOpposition: the report window offers the first four),
// their check marks brought up to date whenever `options` opens.
QMenu* AddDisplayOptionsMenu(QMenu* options, int switches = 5);
// "Aspect &Highlighting && Filtering..." (mnuAspectHighlighting) and "&Fonts..." (Fonts); the
// windows that show charts redraw after a font choice.
void AddHighlightItem(QMenu* options, QWidget* owner);
// "Multiwheel &Superimposition..." (Super) and "Color Scheme..." (ColorsScheme), each once the
// program has installed its dialog; `redraw` draws the owner's page again after either.
void AddSuperimpositionAndSchemeItems(QMenu* options, QWidget* owner, const std::function<void()>& redraw);
void AddFontsItem(QMenu* options, QWidget* owner);

}  // namespace hy
