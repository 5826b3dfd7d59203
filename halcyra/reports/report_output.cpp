/*
 * Turns the filled line buffer into clipboard text, an HTML table, or drawn lines on screen and
 * paper. Two helpers give a cell's content: CellDrawText for drawing and HTML, CellPlainText for
 * plain text. Printing runs from PrintTextReport, which works out the page layout, through
 * PaintReportRows, which fills one area with whole rows, to PrintReportLine, which places the
 * cells. The buffer is read here and left unchanged. In every format a cell with a negative left
 * edge joins the one before it.
 */
#include "halcyra/reports/report_output.h"

#include <QClipboard>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>

#include <cmath>

#include "halcyra/foundation/clipboard_choice.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/output_messages.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_headers.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "platform/file_io.h"

namespace hy {

namespace {

// The drawable text of a cell (UTF-8).
std::string CellDrawText(int c) {
  const ReportLineBufferRecord& b = ReportLineBuffer();
  if (b.CellFont[c] == kReportTextFont) return b.CellText[c];
  return GlyphText(b.CellText[c]).toStdString();
}

// The plain-text form of a cell: glyphs become their text equivalents.
std::string CellPlainText(int c) {
  const ReportLineBufferRecord& b = ReportLineBuffer();
  const std::string& text = b.CellText[c];
  if (b.CellFont[c] == kReportTextFont) return text;
  if (b.CellFont[c] == kReportExtraFont) {
    // The code is searched among the extra points and gives the first four bytes of the
    // abbreviation; a code not found falls back to the drawn form.
    for (int i = 1; i <= Glyphs().NumExtraPoints(); ++i)
      if (Glyphs().ExtraChar(i) == text) return Glyphs().ExtraAbbr(i).substr(0, 4);
    return GlyphText(text).toStdString();
  }
  std::string out;
  for (char ch : text) {
    if (static_cast<unsigned char>(ch) < 128) {
      out += ch;
    } else {
      const std::string t = Glyphs().GlyphToText(std::string(1, ch));
      out += t.empty() ? GlyphText(std::string(1, ch)).toStdString() : t;
    }
  }
  return out;
}

// Maps the distance between two left edges, not the blank space between texts, to separators. For
// cells at 0.02 and 0.25 the first gap gives a blank and the second, 0.23, three tabs. A cell left
// of the one before it gives nothing.
std::string Separator(double gap) {
  if (gap <= 0.01) return "";
  if (gap <= 0.02) return " ";
  if (gap <= 0.1) return "\t";
  if (gap <= 0.2) return "\t\t";
  if (gap <= 0.3) return "\t\t\t";
  if (gap <= 1.0) return "\t\t\t\t";
  return "";
}

QColor CellColour(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QFont CellFont(int font, double point_size) {
  // Symbols are drawn a little larger than text so that they read as well as the letters beside them.
  const double size = font == kReportTextFont ? point_size : point_size * kReportGlyphScale;
  QFont f = font == kReportTextFont ? QFont(WheelTextFamily()) : GlyphFont(size);
  // The text font is built from its family alone and gets its size here; at 9 points a glyph cell
  // becomes 10.8.
  f.setPointSizeF(size);
  f.setBold(ReportStyleSwitches().BoldOn);
  return f;
}

}  // namespace

std::string ReportBufferText() {
  const ReportLineBufferRecord& b = ReportLineBuffer();
  std::string out;
  for (int r = 1; r <= b.RowCount; ++r) {
    double previous = 0.0;
    for (int c = b.RowStart[r]; c < b.RowEnd(r); ++c) {
      if (b.CellX[c] >= 0) {
        out += Separator(b.CellX[c] - previous);
        previous = b.CellX[c];
      }
      out += CellPlainText(c);
    }
    out += "\r\n";
  }
  return out;
}

QString ReportBufferHtml() {
  const ReportLineBufferRecord& b = ReportLineBuffer();
  QString html = "<html><body><table>";
  for (int r = 1; r <= b.RowCount; ++r) {
    html += "<tr>";
    QString cell;
    bool open = false;
    for (int c = b.RowStart[r]; c < b.RowEnd(r); ++c) {
      // A placed cell closes the column before it; cells with a negative edge are added to the
      // open one. The three cells of AddPointPositionCells, placed at 0 or more, thus share one
      // column.
      if (b.CellX[c] >= 0 && open) {
        html += "<td>" + cell + "</td>";
        cell.clear();
      }
      open = true;
      // Escaped before the font tag goes round it, or the tag itself would be escaped.
      QString t = QString::fromStdString(CellDrawText(c)).toHtmlEscaped();
      if (ReportStyleSwitches().ColorsOn && b.CellColour[c] != 0)
        t = QString("<font color=\"%1\">%2</font>").arg(CellColour(b.CellColour[c]).name(), t);
      cell += t;
    }
    if (open) html += "<td>" + cell + "</td>";
    html += "</tr>";
  }
  html += "</table></body></html>";
  return html;
}

bool CopyReportToClipboard(int mode, bool* cleared) {
  bool clear = false;
  // On cancel neither the clipboard nor cleared is touched.
  if (!ChooseClipboardClear(mode, clear)) return false;
  if (cleared) *cleared = clear;
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QString prefix = clear ? QString() : clipboard->text();
  ReportText() = prefix.toStdString() + ReportBufferText();
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(ReportText()));
  // The HTML holds this report alone, so it is left out when appending: it would lack the earlier
  // text.
  if (clear) data->setHtml(ReportBufferHtml());
  clipboard->setMimeData(data);
  return true;
}

bool ReportPageCount(int rows, int lines_per_page, int& pages, int& last_page_lines) {
  pages = 0;
  last_page_lines = 0;
  if (lines_per_page <= 0) {
    ShowMessage("The page is too small for a line of the report at the report print font size.\r\n\r\nChoose a "
                "larger paper size, smaller margins or a smaller font.",
                kMbOk | kMbIconExclamation, "Print");
    return false;
  }
  // Every line is printed: a line or two past a full page open a page of their own.
  const int lines = std::max(rows, 0);
  // Rounds up: 101 rows at 50 a page give 3 pages with 1 line on the last. An empty report still
  // takes one page, with 0 lines.
  pages = std::max(1, (lines + lines_per_page - 1) / lines_per_page);
  last_page_lines = lines - (pages - 1) * lines_per_page;
  return true;
}

void PrintReportLine(QPainter& painter, int row, double left, double width, double y, double point_size,
                     const QColor& fore, bool colours) {
  const ReportLineBufferRecord& b = ReportLineBuffer();
  if (row < 1 || row > b.RowCount) return;
  double x = left;
  for (int c = b.RowStart[row]; c < b.RowEnd(row); ++c) {
    if (b.CellX[c] >= 0) x = left + b.CellX[c] * width;
    const QFont font = CellFont(b.CellFont[c], point_size);
    painter.setFont(font);
    QColor colour = fore;
    if (colours && ReportStyleSwitches().ColorsOn && b.CellColour[c] != 0) colour = CellColour(b.CellColour[c]);
    if (b.CellHighlight[c]) colour = Qt::blue;
    painter.setPen(colour);
    const QString text = QString::fromStdString(CellDrawText(c));
    const QFontMetricsF metrics(font, painter.device());
    // drawText expects the baseline, while y is the top of the line, hence the ascent.
    painter.drawText(QPointF(x, y + metrics.ascent()), text);
    x += metrics.horizontalAdvance(text);
  }
}

int PaintReportRows(QPainter& painter, const QRectF& area, int first_row, double pitch, double point_size,
                    unsigned back_colour, bool colours) {
  const ReportLineBufferRecord& b = ReportLineBuffer();
  painter.save();
  painter.setClipRect(area);
  // A dark background takes white text; the colour is chosen afresh for every redraw.
  const int brightness = ((back_colour & 0xFF) + ((back_colour >> 8) & 0xFF) + ((back_colour >> 16) & 0xFF)) / 3;
  const QColor fore = brightness < 129 ? Qt::white : Qt::black;
  int drawn = 0;
  double y = area.top();
  // A row is drawn if it fits whole; the half unit absorbs rounding in the sum of pitches.
  for (int r = std::max(first_row, 1); r <= b.RowCount && y + pitch <= area.bottom() + 0.5; ++r, y += pitch) {
    PrintReportLine(painter, r, area.left(), area.width(), y, point_size, fore, colours);
    ++drawn;
  }
  painter.restore();
  return drawn;
}

int ReportLinesPerPage(QPagedPaintDevice& device, double point_size) {
  // Measured on the device without opening it: the printer is opened only to print.
  const QFontMetricsF metrics(CellFont(kReportTextFont, point_size), &device);
  // Leaves 0.5% of the height at top and bottom. At height 1000 and a line of 20 this is 990, so
  // 49 lines less 3 give 46. PrintTextReport repeats the calculation, and the two must stay in
  // step.
  const double usable = device.height() * (1.0 - 2 * 0.005);
  return static_cast<int>(usable / metrics.height()) - 3;
}

bool PrintTextReport(QPagedPaintDevice& device, double point_size, int* pages_printed, int lines_per_page) {
  const ReportLineBufferRecord& b = ReportLineBuffer();
  QPainter painter;
  if (!painter.begin(&device)) {
    ShowPrinterNotOpened();
    return false;
  }
  const QFontMetricsF metrics(CellFont(kReportTextFont, point_size), &device);
  const double pitch = metrics.height();
  const double usable = device.height() * (1.0 - 2 * 0.005);
  int per_page = static_cast<int>(usable / pitch) - 3;
  if (lines_per_page > 0 && lines_per_page < per_page) per_page = lines_per_page;
  int pages = 0, last = 0;
  if (!ReportPageCount(b.RowCount, per_page, pages, last)) {
    painter.end();
    return false;
  }
  // Black-only printing (chosen in the print dialog) leaves the cell colours out.
  const bool colours = PrintColourDepth() == 0.0f || PrintColourDepth() > 2.0f;
  // Every page starts with the shared header line; the rows start two lines below it.
  const double top = device.height() * 0.005;
  // The extra unit of height keeps the last of per_page rows from failing the fit test in
  // PaintReportRows.
  const QRectF area(0, top + 2 * pitch, device.width(), per_page * pitch + 1);
  int row = 1;
  for (int page = 1; page <= pages; ++page) {
    // The painter already stands on page one after begin.
    if (page > 1) device.newPage();
    ShowStatusText(PageProgressText(page));
    PrintPageHeader(painter, page, 0, top, device.width(), point_size);
    // The returned count moves row on to the first line of the next page.
    row += PaintReportRows(painter, area, row, pitch, point_size, 0xFFFFFF, colours);
    if (pages_printed) *pages_printed = page;
  }
  painter.end();
  return true;
}

}  // namespace hy
