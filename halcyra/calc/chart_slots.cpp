/*
 * Hands out places in the shared chart table and keeps its bookkeeping in step. List slots are
 * reused in a circle, and a chart no longer in the list is loaded again through a registered
 * callback. Temporary slots are tracked by in-use flags instead, and drawn pages by a separate
 * ring counter. All of this works on the one state behind ChartTableState, without any locking
 * here.
 */
#include "halcyra/calc/chart_slots.h"

#include <utility>

#include "halcyra/calc/point_names.h"

namespace hy {
namespace {

// Built on first use, so registration works even during static initialisation.
ChartSlotStore& Store() {
  static ChartSlotStore store;
  return store;
}

AnimationWheelSource& WheelSource() {
  static AnimationWheelSource source;
  return source;
}

}  // namespace

void SetChartSlotStore(ChartSlotStore store) { Store() = std::move(store); }

void CallLoadChartSlot(int chart_id, int slot) {
  if (Store().LoadChartSlot) Store().LoadChartSlot(chart_id, slot);
}

void CallSaveChartSlot(int slot, int arg1, int arg2) {
  if (Store().SaveChartSlot) Store().SaveChartSlot(slot, arg1, arg2);
}

void SetAnimationWheelSource(AnimationWheelSource source) { WheelSource() = std::move(source); }

int NewChartSlot() {
  auto& table = ChartTableState();
  // The remainder wraps the number: after slot 101, 101 % 101 + 1 gives 1.
  const int slot = (table.LastListSlot % kListSlotCount) + 1;
  table.LastListSlot = slot;
  if (table.ListedChartCount >= kListSlotCount) {
    // The slot still holds an older chart, which lives on in its disk copy.
    table.Slots[slot].Clear();
  } else {
    ++table.ListedChartCount;
  }
  return slot;
}

// Pass a non-zero id, because an empty slot carries ChartId 0 and would match. A miss advances the
// list circle and can displace the chart in the next slot.
int GetChartSlot(int chart_id) {
  auto& table = ChartTableState();
  for (int slot = kFirstListSlot; slot <= kLastListSlot; ++slot) {
    if (std::as_const(table.Slots)[slot].ChartId == chart_id) return slot;
  }
  const int slot = NewChartSlot();
  CallLoadChartSlot(chart_id, slot);
  return slot;
}

void CollectChartSlots(const int* ids, int* slots, int n, bool& failed) {
  failed = false;
  for (int i = 0; i < n; ++i) {
    const int id = ids[i];
    if (id != 0) {
      if (id < 0 || id > LastChartId()) {
        failed = true;
        return;
      }
      slots[i] = GetChartSlot(id);
    } else if (i < 5) {
      const int wheel = i + 1;
      int wheel_chart = 0;
      // The source is tested first because calling an empty std::function throws.
      if (WheelSource() && WheelSource()(wheel, wheel_chart)) {
        slots[i] = GetChartSlot(wheel_chart);
      } else {
        slots[i] = WheelWorkSlot(wheel);  // its owner fills it
      }
    }
    // An id of 0 past the five wheels names nothing; its entry is left as it was.
  }
}

// The slot is not cleared here, so the caller must fill it before reading.
int AllocTempChartSlot() {
  auto& flags = ChartTableState().TempSlotFlags;
  for (int i = 0; i < kTempSlotCount; ++i) {
    if (!flags[i]) {
      flags[i] = true;
      return kFirstTempSlot + i;
    }
  }
  // All in use: take back the first five from their holders.
  for (int slot = kFirstTempSlot; slot < kFirstTempSlot + 5; ++slot) {
    // Freeing sets its argument to -1, so a copy protects the loop counter.
    int released = slot;
    FreeTempChartSlot(released);
  }
  flags[0] = true;
  return kFirstTempSlot;
}

void FreeTempChartSlot(int& slot) {
  if (!IsTempSlot(slot)) return;
  auto& table = ChartTableState();
  table.Slots[slot].ChartId = 0;
  table.TempSlotFlags[slot - kFirstTempSlot] = false;
  slot = -1;
}

void CopyChartSlot(int source, int target, bool keep_file, bool copy_comment) {
  if (!IsValidSlot(source) || !IsValidSlot(target)) return;
  auto& table = ChartTableState();
  // With equal numbers the copy is skipped, but the resets below still apply to that slot.
  if (source != target) table.Slots[target] = table.Slots[source];
  ChartSlot& copy = table.Slots[target];
  copy.Retained = false;
  copy.SelectionName.clear();
  if (copy_comment) {
    table.ChartNames[target] = table.ChartNames[source];
    table.SlotEvents[target] = table.SlotEvents[source];
  } else {
    table.ChartNames[target].clear();
    table.SlotEvents[target].clear();
  }
  if (!keep_file) {
    copy.FileName.clear();
    copy.RecordNumber = 0;
  }
}

// Points above NumPoints and all other fields of the target keep their values.
void CopyChartPositions(int source, int target) {
  if (!IsValidSlot(source) || !IsValidSlot(target)) return;
  const ChartSlot& from = ChartTable(source);
  ChartSlot& to = ChartTable(target);
  const int count = NumPoints();
  for (int p = 1; p <= count; ++p) to.Longitude[p] = from.Longitude[p];
  for (int h = 1; h <= kHouseCount; ++h) to.Cusps[h] = from.Cusps[h];
}

int NextImageSlot() {
  auto& table = ChartTableState();
  table.ImageHead = (table.ImageHead % kImageRingSize) + 1;
  ++table.ImageCount;
  return table.ImageHead;
}

// Index 1 is the oldest page kept. After 17 pages the head is 2, so index 1 gives slot 3 and index
// 15 gives slot 2.
int ImageSlotOfIndex(int index) {
  const auto& table = ChartTableState();
  if (table.ImageCount <= kImageRingSize) return index;
  return ((table.ImageHead + index - 1) % kImageRingSize) + 1;
}

int ImageIndexOfSlot(int slot) {
  const auto& table = ChartTableState();
  if (table.ImageCount <= kImageRingSize) return slot;
  const int offset = (slot - table.ImageHead - 1) % kImageRingSize;
  // Remainders keep the dividend's sign in C++: with head 2, slot 2 gives -1, corrected to 14,
  // hence index 15.
  return (offset < 0 ? offset + kImageRingSize : offset) + 1;
}

}  // namespace hy
