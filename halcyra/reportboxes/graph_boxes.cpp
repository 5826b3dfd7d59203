// The graphs of a chart page that draw straight on the page output rather than through the report
// table: the balance of quadrants and hemispheres.
#include "halcyra/reportboxes/graph_boxes.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintDevice>
#include <QPen>
#include <cmath>

#include "halcyra/app/rulerships.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_output.h"

namespace hy {

namespace {

// Rounds halves to even, as every coordinate of the graphs does.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

bool IsShownPoint(const ChartSlot& slot, int p) {
  const int column = slot.Record.Coordinates == 2 ? 2 : 1;
  return PointSelections().DisplayedPoints.IsSelected(p, column);
}

// Screen pictures drawn at a high-DPI resolution say so by their dots per inch (a tabulation does, a
// chart page scales through its own layout): text and pens follow, so a graph reads the same at any
// scale.
double ScreenDensity(QPainter& painter, int device_kind) {
  if (device_kind != kOutputScreen || !painter.device()) return 1.0;
  return std::max(1.0, painter.device()->logicalDpiY() / 96.0);
}

QColor PageForeColour() {
  const std::uint32_t c = PageOutput().OutputForeColour;
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

QuadrantCounts CountQuadrants(int chart_slot, bool weighted) {
  QuadrantCounts counts;
  if (!IsValidSlot(chart_slot)) return counts;
  const ChartSlot& chart = ChartTable(chart_slot);
  if (weighted) LoadWeightsFile();
  const double asc = chart.Longitude[22];
  const double mc = chart.Longitude[23];
  for (int p = 1; p <= NumPoints(); ++p) {
    if (!IsValidPointNumber(p) || !IsShownPoint(chart, p)) continue;
    const double lon = chart.Longitude[static_cast<std::size_t>(p)];
    if (lon < 0) continue;  // a point that failed to calculate has no place
    // The angles themselves mark the divisions; they never count.
    if (p >= 22 && p <= 25) continue;
    const int w = weighted && p <= 100 ? RulershipTables().PointWeights[static_cast<std::size_t>(p - 1)] : 1;
    const bool below = FMod(lon - asc, 360.0) < 180.0;
    const bool east = FMod(lon - mc, 360.0) < 180.0;
    counts.Cell[east ? 1 : 0][below ? 1 : 0] += w;
  }
  return counts;
}

void DrawQuadrantsGraph(QPainter& painter, int device_kind, int chart_slot, const PageObject& object,
                        const QRect& rect) {
  const QuadrantCounts c = CountQuadrants(chart_slot, object.Weighted());
  const int L = rect.left(), T = rect.top();
  const double W = rect.width(), H = rect.height();
  const int yc = RoundEven(T + 0.5 * H);
  const int r = RoundEven(0.45 * H);
  const int d = RoundEven(r / 2.5);

  painter.save();
  painter.setBrush(Qt::NoBrush);  // outlines: what lies under the object stays visible
  QPen pen(PageForeColour());
  const double density = ScreenDensity(painter, device_kind);
  pen.setWidthF(std::max(1.0, PageOutput().PenWidthFactor) * density);
  QFont font = painter.font();
  font.setBold(false);
  // The printer takes the size as it stands; every other device scales it like the page's text.
  const double points = device_kind == 2 ? object.FontSize() : object.FontSize() * 0.8;
  font.setPixelSize(std::max(1, RoundEven(PagePointsToPixels(points) * density)));
  painter.setFont(font);
  const int h = QFontMetrics(font, painter.device()).height();
  const int hh = RoundEven(h / 2.0);

  // x is the horizontal centre of a number, y its top.
  auto number = [&](int value, int x, int y) {
    const QString text = QString::number(static_cast<std::int16_t>(value));
    painter.drawText(QRect(x - 4 * h, y, 8 * h, h), Qt::AlignHCenter | Qt::AlignTop, text);
  };
  const int eb = c.Cell[1][1], ea = c.Cell[1][0], wa = c.Cell[0][0], wb = c.Cell[0][1];
  for (int i = 0; i < 3; ++i) {
    const int x = RoundEven(L + i * W / 3.0);
    const int xc = RoundEven(x + W / 6.0);
    painter.setPen(pen);
    painter.drawEllipse(QRect(xc - r, yc - r, 2 * r, 2 * r));
    if (i != 1) painter.drawLine(xc - r, yc, xc + r, yc);
    if (i != 2) painter.drawLine(xc, yc - r, xc, yc + r);
    painter.setPen(PageForeColour());
    if (i == 0) {
      number(eb, xc - d, yc + d - hh);
      number(ea, xc - d, yc - d - hh);
      number(wa, xc + d, yc - d - hh);
      number(wb, xc + d, yc + d - hh);
    } else if (i == 1) {
      number(eb + ea, xc - d, yc - hh);  // the eastern half, left as on a wheel
      number(wb + wa, xc + d, yc - hh);
    } else {
      number(eb + wb, xc, yc + d - hh);  // below the horizon, at the bottom
      number(ea + wa, xc, yc - d - hh);
    }
  }
  painter.restore();
}

}  // namespace hy
