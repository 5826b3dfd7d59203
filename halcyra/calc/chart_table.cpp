#include "halcyra/calc/chart_table.h"

#include <memory>

namespace hy {
namespace {

// Held on the heap: the table is about two megabytes.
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

ChartTableData& ChartTableState() { return *TableHolder(); }

void ResetChartTable() { TableHolder() = std::make_unique<ChartTableData>(); }

ChartSlot& ChartTable(int slot) { return ChartTableState().Slots[CheckedSlot(slot)]; }
std::string& ChartNames(int slot) { return ChartTableState().ChartNames[CheckedSlot(slot)]; }
EventList& SlotEvents(int slot) { return ChartTableState().SlotEvents[CheckedSlot(slot)]; }

}  // namespace hy
