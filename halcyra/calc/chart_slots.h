#pragma once
// Handing out slots of the calculated-charts table: the next list slot for a new chart, the slot
// of a chart id (reloaded from its disk copy when it has left the list), temporary work slots,
// slot copies, and the ring that numbers the chart pages drawn.
#include <functional>

#include "halcyra/calc/chart_table.h"

namespace hy {

// The chart-files layer registers these at start-up. Until it does, a reload leaves the slot as
// it is and a save does nothing.
struct ChartSlotStore {
  // Reads the disk copy of chart `chart_id` (slot record, comment text, life events) into `slot`.
  std::function<void(int chart_id, int slot)> LoadChartSlot;
  // Writes `slot` to its disk copy; the two further arguments are passed through (1, 1).
  std::function<void(int slot, int arg1, int arg2)> SaveChartSlot;
};
void SetChartSlotStore(ChartSlotStore store);
void CallLoadChartSlot(int chart_id, int slot);
void CallSaveChartSlot(int slot, int arg1 = 1, int arg2 = 1);

// The chart windows register this: whether animation wheel 1..5 shows a chart of the list and,
// when it does, that chart's id. Unset: no wheel shows a listed chart.
using AnimationWheelSource = std::function<bool(int wheel, int& chart_id)>;
void SetAnimationWheelSource(AnimationWheelSource source);

// The list slot (1..101) for a new chart: 1, 2, ..., 101, 1, ... Once all 101 have been handed
// out, the slot is cleared before it is returned (its chart survives in its disk copy).
int NewChartSlot();

// The list slot holding chart `chart_id`; when none does, a new list slot into which the chart is
// reloaded from its disk copy. Slots 102..114 are not searched.
int GetChartSlot(int chart_id);

// slots[i] for ids[i], i = 0..n-1. An id of 0 at position i < 5 means animation wheel i + 1:
// the listed chart it shows, or its fixed work slot. An id below 0 or above LastChartId sets
// `failed` and stops; the slots filled before it stay filled. Both arrays must hold n entries.
void CollectChartSlots(const int* ids, int* slots, int n, bool& failed);

// A free temporary slot (102..108). With all seven in use, 102..106 are forced free and 102 is
// handed out again.
int AllocTempChartSlot();
// Returns a temporary slot and sets `slot` to -1; any other number is left alone.
void FreeTempChartSlot(int& slot);

// Copies the whole slot (ChartId included); the target is not retained and has no selection name.
// Comments and life events go along when `copy_comment`; file name and record number when
// `keep_file`. Slot numbers outside 1..114 do nothing.
void CopyChartSlot(int source, int target, bool keep_file, bool copy_comment);
// Copies the longitudes of points 1..NumPoints and the 12 cusps.
void CopyChartPositions(int source, int target);

// The ring of the 15 most recent chart pages drawn.
int NextImageSlot();
int ImageSlotOfIndex(int index);
int ImageIndexOfSlot(int slot);

}  // namespace hy
