#pragma once
// The chart database without its window: the list of a chart file in the chosen order, with the
// column layouts and their stored form, the conversion of older files, the recently used files,
// finding charts in the list, and the commands that change chart files (edit a field of many
// charts, copy, delete selected or duplicate charts, comments and life events of one chart).
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"
#include "halcyra/foundation/date_parse.h"  // EventChartTitle, which the chart database's users call

class QWidget;

namespace hy {

// ---- Column layouts of the chart lists ----

struct ListColumn {
  int Type = 0;   // chart-list column type 0..18
  int Width = 0;  // pixels
  bool operator==(const ListColumn&) const = default;
};
struct ListColumnLayout {
  std::vector<ListColumn> Items;  // column 1 is Items[0]
  int Count() const { return static_cast<int>(Items.size()); }
  bool operator==(const ListColumnLayout&) const = default;
};

// "Columns " + list name of "HYSettings.ini".
void SaveListColumns(const std::string& list_name, const ListColumnLayout& layout);
void LoadListColumns(const std::string& list_name, ListColumnLayout& layout);
// Gives an empty layout the default of its list ("ChartDB", "ChartSearch"); widths at 96 dpi
// multiplied by `screen_scale`. False for a list without a default.
bool DefaultListColumns(const std::string& list_name, double screen_scale, ListColumnLayout& layout);
// The columns of the main window's calculated-charts list: the user's stored "MainMenu" layout
// (unknown types dropped, a missing width its type's default), else the list's own default. The
// chart selection panel shows the same.
ListColumnLayout MainChartListColumns();

// Which column types a list's chooser offers and which stay in place.
struct ColumnTypeRule {
  bool FixedPosition = false;
  bool NotOffered = false;
};
std::vector<ColumnTypeRule> ChartDBColumnRules();

// ---- Program-wide state of the chart database ----

struct ChartDatabaseState {
  int NameOrder = 0;  // 0: person names surname first
  int SortBy = 1;     // -1 file order, 0..18 a column type
  int SortOrder = 0;  // 1: descending
  bool ListCommandGiven = false;
  bool IsZarvexFile = false;
  int EditListPosition = -1;
  std::string LastSearchText;
  ListColumnLayout ChartDBColumnLayout;
};
ChartDatabaseState& ChartDatabase();
void ResetChartDatabase();

// What the chart database needs of the main program. Unset entries do nothing (an unset recent
// list is a list of its own).
struct ChartDatabaseHooks {
  // The recently used chart files of the main settings ("ChartsMRU").
  std::function<std::vector<std::string>&()> recent_files;
  // The current chart file changed (ChartSaving's name and extension, IsZarvexFile).
  std::function<void()> current_file_changed;
  // Task recording of an opened chart.
  std::function<bool()> task_recording;
  std::function<void(const ChartRecord& record, int chart_id, int record_number, const std::string& path,
                     bool zarvex)>
      record_open_step;
  // Shows the main window's selected charts on the first View-menu page; unset, Open+View is off.
  std::function<void()> show_selected_on_page;
  // A LOAD /V command: row `row` of the main window's list is selected alone and shown on the View
  // menu's first page.
  std::function<void(int row)> show_row_on_page;
  // The e-mail options were changed in their window (the main settings keep them).
  std::function<void()> email_options_changed;
  // The main window repaints after charts were opened.
  std::function<void()> refresh_main_window;
  // Draws chart `record` of `path` in the chart preview window; unset, the "Preview" box is off.
  std::function<void(const std::string& path, int record)> preview_chart;
  // Closes the chart preview window, when open.
  std::function<void()> close_preview;
  // "Search All Files": the chart search for charts whose name contains the text, over every chart
  // file of the chart folder; unset, the database lists the names it finds itself.
  std::function<void(const std::string& text)> search_chart_names;
  // "Chart Search...": the search dialog in chart-search mode; unset, the item is greyed.
  std::function<void(QWidget* parent)> chart_search;
};
ChartDatabaseHooks& ChartDatabaseWindowHooks();
std::vector<std::string>& RecentChartFiles();

// Settings of the list order, from the main settings file (limited to their ranges).
void ReadChartListOrderSettings();

// ---- The list of a chart file ----

struct ChartFileList {
  std::string Path;
  int Format = 3;
  std::string Description;
  std::string FirstHeader = "Name";  // the first column's header with the order's suffix
  // Entries 1..count in file order (element 0 unused), and display position -> entry.
  std::vector<std::int32_t> ChartListRecord{0};
  std::vector<std::string> ChartListNames{""};
  std::vector<std::int32_t> ChartListDateKeys{0};
  std::vector<int> ChartListOrder{0};
  // Cell texts of display rows 1..count (Rows[p - 1]), one per column of the layout.
  std::vector<std::vector<std::string>> Rows;
  int Count() const { return static_cast<int>(ChartListOrder.size()) - 1; }
  // The record shown at display position p (1-based); 0 outside the list.
  int RecordAt(int position) const;
  // The display position of a record; 0 when no row shows it.
  int PositionOf(int record) const;
  void Clear();
};

// Fills the list from the file. False when the file cannot be opened (the list is then left as
// it was). An older format may be converted first (by "ConversionStatus", asking when it is 1);
// `path` then names the converted file.
bool LoadChartList(std::string& path, const ListColumnLayout& layout, ChartFileList& list);

// Converts a file of format 0, 1 or 2 to the current format: the old file and its comments go to
// "OldChart" under the chart folder and the charts into Base.HYcht. `new_extension` is ".HYcht"
// when it finished; false (and an empty extension) when it did not.
bool ConvertOldChartFile(int old_format, const std::string& path, std::string& new_extension);

// The cell text of a chart in a list column.
std::string ChartRecordColumnText(int type, const ChartRecord& record, const std::string& name_text,
                                  const std::string& comment, const std::string& file_name,
                                  const std::string& folder, int record_number);

// The numeric value of a chart-list column where it is compared or sorted as a number: 4 the zone
// in hours (west positive), 7 the latitude, 8 the longitude, 9..11 the coordinate, zodiac and house
// codes, 15 the record number passed in, 16 the days to the chart's next anniversary; 0 for the
// other columns.
double ChartColumnValue(int type, const ChartRecord& record, int record_number);
// The whole-number sort key of a column sorted by value: 2 the date as yyyymmdd (negated for a
// year before 0), 3 the seconds of the day, 4, 7 and 8 in seconds of an hour or a degree, 15 the
// record number, 16 the days to the anniversary, 18 the weekday (0 Sunday); 0 for text columns.
long long ChartColumnSortKey(int type, const ChartRecord& record, int record_number);
// Whether a column is sorted by ChartColumnSortKey rather than by its text.
bool IsValueSortedColumn(int type);

// The chart's name, else the base chart's, else "(No name)".
std::string ChartNameOrDefault(const ChartRecord& record);
// The base chart's name when both names are given and differ; else "".
std::string SecondDetailsName(const ChartRecord& record);

// ---- Recently used files ----

// Puts `path` at the top (moved up when listed, ignoring case), at most 10 entries.
void AddToMRUFileList(std::vector<std::string>& files, const std::string& path);
// Menu captions: "[Empty]" alone, or "i name" (in the chart folder) / "i full path".
std::vector<std::string> MRUMenuCaptions(const std::vector<std::string>& files, const std::string& chart_folder);

// ---- Finding ----

// The display positions tested by a find starting after the focused row (0 none): the second row
// after it onwards, wrapping, the row directly after it last.
std::vector<int> FindOrder(int count, int focused);
// Positions whose name (first column) or comment contains `text` (any case), in tested order;
// with `all` false at most one.
std::vector<int> FindChartRows(const ChartFileList& list, int focused, const std::string& text, bool comments,
                               bool all);

// ---- Commands that change chart files ----

// Sets the event type of the charts (field 0); other fields rewrite the records unchanged.
bool MultiChartEdit(const std::string& path, const std::vector<int>& records, int field, int value);

// Whether chart b duplicates chart a: every field agrees (names, places, countries, rating and
// source without regard to case) except the comment link.
bool ChartsAreDuplicates(const ChartRecord& a, const ChartRecord& b);

// Deletes the charts for which `decide(record, chart)` gives 1 (0 keeps, -1 keeps and stops
// asking for the rest). The file is rewritten safely only when a chart goes; a failure stops the
// delete with the file as it was (reported). `deleted` counts the charts removed.
bool DeleteChartsFromFile(const std::string& path,
                          const std::function<int(int record, const ChartRecord& chart)>& decide, int& deleted);
// Deletes duplicate charts, keeping the later one; a dropped chart's comment goes to the kept
// chart when that has none, and its life events are merged into the kept chart's. Duplicates
// with different comments both stay (`not_deleted`).
bool DeleteDuplicateCharts(const std::string& path, int& deleted, int& not_deleted);

// Copies charts of `source` (record numbers, in list order) to the end of `destination`, with
// their comments and life events where its format holds them. `confirm` (may be empty) answers
// 1 copy, 0 skip, -1 stop for each chart. False with `error` set when a read or write failed or
// the destination cannot take charts; `copied` then counts the charts written before.
bool CopyChartsToFile(const std::string& source, const std::string& destination, const std::vector<int>& records,
                      const std::function<int(const ChartRecord& chart)>& confirm, int& copied, std::string& error);

// The chart with its comment and events as the list file holds them. False when not read. A
// current-format file is kept in memory after the first read for the reads that follow, as long as
// the file on disk is unchanged and not open for work.
bool ReadListedChart(const std::string& path, int record, ChartRecord& chart, std::string& comment,
                     EventList& events, int& format);
// Drops the file kept for ReadListedChart.
void ForgetListedChartFile();
// Replaces a chart's comment text. False when the file could not be written.
bool WriteListedChartComment(const std::string& path, int record, const std::string& text);
// Stores a chart's life events (current format only). False when not written.
bool WriteListedChartEvents(const std::string& path, int record, const EventList& events);

// The calculated chart that came from that record of that file (file names without regard to case).
bool FindLoadedChart(const std::string& file_name, int record_number, int& slot);
// Writes the slot's comments and/or events back into the chart file it came from when that record
// still holds the chart; the slot counts as saved again only after a complete write.
void SaveChartCommentsEvents(int slot, bool comments, bool events);

// Opens the charts of `records` into the calculated-charts list (record read, calculated, noted as
// saved in that file). Returns the number opened; `last_record` is the last record opened.
int OpenChartsFromFile(const std::string& path, const std::vector<int>& records, int& last_record);

}  // namespace hy
