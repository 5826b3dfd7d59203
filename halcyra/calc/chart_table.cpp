#include "halcyra/calc/chart_table.h"

#include <memory>

namespace hy {
namespace {

// Held on the heap, like its slots.
std::unique_ptr<ChartTableData>& TableHolder() {
  static std::unique_ptr<ChartTableData> table = std::make_unique<ChartTableData>();
  return table;
}

// Element 0 of the arrays takes a faulty slot number; it is zeroed on every such use so that
// nothing written through it survives.
int CheckedSlot(int slot) {
  if (IsValidSlot(slot)) return slot;
  auto& table = *TableHolder();
  table.Slots[0].Clear();
  table.ChartNames[0].clear();
  table.SlotEvents[0].clear();
  return 0;
}

}  // namespace

ChartSlotArray::ChartSlotArray(const ChartSlotArray& other) { *this = other; }

ChartSlotArray& ChartSlotArray::operator=(const ChartSlotArray& other) {
  if (this == &other) return *this;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (other.slots_[i]) {
      slots_[i] = std::make_unique<ChartSlot>(*other.slots_[i]);
    } else {
      slots_[i].reset();
    }
  }
  return *this;
}

ChartSlot& ChartSlotArray::operator[](std::size_t slot) {
  std::unique_ptr<ChartSlot>& held = slots_.at(slot);
  if (!held) held = std::make_unique<ChartSlot>();
  return *held;
}

const ChartSlot& ChartSlotArray::operator[](std::size_t slot) const {
  static const ChartSlot kEmpty{};
  const std::unique_ptr<ChartSlot>& held = slots_.at(slot);
  return held ? *held : kEmpty;
}

ChartTableData& ChartTableState() { return *TableHolder(); }

void ResetChartTable() { TableHolder() = std::make_unique<ChartTableData>(); }

ChartSlot& ChartTable(int slot) { return ChartTableState().Slots[CheckedSlot(slot)]; }
std::string& ChartNames(int slot) { return ChartTableState().ChartNames[CheckedSlot(slot)]; }
EventList& SlotEvents(int slot) { return ChartTableState().SlotEvents[CheckedSlot(slot)]; }

}  // namespace hy
