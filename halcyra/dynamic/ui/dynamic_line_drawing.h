#pragma once
// The event lines of a dynamic report drawn as cells of glyphs and colours at the columns of the
// layout, the column headings over them, and the radix-aspect rows of an event's summary.
#include <QStyledItemDelegate>
#include <QVariant>
#include <QWidget>

#include <string>
#include <vector>

#include "halcyra/dynamic/dynamic_display.h"

class QFontMetrics;

namespace hy {

// Pixels of one column-layout unit for a font: the layout gives about six units to a digit.
double DynamicColumnScale(const QFontMetrics& metrics);
// Draws the cells of one line at the layout's columns within `rect`, each kept inside its column:
// on the screen cut at the column's edge, `printed` shortened to the column with "..";
// `scale` (pixels a layout unit) 0 takes the font's own.
void DrawDynamicCells(QPainter& painter, const QRect& rect, const QFont& font, const QColor& plain,
                      const std::vector<DynamicCell>& cells, double scale = 0, bool printed = false);
// The column headings as cells.
std::vector<DynamicCell> DynamicHeadingCells();

// A row of the radix-aspect table of an event summary, kept in a list item under this role.
inline constexpr int kRadixAspectsRole = Qt::UserRole + 1;
QVariantList RadixAspectRowData(const std::vector<DynamicRadixAspect>& row);
// Draws such a row across `rect`: up to three cells of aspect, point and orb.
void DrawRadixAspectRow(QPainter& painter, const QRect& rect, const QFont& font, const QColor& plain,
                        const QVariantList& row, bool glyphs, bool colours);

// Draws an event line of the main dynamic report (the item's Qt::UserRole holds its event number;
// a blank line has none) cell by cell at the layout's columns, each cell kept inside its column.
class DynamicLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The short headings of the layout's columns, at the columns of the lines below.
class DynamicHeadingsBar : public QWidget {
 public:
  explicit DynamicHeadingsBar(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  // The headings as text, each at its column.
  QString text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace hy
