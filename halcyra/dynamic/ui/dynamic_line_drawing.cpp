#include "halcyra/dynamic/ui/dynamic_line_drawing.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/wheel/glyph_fonts.h"

namespace hy {

namespace {

QColor ColourOf(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

double DynamicColumnScale(const QFontMetrics& metrics) {
  return std::max(1.0, metrics.horizontalAdvance(QStringLiteral("0000000000")) / 60.0);
}

void DrawDynamicCells(QPainter& p, const QRect& rect, const QFont& font, const QColor& plain,
                      const std::vector<DynamicCell>& cells, double scale, bool printed) {
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  const QFontMetrics fm(font, p.device());
  if (scale <= 0) scale = DynamicColumnScale(fm);
  const bool bold = DynamicViewSwitches().BoldOn;
  const QFont glyph_font = GlyphFont(font.pointSizeF() > 0 ? font.pointSizeF() * 1.15 : 10.0, bold);
  const QFontMetrics gm(glyph_font, p.device());
  const int baseline = rect.top() + (rect.height() + fm.ascent() - fm.descent()) / 2;
  static const QString kDots = QStringLiteral("..");
  for (int k = 1; k <= layout.NumCols && k <= static_cast<int>(cells.size()); ++k) {
    const int x = rect.left() + static_cast<int>(std::lround((layout.Cols[static_cast<std::size_t>(k)].Left - 4) * scale)) + 4;
    const int right =
        rect.left() + static_cast<int>(std::lround((layout.Cols[static_cast<std::size_t>(k + 1)].Left - 4) * scale)) + 4;
    const DynamicCell& cell = cells[static_cast<std::size_t>(k - 1)];
    std::vector<QString> texts;
    for (const DynamicCellPart& part : cell)
      texts.push_back(part.Glyph ? GlyphText(part.Text) : QString::fromStdString(part.Text));
    const auto width_of = [&](bool dots) {
      double w = dots ? fm.horizontalAdvance(kDots) : 0;
      for (std::size_t i = 0; i < texts.size(); ++i) w += (cell[i].Glyph ? gm : fm).horizontalAdvance(texts[i]);
      return w;
    };
    double width = width_of(false);
    bool dots = false;
    p.save();
    if (printed) {
      // On paper a cell too wide for its column loses characters from its end and shows ".." in
      // their place; when not even that fits, the cell stays empty.
      const int room = right - x;
      if (width > room) {
        dots = true;
        while (width_of(true) > room) {
          auto last = std::find_if(texts.rbegin(), texts.rend(), [](const QString& t) { return !t.isEmpty(); });
          if (last == texts.rend()) {
            dots = false;
            break;
          }
          // A character outside the first plane is two units: it goes whole.
          last->chop(last->size() > 1 && last->at(last->size() - 1).isLowSurrogate() ? 2 : 1);
        }
        if (!dots) for (QString& t : texts) t.clear();
        width = dots ? width_of(true) : 0;
      }
    } else {
      // On the screen a cell never runs into its neighbour.
      p.setClipRect(QRect(x, rect.top(), std::max(0, right - x - 2), rect.height()));
    }
    // Left, right or centred by the column's alignment.
    const int align = layout.Cols[static_cast<std::size_t>(k)].Align;
    double cx = align == 1 ? right - 4 - width : align == 2 ? (x + right - 2) / 2.0 - width / 2 : x;
    if (printed) cx = std::max<double>(cx, x);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const DynamicCellPart& part = cell[i];
      p.setFont(part.Glyph ? glyph_font : font);
      p.setPen(part.Coloured ? ColourOf(part.Colour) : plain);
      p.drawText(QPointF(cx, baseline), texts[i]);
      cx += (part.Glyph ? gm : fm).horizontalAdvance(texts[i]);
    }
    if (dots) {
      p.setFont(font);
      p.drawText(QPointF(cx, baseline), kDots);
    }
    p.restore();
  }
}

QVariantList RadixAspectRowData(const std::vector<DynamicRadixAspect>& row) {
  QVariantList data;
  for (const DynamicRadixAspect& a : row) data << QVariant(QVariantList{a.Aspect, a.Point, a.Orb});
  return data;
}

void DrawRadixAspectRow(QPainter& p, const QRect& rect, const QFont& font, const QColor& plain, const QVariantList& row,
                        bool glyphs, bool colours) {
  const QFontMetrics fm(font, p.device());
  const QFont glyph_font = GlyphFont(font.pointSizeF() > 0 ? font.pointSizeF() * 1.15 : 10.0, DynamicViewSwitches().BoldOn);
  const int baseline = rect.top() + (rect.height() + fm.ascent() - fm.descent()) / 2;
  const double width = rect.width();
  // Three cells a row, a third of the width each: the aspect at 5 %, the point at 11 % and the orb
  // at 17 % of the width from the cell's start.
  static const double kAt[3] = {0.05, 0.11, 0.17};
  for (int m = 0; m < row.size() && m < 3; ++m) {
    const QVariantList cell = row[m].toList();
    if (cell.size() < 3) continue;
    const DynamicRadixAspect a{cell[0].toInt(), cell[1].toInt(), cell[2].toFloat()};
    const std::vector<DynamicCellPart> parts = RadixAspectParts(a, glyphs, colours);
    for (int k = 0; k < 3; ++k) {
      const DynamicCellPart& part = parts[static_cast<std::size_t>(k)];
      p.setFont(part.Glyph ? glyph_font : font);
      p.setPen(part.Coloured ? ColourOf(part.Colour) : plain);
      const double x = rect.left() + (m * 0.33 + kAt[k]) * width;
      p.drawText(QPointF(x, baseline), part.Glyph ? GlyphText(part.Text) : QString::fromStdString(part.Text));
    }
  }
}

std::vector<DynamicCell> DynamicHeadingCells() {
  std::vector<DynamicCell> cells;
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  for (int k = 1; k <= layout.NumCols; ++k) {
    DynamicCellPart part;
    part.Text = DynamicColumnHeading(layout.Cols[static_cast<std::size_t>(k)].Type);
    cells.push_back({part});
  }
  return cells;
}

void DynamicLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int event = index.data(Qt::UserRole).toInt();
  const QVariantList aspects = index.data(kRadixAspectsRole).toList();
  // A line of text (the summary's counts and headings, the event list's blank separators) is drawn
  // as text; picked, it is framed by the dotted box as an event line is, never filled.
  if (event <= 0 && aspects.isEmpty()) {
    QStyleOptionViewItem o(option);
    const bool selected = o.state & QStyle::State_Selected;
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, o, index);
    if (selected) {
      painter->save();
      painter->setPen(QPen(o.palette.color(QPalette::Text), 1, Qt::DotLine));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(o.rect.adjusted(0, 0, -1, -1));
      painter->restore();
    }
    return;
  }
  QStyleOptionViewItem o(option);
  initStyleOption(&o, index);
  o.text.clear();
  // The selected event line keeps its colours and is framed by a dotted box in the text colour.
  const bool selected = event > 0 && (o.state & QStyle::State_Selected);
  if (event > 0) o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  const QWidget* w = o.widget;
  (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
  const DynamicViewSwitchesRecord& sw = DynamicViewSwitches();
  if (!aspects.isEmpty()) {
    DrawRadixAspectRow(*painter, o.rect, o.font, o.palette.color(QPalette::Text), aspects, sw.GlyphsOn, sw.ColorsOn);
    return;
  }
  DynamicReportClass& report = DynamicReport(0);
  if (event > report.TranEvents()) return;
  const QColor plain = o.palette.color(QPalette::Text);
  painter->save();
  // Bold or not, the cells stand under the headings: the columns are measured in the regular font.
  QFont regular = o.font;
  regular.setBold(false);
  const double scale = DynamicColumnScale(QFontMetrics(regular, painter->device()));
  DrawDynamicCells(*painter, o.rect, o.font, plain, DynamicEventDrawnCells(report, event, sw.GlyphsOn, sw.ColorsOn), scale);
  if (selected) {
    painter->setPen(QPen(plain, 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(o.rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

QSize DynamicLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  const QFontMetrics gm(GlyphFont(option.font.pointSizeF() > 0 ? option.font.pointSizeF() * 1.15 : 10.0));
  size.setHeight(std::max(size.height(), gm.height() + 2));
  return size;
}

DynamicHeadingsBar::DynamicHeadingsBar(QWidget* parent) : QWidget(parent) { setObjectName("Headings"); }

QSize DynamicHeadingsBar::sizeHint() const { return {400, fontMetrics().height() + 4}; }

QString DynamicHeadingsBar::text() const {
  QStringList parts;
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  for (int k = 1; k <= layout.NumCols; ++k)
    parts << QString::fromStdString(DynamicColumnHeading(layout.Cols[static_cast<std::size_t>(k)].Type));
  return parts.join(' ');
}

void DynamicHeadingsBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The lines below sit in a list with a frame: the headings take the same left edge.
  DrawDynamicCells(p, rect().adjusted(1, 0, 0, 0), font(), palette().color(QPalette::WindowText), DynamicHeadingCells());
}

}  // namespace hy
