#include "halcyra/pages/displayed_pages.h"

namespace hy {
namespace {

std::array<DisplayedPageSlot, kDisplayedPageSlots>& Slots() {
  static std::array<DisplayedPageSlot, kDisplayedPageSlots> slots;
  return slots;
}

}  // namespace

DisplayedPageSlot* DisplayedPage(int slot) {
  if (slot < 1 || slot > kDisplayedPageSlots) return nullptr;
  return &Slots()[slot - 1];
}

void ResetDisplayedPages() { Slots() = {}; }

void AppendEmptyDrawnObject(int slot) {
  if (DisplayedPageSlot* s = DisplayedPage(slot)) s->PageObjectList.Records.emplace_back();
}

}  // namespace hy
