#pragma once
// The calculated-charts table: 114 chart slots with their comment texts and life events.
//   1..101   the calculated-charts list (handed out cyclically by NewChartSlot)
//   102..108 temporary work slots (AllocTempChartSlot / FreeTempChartSlot)
//   109      the chart of the static reports
//   110..114 wheels 5..1 of multi-chart pages and the animation, when their chart is not listed
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "halcyra/calc/chart_record.h"

namespace hy {

constexpr int kChartSlotCount = 114;
constexpr int kFirstListSlot = 1;
constexpr int kLastListSlot = 101;
constexpr int kListSlotCount = 101;
constexpr int kFirstTempSlot = 102;
constexpr int kLastTempSlot = 108;
constexpr int kTempSlotCount = 7;
constexpr int kReportSlot = 109;
constexpr int kImageRingSize = 15;

inline bool IsValidSlot(int slot) { return slot >= 1 && slot <= kChartSlotCount; }
inline bool IsListSlot(int slot) { return slot >= kFirstListSlot && slot <= kLastListSlot; }
inline bool IsTempSlot(int slot) { return slot >= kFirstTempSlot && slot <= kLastTempSlot; }
// The fixed work slot of wheel 1..5 (114 for wheel 1 down to 110 for wheel 5).
inline int WheelWorkSlot(int wheel) { return 115 - wheel; }

// The slots 0..114, each made at its first use: all of them at once are 1.6 MB, of which a run
// mostly uses a few. A slot not made yet reads as an empty one (no chart); reading through a const
// table never makes one. Copies are deep.
class ChartSlotArray {
 public:
  ChartSlotArray() = default;
  ChartSlotArray(const ChartSlotArray& other);
  ChartSlotArray& operator=(const ChartSlotArray& other);
  ChartSlotArray(ChartSlotArray&&) = default;
  ChartSlotArray& operator=(ChartSlotArray&&) = default;

  ChartSlot& operator[](std::size_t slot);
  const ChartSlot& operator[](std::size_t slot) const;

 private:
  std::array<std::unique_ptr<ChartSlot>, kChartSlotCount + 1> slots_;
};

// Everything the program keeps about calculated charts, with the bookkeeping of the slot
// allocation. Arrays are indexed by slot 1..114; element 0 is unused.
struct ChartTableData {
  ChartSlotArray Slots;
  std::array<std::string, kChartSlotCount + 1> ChartNames{};  // comment text of each slot
  std::array<EventList, kChartSlotCount + 1> SlotEvents{};    // life events of each slot
  int CurrentChart = 0;    // slot of the current chart
  int LastChartId = 0;     // the last chart id handed out

  // Slot allocation state.
  int LastListSlot = 0;      // list slot handed out last (0 before the first)
  int ListedChartCount = 0;  // list slots handed out, up to 101
  std::array<bool, kTempSlotCount> TempSlotFlags{};  // flag i belongs to slot 102 + i
  int ImageCount = 0;        // chart pages drawn so far
  int ImageHead = 0;         // ring head 1..15 (0 before the first)
};

// The one table of the run.
ChartTableData& ChartTableState();
// Back to the start-of-run state (all slots zeroed, counters 0). For tests and a fresh start.
void ResetChartTable();

// Slot `slot` (1..114). A number outside that range is a caller's fault: it gets a zeroed
// scratch slot, so the fault can never write into a real chart.
ChartSlot& ChartTable(int slot);
std::string& ChartNames(int slot);
inline std::string& SlotComments(int slot) { return ChartNames(slot); }
EventList& SlotEvents(int slot);

inline int& CurrentChart() { return ChartTableState().CurrentChart; }
inline int& LastChartId() { return ChartTableState().LastChartId; }

// A run that calculates in borrowed slots makes its work slot current while it calculates; this
// puts the user's current chart back however the run ends (done, failed, cancelled).
class CurrentChartKept {
 public:
  CurrentChartKept() : saved_(CurrentChart()) {}
  ~CurrentChartKept() { CurrentChart() = saved_; }
  CurrentChartKept(const CurrentChartKept&) = delete;
  CurrentChartKept& operator=(const CurrentChartKept&) = delete;

 private:
  int saved_;
};

}  // namespace hy
