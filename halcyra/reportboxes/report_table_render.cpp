/*
 * Draws the filled report table from the shared store into pixel rectangles on the open page
 * output. A page object is first turned into its pixel rectangle; the frame step then draws
 * outline and rules and returns a smaller content rectangle, in which cell texts and shapes are
 * laid out. Rows share the height evenly and columns are fractions of the width. Before any text
 * is drawn, the font catalogue is rescaled to fit columns and rows, so font sizes are shared
 * state. Link cells are reported through callbacks that must be installed beforehand.
 */
#include "halcyra/reportboxes/report_table_render.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <map>

#include "halcyra/calc/chart_table.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_fonts.h"

namespace hy {

namespace {

ReportLinkSink& LinkSink() {
  static ReportLinkSink sink;
  return sink;
}
std::function<void()>& LinkClearer() {
  static std::function<void()> clearer;
  return clearer;
}

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Red sits in the lowest byte: 0x0000FF is red and 0xFF0000 blue, the reverse of Qt's own QRgb
// order.
QColor Rgb(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A colour as the output shows it: black on a dark background turns to the output's fore colour,
// a monochrome output draws everything in it, and a dark colour on a dark screen is turned bright.
QColor DeviceColour(std::uint32_t c) {
  const PageOutputState& out = PageOutput();
  if (!out.ColourOutput) return Rgb(out.OutputForeColour);
  if (c == 0) return Rgb(out.OutputForeColour);
  return Rgb(OutputDeviceColor(c));
}

// The gap between the lines of a double rule or frame. It follows the shorter side of the drawing
// area: 1800 pixels give floor(3.6 + 1) = 4. The added 1 keeps it above 0 on a small output.
int RuleGap() {
  const PageOutputState& out = PageOutput();
  return static_cast<int>(std::floor(std::min(out.DrawWidth, out.DrawHeight) * 0.002 + 1));
}

bool IsGlyphFontName(const std::string& name) {
  return name == FontManagerClass::StdTTFont() || name == FontManagerClass::StdAstFont() || name == "KvForceTrueType";
}

// The device font of catalogue entry `index` at its current (scaled) size in pixels.
QFont CatalogueFont(int index) {
  FontManagerClass& fm = FontManager();
  // Font numbers start at 1, and one outside the catalogue falls back to entry 1. An empty
  // catalogue has no entry 1 either, so the test below must come before Catalog is asked.
  if (index < 1 || index > fm.CatalogCount()) index = 1;
  QFont font;
  if (fm.CatalogCount() == 0) {
    font.setFamily(WheelTextFamily());
    font.setPixelSize(12);
    return font;
  }
  const FontRecord& r = fm.Catalog(index);
  if (IsGlyphFontName(r.Name())) {
    font.setFamilies(GlyphFontFamilies());
  } else {
    QStringList families{WheelTextFamily()};
    families += GlyphFontFamilies();
    font.setFamilies(families);
  }
  font.setPixelSize(std::max(1, RoundEven(r.FSize())));
  font.setBold(r.Bold());
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QString CellText(const ReportTableCell& cell) {
  FontManagerClass& fm = FontManager();
  // Glyph conversion hangs on the same name test that CatalogueFont uses to choose its families,
  // so the text's encoding and its font must be changed together.
  if (cell.Font >= 1 && cell.Font <= fm.CatalogCount() && IsGlyphFontName(fm.Catalog(cell.Font).Name()))
    return GlyphText(cell.Text);
  return QString::fromStdString(cell.Text);
}

// The largest share (at most 1) of the current font sizes at which every run of cells fits its column.
template <typename FontOf>
double FitFactor(const ReportTableStore& s, double W, double font_size, FontOf&& font_of) {
  // Cells are first added up into runs, because several may follow one another in one column; each
  // run then sets a limit and the smallest wins. Columns ending at 0.2 and 0.5 with W = 500 leave
  // 150 pixels, less 2 as a margin, so a run 185 wide allows 148 / 185 = 0.8. The fonts must
  // already have the size being tested.
  std::map<std::pair<int, int>, double> runs;  // (row, column index) -> width of its cells
  int last_row = -1, last_j = 0;
  for (int i = 1; i <= s.CellCount; ++i) {
    const ReportTableCell& cell = s.Cells[static_cast<std::size_t>(i)];
    const int table = TableOfRow(cell.Row);
    if (table < 1) break;
    const ReportTableInfo& t = s.Tables[static_cast<std::size_t>(table)];
    int j = last_j;
    // A column number below 1 means that the cell continues the one before it and counts towards
    // that column. With no earlier cell in its row there is no run to join, and it is left out.
    if (cell.Column >= 1.0f) j = RoundEven(t.FirstColumn + cell.Column - 1);
    else if (cell.Row != last_row) continue;
    if (j < 1 || j > s.ColumnCount) break;
    last_row = cell.Row;
    last_j = j;
    runs[{cell.Row, j}] += QFontMetricsF(font_of(cell.Font)).horizontalAdvance(CellText(cell));
  }
  double fit = 1.0;
  // A text may run into a neighbouring column of its row that holds nothing: a right-aligned one to
  // the left, a left-aligned one to the right, a centred one equally both ways.
  auto width_of = [&](const ReportTableInfo& t, int j) {
    if (j < t.FirstColumn || j >= t.FirstColumn + t.ColumnCount) return 0.0;
    const double left = j == t.FirstColumn ? 0.0 : s.Columns[static_cast<std::size_t>(j - 1)].RightEdge;
    return std::max(0.0, (s.Columns[static_cast<std::size_t>(j)].RightEdge - left) * W);
  };
  auto free_width = [&](int row, const ReportTableInfo& t, int j) {
    return runs.count({row, j}) ? 0.0 : width_of(t, j);
  };
  for (const auto& [key, width] : runs) {
    if (width <= 0) continue;
    const int row = key.first, j = key.second;
    const ReportTableInfo& t = s.Tables[static_cast<std::size_t>(TableOfRow(row))];
    const ReportTableColumn& col = s.Columns[static_cast<std::size_t>(j)];
    const double left = j == t.FirstColumn ? 0.0 : s.Columns[static_cast<std::size_t>(j - 1)].RightEdge;
    double room = width_of(t, j);
    // A column narrower than one character (a separator such as the "/" between two glyphs) is
    // meant to be spilled over.
    if (room < font_size && col.RightEdge > left) continue;
    // Centred text grows equally to both sides, so only twice the smaller free neighbour helps: 40
    // free pixels on the left and 10 on the right add 20.
    if (col.Alignment == 0) room += free_width(row, t, j + 1);
    else if (col.Alignment == 1) room += free_width(row, t, j - 1);
    else room += 2 * std::min(free_width(row, t, j - 1), free_width(row, t, j + 1));
    room -= 2;
    // A column of no width has only an anchor, so its text may use everything from there to the
    // content's right edge. This replaces the room worked out above.
    if (col.RightEdge <= left) room = W * (1.0 - col.TextAnchor) - 2;  // a text that starts at an edge
    if (room > 0) fit = std::min(fit, room / width);
  }
  return std::max(fit, 0.05);
}

}  // namespace

void SetReportLinkSink(ReportLinkSink sink) { LinkSink() = std::move(sink); }
void SetReportLinkClearer(std::function<void()> clearer) { LinkClearer() = std::move(clearer); }

// QRect takes its corners as inclusive, hence the minus 1. With DrawWidth 1000, DrawLeft 10,
// origin 0.1 and length 0.25, left is 110 and right 360, and the rectangle covers pixels 110 to
// 359, 250 in all.
QRect PageObjectPixelRect(const PageObject& object) {
  const PageOutputState& out = PageOutput();
  const int left = RoundEven(out.DrawWidth * object.Origin(1) + out.DrawLeft);
  const int top = RoundEven(out.DrawHeight * object.Origin(2) + out.DrawTop);
  const int right = RoundEven(out.DrawWidth * object.Length(1) + left);
  const int bottom = RoundEven(out.DrawHeight * object.Length(2) + top);
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect DrawObjectFrame(QPainter& painter, const PageObject& object, const QRect& object_rect) {
  const PageOutputState& out = PageOutput();
  int left = object_rect.left(), top = object_rect.top();
  int right = object_rect.right() + 1, bottom = object_rect.bottom() + 1;
  const int g = RuleGap();
  painter.save();
  QPen pen(DeviceColour(0));
  pen.setWidth(1);
  pen.setCosmetic(true);
  painter.setPen(pen);
  const int frame = object.FrameType();
  if (frame != 0) {
    // Bit 8 rounds the corners and bit 2 adds a second outline inside the first. The first outline
    // also fills the box with the output's background; the brush is then dropped, so later drawing
    // leaves that fill alone.
    const bool rounded = (frame & 8) != 0;
    const double cx = std::nearbyint(out.DrawWidth * 0.03), cy = std::nearbyint(out.DrawHeight * 0.03);
    painter.setBrush(Rgb(out.OutputBackColour));
    auto draw = [&](int l, int t, int r, int b) {
      const QRectF box(l + 0.5, t + 0.5, r - l - 1, b - t - 1);
      if (rounded) painter.drawRoundedRect(box, cx / 2, cy / 2);
      else painter.drawRect(box);
    };
    draw(left, top, right, bottom);
    painter.setBrush(Qt::NoBrush);
    const int inset = (frame & 2) != 0 ? g : 1;
    left += inset;
    top += inset;
    right -= inset;
    bottom -= inset;
    if ((frame & 2) != 0) draw(left, top, right, bottom);
  }
  // Rules: vertical ones per section of rows of one table, horizontal ones under rows; two
  // consecutive tables are always parted by a line.
  ReportTableStore& s = ReportTableData();
  const int rows = s.RowCount;
  if (rows >= 1) {
    int section_first = 1;
    // The loop looks back at row r - 1 and runs one step past the last row, so that the final
    // section is closed too. With 10 rows on 200 pixels from top 0 and a first table of 4 rows,
    // the section ends at r = 5 and its vertical rules run from 0 to 79.
    for (int r = 2; r <= rows + 1; ++r) {
      const int ytop = RoundEven((section_first - 1) * static_cast<double>(bottom - top) / rows + top);
      int ybot = RoundEven((r - 1) * static_cast<double>(bottom - top) / rows + top - 1);
      ReportTableRow& above = s.Rows[static_cast<std::size_t>(r - 1)];
      // A double rule needs room for its second line, so the first one, and the vertical rules
      // with it, end the gap higher.
      if (above.Rule == 2) ybot -= g;
      const int table = above.Table;
      const bool ends = r == rows + 1 || s.Rows[static_cast<std::size_t>(r)].Table != table;
      if (ends) {
        if (table >= 1 && table <= s.TableCount) {
          const ReportTableInfo& t = s.Tables[static_cast<std::size_t>(table)];
          for (int c = 1; c <= t.ColumnCount - 1; ++c) {
            const ReportTableColumn& col = s.Columns[static_cast<std::size_t>(t.FirstColumn + c - 1)];
            const int x = RoundEven(col.RightEdge * (right - left) + left);
            if (col.Rule >= 1) painter.drawLine(x, ytop, x, ybot);
            if (col.Rule == 2) painter.drawLine(x - g, ytop, x - g, ybot);
          }
        }
        if (r != rows + 1) {
          section_first = r;
          // The rule is raised in the shared store itself, and before the drawing below, which
          // reads the same row.
          if (above.Rule == 0) above.Rule = 1;
        }
      }
      if (r != rows + 1) {
        if (above.Rule >= 1) painter.drawLine(left, ybot, right, ybot);
        if (above.Rule == 2) painter.drawLine(left, ybot + g, right, ybot + g);
      }
    }
  }
  painter.restore();
  return QRect(QPoint(left + 1, top + 1), QPoint(right - 2, bottom - 2));
}

void RenderReportTable(QPainter& painter, int device_kind, const QRect& rect, double ratio) {
  // Links are cleared before the early returns, so an empty table does not keep those of an
  // earlier drawing.
  if (LinkClearer() && device_kind == kOutputScreen) LinkClearer()();
  ReportTableStore& s = ReportTableData();
  const int rows = s.RowCount;
  if (rows < 1) return;
  const int left = rect.left(), top = rect.top(), right = rect.right() + 1, bottom = rect.bottom() + 1;
  const double H = std::nearbyint(bottom - top + 1);
  const double W = std::nearbyint(right - left);
  if (H < 1 || W < 1) return;
  const int h = RoundEven(H / rows);
  // The fonts fill 80 % of a row; a box drawn flatter than designed gets smaller text.
  double size = (H / rows) * 0.8;
  // The cut applies when height over width exceeds the designed ratio, and it is squared: a design
  // of 0.5 drawn at 0.625 gets 0.8 * 0.8 = 0.64 of the size. A ratio of 0 or less turns it off.
  if (ratio > 0 && H / W > ratio) size *= std::pow(ratio / (H / W), 2);
  FontManagerClass& fm = FontManager();
  fm.ScaleCatalogToMaxSize(size);
  std::map<int, QFont> fonts;
  // Fonts are built once per catalogue number and kept. CatalogueFont reads the current catalogue
  // sizes, so each later rescaling must be followed by fonts.clear(), or the old sizes would go on
  // being measured and drawn.
  auto font_of = [&](int index) -> const QFont& {
    auto it = fonts.find(index);
    if (it == fonts.end()) it = fonts.emplace(index, CatalogueFont(index)).first;
    return it->second;
  };
  // The text fonts here keep their natural width, so a row-high font can run past its column: all
  // fonts then shrink together until every run of text fits, and the text stays centred in its row.
  const double row_size = size;
  const double fit = FitFactor(s, W, size, font_of);
  if (fit < 1.0) {
    size *= fit;
    fm.ScaleCatalogToMaxSize(size);
    fonts.clear();
  }
  // The fonts draw taller than their nominal size (the symbol and text faces reach well above their
  // capitals), so a small row-high font can put its ink over the row above or the frame. The ink of
  // each row is measured: all fonts shrink together until the tallest row fits its row, and a row
  // whose ink would reach over its top is set lower, as little as needed.
  const double row_span = H / rows;
  const double content_bottom = rect.bottom() + 1;
  std::map<int, std::pair<double, double>> row_ink;  // row -> ink above and below its text's anchor line
  auto measure_rows = [&] {
    row_ink.clear();
    for (int i = 1; i <= s.CellCount; ++i) {
      const ReportTableCell& cell = s.Cells[static_cast<std::size_t>(i)];
      const QString text = CellText(cell);
      if (text.trimmed().isEmpty()) continue;
      const QFontMetricsF m(font_of(cell.Font));
      const QRectF ink = m.tightBoundingRect(text);
      if (ink.isEmpty()) continue;
      // Ink is measured from the anchor line, the bottom of the text's descent. With descent 4 and
      // ink from -14 to 2 around the baseline, it reaches 4 + 14 + 1 = 19 above and 2 - 4 + 1 = -1
      // below. The lower value can be negative, so it starts at -1e9 and not at 0.
      const auto it = row_ink.try_emplace(cell.Row, 0.0, -1e9).first;
      it->second.first = std::max(it->second.first, m.descent() - ink.top() + 1);
      it->second.second = std::max(it->second.second, ink.bottom() - m.descent() + 1);
    }
  };
  auto room_of = [&](int r) {
    const double row_top = (r - 1) * row_span + top;
    const double row_bottom = std::min(r * row_span + top, content_bottom);
    return row_bottom - row_top;
  };
  // Pixel sizes are rounded, so one shrink may not be enough and the rows are measured again, in
  // at most four passes. A row 25 tall with room for 20 gives 0.8, and the extra 0.97 makes it
  // 0.776.
  for (int pass = 0; pass < 4; ++pass) {
    measure_rows();
    double shrink = 1.0;
    for (const auto& [r, ink] : row_ink) {
      const double tall = ink.first + ink.second;
      if (tall > room_of(r)) shrink = std::min(shrink, room_of(r) / tall);
    }
    if (shrink >= 1.0) break;
    size *= shrink * 0.97;
    fm.ScaleCatalogToMaxSize(size);
    fonts.clear();
  }
  auto anchor_line = [&](int r, int lift) {
    double y = RoundEven(static_cast<double>(r) / rows * H + top - lift);
    const auto it = row_ink.find(r);
    if (it == row_ink.end()) return y;
    const double row_top = (r - 1) * row_span + top;
    const double row_bottom = std::min(r * row_span + top, content_bottom);
    // The text is lowered until its ink starts at the row's top, but not past the point where the
    // ink meets the row's bottom. For a row from 40 to 60, ink 19 above and -1 below, and y = 57,
    // the ink would start at 38; y becomes 59, the smaller of 59 and 61.
    if (y - it->second.first < row_top) y = std::min(std::ceil(row_top + it->second.first), std::floor(row_bottom - it->second.second));
    return y;
  };
  // Raises the anchor line off the row's bottom by 5 % of the size, 2 pixels, and half of what the
  // shrinking took away: from 20 down to 16 this is 0 + 2 + 2 = 4.
  const int lift = static_cast<int>(std::floor(size * 0.05)) + 2 + static_cast<int>((row_size - size) / 2);
  painter.save();
  int last_row = -1, last_font = -1, last_index = -1, last_alignment = -1;
  double cursor = left, y = top;
  for (int i = 1; i <= s.CellCount; ++i) {
    const ReportTableCell& cell = s.Cells[static_cast<std::size_t>(i)];
    const int r = cell.Row;
    const int table = TableOfRow(r);
    if (table < 1) break;
    const ReportTableInfo& t = s.Tables[static_cast<std::size_t>(table)];
    if (r != last_row) {
      y = anchor_line(r, lift);
      last_index = -1;
      last_row = r;
      painter.setClipRect(QRect(QPoint(left, RoundEven(y - h)), QPoint(right - 1, RoundEven(y + h))));
    }
    if (cell.Font != last_font) {
      painter.setFont(font_of(cell.Font));
      last_font = cell.Font;
    }
    const QFontMetricsF m(painter.font());
    const QString text = CellText(cell);
    const double width = m.horizontalAdvance(text);
    const double baseline = y - m.descent();
    int j = t.FirstColumn;
    double x = cursor;
    if (cell.Column >= 1.0f) {
      j = RoundEven(t.FirstColumn + cell.Column - 1);
      if (j < 1 || j > s.ColumnCount) break;
      const ReportTableColumn& col = s.Columns[static_cast<std::size_t>(j)];
      const int anchor = RoundEven(W * col.TextAnchor + left);
      // Further cells of the same left-aligned column go on where the last text ended, so one
      // column can mix fonts and colours. last_index is reset for each row, which sends its first
      // placed cell to the anchor.
      if (j == last_index && col.Alignment == last_alignment && col.Alignment == 0) {
        x = cursor;
      } else if (col.Alignment == 1) {
        x = anchor - width;
      } else if (col.Alignment == 2) {
        x = anchor - width / 2;
      } else {
        x = anchor;
        if (text.trimmed() == "-") {
          const float left_edge = j == t.FirstColumn ? 0.0f : s.Columns[static_cast<std::size_t>(j - 1)].RightEdge;
          x = RoundEven((left_edge + col.RightEdge) / 2 * W + left) - width / 2;
        }
      }
      last_index = j;
      last_alignment = col.Alignment;
    }
    const bool link = cell.Link && device_kind == kOutputScreen;
    painter.setPen(link ? QColor(0, 0, 255) : DeviceColour(cell.Colour));
    painter.drawText(QPointF(x, baseline), text);
    cursor = x + width;
    if (link && LinkSink()) {
      // The link reaches to the next column's anchor, or the cell's own right edge in the last column.
      const float next = j + 1 <= s.ColumnCount ? s.Columns[static_cast<std::size_t>(j + 1)].TextAnchor
                                                : s.Columns[static_cast<std::size_t>(j)].RightEdge;
      int link_right = RoundEven(W * next + left);
      // The next column's anchor can lie at or left of this text's start, as when that column
      // begins another table; the cell's own right edge serves then.
      if (link_right <= x) link_right = RoundEven(W * s.Columns[static_cast<std::size_t>(j)].RightEdge + left);
      const int row_height = static_cast<int>(H) / rows;
      LinkSink()(QRect(QPoint(RoundEven(x), RoundEven(y) - row_height), QPoint(link_right, RoundEven(y))), r,
                 static_cast<int>(std::lround(cell.Column)));
    }
  }
  painter.restore();
}

void DrawCellShapes(QPainter& painter, const QRect& rect) {
  ReportTableStore& s = ReportTableData();
  const int rows = s.RowCount;
  if (rows < 1 || s.ShapeCount < 1) return;
  const int left = rect.left(), top = rect.top(), right = rect.right() + 1, bottom = rect.bottom() + 1;
  const double H = std::nearbyint(bottom - top + 2);
  const double W = std::nearbyint(right - left + 1);
  const int h = RoundEven(H / rows);
  painter.save();
  for (int k = 1; k <= s.ShapeCount; ++k) {
    const ReportCellShape& sh = s.Shapes[static_cast<std::size_t>(k)];
    const int table = TableOfRow(sh.Row);
    if (table < 1 || table > s.TableCount) continue;
    const ReportTableInfo& t = s.Tables[static_cast<std::size_t>(table)];
    const int j = t.FirstColumn + sh.Column - 1;
    if (j < 1 || j > s.ColumnCount) continue;
    const int y0 = RoundEven((sh.Row - 1) / static_cast<double>(rows) * H + top - 1);
    const int y1 = y0 + h;
    const int x1 = RoundEven(W * s.Columns[static_cast<std::size_t>(j)].RightEdge + left);
    // The entry before a table's first column belongs to another table, so this column starts at
    // the content's left edge.
    const int x0 = j != t.FirstColumn ? RoundEven(W * s.Columns[static_cast<std::size_t>(j - 1)].RightEdge + left) : left;
    const double dx = x1 - x0, dy = y1 - y0;
    const int ya = RoundEven(y0 + 0.1 * dy), yb = RoundEven(y1 - 0.1 * dy);
    const int xc = RoundEven(x0 + 0.5 * dx), yc = RoundEven(y0 + 0.5 * dy);
    QPen pen(DeviceColour(0));
    pen.setWidthF(std::max(1.0, PageOutput().PenWidthFactor));
    painter.setPen(pen);
    painter.setBrush(PageOutput().ColourOutput ? Rgb(sh.Colour) : QColor(Qt::white));
    switch (sh.Kind) {
      case 1:
        painter.drawRect(QRect(QPoint(x0, ya), QPoint(RoundEven(x0 + sh.Fraction * 0.9 * dx), yb)));
        break;
      case 2:
        painter.drawLine(xc, y0, xc, y1);
        // The fraction is signed and grows from the middle axis; 1 or -1 reaches 45 % of the
        // column to its side. For -0.4 in 100 pixels and xc = 150 the bar runs from 133 to 151.
        if (sh.Fraction >= 0) painter.drawRect(QRect(QPoint(xc, ya), QPoint(RoundEven(xc + sh.Fraction * 0.45 * dx), yb)));
        else painter.drawRect(QRect(QPoint(RoundEven(xc + 1 + sh.Fraction * 0.45 * dx), ya), QPoint(xc + 1, yb)));
        break;
      // Cases 10 to 13 cross a full-width horizontal line with a vertical one, which starts at the
      // row's top or a fifth below it and ends at the bottom, to go on in the next row, or at the
      // middle.
      case 10:
        painter.drawLine(xc, RoundEven(y0 + 0.2 * dy), xc, y1);
        painter.drawLine(x0, yc, x1, yc);
        break;
      case 11:
        painter.drawLine(xc, y0, xc, y1);
        painter.drawLine(x0, yc, x1, yc);
        break;
      case 12:
        painter.drawLine(xc, y0, xc, yc);
        painter.drawLine(x0, yc, x1, yc);
        break;
      case 13:
        painter.drawLine(xc, RoundEven(y0 + 0.2 * dy), xc, yc);
        painter.drawLine(x0, yc, x1, yc);
        break;
      case 14:
        painter.drawLine(xc, RoundEven(y0 + 0.15 * dy), xc, RoundEven(y0 + 0.3 * dy));
        painter.drawLine(xc, RoundEven(y0 + 0.45 * dy), xc, RoundEven(y0 + 0.6 * dy));
        break;
      default:
        break;
    }
  }
  painter.restore();
}

// The caller's rectangle is shrunk for good, also when the slot is invalid and nothing is drawn.
void DrawObjectText(int chart_slot, QPainter& painter, const PageObject& object, QRect& rect) {
  rect.adjust(1, 1, -1, -1);
  if (!IsValidSlot(chart_slot)) return;  // a page without a chart has no comments to show
  const double lines = object.HorzBlocks() > 0 ? static_cast<double>(object.TextLines()) / object.HorzBlocks() : 1.0;
  double size = lines > 0 ? std::nearbyint(rect.height() / lines * 0.8) : 12.0;
  painter.save();
  QFont font;
  font.setFamily(WheelTextFamily());
  font.setPixelSize(std::max(1, static_cast<int>(size)));
  painter.setFont(font);
  painter.setPen(DeviceColour(0));
  const QFontMetricsF m(font);
  const QString text = QString::fromStdString(ChartNames(chart_slot));
  // The text is cut by its total length, taken as the width times the lines that fit: 300 wide,
  // 100 high and a line height of 20 allow 1500 pixels. Word wrapping leaves line ends empty, so
  // this is an estimate.
  const QString shown = m.elidedText(text, Qt::ElideRight, rect.width() * std::max(1.0, rect.height() / m.height()));
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
  painter.restore();
}

}  // namespace hy
