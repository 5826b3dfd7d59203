/*
 * Does the main window's chart work without touching a window: what must be shown goes out through
 * registered hooks, and charts are reached through the chart list and the slot table. A new chart
 * is stored by CastChart, which turns the chart commands on only once a slot really holds it. The
 * list keeps chart ids rather than slots, so the row lookup and the unsaved test must first find
 * or load a slot. The command-line functions at the end join arguments into one line and split it
 * again by the same quoting rule.
 */
#include "halcyra/program/chart_commands.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdint>

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/user_files_setup.h"
#include "platform/folders.h"
#include "platform/profile.h"

namespace hy {
namespace {

// Starts false, so an unforced SetMenuState(false) at the start calls no hook.
bool& MenuStateFlag() {
  static bool state = false;
  return state;
}

ChartStoreFunction& StoreFunction() {
  static ChartStoreFunction store;
  return store;
}

// A recently used list, entry i under key prefix + i. A list that lost entries (a missing file
// dropped from it) leaves no keys of its old tail behind, which the next start would read back.
void WriteRecentList(const char* section, const std::string& prefix, const std::vector<std::string>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) WriteIniString(section, prefix + std::to_string(i + 1), list[i]);
  const std::string settings = ResolveSettingsFile(std::string());
  constexpr int kKeysRead = 10;  // the start reads "File1".."File10" (and "Folder1".."Folder10")
  // A list of three entries writes keys 1 to 3 and deletes 4 to 10; a list of ten or more deletes
  // none.
  for (int i = static_cast<int>(list.size()) + 1; i <= kKeysRead; ++i) {
    ProfileDeleteKey(settings, section, prefix + std::to_string(i));
  }
}

}  // namespace

MainWindowHooks& CurrentMainWindowHooks() {
  static MainWindowHooks hooks;
  return hooks;
}
void SetMainWindowHooks(MainWindowHooks hooks) { CurrentMainWindowHooks() = std::move(hooks); }

void SetMenuState(bool enabled, bool force) {
  if (!force && enabled == MenuStateFlag()) return;
  // The hook runs before the flag changes, so LastMenuState called inside it still gives the
  // previous state.
  if (CurrentMainWindowHooks().ApplyMenuState) CurrentMainWindowHooks().ApplyMenuState(enabled);
  MenuStateFlag() = enabled;
}
bool LastMenuState() { return MenuStateFlag(); }
// Changes only the remembered state; the hook is not called, so the window's commands stay as they
// are.
void ResetMenuState() { MenuStateFlag() = false; }

void SetChartStoreFunction(ChartStoreFunction store) { StoreFunction() = std::move(store); }

int CastChart(const ChartRecord& record, const std::string& comment) {
  int slot = 0;
  if (StoreFunction()) {
    slot = StoreFunction()(record, comment);
  } else {
    StoringNewChart() = true;
    // The driver lists the chart; the list view selects the new row and makes it current.
    slot = CalcAndStoreChart(record, comment, EventList{}, "", 0, 0, 0);
  }
  // The slot number is tested first because it indexes the table; a chart id of 0 marks a slot
  // without a chart.
  if (!IsValidSlot(slot) || ChartTable(slot).ChartId == 0) return 0;
  SetMenuState(true, false);
  return slot;
}

int SlotOfRow(int row) {
  const auto& ids = ChartList().ListChartIds;
  // Rows count from 1 and ids from 0: row 3 reads ids[2], and row 0 or a row past the end gives 0.
  if (row < 1 || row > static_cast<int>(ids.size())) return 0;
  return GetChartSlot(ids[static_cast<std::size_t>(row - 1)]);
}

bool IsChartUnsaved(int slot) {
  const ChartSlot& s = ChartTable(slot);
  return CanSaveChart(slot, s.Saved) && !s.Retained;
}

