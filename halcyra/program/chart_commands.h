#pragma once
// The main window's chart work that needs no window: making a chart current, the menu state,
// casting a chart into the list, saving charts to a chart file, the unsaved-charts test and the
// file work of the shut-down.
#include <functional>
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"

namespace hy {

// The main window registers what the model asks of it. Unset, each does nothing.
struct MainWindowHooks {
  std::function<void(int chart_id)> OnChartClick;      // make the chart current and preview it
  std::function<void(bool enabled)> ApplyMenuState;    // enable the chart commands
  std::function<void(int row)> SelectRow;              // select one row (1-based) alone
};
void SetMainWindowHooks(MainWindowHooks hooks);
MainWindowHooks& CurrentMainWindowHooks();

// Enables or disables the commands that need a calculated chart; does nothing when the state is
// unchanged unless forced.
void SetMenuState(bool enabled, bool force);
bool LastMenuState();
void ResetMenuState();

// Replaces the calculation that stores a new chart (tests); unset, the calculation driver stores
// and lists it. Returns the slot, 0 when nothing was stored.
using ChartStoreFunction = std::function<int(const ChartRecord& record, const std::string& comment)>;
void SetChartStoreFunction(ChartStoreFunction store);
// Stores the chart, lists it, makes it current and enables the chart commands. The slot, or 0.
int CastChart(const ChartRecord& record, const std::string& comment = std::string());

// The list row's chart: its slot among 1..101, reloaded into a list slot when needed; 0 when the
// row does not exist.
int SlotOfRow(int row);

// Unsaved: savable, not saved to a chart file and not retained. Chart ids in list order.
bool IsChartUnsaved(int slot);
std::vector<int> UnsavedChartIds();

// Appends the chart of `slot` to a chart file through the one chart-saving routine
// (SaveSlotToChartFile): created in the current format when missing, with its comments and life
// events, or refused when the file's format cannot hold them. False on failure (a message was shown).
bool SaveChartToChartFile(int slot, const std::string& path);

// The shut-down's file work after the unsaved charts have been dealt with: settings (when Save
// Settings on Exit is on), the version mark, the run's slot files, the run's values and the
// remembered places.
void WriteShutdownFiles();

// The command line is kept as its list of arguments: each is one item, quoted when it holds a
// blank or a comma (the items' separators), so that a path with blanks stays whole.
constexpr int kMaxCommandLineItems = 20;
std::string CommandLineFromArguments(const std::vector<std::string>& arguments);
// The items of a command line: separated by blanks or commas, a double-quoted item kept whole; at
// most 20 items.
std::vector<std::string> SplitCommandLine(const std::string& line);
// The line as one item: its quotes removed when the whole line is a single quoted item.
std::string SingleCommandItem(const std::string& line);

}  // namespace hy
