// The midpoint trees box: each focal point of the chart with the midpoint pairs on it within the
// object's orb on its modulus dial, joined by connector lines like a family tree.
#include "halcyra/reportboxes/report_boxes.h"

#include <cmath>
#include <vector>

#include "halcyra/program/main_settings.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/reports/midpoints.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

void DrawMidpointTreesBox(int slot, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot)) return;
  const float modulus = object.Modulus() > 0 ? object.Modulus() : 90.0f;
  const float orb = object.Orb() > 0 ? object.Orb() : 1.0f;
  MidpointTrees trees;
  {
    // The chart's report selection, as a report run prepares it, without the opposite points when
    // the dial folds oppositions together; all put back afterwards.
    ReportState& reports = Reports();
    const int saved_second = reports.SecondChart;
    const int saved_current = CurrentChart();
    CurrentChart() = slot;
    reports.SecondChart = 0;
    ReportPointsGuard guard;
    PrepareReportChart(guard, true);
    const double folds = 180.0 / modulus;
    const bool exclude = std::fabs(folds - std::round(folds)) < 1e-9;
    PointArray<bool> dropped{};
    int count = reports.ReportPointCount[1];
    if (exclude) ExcludeOppositePoints(true, 1, dropped, count);
    BuildMidpointTree(slot, 1, modulus, orb, trees, false, MainSettings().AllowOwnTreeMPs,
                      MainSettings().TreeMPOrderUseSign);
    if (exclude) ExcludeOppositePoints(false, 1, dropped, count);
    RestoreReportPoints(guard);
    reports.SecondChart = saved_second;
    CurrentChart() = saved_current;
  }
  int t_count = trees.TreeCount();
  const bool none = t_count == 0;
  if (none) t_count = 1;
  const int blocks = std::max(1, std::min<int>(object.HorzBlocks(), t_count));
  const int per_block = (t_count - 1) / blocks + 1;
  int items = object.TextLines() / (per_block * blocks) - 2;
  items = std::min(items, trees.LargestTree);
  FontManagerClass& fm = FontManager();
  const int text = fm.CatalogFont("", 9, false, false);
  const int glyph = fm.CatalogFont(FontManagerClass::StdTTFont(), 9, false, false);
  const int focal_font = fm.CatalogFont(FontManagerClass::StdTTFont(), 9, true, false);
  // Degrees and minutes: the seconds of an orb say nothing on a tree.
  auto angle = [](double v) { return FormatPosition(v, 0, 1, true, true, false, false, false, false); };
  const int title = BeginReportTable(1, 0);
  SetTableColumn(title, 1, 1.0f, 2, 1);
  std::string heading;
  if (blocks > 2) heading = "Midpoint Trees:   Modulus " + angle(modulus) + "   Max Orb " + angle(orb);
  else if (blocks == 1) heading = "Mod " + angle(modulus);
  else heading = "Mod " + angle(modulus) + "  Orb " + angle(orb);
  AddTableCell(title, 1, 1, ChartLabel(heading, "", page_chart_count, object), text, 0);
  if (none) {
    AddTableCell(title, 2, 1, " *No items found*", text, 0);
    return;
  }
  if (items < 1) {
    AddTableCell(title, 2, 1, " *Insufficient lines*", text, 0);
    return;
  }
  std::vector<float> widths(static_cast<std::size_t>(5 * blocks) + 1, 0.0f);
  std::vector<int> align(widths.size(), 0), rule(widths.size(), 0), spare(widths.size(), 0);
  const float w[5] = {3, 1, 2, 4, 2};
  const int a[5] = {1, 2, 0, 0, 2};
  for (int c = 1; c <= 5; ++c) {
    widths[static_cast<std::size_t>(c)] = w[c - 1];
    align[static_cast<std::size_t>(c)] = a[c - 1];
    rule[static_cast<std::size_t>(c)] = c == 5 ? 1 : 0;
  }
  ReplicateBlockColumns(5, blocks, widths, align, rule, spare);
  DistributeColumnWidths(5, blocks, widths);
  const int data = BeginReportTable(5 * blocks, 0);
  for (int c = 1; c <= 5 * blocks; ++c)
    SetTableColumn(data, c, widths[static_cast<std::size_t>(c)], align[static_cast<std::size_t>(c)],
                   rule[static_cast<std::size_t>(c)]);
  const ColourTablesRecord& colours = ColourTables();
  auto point_colour = [&](int p) { return colours.PointColours[static_cast<std::size_t>(std::clamp(p, 0, 100))]; };
  int last_row = 1;
  for (int t = 1; t <= trees.TreeCount(); ++t) {
    const int b = (t - 1) % blocks;
    const int f = (t - 1) / blocks * (items + 2) + 2;
    const int first = trees.TreeStart[static_cast<std::size_t>(t - 1)];
    const int end = trees.TreeStart[static_cast<std::size_t>(t)];
    const int focal = trees.Entries[static_cast<std::size_t>(first)].Focal;
    const float c = static_cast<float>(5 * b);
    AddTableCell(data, f, c + 1, "", text, 0);
    AddTableCell(data, f, c + 2, Glyphs().Point(focal), focal_font, point_colour(focal));
    AddTableCell(data, f, c + 4, "Orb", text, 0);
    if (b == 0 && f > 2) SetTableValue(f - 1, 1);  // a line above each band of trees
    last_row = std::max(last_row, f);
    const int size = end - first;
    for (int j = 1; j <= size; ++j) {
      const int row = f + j;
      if (j > items) {
        AddTableCell(data, row, c + 1, "", text, 0);
        AddCellShape(14, row, 5 * b + 2, 0, 0);  // more items follow
        last_row = std::max(last_row, row);
        break;
      }
      const MidpointTreeEntry& e = trees.Entries[static_cast<std::size_t>(first + j - 1)];
      AddTableCell(data, row, c + 1, Glyphs().Point(e.PointA), glyph, point_colour(e.PointA));
      AddCellShape(size == 1 ? 13 : j == 1 ? 10 : j == size ? 12 : 11, row, 5 * b + 2, 0, 0);
      AddTableCell(data, row, c + 3, Glyphs().Point(e.PointB), glyph, point_colour(e.PointB));
      AddTableCell(data, row, c + 4, angle(std::fabs(e.Orb)), text, 0);
      if (e.Aspect > 0) {
        const AspectDefinition* def = AspectTables().Active.At(e.Aspect);
        const std::string g = def && def->Glyph ? std::string(1, static_cast<char>(def->Glyph)) : Glyphs().Aspect(e.Aspect);
        AddTableCell(data, row, c + 5, g, glyph, def ? def->Colour : 0);
      }
      last_row = std::max(last_row, row);
    }
  }
  // Every band keeps its height whatever the trees found.
  const int rows = (items + 2) * per_block + 1;
  if (rows > last_row) AddTableCell(data, rows, 1, " ", text, 0);
}

}  // namespace hy