std::vector<int> UnsavedChartIds() {
  std::vector<int> ids;
  for (std::int16_t id : ChartList().ListChartIds) {
    // The list slot when the chart is in one; otherwise a work slot for the look, freed at once.
    int slot = 0;
    for (int s = kFirstListSlot; s <= kLastListSlot; ++s) {
      if (ChartTable(s).ChartId == id) slot = s;
    }
    bool unsaved = false;
    if (slot != 0) {
      unsaved = IsChartUnsaved(slot);
    } else {
      // The chart is loaded only to read its saved and retained marks, so the list slots keep
      // their charts.
      int temp = AllocTempChartSlot();
      CallLoadChartSlot(id, temp);
      // The id is compared because a load that failed would leave the slot without this chart;
      // such a chart is not reported as unsaved. The test must come before the slot is freed.
      unsaved = ChartTable(temp).ChartId == id && IsChartUnsaved(temp);
      FreeTempChartSlot(temp);
    }
    if (unsaved) ids.push_back(id);
  }
  return ids;
}

bool SaveChartToChartFile(int slot, const std::string& path) {
  if (!IsValidSlot(slot) || ChartTable(slot).ChartId == 0) return false;
  return SaveSlotToChartFile(slot, path, false);
}

void WriteShutdownFiles() {
  MainSettingsRecord& s = MainSettings();
  if (s.SaveOnExit) WriteSettings();
  // From here on the values are written even when SaveOnExit is off. Switches are stored as "-1"
  // for on and "0" for off.
  WriteIniNumber(kSecProduct, "VersionMark", kCurrentVersionMark);
  DeleteChartSlotFiles();
  WriteIniString(kSecProduct, "RepGlyphsOn", s.RepGlyphsOn ? "-1" : "0");
  WriteIniString(kSecProduct, "RepColorsOn", s.RepColorsOn ? "-1" : "0");
  WriteIniString(kSecProduct, "RepBoldOn", s.RepBoldOn ? "-1" : "0");
  WriteIniString(kSecProduct, "RepHeaderOn", s.RepHeaderOn ? "-1" : "0");
  WriteIniNumber(kSecProduct, "RepModulus", s.RepModulus);
  WriteIniNumber(kSecProduct, "RepOrb", s.RepOrb);
  WriteRecentList(kSecChartsMru, "File", s.RecentChartFiles);
  WriteIniString(kSecProduct, "ShowAnglesInGrid", s.ShowAnglesInGrid ? "-1" : "0");
  WriteIniString(kSecProduct, "AngleInDMS", s.AngleInDMS ? "-1" : "0");
  WriteIniString(kSecProduct, "AngleBaseTo180", s.AngleBaseTo180 ? "-1" : "0");
  WriteRecentList(kSecFoldersMru, "Folder", s.RecentFolders);
  SaveRememberedPlaces();
}

// The arguments LOAD, /a b and 2 become LOAD "/a b" 2. Empty arguments are dropped, so later ones
// move up a place.
std::string CommandLineFromArguments(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (argument.empty()) continue;
    if (!line.empty()) line += ' ';
    // An item holding a separator is quoted so that it comes back whole; quotes cannot be part
    // of an item.
    const bool quote = argument.find_first_of(" ,") != std::string::npos;
    std::string item;
    for (char c : argument) {
      if (c != '"') item += c;
    }
    line += quote ? "\"" + item + "\"" : item;
  }
  return line;
}

std::vector<std::string> SplitCommandLine(const std::string& line) {
  // The parser gets a list already at full size and reports how many items it filled; the clamp
  // below keeps the resize within 0 to 20.
  std::vector<std::string> items(kMaxCommandLineItems);
  std::int16_t count = 0;
  ParseQuotedList(line, items, count, " ,");
  items.resize(static_cast<std::size_t>(std::clamp<int>(count, 0, kMaxCommandLineItems)));
  // A line of blanks gives one empty item.
  if (items.size() == 1 && items[0].empty()) items.clear();
  return items;
}

std::string SingleCommandItem(const std::string& line) {
  const std::string trimmed = TrimBlanks(line);
  // The first quote after the opening one must be the last character: "a b" loses its quotes,
  // while "a" "b" is two items and stays as it is. The length test keeps a lone quote from
  // counting as both ends.
  if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"' &&
      trimmed.find('"', 1) == trimmed.size() - 1) {
    return trimmed.substr(1, trimmed.size() - 2);
  }
  return trimmed;
}

}  // namespace hy
