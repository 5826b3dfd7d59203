/*
 * Prints the map in display order, starting a page whenever the next row would not fit. A page
 * begins with its number, title and date scale, and the rows follow from the position the scale
 * leaves. The scale has to come before the rows, because it fills in the view's period and date
 * marks for the paper.
 */
#include "halcyra/dynamicviews/time_map_print.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamicviews/time_map_drawing.h"
#include "halcyra/dynamicviews/time_map_output.h"
#include "halcyra/dynamicviews/time_map_scale.h"
#include "halcyra/wheel/glyph_fonts.h"

namespace hy {

// Cuts at the CR LF pairs, skipping both characters. No space is added after "for", so "A\r\n
// B\r\nC\r\n" gives "Time Map for B; C".
std::string TimeMapTitle(const std::string& header) {
  std::string title = "Time Map for";
  const std::size_t first = header.find("\r\n");
  if (first == std::string::npos) return title;
  const std::size_t second = header.find("\r\n", first + 2);
  if (second == std::string::npos) return title;
  title += header.substr(first + 2, second - first - 2) + "; ";
  const std::size_t third = header.find("\r\n", second + 2);
  if (third != std::string::npos) title += header.substr(second + 2, third - second - 2);
  return title;
}

bool PrintMap(DynamicReportClass& report, TimeMapView& view, QPainter& painter, std::string& error) {
  auto* device = dynamic_cast<QPagedPaintDevice*>(painter.device());
  if (!painter.isActive() || !device) {
    error = "The output device is not ready.";
    return false;
  }
  // The printable area in device units: the painter's window starts at the margins.
  const QRect area = painter.viewport();
  const double width = area.width();
  const double bottom = area.height();
  MapOutput out(painter, true, GlyphFont(view.ReportFontSize), 0xFFFFFFu);
  out.SetFontSize(view.ReportFontSize);
  const double h = out.TextHeight("X");
  double y = 0;
  int page = 0;
  const int count = MapLineCount();
  for (int p = 1; p <= count && p < static_cast<int>(view.Order.LineOrder.size()); ++p) {
    // A row takes two text heights and may end exactly at the bottom: with h 20 and bottom 1000, a
    // row at 960 still fits, one at 961 does not.
    if (p == 1 || y + 2 * h > bottom) {
      ++page;
      // The painter already stands on the first page, so only later ones are requested.
      if (page > 1 && !device->newPage()) {
        error = "A new page could not be started.";
        return false;
      }
      // The rows before a page break may have left another font size, weight or colour on the
      // output.
      out.SetFontSize(view.ReportFontSize);
      out.SetBold(false);
      out.SetForeColor(0);
      // The page line: the program and the page number at the right.
      const QString page_text = QString("Page %1").arg(page);
      out.CurrentX = width - out.TextWidth(page_text);
      out.CurrentY = 0;
      out.Print(page_text);
      out.CurrentX = 0;
      out.CurrentY = h * 1.5;
      out.SetBold(true);
      out.Print(QString::fromStdString(TimeMapTitle(DynamicHeaderText())));
      out.SetBold(false);
      out.CurrentY = h * 3;
      DrawTimemap(report, true, width, out, QRectF(), view.PeriodDays, view.MarkFractions, view.MarkCount);
      out.SetBold(false);
      y = out.CurrentY;
    }
    DrawMapLine(report, view, out, true, p, y, view.Order.LineMarked[static_cast<std::size_t>(p)], width);
  }
  return painter.end();
}

}  // namespace hy
