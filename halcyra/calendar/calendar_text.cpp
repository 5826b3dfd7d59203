#include "halcyra/calendar/calendar_text.h"

#include <algorithm>
#include <cmath>

#include <QColor>
#include <QPainter>

#include "halcyra/calendar/calendar_request.h"
#include "halcyra/wheel/glyph_fonts.h"

namespace hy {

namespace {

DynamicReportClass& Report() { return DynamicReport(kCalendarRequestKind); }

// The cells are built by the event list's builder, which reads the program-wide column layout:
// the calendar's codes are put in for the one call and the user's layout is put back after it.
class CalendarColumns {
 public:
  explicit CalendarColumns(const std::vector<int>& codes) : saved_(DynamicColumnLayout()) {
    DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
    layout = DynamicColumnLayoutRecord{};
    layout.NumCols = static_cast<int>(std::min<std::size_t>(codes.size(), 25));
    for (int k = 1; k <= layout.NumCols; ++k) layout.Cols[static_cast<std::size_t>(k)].Type = codes[static_cast<std::size_t>(k - 1)];
  }
  ~CalendarColumns() { DynamicColumnLayout() = saved_; }
  CalendarColumns(const CalendarColumns&) = delete;
  CalendarColumns& operator=(const CalendarColumns&) = delete;

