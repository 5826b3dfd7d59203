/*
 * Translates the toolbar between its stored layout string and a list of entries, and holds the
 * table that ties button ids to menu commands. ParseToolbarLayout reads a string, or the built-in
 * default when it is empty, and completes it so that each button id appears once.
 * BuildToolbarLayout goes the other way, from the ids in the editor's lists to a string. The
 * stored string is read and written unparsed, so damaged codes are dealt with when it is parsed.
 */
#include "halcyra/app/ui/toolbar_layout.h"

#include <cctype>
#include <cstdio>

#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/settings_files.h"

namespace hy {

// Ids must run from 1 without gaps, because ToolbarButton finds an entry by position. They are
// also written into layout strings, so renumbering would make a saved layout name other buttons.
const std::vector<ToolbarButtonInfo>& ToolbarButtons() {
  // Commands left empty have no menu item in this program yet: their buttons stay disabled.
  static const std::vector<ToolbarButtonInfo> buttons = {
      {1, "ChartCreate"},
      {2, "ChartOpen"},
      {3, "ChartProgressed"},
      {4, "ChartReturn"},
      {5, "ChartHarmonic"},
      {6, "ChartCombine"},
      {7, "ChartPreNatal"},
      {8, "ChartRise"},
      {9, "ChartPhase"},
      {10, "ChartSave"},
      {11, "PrintChart"},
      {12, "ChartEdit"},
      {13, "ChartDelete"},
      {14, "ReportCurrent"},
      {15, "InterpsFull"},
      {16, "DynTransits"},
      {17, "DynEphemeris"},
      {18, "DynEclipses"},
      {19, "mnuPrefs"},
      {20, "HelpIndex"},
      {21, "UtilAssist"},
      {22, "ViewPage"},
      {23, "Animate1"},
      {24, "AstroClock"},
      {25, "mnuEmail"},
      {26, "mnuEmail"},
      {27, "LastImage"},
      {28, "ViewChart"},
      {29, "ViewChGr"},
      {30, "ViewGrid"},
      {31, "ChartDualWheel"},
      {32, "ChartBiWheel"},
      {33, "ChartTriWheel"},
      {34, "ChartQuadriWheel"},
      {35, "ChartSynastry"},
      {36, "Domeris"},
      {37, "Maps"},
      {38, "InterpsSyn"},
      {39, "ChartCopy"},
      {40, "ChartVedic"},
      {41, "mnuChartSearch"},
      {42, "ChartToggleZodiac"},
      {43, "mnuElectionalSearch"},
      {44, "mnuAspectHighlighting"},
      {45, "HelpCheckUpdate"},
      {46, "mnuCalendar"},
      {47, "ChartToggleNode"},
      {48, "ChartQuinquiWheel"},
      {49, "UtilEGen"},
      {50, "ColorsScheme"},
      {51, "UtilBirthdays"},
      {52, "HelpEncylopedia"},
      {53, "ChartToggleCoords"},
  };
  return buttons;
}

std::string ToolbarButtonCaption(int id) { return GetResStringPart(10000, id, 1); }

std::string ToolbarButtonToolTip(int id) { return GetResStringPart(10000, id, 2); }

const ToolbarButtonInfo* ToolbarButton(int id) {
  // The limit is the constant, not the table's size, so both must change together. Id 53 reads
  // index 52.
  if (id < 1 || id > kToolbarButtonCount) return nullptr;
  return &ToolbarButtons()[static_cast<std::size_t>(id - 1)];
}

std::string ToolbarButtonKey(int id) {
  char key[16];
  std::snprintf(key, sizeof key, "Btn%03d", id);
  return key;
}

// The limit itself counts as narrow: 12000 takes the first string, 12001 the second. A string may
// leave out ids, as the narrow one does with 53; ParseToolbarLayout adds them at the end, hidden.
std::string DefaultToolbarLayout(int screen_width_twips) {
  if (screen_width_twips <= kNarrowToolbarScreenTwips) {
    return "01021026xx030406xx28322237xx141538xx1617182423214651xx19xx20uu"
           "4405070809404112423913432529303133343536454748495052";
  }
  return "01021026425311xx41030406xx272832223744xx14xx161718432423214651xx19xx20uu"
         "381505070809123913252930313334353640454748495052";
}

// "01xx02uu03" gives 1, a separator and 2 shown, 3 hidden, then 4 to 53 hidden. Without a "uu" the
// ids added at the end are shown.
std::vector<ToolbarEntry> ParseToolbarLayout(const std::string& layout, int screen_width_twips) {
  const std::string codes = layout.empty() ? DefaultToolbarLayout(screen_width_twips) : layout;
  std::vector<ToolbarEntry> entries;
  // Indexed by id, so slot 0 stays unused.
  bool used[kToolbarButtonCount + 1] = {};
  bool visible = true;
  // Reads whole pairs; a single character left at the end is ignored.
  for (std::size_t i = 0; i + 1 < codes.size(); i += 2) {
    const std::string code = codes.substr(i, 2);
    if (code == "xx") {
      entries.push_back({-1, visible});
      continue;
    }
    if (code == "uu") {
      visible = false;
      continue;
    }
    // A damaged code is skipped; the toolbar keeps what was read.
    if (!std::isdigit(static_cast<unsigned char>(code[0])) || !std::isdigit(static_cast<unsigned char>(code[1]))) {
      continue;
    }
    const int id = (code[0] - '0') * 10 + (code[1] - '0');
    // The range test must come before used[id], since two digits can give up to 99. When an id is
    // repeated, its first place and visibility count.
    if (id < 1 || id > kToolbarButtonCount || used[id]) continue;
    used[id] = true;
    entries.push_back({id, visible});
  }
  for (int id = 1; id <= kToolbarButtonCount; ++id) {
    if (!used[id]) entries.push_back({id, visible});
  }
  return entries;
}

// Ids must stay below 100: a three-digit code would shift the pairs that ParseToolbarLayout reads
// after it.
std::string BuildToolbarLayout(const std::vector<int>& shown, const std::vector<int>& hidden) {
  std::string layout;
  auto code = [](int id) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", id);
    return std::string(text);
  };
  for (int id : shown) layout += id < 1 ? std::string("xx") : code(id);
  // Written even when nothing is shown, so a toolbar with everything hidden is stored as a
  // non-empty string and does not turn into the default.
  layout += "uu";
  for (int id : hidden) {
    if (id >= 1) layout += code(id);
  }
  return layout;
}

// Section, key and file must match those in StoreToolbarLayout. The "" for a missing entry leads
// ParseToolbarLayout to the default.
std::string StoredToolbarLayout() { return ReadIniStringFile("Toolbar1", "Buttons", "", FormSettingsPath()); }

void StoreToolbarLayout(const std::string& layout) { WriteIniString("Toolbar1", "Buttons", layout, FormSettingsPath()); }

// These are ids from ToolbarButtons, not positions on the toolbar, so a user's rearranging does
// not affect them.
const std::vector<int>& ChartToolbarButtons() {
  static const std::vector<int> ids = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15, 16, 17, 22, 23, 25, 26, 28,
                                       29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 46, 51};
  return ids;
}

}  // namespace hy
