#pragma once
// What leaves the report window: the report line buffer as tab-separated text and an HTML table
// (the clipboard), drawn on any paint device and paginated for printing.
#include <string>

class QColor;
class QPainter;
class QPagedPaintDevice;
class QRectF;
class QString;

namespace hy {

// The buffer as text lines: cells separated by blanks or tabs by their distance.
std::string ReportBufferText();
// The buffer as an HTML table, one cell a column, for pasting into spreadsheets and documents.
QString ReportBufferHtml();

// -1 asks whether to clear or append; 0 appends; other values clear. False when cancelled.
// `cleared` (when given) tells whether the clipboard was cleared first.
bool CopyReportToClipboard(int mode, bool* cleared = nullptr);

// Pages of a report of `rows` rows at `lines_per_page` lines a page, and the lines of its last
// page. Lines per page of 0 or less is refused with a message (false).
bool ReportPageCount(int rows, int lines_per_page, int& pages, int& last_page_lines);

// Draws rows first_row.. into `area` of the painter, `pitch` device units a line, fonts at
// `point_size`; returns the rows drawn. `on_screen` draws highlight cells blue.
// `colours` false draws every cell in the text colour (black-only printing).
int PaintReportRows(QPainter& painter, const QRectF& area, int first_row, double pitch, double point_size,
                    unsigned back_colour = 0xFFFFFF, bool colours = true);
// Draws one report line: its cells at their tab positions (fractions of `width` from `left`) in
// their fonts and, when `colours`, their colours; the line's top at `y`.
void PrintReportLine(QPainter& painter, int row, double left, double width, double y, double point_size,
                     const QColor& fore, bool colours);

// Lines that fit on a page of the device with the report print font.
int ReportLinesPerPage(QPagedPaintDevice& device, double point_size);
// Prints the whole report, page by page, each page under the shared header line, with the page
// progress in the print dialog. False (with a message) when nothing could be printed.
// `lines_per_page` 0 takes what fits on the page; a larger value than fits is cut to what fits.
bool PrintTextReport(QPagedPaintDevice& device, double point_size, int* pages_printed = nullptr,
                     int lines_per_page = 0);

inline constexpr double kReportPrintPointSize = 9.0;
// Glyph cells are drawn at this multiple of the text size.
inline constexpr double kReportGlyphScale = 1.2;

}  // namespace hy
