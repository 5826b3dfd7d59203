// The aspects boxes of a chart page: the nearest aspects of a chart or a pair, and the aspects of
// the Moon around the chart's moment with its nearest sign boundary.
#include "halcyra/reportboxes/report_boxes.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/reports/aspect_reports.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

void DrawAspectsBox(int& slot1, int& slot2, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot1)) return;
  const int type = object.POClass() ? object.POClass()->ObjectType() : 19;
  if (object.NumCharts() < 2) slot2 = slot1;
  const bool moon = type == 32;
  FontManagerClass& fm = FontManager();
  const int text = fm.CatalogFont("", 9, false, false);
  const int bold = fm.CatalogFont("", 9, true, false);
  const int glyph = fm.CatalogFont(FontManagerClass::StdTTFont(), 9, false, false);
  const int title = BeginReportTable(1, 0);
  SetTableColumn(title, 1, 1.0f, 2, 1);
  const int blocks = std::max<int>(1, object.HorzBlocks());
  std::vector<float> widths(static_cast<std::size_t>(4 * blocks) + 1, 0.0f);
  std::vector<int> align(widths.size(), 0), rule(widths.size(), 0), spare(widths.size(), 0);
  for (int c = 1; c <= 4; ++c) {
    widths[static_cast<std::size_t>(c)] = c == 4 ? 3.0f : 1.0f;
    align[static_cast<std::size_t>(c)] = 2;
    rule[static_cast<std::size_t>(c)] = c == 4 ? 1 : 0;
  }
  ReplicateBlockColumns(4, blocks, widths, align, rule, spare);
  DistributeColumnWidths(4, blocks, widths);
  const int data = BeginReportTable(4 * blocks, 0);
  for (int c = 1; c <= 4 * blocks; ++c)
    SetTableColumn(data, c, widths[static_cast<std::size_t>(c)], align[static_cast<std::size_t>(c)],
                   rule[static_cast<std::size_t>(c)]);
  AddTableCell(title, 1, 1,
               moon ? ChartLabel("MOON ASPECTS", "", page_chart_count, object)
                    : ChartLabel("ASPECTS", "SYNASTRY", page_chart_count, object),
               text, 0);
  SetTableValue(1, 1);
  const int lines = std::max<int>(1, object.TextLines());
  const int rows_per_block = static_cast<int>(std::floor(lines / static_cast<double>(blocks) - 0.01)) + 2;
  ReportTableData().RowsPerBlock = rows_per_block;

  // The report selections of the pair, prepared as a report run prepares them and put back after.
  ChartAspectList list;
  {
    ReportState& reports = Reports();
    const int saved_second = reports.SecondChart;
    const int saved_current = CurrentChart();
    CurrentChart() = slot1;
    reports.SecondChart = slot2 == slot1 ? 0 : slot2;
    ReportPointsGuard guard;
    PrepareReportChart(guard, false);
    const bool three_d = AspectTables().Active.Header.TrueBody;
    ListChartAspects(slot1, slot2, moon ? 360.0f : object.Orb(), three_d, false, !moon, list, !moon, false);
    RestoreReportPoints(guard);
    reports.SecondChart = saved_second;
    CurrentChart() = saved_current;
  }
  if (moon) {
    // The Moon's nearest sign boundary joins its aspects; then only the Moon's entries stay, with
    // separating orbs negative.
    const double l = ChartTable(slot1).Longitude[1];
    const int s = SignOfLongitude(l);
    const double d = std::fmod(l, 30.0);
    list.Codes.push_back(d < 15 ? -1 : 1);
    list.PointsA.push_back(1);
    list.PointsB.push_back(d < 15 ? s * 100 : (s % 12 + 1) * 100);
    list.Orbs.push_back(static_cast<float>(d < 15 ? d : 30 - d));
    ChartAspectList kept;
    for (int k = 0; k < list.Count(); ++k) {
      if (list.PointsA[static_cast<std::size_t>(k)] != 1) continue;
      const int code = list.Codes[static_cast<std::size_t>(k)];
      kept.Codes.push_back(code);
      kept.PointsA.push_back(1);
      kept.PointsB.push_back(list.PointsB[static_cast<std::size_t>(k)]);
      kept.Orbs.push_back(list.Orbs[static_cast<std::size_t>(k)] * (code < 0 ? -1.0f : 1.0f));
    }
    list = kept;
  } else {
    // Orbs not below the object's limit stay out.
    ChartAspectList kept;
    for (int k = 0; k < list.Count(); ++k) {
      if (!(list.Orbs[static_cast<std::size_t>(k)] < object.Orb())) continue;
      kept.Codes.push_back(list.Codes[static_cast<std::size_t>(k)]);
      kept.PointsA.push_back(list.PointsA[static_cast<std::size_t>(k)]);
      kept.PointsB.push_back(list.PointsB[static_cast<std::size_t>(k)]);
      kept.Orbs.push_back(list.Orbs[static_cast<std::size_t>(k)]);
    }
    list = kept;
  }
  const int count = list.Count();
  if (count == 0) return;
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return list.Orbs[static_cast<std::size_t>(a)] < list.Orbs[static_cast<std::size_t>(b)];
  });
  int start = 0;
  if (moon && count > lines) {
    // A window around the present: half the lines before the first applying entry.
    int first_applying = -1;
    for (int k = 0; k < count && first_applying < 0; ++k)
      if (list.Orbs[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] > 0) first_applying = k;
    if (first_applying >= 0) {
      start = first_applying - static_cast<int>(std::nearbyint(lines / 2.0));
      if (count - start < lines) start = count - lines;
      start = std::max(start, 0);
    }
  }
  const ColourTablesRecord& colours = ColourTables();
  int row = 1, block = 0, previous_row = 0, previous_code = 0;
  for (int k = start; k < count; ++k) {
    const std::size_t e = static_cast<std::size_t>(order[static_cast<std::size_t>(k)]);
    const int code = list.Codes[e];
    if (moon && k > start && previous_code < 0 && code >= 0) SetTableValue(previous_row, 1);
    if (++row > rows_per_block) {
      row = 2;
      if (++block >= blocks) break;
    }
    const float c = static_cast<float>(4 * block);
    const int a = list.PointsA[e], b = list.PointsB[e];
    AddTableCell(data, row, c + 1, Glyphs().Point(a), glyph, colours.PointColours[static_cast<std::size_t>(std::clamp(a, 0, 100))]);
    const AspectDefinition* def = AspectTables().Active.At(std::abs(code));
    if (b < 100) {
      const int n = std::abs(code);
      const std::string g = def && def->Glyph ? std::string(1, static_cast<char>(def->Glyph)) : Glyphs().Aspect(n);
      const std::uint32_t colour = def ? def->Colour : colours.AspectColours[static_cast<std::size_t>(std::clamp(n, 0, 26))];
      AddTableCell(data, row, c + 2, g, glyph, colour);
    } else {
      AddTableCell(data, row, c + 2, " ", glyph, 0);  // a sign boundary has no aspect glyph
    }
    if (b >= 100)
      AddTableCell(data, row, c + 3, Glyphs().Sign(b / 100), glyph, colours.SignColours[static_cast<std::size_t>(std::clamp(b / 100, 0, 14))]);
    else
      AddTableCell(data, row, c + 3, Glyphs().Point(b), glyph, colours.PointColours[static_cast<std::size_t>(std::clamp(b, 0, 100))]);
    AddTableCell(data, row, c + 4, FormatDegMin(std::fabs(list.Orbs[e])) + " " + (code > 0 ? "A" : "S"), b >= 100 ? bold : text, 0);
    previous_row = row;
    previous_code = code;
  }
}

}  // namespace hy
