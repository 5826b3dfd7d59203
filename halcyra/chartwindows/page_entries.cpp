/*
 * Keeps a fixed table of 17 page entries and turns page files and chart ids into the list rows and
 * tool tips shown for them. A new page takes its entry from the ring counters in the shared chart
 * table state, and a list row is mapped back to its entry through the same counters, so table and
 * counters have to be reset together. Storing a page fills in the charts first, then reads the
 * page file for its description and abbreviation, and composes the texts last. The functions that
 * change an entry's charts differ in which of the two texts they renew.
 */
#include "halcyra/chartwindows/page_entries.h"

#include <algorithm>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"

namespace hy {
namespace {

// The table is a static of fixed size, so a pointer from ViewEntry stays valid during the run, but
// it shows another page once its entry is reused. Entry n lives at index n - 1.
std::array<ChartViewEntry, 17>& Entries() {
  static std::array<ChartViewEntry, 17> entries;
  return entries;
}

// The abbreviation, or "Page" when there is none, then a blank and the id for each chart: "Bi"
// with charts 12 and 13 gives "Bi 12 13". SwapEntryCharts later finds the ids by the first blank.
std::string RowTextOf(const std::string& abbreviation, const ChartViewEntry& e) {
  std::string text = abbreviation.empty() ? "Page" : abbreviation;
  for (int i = 0; i < e.NumCharts; ++i) text += " " + std::to_string(e.ChartIds[static_cast<std::size_t>(i)]);
  return text;
}

// The page's description (its file name without extension when it has none) and list abbreviation.
void DescribePage(const std::string& page_file, std::string& description, std::string& abbreviation) {
  // The file name is set first as the fallback; it stands when the page cannot be read or its
  // description is empty.
  description = StripExtension(FileNamePart(page_file));
  abbreviation.clear();
  if (auto page = ReadPageFile(page_file, 0, false)) {
    description = page->Description().empty() ? description : page->Description();
    abbreviation = TrimBlanks(page->ListAbbreviation());
  }
}

// One slot per chart in page order, so position i here is chart i of the caption.
std::vector<int> SlotsOfEntry(const ChartViewEntry& e) {
  std::vector<int> slots;
  for (int i = 0; i < e.NumCharts; ++i) slots.push_back(GetChartSlot(e.ChartIds[static_cast<std::size_t>(i)]));
  return slots;
}

}  // namespace

int& WheelOrDial() { return ChartViewWheelType(); }

// Numbers outside 1..17 give nullptr, which callers use as their check that an entry exists.
ChartViewEntry* ViewEntry(int entry) {
  if (entry < 1 || entry > 17) return nullptr;
  return &Entries()[static_cast<std::size_t>(entry - 1)];
}

// The ring counters go back to zero with the entries; otherwise list rows would still point at
// entries that are now blank.
void ResetChartViewEntries() {
  Entries() = {};
  ChartTableState().ImageCount = 0;
  ChartTableState().ImageHead = 0;
}

int ChartViewRowCount() { return std::min(ChartTableState().ImageCount, kChartViewEntries); }

// The entry is blanked before use, so the view type, drawn size and texts of the page that had it
// before do not carry over.
int NextViewEntry() {
  const int entry = NextImageSlot();
  Entries()[static_cast<std::size_t>(entry - 1)] = ChartViewEntry{};
  return entry;
}

std::string PageEntryCaption(const std::string& description, const std::vector<int>& chart_slots) {
  std::string text = TrimBlanks(description) + ": ";
  for (std::size_t i = 0; i < chart_slots.size(); ++i) {
    if (i > 0) text += "/";
    const int slot = chart_slots[i];
    // A slot outside the table adds no name, but its "/" has already been written, so the names
    // after it keep their place.
    if (slot < 1 || slot > kChartSlotCount) continue;
    const ChartRecord& r = ChartTable(slot).Record;
    text += ChartNameOrDefault(r);
    if (!IsMomentChart(r.ChartType, r.Method)) {
      text += " (" + ChartKindName(r.ChartType, r.Method, r.EventType) + ")";
    }
  }
  return text;
}

// The order of the charts counts: a page stored for 12, 13 is not found for 13, 12. The search
// goes up from row 1, so the lowest matching row wins.
int FindViewEntry(const std::string& page_file, const std::vector<int>& chart_ids) {
  for (int row = 1; row <= ChartViewRowCount(); ++row) {
    const int entry = ImageSlotOfIndex(row);
    const ChartViewEntry* e = ViewEntry(entry);
    // The counts are compared before the ids, which also keeps the comparison below within the 12
    // stored ids.
    if (!e || e->PageFile != page_file || e->NumCharts != static_cast<int>(chart_ids.size())) continue;
    if (std::equal(chart_ids.begin(), chart_ids.end(), e->ChartIds.begin())) return entry;
  }
  return 0;
}

// Takes a new entry on each call, even when the same page is already listed; FindViewEntry is the
// way to look for that. Charts past the twelfth are dropped.
int StorePageEntry(const std::string& page_file, const std::vector<int>& chart_ids) {
  const int entry = NextViewEntry();
  ChartViewEntry& e = *ViewEntry(entry);
  e.PageFile = page_file;
  e.NumCharts = static_cast<int>(std::min<std::size_t>(chart_ids.size(), 12));
  for (int i = 0; i < e.NumCharts; ++i) e.ChartIds[static_cast<std::size_t>(i)] = chart_ids[static_cast<std::size_t>(i)];
  std::string description, abbreviation;
  DescribePage(page_file, description, abbreviation);
  // The charts must be stored by now, since both texts are made from the entry and not from the
  // argument.
  e.Caption = PageEntryCaption(description, SlotsOfEntry(e));
  e.RowText = RowTextOf(abbreviation, e);
  return entry;
}

// Only the caption is renewed; the row text stays. An entry without charts is left alone.
void RebuildEntryCaption(int entry) {
  ChartViewEntry* e = ViewEntry(entry);
  if (!e || e->NumCharts < 1) return;
  std::string description, abbreviation;
  DescribePage(e->PageFile, description, abbreviation);
  e->Caption = PageEntryCaption(description, SlotsOfEntry(*e));
}

void SwapEntryCharts(int entry) {
  ChartViewEntry* e = ViewEntry(entry);
  if (!e || e->NumCharts < 2) return;
  // Only the ids in use turn: 1, 2, 3 becomes 2, 3, 1, and the unused places behind them do not
  // move in.
  std::rotate(e->ChartIds.begin(), e->ChartIds.begin() + 1, e->ChartIds.begin() + e->NumCharts);
  const std::size_t blank = e->RowText.find(' ');
  // With "Bi 12 13" the first blank is at 2, so "Bi " is kept and the ids follow in their new
  // order as "Bi 13 12". Without a blank, or with one in front, the text becomes the ids alone.
  // The caption is not touched here.
  std::string kept = blank == std::string::npos || blank == 0 ? std::string() : e->RowText.substr(0, blank + 1);
  for (int i = 0; i < e->NumCharts; ++i) {
    if (i > 0) kept += " ";
    kept += std::to_string(e->ChartIds[static_cast<std::size_t>(i)]);
  }
  e->RowText = kept;
}

void SetEntryFirstChart(int entry, int chart_id) {
  ChartViewEntry* e = ViewEntry(entry);
  if (!e) return;
  e->ChartIds[0] = chart_id;
  // An entry that had no chart now counts one; otherwise the other charts and the count stay as
  // they were.
  if (e->NumCharts < 1) e->NumCharts = 1;
  const std::size_t blank = e->RowText.find(' ');
  const std::string kept = blank == std::string::npos || blank == 0 ? std::string() : e->RowText.substr(0, blank + 1);
  e->RowText = kept + " " + std::to_string(chart_id);
}

// An empty list changes nothing. The page file is read from the entry, so a new one has to be set
// before this call for the texts to describe it.
void SetEntryCharts(int entry, const std::vector<int>& chart_ids) {
  ChartViewEntry* e = ViewEntry(entry);
  if (!e || chart_ids.empty()) return;
  // With fewer charts than before, the old ids remain behind the new count, where the loops over
  // NumCharts do not reach them.
  e->NumCharts = static_cast<int>(std::min<std::size_t>(chart_ids.size(), 12));
  for (int i = 0; i < e->NumCharts; ++i) e->ChartIds[static_cast<std::size_t>(i)] = chart_ids[static_cast<std::size_t>(i)];
  std::string description, abbreviation;
  DescribePage(e->PageFile, description, abbreviation);
  e->Caption = PageEntryCaption(description, SlotsOfEntry(*e));
  e->RowText = RowTextOf(abbreviation, *e);
}

}  // namespace hy