 private:
  DynamicColumnLayoutRecord saved_;
};

// The interpretation kind of the calendar's file; the transit, progression and direction files
// (kinds 7, 8, 9) hold the aspects' and house ingresses' texts, which the calendar file has not.
constexpr int kCalendarInterpKind = 10;

QColor FromBgr(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

int Brightness(std::uint32_t c) { return static_cast<int>(std::max({c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu})); }
bool IsLight(std::uint32_t c) { return Brightness(c) > 128; }

}  // namespace

std::uint32_t& CalendarBackground() {
  static std::uint32_t background = 0xFFFFFFu;
  return background;
}

QColor CalendarInk(std::uint32_t colour) { return CalendarInkOn(colour, CalendarBackground()); }

QColor CalendarInkOn(std::uint32_t colour, std::uint32_t background) {
  const std::uint32_t bg = background & 0xFFFFFFu;
  const std::uint32_t c = colour & 0xFFFFFFu;
  if (c == 0) return FromBgr(IsLight(bg) ? 0u : 0xFFFFFFu);
  if (c == 0xFFFFFFu) return FromBgr(bg);
  if (IsLight(bg) || IsLight(c)) return FromBgr(c);
  // The same hue at brightness 255 - its brightest component.
  const int m = Brightness(c);
  const double f = (255.0 - m) / m;
  auto part = [f](std::uint32_t v) { return std::clamp(static_cast<int>(std::nearbyint(f * v)), 0, 255); };
  return QColor(part(c & 0xFFu), part((c >> 8) & 0xFFu), part((c >> 16) & 0xFFu));
}

void SetCalendarInterpChart() {
  const InterpretationServices& hooks = InterpretationHooks();
  if (hooks.SetInterpChart) hooks.SetInterpChart(Report().RadixDynChart(), 0);
}

bool CalendarSignText(int point, int sign, std::string& text) {
  text.clear();
  const InterpretationServices& hooks = InterpretationHooks();
  if (!hooks.OpenInterpFile || !hooks.ReadInterpText || sign < 1 || sign > 12) return false;
  SetCalendarInterpChart();
  if (!hooks.OpenInterpFile(kCalendarInterpKind)) return false;
  bool no_text = true;
  hooks.ReadInterpText(17, point, sign, 0, text, no_text);
  if (no_text || text.empty()) {
    text.clear();
    return false;
  }
  return true;
}

void CalendarEventText(int line, std::string& title, std::string& text, bool& failed) {
  title.clear();
  text.clear();
  failed = false;
  DynamicReportClass& report = Report();
  if (line < 1 || line > report.TranEvents()) return;
  bool no_text = true;
  SetCalendarInterpChart();
  // A station carries a negative aspect number: the title builder looks up no aspect for it.
  GetEventInterp(report, line, title, text, no_text);
  if (title.empty()) {
    failed = true;
    std::string dummy;
    // Without interpretation files the title is still built from the point and aspect names.
    InterpretationServices saved = InterpretationHooks();
    InterpretationHooks() = InterpretationServices{};
    GetEventInterp(report, line, title, dummy, no_text);
    InterpretationHooks() = saved;
    text.clear();
    return;
  }
  if (no_text) text.clear();
  // A transiting planet entering a sign reads the calendar's own text of that passage.
  const DynamicEvent& ev = report.Event(line);
  const DynamicPoint* point = report.PointSet().DynP(ev.TranPoint);
  const bool transiting = ev.TrType == 1 || ev.TrType == 2 || ev.TrType == 3 || ev.TrType == 4 || ev.TrType == 8;
  if (ev.TrEventSym == 'S' && transiting && point && point->PType() == kDynChartPoint) {
    std::string own;
    if (CalendarSignText(point->P1(), ev.TrRaPoint - 200, own)) text = own;
  }
}

std::vector<DynamicCell> CalendarEventCells(int line, const std::vector<int>& codes, bool glyphs, bool colours) {
  if (line < 1 || line > Report().TranEvents()) return {};
  CalendarColumns columns(codes);
  return DynamicEventDrawnCells(Report(), line, glyphs, colours);
}

std::string CalendarEventSummary(int line) {
  const std::vector<DynamicCell> cells = CalendarEventCells(line, {10, 0, 3, 4}, false, false);
  std::string out;
  for (const DynamicCell& cell : cells) {
    std::string text;
    for (const DynamicCellPart& part : cell) text += part.Text;
    if (text.empty()) continue;
    if (!out.empty()) out += ' ';
    out += text;
  }
  return out;
}

namespace {

// Lays the line's cells out from x and draws them when `painter` is given, with `text_font` (its
// size replaced) for the texts and the glyph font for the glyphs. Gives the cells' left and right
// ends: the right is the last cell's end or the last text's, whichever is further.
void LayCalendarEventLine(QPainter* painter, const QFont& text_base, int x, int y, int line,
                          const CalendarLineLayout& layout, double pixel_size, bool colours, int& left,
                          int& right) {
  left = 99999;
  right = -99999;
  if (line < 1) return;
  std::vector<int> codes;
  for (const CalendarCell& c : layout.Cells) codes.push_back(c.Code);
  const std::vector<DynamicCell> cells = CalendarEventCells(line, codes, true, colours);
  QFont glyph_font = GlyphFont(10);
  glyph_font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixel_size))));
  QFont text_font = text_base;
  text_font.setPixelSize(glyph_font.pixelSize());
  text_font.setBold(false);
  const QColor ink = painter ? painter->pen().color() : QColor();
  const QFontMetrics glyph_metrics(glyph_font), text_metrics(text_font);
  // Where the text drawn so far ends: a cell whose room the cell before it overran (a type text
  // wider than its room at a readable size) moves right, a blank past it, keeping its width.
  int drawn_end = -99999;
  const int blank = text_metrics.horizontalAdvance(QLatin1Char(' '));
  for (std::size_t i = 0; i < cells.size() && i < layout.Cells.size(); ++i) {
    int x1 = static_cast<int>(std::lrint(x + layout.Cells[i].Left));
    int x2 = static_cast<int>(std::lrint(x + (i + 1 < layout.Cells.size() ? layout.Cells[i + 1].Left : layout.End)));
    QString texts;
    for (const DynamicCellPart& part : cells[i]) texts += QString::fromStdString(part.Text);
    if (!texts.isEmpty() && x1 < drawn_end + blank) {
      x2 += drawn_end + blank - x1;
      x1 = drawn_end + blank;
    }
    int cx = x1;
    for (const DynamicCellPart& part : cells[i]) {
      const QString text = part.Glyph ? GlyphText(part.Text) : QString::fromStdString(part.Text);
      const QFontMetrics& fm = part.Glyph ? glyph_metrics : text_metrics;
      if (painter) {
        painter->setFont(part.Glyph ? glyph_font : text_font);
        painter->setPen(part.Coloured ? CalendarInk(part.Colour) : ink);
        painter->drawText(cx, y + fm.ascent(), text);
      }
      cx += fm.horizontalAdvance(text);
    }
    if (!texts.isEmpty()) drawn_end = cx;
    left = std::min(left, x1);
    right = std::max(right, std::max(x2, cx));
  }
  if (painter) painter->setPen(ink);
}

}  // namespace

void DrawCalendarEventLine(QPainter& painter, int x, int y, int line, const CalendarLineLayout& layout,
                           double pixel_size, int line_height, bool colours, QRect& box) {
  box = QRect(99999, y, 0, line_height);
  int left = 0, right = 0;
  LayCalendarEventLine(&painter, painter.font(), x, y, line, layout, pixel_size, colours, left, right);
  if (left <= right) box = QRect(left, y, right - left, line_height);
}

int CalendarEventLineWidth(int line, const CalendarLineLayout& layout, double pixel_size, const QFont& text_font) {
  int left = 0, right = 0;
  LayCalendarEventLine(nullptr, text_font, 0, 0, line, layout, pixel_size, false, left, right);
  return left <= right ? right : 0;
}

}  // namespace hy
