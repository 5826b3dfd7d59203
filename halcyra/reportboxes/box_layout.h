#pragma once
// What the table boxes share: their catalogued fonts, point colours, one block's columns
// replicated over the horizontal blocks, and the one-column title table.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "halcyra/reportboxes/report_table.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"

namespace hy {
namespace box_layout {

struct BoxFonts {
  int text = 0, glyph = 0, bold_glyph = 0;
};

inline BoxFonts CatalogueFonts() {
  FontManagerClass& fm = FontManager();
  BoxFonts f;
  f.text = fm.CatalogFont("", 9, false, false);
  f.glyph = fm.CatalogFont(FontManagerClass::StdTTFont(), 9, false, false);
  f.bold_glyph = fm.CatalogFont(FontManagerClass::StdTTFont(), 9, true, false);
  return f;
}

inline std::uint32_t PointColour(int p) { return ColourTables().PointColours[static_cast<std::size_t>(std::clamp(p, 0, 100))]; }

// One block's columns replicated over the blocks and distributed; the widths become right edges.
struct BlockColumns {
  std::vector<float> width;
  std::vector<int> align, rule, spare;
  BlockColumns(int n, int blocks, const float* w, const int* a, const int* r)
      : width(static_cast<std::size_t>(n * blocks) + 1), align(width.size()), rule(width.size()), spare(width.size()) {
    for (int c = 1; c <= n; ++c) {
      width[static_cast<std::size_t>(c)] = w[c - 1];
      align[static_cast<std::size_t>(c)] = a[c - 1];
      rule[static_cast<std::size_t>(c)] = r[c - 1];
    }
    ReplicateBlockColumns(n, blocks, width, align, rule, spare);
    DistributeColumnWidths(n, blocks, width);
  }
  void Set(int table, int count) const {
    for (int c = 1; c <= count; ++c)
      SetTableColumn(table, c, width[static_cast<std::size_t>(c)], align[static_cast<std::size_t>(c)],
                     rule[static_cast<std::size_t>(c)]);
  }
};

inline int TitleTable(int rule) {
  const int t = BeginReportTable(1, 0);
  SetTableColumn(t, 1, 1.0f, 2, rule);
  return t;
}

}  // namespace box_layout
}  // namespace hy
