#pragma once
// The items the chart windows' Chart Options menus share besides the file choices: the display
// switches, the aspect highlighting, the superimposition, the colour scheme, the fonts and what a
// right click over a page object offers (its properties, a half grid's settings).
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

// The items a right click over a page object shows, hidden until then.
struct PageObjectItems {
  QAction* Properties = nullptr;           // "Properties of <type>..." (mnuObjectProperties)
  QAction* PropertiesSeparator = nullptr;  // mnuObjectPropertiesSep
  QAction* GridSeparator = nullptr;        // SepBar21
  QAction* GridSettings = nullptr;         // "&Grid Settings" (mnuGridSettings)
};
// The properties item and its separator, at the menu's top; `edit` edits the selected object.
void AddObjectPropertiesItem(QMenu* options, PageObjectItems& items, QWidget* owner, const std::function<void()>& edit);
// The separator and "&Grid Settings", at the menu's end: the grid settings dialog, whose every
// change is drawn at once through `redraw`.
void AddGridSettingsItem(QMenu* options, PageObjectItems& items, QWidget* owner, const std::function<void()>& redraw);
// A right click at device point (x, y) of shown page entry `entry`: the page object under it
// (HitTestPageObject) becomes the selected page object, its properties are offered, and the grid
// settings too when it is a half grid. Returns the object's index, 0 for none.
int OfferPageObjectItems(const PageObjectItems& items, int entry, float x, float y);
// "&Grid Settings": the dialog, modal; after "&Exit" the owner's page is drawn again and every
// chart window follows.
void RunGridSettings(QWidget* owner, const std::function<void()>& redraw);

}  // namespace hy
