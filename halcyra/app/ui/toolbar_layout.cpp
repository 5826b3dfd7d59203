#include "halcyra/app/ui/toolbar_layout.h"

#include <cctype>
#include <cstdio>

#include "halcyra/foundation/settings_files.h"

namespace hy {

const std::vector<ToolbarButtonInfo>& ToolbarButtons() {
  // Commands left empty have no menu item in this program yet: their buttons stay disabled.
  static const std::vector<ToolbarButtonInfo> buttons = {
      {1, "New Chart", "Cast a new chart", "ChartCreate"},
      {2, "Open Chart", "Open chart from file", "ChartOpen"},
      {3, "Progressed", "Progress or direct chart", "ChartProgressed"},
      {4, "Returns", "Return or ingress chart", "ChartReturn"},
      {5, "Harmonic", "Harmonic or antiscia chart", "ChartHarmonic"},
      {6, "Combined", "Combine charts", "ChartCombine"},
      {7, "Prenatal", "Prenatal chart", "ChartPreNatal"},
      {8, "Rise/Set", "Rising or setting chart", "ChartRise"},
      {9, "Lunar Phases", "Lunar phase chart", "ChartPhase"},
      {10, "Save", "Save chart to file", "ChartSave"},
      {11, "Print", "Print chart", "PrintChart"},
      {12, "Edit", "Edit and replace chart", "ChartEdit"},
      {13, "Delete", "Delete chart", "ChartDelete"},
      {14, "Reports", "View reports", "ReportCurrent"},
      {15, "Interpretations", "View chart interpretations", "InterpsFull"},
      {16, "Dynamic Report", "Dynamic report", "DynTransits"},
      {17, "Graphic Ephemeris", "Graphic ephemeris", "DynEphemeris"},
      {18, "Eclipses", "Eclipse search", "DynEclipses"},
      {19, "Preferences", "Edit preferences", "mnuPrefs"},
      {20, "Help", "View help contents", "HelpIndex"},
      {21, "Assistant", "Vavuravezu'v Arivavade", "UtilAssist"},
      {22, "Page Browser", "View page browser", "ViewPage"},
      {23, "Animation", "Animate chart", "Animate1"},
      {24, "Clock", "View astrological clock", "AstroClock"},
      {25, "Email charts", "Send chart/s via email", "mnuEmail"},
      {26, "Email charts", "Send chart/s via email", "mnuEmail"},
      {27, "View Last", "View last image", "LastImage"},
      {28, "View Wheel", "View uniwheel", "ViewChart"},
      {29, "Wheel+Grid", "View wheel and aspect grid", "ViewChGr"},
      {30, "Grid", "View aspect grid", "ViewGrid"},
      {31, "Dual Wheels", "View dual wheels", "ChartDualWheel"},
      {32, "Biwheel", "View a biwheel", "ChartBiWheel"},
      {33, "TriWheel", "View a triwheel", "ChartTriWheel"},
      {34, "QuadriWheel", "View a quadriwheel", "ChartQuadriWheel"},
      {35, "Synastry Grid", "View a synastry grid", "ChartSynastry"},
      {36, "Domeris", "View chart in the Domeris", "Domeris"},
      {37, "Astro-Maps", "View chart in astro-mapping module", "Maps"},
      {38, "Synastry Interps", "View synastry interpretations report", "InterpsSyn"},
      {39, "Copy+Edit", "Copy and edit chart", "ChartCopy"},
      {40, "Vedic", "Vedic charts", "ChartVedic"},
      {41, "Chart Search", "Search for charts", "mnuChartSearch"},
      {42, "Zodiac", "Toggle zodiac", "ChartToggleZodiac"},
      {43, "Electional Search", "Search for times using astrological criteria", "mnuElectionalSearch"},
      {44, "Aspect Filter", "Aspect highlighting and filtering", "mnuAspectHighlighting"},
      {45, "Check updates", "Check for program updates via internet", "HelpCheckUpdate"},
      {46, "Calendar", "View calendar", "mnuCalendar"},
      {47, "Node Type", "Toggle node type", "ChartToggleNode"},
      {48, "QuinquiWheel", "View a quinquiwheel", "ChartQuinquiWheel"},
      {49, "Ephemeris Generator", "Ephemeris Generator", "UtilEGen"},
      {50, "Color Scheme", "Select color settings", "ColorsScheme"},
      {51, "Birthday Reminders", "View birthday reminder list", "UtilBirthdays"},
      {52, "Encyclopedia", "View encyclopedia contents", "HelpEncylopedia"},
      {53, "Geo/Helio", "Toggle Geocentric/Heliocentric", "ChartToggleCoords"},
  };
  return buttons;
}

const ToolbarButtonInfo* ToolbarButton(int id) {
  if (id < 1 || id > kToolbarButtonCount) return nullptr;
  return &ToolbarButtons()[static_cast<std::size_t>(id - 1)];
}

std::string ToolbarButtonKey(int id) {
  char key[16];
  std::snprintf(key, sizeof key, "Btn%03d", id);
  return key;
}

std::string DefaultToolbarLayout(int screen_width_twips) {
  if (screen_width_twips <= kNarrowToolbarScreenTwips) {
    return "01021026xx030406xx28322237xx141538xx1617182423214651xx19xx20uu"
           "4405070809404112423913432529303133343536454748495052";
  }
  return "01021026425311xx41030406xx272832223744xx14xx161718432423214651xx19xx20uu"
         "381505070809123913252930313334353640454748495052";
}

std::vector<ToolbarEntry> ParseToolbarLayout(const std::string& layout, int screen_width_twips) {
  const std::string codes = layout.empty() ? DefaultToolbarLayout(screen_width_twips) : layout;
  std::vector<ToolbarEntry> entries;
  bool used[kToolbarButtonCount + 1] = {};
  bool visible = true;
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
    if (id < 1 || id > kToolbarButtonCount || used[id]) continue;
    used[id] = true;
    entries.push_back({id, visible});
  }
  for (int id = 1; id <= kToolbarButtonCount; ++id) {
    if (!used[id]) entries.push_back({id, visible});
  }
  return entries;
}

std::string BuildToolbarLayout(const std::vector<int>& shown, const std::vector<int>& hidden) {
  std::string layout;
  auto code = [](int id) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", id);
    return std::string(text);
  };
  for (int id : shown) layout += id < 1 ? std::string("xx") : code(id);
  layout += "uu";
  for (int id : hidden) {
    if (id >= 1) layout += code(id);
  }
  return layout;
}

std::string StoredToolbarLayout() { return ReadIniStringFile("Toolbar1", "Buttons", "", FormSettingsPath()); }

void StoreToolbarLayout(const std::string& layout) { WriteIniString("Toolbar1", "Buttons", layout, FormSettingsPath()); }

const std::vector<int>& ChartToolbarButtons() {
  static const std::vector<int> ids = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15, 16, 17, 22, 23, 25, 26, 28,
                                       29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 46, 51};
  return ids;
}

}  // namespace hy
