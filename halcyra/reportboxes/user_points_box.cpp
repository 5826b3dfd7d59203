// The user-defined points box: one row per user-defined point (chart points 51 up) with its glyph,
// abbreviation, name and position, in the point's colour.
#include <algorithm>
#include <cmath>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/user_points.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/plain_file_name.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/reportboxes/box_layout.h"
#include "halcyra/reportboxes/extra_points_box.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

std::string RightTrimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// The records of the user-defined points file in force (chart points 51 on, in order).
std::vector<UserPointRecord> UserPointRecords() {
  const std::string name = TrimBlanks(PointSelections().UDPFileName);
  if (!IsPlainFileName(name + ".ptu")) return {};
  const std::string path = FolderPath(kFolderPointsColors) + name + ".ptu";
  if (CurrentUserPointHooks().LoadAsteroidList) return CurrentUserPointHooks().LoadAsteroidList(path);
  if (auto read = ReadUserPointFile(path)) return *read;
  return {};
}

}  // namespace

void DrawUserDefinedPointsBox(int slot_number, int page_chart_count, const PageObject& object) {
  const box_layout::BoxFonts f = box_layout::CatalogueFonts();
  const int title = box_layout::TitleTable(1);
  const int blocks = std::max<int>(1, object.HorzBlocks());
  const float w[4] = {5, 11, 21, 11};
  const int a[4] = {2, 0, 0, 0}, r[4] = {1, 1, 1, 1};
  const box_layout::BlockColumns cols(4, blocks, w, a, r);
  const int data = BeginReportTable(4 * blocks, -1);
  cols.Set(data, 4 * blocks);
  AddTableCell(title, 1, 1, ChartLabel("USER-DEFINED POINTS", "", page_chart_count, object), f.text, 0);
  SetTableValue(1, 1);
  // Without a chart, or without user-defined points, the heading row stands alone.
  if (!IsValidSlot(slot_number)) return;
  const ChartSlot& slot = ChartTable(slot_number);
  const std::vector<UserPointRecord> records = UserPointRecords();
  const int n = std::min<int>(NumPoints() - kFixedPointCount, static_cast<int>(records.size()));
  if (n <= 0) return;
  int lines = static_cast<int>(std::floor(n / static_cast<double>(blocks) - 0.01)) + 1;
  if (lines % 2 == 1) ++lines;
  const int rows_per_block = lines + 1;
  ReportTableData().RowsPerBlock = rows_per_block;
  const PointNameTables& names = PointNameState();
  int line = 1, block = 0;
  for (int i = 1; i <= n; ++i) {
    if (++line > rows_per_block) {
      line = 2;
      if (++block >= blocks) break;
    }
    const UserPointRecord& record = records[static_cast<std::size_t>(i - 1)];
    const int p = kFixedPointCount + i;
    const std::size_t pi = static_cast<std::size_t>(p);
    // The record's own texts, else those the chart's point took when it was calculated.
    std::string glyph = RightTrimmed(record.Symbol), abbreviation = RightTrimmed(record.Abbreviation),
                name = RightTrimmed(record.Name);
    if (glyph.empty()) glyph = Glyphs().Point(p);
    if (abbreviation.empty()) abbreviation = RightTrimmed(names.PointAbbreviations[pi]);
    if (name.empty()) name = RightTrimmed(names.PointNames[pi]);
    const std::uint32_t colour = record.SymbolColour;
    const std::string face = RightTrimmed(record.SymbolFont);
    int glyph_font = f.glyph;
    if (Glyphs().ForceTrueTypeForGlyph(glyph)) glyph_font = FontManager().CatalogFont("KvForceTrueType", 9, false, false);
    else if (!face.empty()) glyph_font = FontManager().CatalogFont(face, 9, false, false);
    const int c = 4 * block;
    AddTableCell(data, line, static_cast<float>(c + 1), glyph, glyph_font, colour);
    AddTableCell(data, line, static_cast<float>(c + 2), abbreviation, f.text, colour);
    AddTableCell(data, line, static_cast<float>(c + 3), name, f.text, colour);
    const double longitude = slot.Longitude[pi];
    if (longitude < 0)
      AddTableCell(data, line, static_cast<float>(c + 4), "  -", f.text, colour);
    else
      AddLongitudeCell(data, line, c + 4, longitude, slot.LongitudeSpeed[pi] < 0, true, f.text, " ");
  }
}

}  // namespace hy
