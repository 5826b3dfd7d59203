#pragma once
// The points list box (page-object kind 10): the displayed points of a chart in the columns the
// object chooses, and the entry buffer its cells pass through before they are sorted and written.
#include <cstdint>
#include <string>
#include <vector>

namespace hy {

class PageObject;

struct PointsListEntry {
  std::string Text;  // "~": written as a zodiac position from Key
  int Font = 0;
  std::uint32_t Colour = 0;
  float Key = 0.0f;
  std::string TextKey;
  bool Retrograde = false;
  bool MinutesOnly = true;
  std::string Prefix;
};

// 0 unsorted, 1 by numeric keys, 2 by text keys (from the object's sort column id).
extern int PointsListSortMode;

// Fills the report table; count_only stops once row_count is known. Nothing is added (and
// row_count is left alone) when the object lists no columns.
void DrawPointsListBox(int& slot, const PageObject& object, int& row_count, bool count_only);
void AddPointsListEntry(const std::string& text, int font, std::uint32_t colour, double key,
                        const std::string& text_key, bool retrograde, bool minutes_only, const std::string& prefix);
const std::vector<PointsListEntry>& PointsListEntries();
void ClearPointsListEntries();  // part of clearing the report table


}  // namespace hy
