#pragma once
// The main toolbar's 53 buttons and its layout string: two-character codes read left to right,
// "01".."53" a button, "xx" a separator, "uu" = everything after it is hidden. Buttons the string
// does not name are added at its end with the visibility in force there, so every button exists.
// The layout is kept under "Toolbar1", "Buttons" of the per-window settings file.
#include <string>
#include <vector>

namespace hy {

constexpr int kToolbarButtonCount = 53;
// An empty layout on a screen up to this width (twips) takes the narrow default layout.
constexpr int kNarrowToolbarScreenTwips = 12000;

struct ToolbarButtonInfo {
  int id = 0;
  const char* command = "";      // the main window's menu control the button runs ("" = none yet)
};
// The table, index 0 = id 1.
const std::vector<ToolbarButtonInfo>& ToolbarButtons();
// The entry of an id 1..53, nullptr otherwise.
const ToolbarButtonInfo* ToolbarButton(int id);
// A button's texts, from string 10000 + id ("caption|tool tip"): the caption is its text on the
// toolbar and its entry in the editor's lists; the tool tip is shown under the editor's lists too.
std::string ToolbarButtonCaption(int id);
std::string ToolbarButtonToolTip(int id);

// "Btn001".."Btn053".
std::string ToolbarButtonKey(int id);

// One position of the toolbar: a button id, or -1 for a separator.
struct ToolbarEntry {
  int id = -1;
  bool visible = true;
  bool operator==(const ToolbarEntry&) const = default;
};

// The built-in layout for a screen of that width (twips).
std::string DefaultToolbarLayout(int screen_width_twips);
// The toolbar a layout gives; an empty layout gives the default for the screen width. Codes that
// are not a separator, "uu" or an id 1..53 are skipped; an id named twice appears once.
std::vector<ToolbarEntry> ParseToolbarLayout(const std::string& layout, int screen_width_twips);
// What the editor stores: the shown entries (ids, -1 separators), "uu", the hidden ids.
std::string BuildToolbarLayout(const std::vector<int>& shown, const std::vector<int>& hidden);

// The stored layout ("" when none) and storing a new one.
std::string StoredToolbarLayout();
void StoreToolbarLayout(const std::string& layout);

// The buttons that need a calculated chart (the menu state marks them).
const std::vector<int>& ChartToolbarButtons();

}  // namespace hy
