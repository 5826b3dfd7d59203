#pragma once
// Parts of the Dynamic Events window: the row that chooses what a run follows (methods and the
// extra-point selections of the three lists), the event lines drawn as cells of glyphs and colours,
// and the column headings over them.
#include <QStyledItemDelegate>
#include <QWidget>

#include <string>
#include <vector>

#include "halcyra/dynamic/dynamic_display.h"

class QCheckBox;
class QComboBox;
class QFontMetrics;

namespace hy {

struct DynamicRequestRecord;

class DynamicSelectionBar : public QWidget {
 public:
  explicit DynamicSelectionBar(QWidget* parent = nullptr);
  // Writes the chosen methods and extra-point selections into the request (the rest is kept).
  void Apply(DynamicRequestRecord& request) const;
  // Shows the request's methods and extra-point selections (the reverse of Apply).
  void Take(const DynamicRequestRecord& request);
  // Lists the extra-point selections of the point-selection folder again, keeping the choices.
  void Refill();
  QCheckBox* Transits() const { return transits_; }
  QCheckBox* Progressions() const { return progressions_; }
  QCheckBox* Directions() const { return directions_; }
  QComboBox* ProgMethod() const { return prog_; }
  QComboBox* DirnMethod() const { return dirn_; }
  // The Moon's void-of-course periods (start and end lines) among the events.
  QCheckBox* VoidOfCourse() const { return void_of_course_; }
  // 0 radix (.erp), 1 transiting (.etp), 2 progressed (.epp); item 0 is "(none)".
  QComboBox* ExtraFiles(int list) const { return extras_[list]; }
  // Selects the extra-point selection `base_name` of a list; false when it is not listed.
  bool ChooseExtraFile(int list, const std::string& base_name);

 private:
  QCheckBox* transits_ = nullptr;
  QCheckBox* progressions_ = nullptr;
  QCheckBox* directions_ = nullptr;
  QCheckBox* void_of_course_ = nullptr;
  QComboBox* prog_ = nullptr;
  QComboBox* dirn_ = nullptr;
  QComboBox* extras_[3] = {};
};

// Pixels of one column-layout unit for a font: the layout gives about six units to a digit.
double DynamicColumnScale(const QFontMetrics& metrics);
// Draws the cells of one line at the layout's columns within `rect`, each kept inside its column;
// `scale` (pixels a layout unit) 0 takes the font's own.
void DrawDynamicCells(QPainter& painter, const QRect& rect, const QFont& font, const QColor& plain,
                      const std::vector<DynamicCell>& cells, double scale = 0);
// The column headings as cells.
std::vector<DynamicCell> DynamicHeadingCells();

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
