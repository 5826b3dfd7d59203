#include "halcyra/pagedraw/placed_glyphs.h"

#include <algorithm>
#include <cmath>

namespace hy {

std::vector<DrawnWheelRecord>& DrawnWheels() {
  static std::vector<DrawnWheelRecord> wheels;
  return wheels;
}

void ClearDrawnWheels(int page_slot) {
  auto& w = DrawnWheels();
  if (page_slot < 0) {
    w.clear();
    return;
  }
  w.erase(std::remove_if(w.begin(), w.end(), [&](const DrawnWheelRecord& r) { return r.PageSlot == page_slot; }),
          w.end());
}

void RecordDrawnWheel(DrawnWheelRecord record) {
  auto& w = DrawnWheels();
  for (DrawnWheelRecord& r : w) {
    if (r.PageSlot == record.PageSlot && std::abs(r.Centre.x() - record.Centre.x()) < 0.5 &&
        std::abs(r.Centre.y() - record.Centre.y()) < 0.5) {
      r = std::move(record);
      return;
    }
  }
  // Bounded: the records of pages drawn once to files must not pile up.
  if (w.size() >= 256) w.erase(w.begin());
  w.push_back(std::move(record));
}

const PlacedGlyph* HitTestWheelGlyph(int page_slot, QPointF point) {
  for (auto it = DrawnWheels().rbegin(); it != DrawnWheels().rend(); ++it) {
    if (it->PageSlot != page_slot) continue;
    for (const PlacedGlyph& g : it->Glyphs) {
      if (g.Box.contains(point)) return &g;
    }
  }
  return nullptr;
}

}  // namespace hy
