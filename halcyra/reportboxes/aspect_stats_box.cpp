// The aspect statistics box (kind 27): one row per aspect of the active set with the columns the
// object picks from the aspect-list catalogue: the aspect's own data, its orbs, and how often it
// occurs in the chart or pair against how often chance would give it.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/list_columns.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/reportboxes/box_layout.h"
#include "halcyra/reportboxes/report_boxes.h"
#include "halcyra/reports/aspect_reports.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

using namespace box_layout;

std::string DeviationText(double deviation) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.0f%%", deviation * 100.0);
  return text;
}

void DrawAspectStatsBox(int slot1, int slot2, const PageObject& object) {
  if (!IsValidSlot(slot1)) return;
  if (slot2 == 0 || !IsValidSlot(slot2)) slot2 = slot1;
  const bool two = slot2 != slot1;
  std::vector<int> ids;
  int total_width = 0;
  bool stats = false, orbs = false;
  for (int i = 1; i <= 64; ++i) {
    const int id = object.PL_Columns(i);
    if (id == 0) continue;
    ids.push_back(id);
    total_width += AspectColumnDef(id).width;
    stats = stats || (id >= 9 && id <= 14);
    orbs = orbs || (id >= 5 && id <= 8);
  }
  if (ids.empty() || total_width == 0) return;
  const int n = static_cast<int>(ids.size());
  const int blocks = std::max<int>(1, object.HorzBlocks());
  std::vector<float> w(static_cast<std::size_t>(n));
  std::vector<int> a(static_cast<std::size_t>(n)), r(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c) {
    w[static_cast<std::size_t>(c)] = static_cast<float>(AspectColumnDef(ids[static_cast<std::size_t>(c)]).width);
    a[static_cast<std::size_t>(c)] = 2;
    r[static_cast<std::size_t>(c)] = c == n - 1 ? 2 : 1;
  }
  const BlockColumns cols(n, blocks, w.data(), a.data(), r.data());
  const int heading = BeginReportTable(n * blocks, 0);
  cols.Set(heading, n * blocks);
  const int data = CloneReportTable(heading);
  for (int b = 0; b < blocks; ++b)
    for (int c = 0; c < n; ++c)
      if (ids[static_cast<std::size_t>(c)] == 3)
        SetTableColumn(data, b * n + c + 1, cols.width[static_cast<std::size_t>(b * n + c + 1)], 0,
                       cols.rule[static_cast<std::size_t>(b * n + c + 1)]);
  const BoxFonts f = CatalogueFonts();
  const AspectSet& set = AspectTables().Active;
  const bool per_point = (set.Header.OrbType & 1) != 0;
  for (int b = 0; b < blocks; ++b)
    for (int c = 0; c < n; ++c) {
      const int id = ids[static_cast<std::size_t>(c)];
      std::string text = AspectColumnDef(id).abbreviation;
      if (per_point && id == 5) text = "Bas-A";
      if (per_point && id == 6) text = "Bas-S";
      AddTableCell(heading, 1, static_cast<float>(b * n + c + 1), text, f.text, 0);
    }
  SetTableValue(1, 1);
  const int count = static_cast<int>(set.Aspects.size());
  const int longitude_aspects = std::max(0, count - 2);
  const bool major_only = set.Header.OrbType == 2;
  auto shown = [&](int k) {
    const AspectDefinition& d = set.Aspects[static_cast<std::size_t>(k - 1)];
    return d.Enabled && (!major_only || IsMajorAspectCode(k));
  };
  const bool three_d = set.Header.TrueBody;
  const int last = orbs && !stats && !three_d ? count : longitude_aspects;
  int rows = 0;
  for (int k = 1; k <= last; ++k) rows += shown(k) ? 1 : 0;
  if (stats) ++rows;
  const int rows_per_block = static_cast<int>(std::floor(rows / static_cast<double>(blocks) - 0.01)) + 2;
  ReportTableData().RowsPerBlock = rows_per_block;

  // Statistics of the chart or the pair: hits against chance.
  std::vector<int> hits(static_cast<std::size_t>(count) + 1, 0);
  std::vector<float> expected(hits.size(), 0.0f), deviation(hits.size(), 0.0f);
  float max_hits = 1, max_expected = 1, max_deviation = 0;
  int total_hits = 0;
  float total_expected = 0;
  if (stats) {
    ChartAspectList list;
    ReportState& reports = Reports();
    const int saved_second = reports.SecondChart;
    const int saved_current = CurrentChart();
    CurrentChart() = slot1;
    reports.SecondChart = two ? slot2 : 0;
    {
      ReportPointsGuard guard;
      PrepareReportChart(guard, false);
      ListChartAspects(slot1, slot2, 99.0f, three_d, false, true, list, true, false);
      int type = ChartTable(slot1).Record.ChartType;
      const int type2 = ChartTable(slot2).Record.ChartType;
      if (two && (type2 == 2 || type2 == 3)) type = type2;
      const int orb_kind = OrbKindByChartType(type);
      for (int code : list.Codes) {
        const int k = std::abs(code);
        if (k >= 1 && k <= count) ++hits[static_cast<std::size_t>(k)];
      }
      for (int k = 1; k <= longitude_aspects; ++k) {
        if (!shown(k)) continue;
        const auto ki = static_cast<std::size_t>(k);
        expected[ki] = ExpectedAspectCount(k, two ? 2 : 1, orb_kind);
        deviation[ki] = expected[ki] > 0 ? (hits[ki] - expected[ki]) / expected[ki] : 0.0f;
        max_hits = std::max(max_hits, static_cast<float>(hits[ki]));
        max_expected = std::max(max_expected, expected[ki]);
        max_deviation = std::max(max_deviation, deviation[ki]);
        total_hits += hits[ki];
        total_expected += expected[ki];
      }
      RestoreReportPoints(guard);
    }
    reports.SecondChart = saved_second;
    CurrentChart() = saved_current;
  }
  const int orb_kind1 = OrbKindByChartType(ChartTable(slot1).Record.ChartType);
  int row = 1, block = 0;
  auto next_row = [&]() {
    if (++row > rows_per_block) {
      row = 2;
      ++block;
    }
    return block < blocks;
  };
  const float bar_scale = std::max(max_hits, max_expected);
  for (int k = 1; k <= last; ++k) {
    if (!shown(k)) continue;
    if (!next_row()) break;
    const AspectDefinition& d = set.Aspects[static_cast<std::size_t>(k - 1)];
    const auto ki = static_cast<std::size_t>(k);
    for (int c = 0; c < n; ++c) {
      const int id = ids[static_cast<std::size_t>(c)];
      const int column = block * n + c + 1;
      const float fc = static_cast<float>(column);
      // Orb columns: 0 luminaries, 1 other points; directions: 0 applying, 1 separating.
      auto orb_text = [&](int kind_column, int direction) {
        return FormatPosition(d.OrbOf(orb_kind1, kind_column, direction), 0, 1, true, false, false, false, false, false);
      };
      switch (id) {
        case 1: AddTableCell(data, row, fc, Glyphs().Aspect(k), f.bold_glyph, d.Colour); break;
        case 2: AddTableCell(data, row, fc, TrimBlanks(d.Abbrev), f.text, d.Colour); break;
        case 3: {
          std::string name = TrimBlanks(d.Name);
          if (name.size() > 12) name = name.substr(0, 11) + "..";
          AddTableCell(data, row, fc, " " + name, f.text, d.Colour);
          break;
        }
        case 4:
          AddTableCell(data, row, fc, FormatPosition(d.Angle, 0, 1, true, true, false, false, false, false), f.text, 0);
          break;
        case 5: AddTableCell(data, row, fc, orb_text(0, 0), f.text, 0); break;
        case 6: AddTableCell(data, row, fc, orb_text(0, 1), f.text, 0); break;
        case 7: case 8:
          AddTableCell(data, row, fc, per_point ? std::string("Varies") : orb_text(1, id == 7 ? 0 : 1), f.text, 0);
          break;
        case 9: if (k <= longitude_aspects) AddTableCell(data, row, fc, std::to_string(hits[ki]), f.text, 0); break;
        case 10:
          if (k <= longitude_aspects) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", expected[ki]);
            AddTableCell(data, row, fc, text, f.text, 0);
          }
          break;
        case 11:
          if (k <= longitude_aspects)
            AddTableCell(data, row, fc, DeviationText(deviation[ki]), f.text, deviation[ki] < 0 ? 0x0000FFu : 0u);
          break;
        case 12: AddCellShape(1, row, column, 0x00FFFF, hits[ki] / bar_scale); break;
        case 13: AddCellShape(1, row, column, 0xFFFF00, expected[ki] / bar_scale); break;
        case 14:
          if (deviation[ki] < 0) AddCellShape(2, row, column, 0x7F7FFF, deviation[ki]);
          else AddCellShape(2, row, column, 0x00FF00, deviation[ki] / std::max(max_deviation, 1.0f));
          break;
        default: AddTableCell(data, row, fc, "!", f.text, 0); break;
      }
    }
  }
  if (!stats) return;
  if (blocks == 1) SetTableValue(row, 1);
  if (!next_row()) return;
  const float all = total_expected > 0 ? (total_hits - total_expected) / total_expected : 0.0f;
  for (int c = 0; c < n; ++c) {
    const int id = ids[static_cast<std::size_t>(c)];
    const float fc = static_cast<float>(block * n + c + 1);
    if (c == 0) AddTableCell(data, row, fc, "All", f.text, 0);
    if (id == 9) AddTableCell(data, row, fc, std::to_string(total_hits), f.text, 0);
    if (id == 10) {
      char text[32];
      std::snprintf(text, sizeof text, "%.1f", total_expected);
      AddTableCell(data, row, fc, text, f.text, 0);
    }
    if (id == 11) AddTableCell(data, row, fc, DeviationText(all), f.text, all < 0 ? 0x0000FFu : 0u);
  }
}

}  // namespace hy
