#pragma once
// The tabulations of the report window: ready-made pages of report-box page objects, each a list of
// placements laid out one below the other.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hy {

struct PageReportPlacement {
  std::int16_t ObjectType = 0;   // number in the page-object type table
  std::int16_t XAnchor = 0;      // 0: from the page's left edge; k: from placement k
  std::int16_t XAnchorEdge = 2;  // 0 left, 1 right, 2 centre of the anchor
  float XOffset = 0.0f;          // fraction of the page width
  std::int16_t Align = 2;        // 0 left edge at x, 1 right edge at x, 2 centred on x
  std::int16_t YAnchor = 0;      // 0: from the top; k: from the bottom of placement k
  float YGap = 0.02f;            // fraction of the page height
  std::array<std::uint8_t, 65> Columns{};  // 1..64; the list columns of flexible lists
};

struct PageReportEntry {
  std::string LongName;
  std::string ShortName;
  std::vector<PageReportPlacement> Placements;  // placement k at index k - 1
};

// Entries 1..27 at indexes 0..26.
std::vector<PageReportEntry>& PageReportList();
void BuildPageReportList();
void AddObjectPageReport(int object_type, int& entry_count, const std::string& short_name);
void FillReportPlacement(PageReportPlacement& placement, int object_type, int y_anchor, float y_gap, int x_anchor,
                         int x_anchor_edge, float x_offset, int align);

// The rectangle of each placement of an entry on a page of the given size (fractions 0..1),
// given each object's width and height as fractions of the page.
struct PlacedRect {
  double left = 0, top = 0, width = 0, height = 0;
};
std::vector<PlacedRect> LayoutPageReport(const PageReportEntry& entry, const std::vector<std::pair<double, double>>& sizes);

}  // namespace hy
