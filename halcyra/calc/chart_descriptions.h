#pragma once
// Words for calculated charts (kind, type description, modifiers, names), the predicates on chart
// types, the classification for interpretations, and the data of the calculated-charts list
// (row order of chart ids). The list windows register themselves to follow the list.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"

namespace hy {

// ---- Chart words ----

// Progression-rate method names of methods 1..5; "" outside.
std::string ProgressionRateName(int method);

// The short kind of the list's first column ("Natal", "Female", "Progressed", "Composite", ...).
std::string ChartKindName(int type, int method, int event_type);
std::string ChartTypeNameOfSlot(int slot);
// The chart-entry dialog's label.
std::string ChartTypeLabel(int type, int method);
// The full type description (report headers, chart details); "" when ChartType is 0.
std::string ChartTypeText(const ChartRecord& record);
// The twin for chart-file lists, where only type, method and one point code are known.
std::string ChartTypeDescription(const std::string& prefix, int type, int method, int point_code);
// "Converse " and/or "Precession Corrected".
std::string ChartModifierText(const ChartRecord& record);
// The return chart's time uncertainty, e.g. "(±30 secs)"; "" when the rate is 0.
std::string ChartRateText(int slot);
// Appends the description of the chart in `slot` to `text`, each line after CRLF and one space:
// names and type, modifiers, moment, place, with mode 1 the base chart's moment and place, the
// coordinates and zodiac, and with mode 0 the houses and node. Report and dynamic headers share it.
void DescribeChartDetails(int slot, int mode, std::string& text);

// The superimposition settings (mode 0 off, 1 by sign, 2 by position; two point numbers), set by
// the superimposition dialog and the main settings.
struct SuperimposeSettings {
  int Mode = 0;
  int FirstPoint = 0;
  int SecondPoint = 0;
};
SuperimposeSettings& Superimposition();
std::string SuperimposeText();

// The base chart's name when there is one, else the chart's own name (trimmed).
std::string ChartNameText(int slot);
// The chart's own name when it has a base name, else "".
std::string ChartOwnNameText(int slot);

// ---- Predicates and classification ----

bool IsSavableChartType(int type, int method);
bool CanSaveChart(int slot, bool already_saved);
// Charts that stand for a moment and place of their own.
bool IsMomentChart(int type, int method);
bool IsPrecessionCorrected(int slot);
bool IsConverse(int slot);

namespace InterpretationKind {
enum : int {
  kNatal = 1, kProgressed = 2, kReturn = 3, kComposite = 4, kPrenatal = 5, kSynastry = 6,
  kEventOrTransits = 7, kProgressionsToNatal = 8, kDirectionsToNatal = 9,
};
}
// May swap slot_a/slot_b (and other_a/other_b with them).
int GetInterpretationKind(int& slot_a, int& slot_b, int& other_a, int& other_b);

// The ruler of a sign (1..12) under a rulership scheme; registered with the rulership table.
using SignRulerSource = std::function<int(int sign, int scheme)>;
void SetSignRulerSource(SignRulerSource source);
// The ruler of a sign under a scheme through the registered source; 0 without one.
int SignRulerOf(int sign, int scheme);
// Houses whose cusp sign `point` rules, and the last house holding an intercepted sign it rules.
void HousesRuledByPoint(int slot, int point, std::vector<int>& houses, int& intercept_house, int scheme);

// ---- New chart files ----

// The chart-files layer registers its file creation (file name, format code, description); unset,
// no file is created.
using ChartFileCreator =
    std::function<bool(const std::string& file_name, int format, const std::string& description)>;
void SetChartFileCreator(ChartFileCreator creator);
// An empty chart file: for the extension ".cht" in the current format (code 3) under the name with
// ".HYcht" for its extension, else format code 0 under the name as given. False when not created.
bool CreateNewChartFile(const std::string& file_name, const std::string& extension);

// ---- The calculated-charts list ----

// The texts of a listed chart: kind, tab, "id name"; the combo text has a blank for the tab.
void ChartListText(int slot, std::string& list_text, std::string& combo_text);

// Column codes of chart list views.
constexpr int kChartColumnCount = 19;  // codes 0..18
std::string ChartColumnHeader(int code);
int ChartColumnDefaultWidth(int code);
// The text of a calculated chart in a column; "" for an unknown code.
std::string ChartColumnText(int code, int slot);

// The windows that show the list (main list view, dialog lists and combo boxes) follow it through
// these; unset they do nothing. Rows are 1-based.
struct ChartListViews {
  std::function<void(int row, const std::string& list_text, const std::string& combo_text)> AppendRow;
  std::function<void(int row, const std::string& list_text, const std::string& combo_text)> ReplaceRow;
  std::function<void(int row)> RemoveRow;
  // Task recording registers this: a "Delete chart" step for the chart id of a removed row.
  std::function<void(int chart_id)> RecordDeleteStep;
};
void SetChartListViews(ChartListViews views);

struct CalculatedChartList {
  std::vector<std::int16_t> ListChartIds;  // row k at index k - 1
  bool ChartListFull = false;
  int NumListCharts() const { return static_cast<int>(ListChartIds.size()); }
};
CalculatedChartList& ChartList();
void ResetChartList();

// Adds the chart of `slot` as the last row, or rewrites its row when `update_row`. With
// user-defined points in use the list holds at most 100 charts: a further chart (or an update
// while 100 are listed) is refused with a message and ChartListFull. Returns the row, 0 when
// refused or (for an update) when the chart has no row.
int AddChartToList(int slot, bool update_row);
// Removes row `row` (1-based); rows outside the list are ignored.
void RemoveChartFromList(int row);
// The row of a chart id, 0 when it has none.
int ChartListRowOf(int chart_id);
// Windows that list the calculated charts in their own way (a dialog's list and boxes) hear of every
// row added, rewritten or removed. Watching returns the key that stops it.
int WatchChartList(std::function<void()> changed);
void StopWatchingChartList(int key);

}  // namespace hy
