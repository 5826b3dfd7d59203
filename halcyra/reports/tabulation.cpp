#include "halcyra/reports/tabulation.h"

#include "halcyra/reports/dignity_engine.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/drawing_scope.h"
#include "halcyra/pages/list_columns.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/pages/rect_class.h"
#include "halcyra/reports/page_report_list.h"
#include "halcyra/wheel/glyph_fonts.h"

namespace hy {

int TabulationBlocks(int kind) {
  switch (kind) {
    case 19: case 39: case 40: case 53: case 70:
      return 2;
    case 29: case 85:
      return 4;
    default:
      return 1;
  }
}

namespace {

struct TabulationPage {
  PageClass* page;
  PageFormat* format;
  QPaintDevice* device;
  int device_kind;
  const std::vector<int>& charts;
};

// One placement: sized to its content, placed at (x, y) (fractions of the drawing area) by its
// alignment, drawn, and its pixel rectangle handed back.
QRect DrawTabulationObject(const TabulationPage& out, int align, double x, double y, int object_type,
                            const std::array<std::uint8_t, 65>& columns) {
  const PageObjectClass* type = PageObjectTypes().Class(object_type);
  if (!type) return {};
  PageObject o;
  o.InitFromType(*type);
  o.SetObjectClassID(static_cast<std::int16_t>(object_type));
  // A flexible list shows the placement's own columns (and sorts by entry 64).
  if (columns[1] != 0)
    for (int k = 1; k <= 64; ++k) o.SetPL_Columns(k, columns[static_cast<std::size_t>(k)]);
  const int kind = type->ObjectType();
  const int blocks = TabulationBlocks(kind);
  const int fixed = type->DefaultFixedLines();
  int text_lines = type->DefaultTextLines();
  double ratio = type->DefaultYRatio();
  if (kind == 10 && columns[1] != 0) {
    // A points list is as tall as the chart's displayed points and as wide as its columns.
    const int slot = out.charts.size() > 1 ? out.charts[1] : 0;
    const int column = IsValidSlot(slot) && ChartTable(slot).Record.Coordinates == 2 ? 2 : 1;
    int n = 0;
    for (int i = 1; i <= NumPoints(); ++i)
      n += PointSelections().DisplayedPoints.IsSelected(MapPointIndex(i), column) ? 1 : 0;
    int width_sum = 0;
    for (int k = 1; k <= 64 && columns[static_cast<std::size_t>(k)] != 0; ++k)
      width_sum += PointColumnDef(columns[static_cast<std::size_t>(k)]).width;
    if (n > 0 && width_sum > 0) {
      ratio = 3.0 * (fixed + n) / width_sum;
      text_lines = n;
    }
  }
  if (kind == 30) {
    // The almuten scores take three lines for every scheme of "general.alm" that ranks this chart.
    const int slot = out.charts.size() > 1 ? out.charts[1] : 0;
    std::vector<AlmutenScheme> schemes;
    int n = 0;
    if (IsValidSlot(slot) && ReadAlmutenSchemeFile(AlmutenSchemePath("", "general.alm"), schemes, true))
      for (AlmutenScheme& scheme : schemes) {
        AlmutenResult result;
        if (CalcAlmutens(ChartTable(slot), scheme, result, slot, 7) && !result.Ranking.empty()) n += 3;
      }
    if (n > 0) {
      ratio = (fixed + n) * ratio / std::max(1, fixed + text_lines);
      text_lines = n;
    }
  }
  // The object's settings, as the tabulation gives them, before it is sized (a box may be filled
  // to learn its rows).
  o.SetNumCharts(1);
  o.SetHorzBlocks(static_cast<std::int16_t>(blocks));
  o.SetFrameType(2);
  o.SetRulerships(static_cast<std::int16_t>(MainSettings().RulershipLevel));
  o.SetModulus(kind == 68 || kind == 69 ? 30.0f : static_cast<float>(MainSettings().RepModulus));
  o.SetOrb(static_cast<float>(MainSettings().RepOrb));
  o.SetFontSize(9);
  o.SetWeighted(true);
  o.SetTitleOn(true);
  o.SetUserCaption("User Caption");
  o.SetZodiac(0);
  for (int i = 1; i <= 5; ++i) o.SetChartNum(i, static_cast<std::int16_t>(i));
  if (kind == 19) {
    // The nearest aspects list shows up to 24 aspects, as many as lie within the report orb: it is
    // sized for the rows they fill (a small orb makes a short box at the text size, not a tall one
    // with its few rows stretched).
    int n = 24;
    o.SetTextLines(static_cast<std::int16_t>(n));
    PageObjectDrawers& drawers = InstalledPageObjectDrawers();
    if (drawers.FillReportBox && PageOutput().Painter) {
      ReportTable& table = PageReportTable();
      table.Clear();
      const PageDrawArgs probe{*PageOutput().Painter, out.device_kind, 0, out.charts, *out.page, *out.format, o,
                               std::string()};
      const int slot = out.charts.size() > 1 ? out.charts[1] : 0;
      if (drawers.FillReportBox(probe, kind, slot, slot, table) && table.RowCount > fixed)
        n = std::clamp((table.RowCount - fixed) * blocks, blocks, 24);
      table.Clear();
    }
    ratio = (fixed + n) * ratio / std::max(1, fixed + text_lines);
    text_lines = n;
  }
  const PageOutputState& area = PageOutput();
  const double W = area.DrawWidth, H = area.DrawHeight;
  const double free_height = H - H * y;
  const int lines = fixed + text_lines;
  const int block_rows = static_cast<int>(std::floor(text_lines / static_cast<double>(blocks) - 0.01)) + fixed + 1;
  double width = 0, height = 0, line = 0;
  if (lines < 1 || ratio <= 0) {
    const double r = ratio > 0 ? ratio : 1.0;
    if (free_height / W >= r) {
      width = W;
      height = r * W;
    } else {
      height = free_height;
      width = free_height / r;
    }
  } else {
    if (out.device_kind == kOutputScreen || out.device_kind == kOutputPrinter) {
      QFont font(WheelTextFamily());
      font.setPointSizeF(9);
      line = QFontMetrics(font, out.device).height() + 4;
    } else {
      line = std::floor(free_height / 31);
    }
    height = block_rows * line;
    width = line * lines / ratio * blocks;
  }
  if (height > free_height && height > 0) {
    const double f = free_height / height;
    width *= f;
    height *= f;
  }
  // A declination or latitude strip as tall as the room allows keeps the width its scale's numbers
  // and the glyphs either side need at the text size (on a small screen its height alone would
  // make it too narrow for them).
  if ((kind == 68 || kind == 69) && line > 0) width = std::max(width, 4.5 * line);
  if (width > W && width > 0) {
    const double f = W / width;
    width *= f;
    height *= f;
  }
  const float length1 = static_cast<float>(width / W);
  o.SetLength(1, length1);
  o.SetLength(2, static_cast<float>(height / H));
  float origin1 = static_cast<float>(x);
  if (align == 1) origin1 = x == 0 ? 1 - length1 : static_cast<float>(x) - length1;
  else if (align != 0) origin1 = x == 0 ? (1 - length1) / 2 : static_cast<float>(x) - length1 / 2;
  o.SetOrigin(1, origin1);
  o.SetOrigin(2, static_cast<float>(y));
  o.SetTextLines(static_cast<std::int16_t>(text_lines));
  o.SetYRatio(static_cast<float>(ratio / blocks));

  QPainter& painter = *PageOutput().Painter;
  std::string error;
  PageDrawArgs args{painter, out.device_kind, 0, out.charts, *out.page, *out.format, o, std::string()};
  PageObjectDrawers& drawers = InstalledPageObjectDrawers();
  const int slot = out.charts.size() > 1 ? out.charts[1] : 0;
  if (kind == 4 || kind == 5 || kind == 38 || kind == 67) {
    if (drawers.DrawChartDetailsText)
      drawers.DrawChartDetailsText(args, slot, "", kind == 5 ? -1 : kind == 38 ? 1 : 0, kind == 67, error);
  } else if (kind == 7 || kind == 8) {
    if (drawers.DrawPointPositionText) drawers.DrawPointPositionText(args, slot, kind, error);
  } else if (kind != 6) {
    // A box shrinks to the rows it fills: the objects anchored under it follow its drawn frame.
    RectClass drawn;
    if (RenderPageObject(painter, out.device_kind, 0, out.charts, *out.page, *out.format, o, std::string(), error,
                         &drawn) &&
        !drawn.IsEmpty()) {
      return QRect(drawn.Left(), drawn.Top(), drawn.Width(), drawn.Height());
    }
  }
  const RectClass r = o.GetRect(area.DrawLeft, area.DrawTop, area.DrawWidth, area.DrawHeight);
  return QRect(r.Left(), r.Top(), r.Width(), r.Height());
}

}  // namespace

bool DrawTabulation(int entry, int device, QPaintDevice* target, std::vector<QRect>* rects) {
  if (entry < 1 || entry > static_cast<int>(PageReportList().size()) || !target) return false;
  // What the boxes meet while they draw is told when the page has ended.
  const DrawingScope drawing;
  if (!drawing.Entered()) return false;
  if (device < 1 || device > 4) device = kOutputScreen;
  const PageReportEntry& e = PageReportList()[static_cast<std::size_t>(entry - 1)];
  PageClass page;
  page.SetNumCharts(1);
  page.SetNumFormats(1, true);
  std::shared_ptr<PageFormat> format = page.GetFormat(1);
  format->SetNumObjects(1, false);
  format->SetYRatio(1.0f);
  format->SetNoTextYRatio(1.0f);
  format->SetAllMargins(0.02f);
  format->SetXPixels(static_cast<std::int16_t>(std::clamp(target->width() - 2, 1, 32767)));
  format->SetYPixels(static_cast<std::int16_t>(std::clamp(target->height() - 2, 1, 32767)));
  format->SetLogPixels(static_cast<std::int16_t>(device <= 2 ? 96 : std::max(1, (target->height() - 2) / 8)));
  format->SetForPrinter(false);
  if (!BeginPageOutput(device, 0, target, *format)) return false;
  const std::vector<int> charts{0, CurrentChart()};
  TabulationPage out{&page, format.get(), target, device, charts};
  std::vector<QRect> cells;
  const PageOutputState& area = PageOutput();
  for (const PageReportPlacement& p : e.Placements) {
    // Positions are fractions of the drawing area; an anchor is an object drawn before.
    double y = p.YGap;
    if (p.YAnchor > 0 && p.YAnchor <= static_cast<int>(cells.size()))
      y = static_cast<double>(cells[static_cast<std::size_t>(p.YAnchor - 1)].bottom() + 1 - area.DrawTop) /
              area.DrawHeight + p.YGap;
    double x = p.XOffset;
    if (p.XAnchor > 0 && p.XAnchor <= static_cast<int>(cells.size())) {
      const QRect& a = cells[static_cast<std::size_t>(p.XAnchor - 1)];
      const double edge = p.XAnchorEdge == 0 ? a.left() : p.XAnchorEdge == 1 ? a.right() + 1 : a.left() + a.width() / 2.0;
      x = (edge - area.DrawLeft) / area.DrawWidth + p.XOffset;
    }
    cells.push_back(DrawTabulationObject(out, p.Align, x, std::min(y, 0.999), p.ObjectType, p.Columns));
  }
  EndPageOutput();
  if (rects) *rects = cells;
  return true;
}

}  // namespace hy
