#include "halcyra/pagedraw/aspect_grid.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include "halcyra/program/main_settings.h"
#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/aspects/aspect_queries.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/chartfiles/chart_text_export.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pagedraw/aspect_filter.h"
#include "halcyra/pagedraw/device_style.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/zodiac_ring.h"

namespace hy {

std::string FormatAngleHM(double orb, bool applying) {
  const double a = std::abs(orb);
  int degrees = static_cast<int>(std::floor(a));
  int minutes = static_cast<int>(std::lrint((a - degrees) * 60.0));
  if (minutes == 60) {
    ++degrees;
    minutes = 0;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d%c%02d", degrees, applying ? 'A' : 'S', minutes);
  return buf;
}

namespace {

std::vector<int> GridPoints(int slot) {
  std::vector<int> points;
  if (!IsValidSlot(slot)) return points;
  ChartSlot& s = ChartTable(slot);
  BuildDisplayedPoints(s, false);
  for (int k = 1; k <= s.DisplayedCount && k <= kMaxPoints; ++k) {
    const int p = s.DisplayList[static_cast<std::size_t>(k)];
    if (p >= 1 && p <= kMaxPoints && s.Longitude[static_cast<std::size_t>(p)] >= 0) points.push_back(p);
  }
  // Display order of a grid is point order, as lists show them.
  std::sort(points.begin(), points.end());
  return points;
}

QFont GridFont(double px, bool bold = false) {
  QFont f = GlyphFont(10, bold, false);
  f.setPixelSize(std::max(1, static_cast<int>(std::lrint(px))));
  return f;
}

void Centred(QPainter& p, QPointF at, const QString& text, const QFont& font, const QColor& colour) {
  if (text.isEmpty()) return;
  const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QPointF(at.x() - ink.center().x(), at.y() - ink.center().y()), text);
}

}  // namespace

GridDrawResult DrawAspectGrid(QPainter& painter, const GridDrawRequest& request) {
  GridDrawResult result;
  const bool two = request.Slot1 != request.Slot2;
  const bool half = request.HalfGrid && !two;
  const std::vector<int> cols = GridPoints(request.Slot1);
  const std::vector<int> rows = two ? GridPoints(request.Slot2) : cols;
  result.Columns = half ? static_cast<int>(cols.size()) + 1 : static_cast<int>(cols.size());
  result.Rows = static_cast<int>(rows.size());
  result.ColumnPoints = cols;
  result.RowPoints = rows;
  if (cols.empty() || rows.empty() || (half && cols.size() < 2)) return result;
  // A printed grid takes a while: the print-progress window says which stage it is at.
  const bool printing = request.DeviceKind == 2;
  if (printing) ShowStatusText("Drawing grid frame...");

  const double r = request.HalfSize;
  const double cx = request.CentreX, cy = request.CentreY;
  const std::size_t n = std::max(cols.size(), rows.size());
  const double cell = std::nearbyint(2 * r / (static_cast<double>(n) + 2));
  const double F = cell * 0.9;  // base size in pixels
  const QFont head_font = GridFont(0.85 * F, request.DeviceKind == 1);
  const int orb_kind = two && IsEventOrTransitChart(request.Slot2) ? kOrbTransiting : kOrbNatal;
  // Orbs of ten degrees or more take a digit more: their texts are drawn smaller.
  QFont orb_font = GridFont((MaxAspectOrb(orb_kind) > 10.01 ? 0.375 : 0.45) * F);
  const bool orbs_shown = QFontMetricsF(orb_font).height() > 7;
  QFont asp_font = GridFont(0.555 * F * (orbs_shown ? 1 : 2), true);
  const QColor black = DeviceQColor(0);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(black);
  pen.setWidthF(ScaledPenWidth(1));
  painter.setPen(pen);
  painter.setBrush(ToQColor(PageOutput().OutputBackColour));

  const AspectSet& set = AspectTables().Active;
  const AspectFilterRecord& filter = AspectFilter();
  AspectTestOptions options;
  options.Kind = orb_kind;
  options.IncludeDisabled = filter.Algorithm == 4 || filter.Algorithm == 5 || filter.Algorithm == 6;
  options.OnlyAspect = filter.Algorithm == 5 ? filter.Aspect : 0;

  std::vector<PointPair> pattern_pairs;
  if (filter.Algorithm == 6) {
    int count = 0;
    std::vector<PatternPointPair> pairs;
    FindChartPatterns(request.Slot1, request.Slot2, filter.AspectPattern, count, pairs, true);
    for (int k = 0; k < count && k < static_cast<int>(pairs.size()); ++k)
      pattern_pairs.emplace_back(pairs[static_cast<std::size_t>(k)].P1, pairs[static_cast<std::size_t>(k)].P2);
  }
  auto cell_aspect = [&](int p, int q, AspectResult& found) -> bool {
    found = FindAspectWithSet(set, request.Slot1, request.Slot2, p, q, options);
    if (found.Code <= 0 && !two && set.Header.Unidirectional)
      found = FindAspectWithSet(set, request.Slot2, request.Slot1, q, p, options);
    if (found.Code <= 0 || found.OrbAllowed == 0) return false;
    const AspectDefinition* def = set.At(found.Code);
    if (!def || (!def->Enabled && !options.IncludeDisabled)) return false;
    const float ratio = std::abs(found.Orb / found.OrbAllowed);
    return !IsAspectFilteredOut(filter, found.Code, found.Orb, ratio, found.Applying, pattern_pairs, p, q);
  };
  auto draw_cell = [&](QPointF centre, double ch, const AspectResult& a) {
    const AspectDefinition* def = set.At(a.Code);
    std::uint32_t colour = def->Colour;
    if (def->ID >= 1 && def->ID <= 26 && ColourTables().AspectColours[static_cast<std::size_t>(def->ID)] != 0)
      colour = ColourTables().AspectColours[static_cast<std::size_t>(def->ID)];
    QString glyph = def->ID >= 1 && def->ID <= 26 ? GlyphText(Glyphs().Aspect(def->ID)) : QString();
    if (glyph.isEmpty() && def->Glyph != 0) glyph = GlyphText(std::string(1, static_cast<char>(def->Glyph)));
    const QString shown = glyph.isEmpty() ? QString::fromStdString(def->Abbrev) : glyph;
    if (orbs_shown) {
      Centred(painter, QPointF(centre.x(), centre.y() - 0.2 * ch), shown, asp_font, DeviceQColor(colour));
      Centred(painter, QPointF(centre.x(), centre.y() + 0.25 * ch),
              QString::fromStdString(FormatAngleHM(a.Orb, a.Applying)), orb_font, black);
    } else {
      Centred(painter, centre, shown, asp_font, DeviceQColor(colour));
    }
    ++result.Aspects;
  };
  auto point_glyph = [&](int p) { return GlyphText(Glyphs().Point(p)); };
  auto point_colour = [&](int p) { return DeviceQColor(ColourTables().PointColours[static_cast<std::size_t>(p)]); };

  if (!half) {
    const double cw = 2 * r / (static_cast<double>(cols.size()) + 1);
    const double ch = 2 * r / (static_cast<double>(rows.size()) + 1);
    const double left = cx - r, top = cy - r;
    const double x0 = left + cw, y0 = top + ch, x1 = left + 2 * r, y1 = top + 2 * r;
    result.Left = static_cast<int>(std::lrint(x0));
    result.Top = static_cast<int>(std::lrint(y0));
    result.Width = static_cast<int>(std::lrint(x1 - x0));
    result.Height = static_cast<int>(std::lrint(y1 - y0));
    result.CellWidth = cw;
    result.CellHeight = ch;
    painter.drawRect(QRectF(x0, y0, x1 - x0, y1 - y0));
    for (std::size_t k = 1; k < cols.size(); ++k) painter.drawLine(QPointF(x0 + k * cw, y0), QPointF(x0 + k * cw, y1));
    for (std::size_t k = 1; k < rows.size(); ++k) painter.drawLine(QPointF(x0, y0 + k * ch), QPointF(x1, y0 + k * ch));
    if (!two) painter.drawLine(QPointF(x0, y0), QPointF(x1, y1));
    for (std::size_t k = 0; k < cols.size(); ++k)
      Centred(painter, QPointF(left + 1.5 * cw + k * cw, top + 0.5 * ch), point_glyph(cols[k]), head_font,
              point_colour(cols[k]));
    for (std::size_t k = 0; k < rows.size(); ++k)
      Centred(painter, QPointF(left + 0.5 * cw, top + 1.5 * ch + k * ch), point_glyph(rows[k]), head_font,
              point_colour(rows[k]));
    if (printing) ShowStatusText("Drawing aspects...");
    // With one chart the cells on and above the diagonal show every aspect the reports find, as they
    // find it; the filter of the page's aspects rules the cells below it.
    AspectTestOptions report_options;
    report_options.Kind = orb_kind;
    auto report_aspect = [&](int p, int q, AspectResult& found) {
      found = FindAspectWithSet(set, request.Slot2, request.Slot1, q, p, report_options);
      return found.Code > 0 && set.At(found.Code) != nullptr;
    };
    result.CellAspects.assign(cols.size() * rows.size(), 0);
    for (std::size_t i = 0; i < cols.size(); ++i) {
      for (std::size_t j = 0; j < rows.size(); ++j) {
        if (!two && i == j) continue;
        AspectResult a;
        const bool unfiltered = !two && j < i;
        if (!(unfiltered ? report_aspect(cols[i], rows[j], a) : cell_aspect(cols[i], rows[j], a))) continue;
        result.CellAspects[i * rows.size() + j] = a.Code;
        draw_cell(QPointF(x0 + (i + 0.5) * cw, y0 + (j + 0.5) * ch), ch, a);
      }
    }
  } else {
    const std::size_t m = cols.size();
    // With angles shown the cells are wider to hold the separation beside the aspect.
    const bool show_angles = MainSettings().ShowAnglesInGrid;
    const double room = request.MaxHalfWidth > r ? request.MaxHalfWidth : r;
    const double rx = show_angles ? std::min(std::nearbyint(1.8 * r), room) : r;
    // The cells divide the square into n + 2 steps each way; the triangle stands at the square's
    // bottom left, its top row (the first point's glyph) two steps below the square's top.
    const double steps = static_cast<double>(m) + 2;
    const double cw = 2 * rx / steps, ch = 2 * r / steps;
    const double gw = std::nearbyint(2 * rx - cw), gh = std::nearbyint(2 * r - 2 * ch);
    const double left = cx - rx, top = std::nearbyint(cy - r + 2 * ch);
    // Each half of a cell holds its text: the fonts are made to fit half a cell's width.
    auto fit = [&](QFont font, const QString& widest, double room) {
      while (font.pixelSize() > 4 && QFontMetricsF(font).horizontalAdvance(widest) > room)
        font.setPixelSize(font.pixelSize() - 1);
      return font;
    };
    const QFont angle_font = show_angles ? fit(GridFont(0.4 * F), "00'00\"", cw * 0.46) : GridFont(0.4 * F);
    if (show_angles) {
      orb_font = fit(orb_font, "00A00", cw * 0.46);
      asp_font = fit(asp_font, QStringLiteral("\u26BC"), cw * 0.4);
    }
    result.Left = static_cast<int>(std::lrint(left + cw));
    result.Top = static_cast<int>(std::lrint(top + ch));
    result.Width = static_cast<int>(gw);
    result.Height = static_cast<int>(gh);
    result.CellWidth = cw;
    result.CellHeight = ch;
    // The frame: the left column, the staircase of cells and the diagonal of the glyph cells above it,
    // filled with the page's background.
    const QPolygonF frame({QPointF(left, top), QPointF(std::nearbyint(left + 2 * cw), top),
                           QPointF(left + gw, std::nearbyint(top + gh - ch)), QPointF(left + gw, top + gh),
                           QPointF(left, top + gh), QPointF(left, top)});
    painter.drawPolygon(frame);
    // Row k from the bottom: its top line runs to its last cell; column k: its line rises to the
    // glyph cell at its head.
    for (std::size_t k = 1; k <= m; ++k) {
      const double y = top + static_cast<double>(m - k + 1) * ch;
      painter.drawLine(QPointF(left + cw, y), QPointF(left + static_cast<double>(m - k + (k == 1 ? 1 : 2)) * cw, y));
      const double x = left + static_cast<double>(k) * cw;
      painter.drawLine(QPointF(x, top + gh), QPointF(x, top + static_cast<double>(k - (k == 1 ? 0 : 1)) * ch));
    }
    // Glyphs on the diagonal at the head of each column (each at the end of its own row), and at the
    // left of each row (every point but the first, which has no row).
    for (std::size_t k = 0; k < m; ++k)
      Centred(painter, QPointF(left + cw * (k + 1.5), top + ch * (k + 0.5)), point_glyph(cols[k]), head_font,
              point_colour(cols[k]));
    for (std::size_t k = 1; k < m; ++k)
      Centred(painter, QPointF(left + cw * 0.5, top + ch * (k + 0.5)), point_glyph(cols[k]), head_font,
              point_colour(cols[k]));
    // Row i (1..m-1) holds point i against the points before it. With angles shown the aspect takes
    // the left half of its cell and the separation the right half.
    if (printing) ShowStatusText("Drawing aspects...");
    for (std::size_t i = 1; i < m; ++i) {
      const double row_centre = top + ch * (static_cast<double>(i) + 0.5);
      for (std::size_t j = 0; j < i; ++j) {
        const double x = left + cw * ((show_angles ? 1.25 : 1.5) + static_cast<double>(j));
        AspectResult a;
        if (show_angles) {
          // The separation: whole degrees over the fraction.
          const double sep = OrderedPointSeparation(request.Slot1, request.Slot1, cols[i], cols[j],
                                                    MainSettings().AngleBaseTo180);
          const double whole = std::floor(sep);
          const double fraction = sep - whole;
          QString second;
          if (MainSettings().AngleInDMS) {
            const int total = static_cast<int>(std::lrint(fraction * 3600.0));
            second = QString("%1'%2\"").arg(total / 60, 2, 10, QChar('0')).arg(total % 60, 2, 10, QChar('0'));
          } else {
            second = QString::number(fraction, 'f', 4).mid(1, 5);
          }
          const double y = row_centre + 0.25 * ch;
          Centred(painter, QPointF(x + 0.5 * cw, y - 0.43 * ch),
                  QString::number(static_cast<int>(whole)) + QChar(0x00B0), angle_font, black);
          Centred(painter, QPointF(x + 0.5 * cw, y), second, angle_font, black);
        }
        if (cell_aspect(cols[i], cols[j], a)) draw_cell(QPointF(x, row_centre), ch, a);
      }
    }
  }
  painter.restore();
  result.OrbTextPixels = orb_font.pixelSize();
  return result;
}

bool DrawGridPageObject(const PageDrawArgs& args, bool half_grid, GridRecord& grid, std::string& error) {
  const PageObject& object = args.object;
  const PageOutputState& out = PageOutput();
  const double L = out.DrawLeft, T = out.DrawTop, W = out.DrawWidth, H = out.DrawHeight;
  if (W <= 0 || H <= 0) {
    error = "The page has no drawing area.";
    return false;
  }
  const double w = std::nearbyint(W * object.Length(1) / 2), h = std::nearbyint(H * object.Length(2) / 2);
  double cx = std::nearbyint(W * object.Origin(1) + L + w), cy = std::nearbyint(H * object.Origin(2) + T + h);
  const double r = std::min(w, h);
  if (cx - r < L) cx = L + r;
  if (cx + r > L + W) cx = L + W - r;
  if (cy - r < T) cy = T + r;
  if (cy + r > T + H) cy = T + H - r;
  auto slot_of = [&](int place) {
    const int position = object.ChartNum(place);
    return position >= 1 && position < static_cast<int>(args.chart_slots.size())
               ? static_cast<int>(args.chart_slots[static_cast<std::size_t>(position)])
               : 0;
  };
  GridDrawRequest request;
  request.Slot1 = slot_of(1);
  request.Slot2 = object.NumCharts() >= 2 ? slot_of(2) : request.Slot1;
  if (!IsValidSlot(request.Slot2)) request.Slot2 = request.Slot1;
  // The hit tests find the grid's charts again by these (a chart id, or minus a work slot).
  auto ref_of = [](int slot) {
    return IsValidSlot(slot) && ChartTable(slot).ChartId > 0 && slot <= kLastListSlot ? ChartTable(slot).ChartId : -slot;
  };
  grid.ChartRef1 = ref_of(request.Slot1);
  grid.ChartRef2 = ref_of(request.Slot2);
  request.HalfGrid = half_grid && object.NumCharts() <= 1;
  request.CentreX = cx;
  request.CentreY = cy;
  request.HalfSize = r;
  request.MaxHalfWidth = std::min(w, std::min(cx - L, L + W - cx));
  request.DeviceKind = args.device_kind;
  // A superimposed second chart is compared in a turned copy; its own slot stays as it is.
  int turned = -1;
  if (request.Slot2 != request.Slot1) {
    const double angle = WheelSuperimposeAngle(request.Slot2, request.Slot1);
    if (angle > 0) {
      turned = AllocTempChartSlot();
      CopyChartSlot(request.Slot2, turned, false, false);
      RotateChartPositions(ChartTable(turned), angle, NumPoints());
      request.Slot2 = turned;
    }
  }
  // The object's point files choose the points of each chart for this drawing only.
  const PointSelection saved = PointSelections().DisplayedPoints;
  const GridDrawResult result = [&] {
    const std::string file = SafeDataFileName(TrimBlanks(object.PointsFile(1)));
    if (!file.empty()) LoadChartPointSelection(request.Slot1, file, "");
    return DrawAspectGrid(args.painter, request);
  }();
  PointSelections().DisplayedPoints = saved;
  FreeTempChartSlot(turned);
  grid.Left = result.Left;
  grid.Top = result.Top;
  grid.Width = result.Width;
  grid.Height = result.Height;
  grid.HalfGrid = request.HalfGrid;
  grid.CellWidth = result.CellWidth;
  grid.CellHeight = result.CellHeight;
  grid.ColumnPoints.assign(result.ColumnPoints.begin(), result.ColumnPoints.end());
  grid.RowPoints.assign(result.RowPoints.begin(), result.RowPoints.end());
  grid.CellAspects.assign(result.CellAspects.begin(), result.CellAspects.end());
  return true;
}

}  // namespace hy
