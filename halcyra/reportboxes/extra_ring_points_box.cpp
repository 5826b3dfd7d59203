// The extra chart ring points box: the points of the current extra ring points file with their
// glyph, abbreviation, name and position in the chart, in horizontal blocks.
#include "halcyra/reportboxes/extra_list_boxes.h"

#include <cmath>
#include <vector>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/prefs/points_file.h"
#include "halcyra/reportboxes/box_layout.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/reportboxes/points_list_box.h"
#include "halcyra/reportboxes/points_list_rows.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/reports/extra_point_reports.h"
#include "halcyra/wheel/font_manager.h"

namespace hy {

int ExtraPointRowsPerBlock(int points, int blocks) {
  blocks = std::max(1, blocks);
  int lines = static_cast<int>(std::floor(points / static_cast<double>(blocks) - 0.01)) + 1;
  if (lines % 2 == 1) ++lines;
  return lines + 1;
}

void DrawExtraRingPointsBox(int slot_number, int page_chart_count, const PageObject& object) {
  FontManagerClass& fm = FontManager();
  const int text_font = fm.CatalogFont("", 9, false, false);
  const int glyph_font = fm.CatalogFont(FontManagerClass::StdTTFont(), 9, false, false);
  const int title = box_layout::TitleTable(1);
  const int blocks = std::max<int>(1, object.HorzBlocks());
  const float w[4] = {5, 8, 20, 9};
  const int a[4] = {2, 0, 0, 0}, r[4] = {1, 1, 1, 1};
  const box_layout::BlockColumns columns(4, blocks, w, a, r);
  const int data = BeginReportTable(4 * blocks, -1);
  columns.Set(data, 4 * blocks);
  AddTableCell(title, 1, 1, ChartLabel("EXTRA CHART RING POINTS", "", page_chart_count, object), text_font, 0);
  SetTableValue(1, 1);
  if (!IsValidSlot(slot_number)) return;

  // Read afresh at every drawing: a missing file gives the heading alone.
  PointRecordList list;
  LoadAsteroidList(FolderPath(kFolderPointsColors) + TrimBlanks(MainSettings().ExtraFileName) + ".pte", list);
  const int n = list.Count();
  const int rows_per_block = ExtraPointRowsPerBlock(n, blocks);
  ReportTableData().RowsPerBlock = rows_per_block;
  int line = 1, block = 0;
  for (int i = 1; i <= n; ++i) {
    if (++line > rows_per_block) {
      line = 2;
      if (++block >= blocks) break;
    }
    const UserPointRecord& own = list.Points[static_cast<std::size_t>(i - 1)];
    UserPointRecord named = own;
    ExtraPointName(named);
    auto pick = [](const std::string& mine, const std::string& fallback) {
      const std::string t = TrimBlanks(TrimNull(mine));
      return t.empty() ? TrimBlanks(fallback) : t;
    };
    const std::uint32_t colour = own.SymbolColour;
    const float c = static_cast<float>(4 * block);
    const std::string face = TrimBlanks(TrimNull(own.SymbolFont));
    const int glyph = face.empty() ? glyph_font : fm.CatalogFont(face, 9, true, false);
    AddTableCell(data, line, c + 1, pick(own.Symbol, named.Symbol), glyph, colour);
    AddTableCell(data, line, c + 2, pick(own.Abbreviation, named.Abbreviation), text_font, colour);
    AddTableCell(data, line, c + 3, pick(own.Name, named.Name), text_font, colour);
    BodyPosition p;
    CalcExtraPoints(slot_number, own, p);
    if (p.Longitude >= 0)
      AddLongitudeCell(data, line, static_cast<int>(c) + 4, p.Longitude, p.LongitudeSpeed < 0, true, text_font, " ");
    else
      AddTableCell(data, line, c + 4, "  -", text_font, colour);
  }
}

bool FillExtraListBox(int kind, int slot, int page_chart_count, const PageObject& object, int second_slot) {
  (void)second_slot;
  if (IsPointsListFileKind(kind)) {
    int rows = 0;
    DrawPointsListBox(slot, object, rows, false);
    return true;
  }
  switch (kind) {
    case 57:
      DrawExtraRingPointsBox(slot, page_chart_count, object);
      return true;
    case 59:
      DrawExtraBodyAspectsBox(slot, page_chart_count, object);
      return true;
    default:
      return false;
  }
}

}  // namespace hy
