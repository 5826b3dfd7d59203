#pragma once
// The chart view's page entries: every page drawn for the window during the run (up to 15, reused
// oldest first), what each shows and how its list row reads. Entries 16 and 17 belong to the
// animation and preview windows.
#include <array>
#include <string>
#include <vector>

#include "halcyra/calc/chart_slots.h"

namespace hy {

inline constexpr int kChartViewEntries = 15;

struct ChartViewEntry {
  int NumCharts = 0;                 // 1..12
  std::array<int, 12> ChartIds{};    // chart ids of page charts 1..12
  std::string PageFile;
  std::string Caption;               // tool tip: "description: name/name (kind)"
  std::string RowText;               // list row: abbreviation and the chart ids
  int ViewType = 0;                  // 0 normal, 1 full-page preview, 2 scrolling preview
  bool NormalViewUnavailable = false;
  int DrawnWidth = 0, DrawnHeight = 0;
};

// 0: wheels are drawn as wheels, 1: as dials.
int& WheelOrDial();

// Entry 1..17; nullptr outside.
ChartViewEntry* ViewEntry(int entry);

// Clears the entries and the ring of pages drawn (ImageSlotOfIndex maps list rows to entries).
void ResetChartViewEntries();

// The number of list rows in use.
int ChartViewRowCount();
// Takes the entry for a new page (the oldest one once all 15 are used) and makes it the head.
int NextViewEntry();

// The entry's tool tip: the trimmed page description, ": ", the chart names separated by "/", each
// followed by its kind in brackets when the chart is no moment-and-place chart.
std::string PageEntryCaption(const std::string& description, const std::vector<int>& chart_slots);
// The entry of a listed page that shows this page file for these charts; 0 when none.
int FindViewEntry(const std::string& page_file, const std::vector<int>& chart_ids);
// Stores a page in an entry (caption, row text, charts) and returns the entry.
int StorePageEntry(const std::string& page_file, const std::vector<int>& chart_ids);
// The entry's tool tip built again from its page file and charts as they are now: a redrawn page
// names its charts in their present order (after Swap) and with their present names.
void RebuildEntryCaption(int entry);
// Swap: the chart ids rotate left by one and the row text follows.
void SwapEntryCharts(int entry);
// The chart selection's choice: chart 1 of the entry becomes chart_id, and the row text keeps what
// stands up to its first blank, then one blank and the chart id.
void SetEntryFirstChart(int entry, int chart_id);
// The multi-wheel selection's choice: the entry shows these charts; its caption and row text follow
// (also for a new page file of the entry).
void SetEntryCharts(int entry, const std::vector<int>& chart_ids);

}  // namespace hy
