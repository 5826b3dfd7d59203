#pragma once
// The table part of the eclipse finder: the two-line column heading, the eclipse lines drawn
// through the window's DeviceWrapper with glyphs, colours and bold as the report style says, and
// the scroll bar. It owns selection by mouse and keys, column resizing by dragging a heading
// border, sorting by a heading click and the column chooser on a right click. Heading and lines
// are never narrower than the columns' widest texts: where the view is narrower (a small screen)
// they scroll sideways together.
#include <functional>
#include <vector>

#include <QWidget>

class QScrollArea;
class QScrollBar;

namespace hy {

class DeviceWrapper;
class EclipseSet;
struct EclipseReportContext;
struct ScreenBox;

class EclipseReportView : public QWidget {
  Q_OBJECT

 public:
  // What the view asks of its window.
  struct Hooks {
    std::function<void()> SelectionChanged;        // after any change of the selection
    std::function<void()> ChartAction;             // a double click on a line: the chart button
    std::function<void(int column_type)> SortBy;   // a heading click (the sort box's choice)
    std::function<bool()> ChooseColumns;           // right click: the chooser; true unless cancelled
    std::function<void(ScreenBox& box)> StyleBox;  // the lines box's colours and font for a pass
  };

  EclipseReportView(EclipseSet& set, DeviceWrapper& device, EclipseReportContext& report, QWidget* parent = nullptr);
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  // Redraws headings and lines; reset_scroll goes back to the top, recalc_bounds lays the columns
  // out anew across the heading's width.
  void DrawReport(bool reset_scroll, bool recalc_bounds);
  void SetReportScrollRange();
  int VisibleRows() const;
  int RowHeight() const;
  bool BoundsValid() const { return bounds_valid_; }
  int AnchorRow() const { return anchor_row_; }
  void SetAnchorRow(int row) { anchor_row_ = row; }
  int TopRow() const;  // list index of the top line (from 1)
  QScrollBar* Scroll() const { return scroll_; }
  // The sideways scrolling of heading and lines.
  QScrollArea* ColumnsScroll() const { return columns_area_; }
  QWidget* HeadingBox() const { return heading_; }
  QWidget* LinesBox() const { return lines_; }
  // The pixel x of a column bound on the screen.
  int BoundX(int bound) const;

  // The heading's mouse and the lines' mouse and keys (the boxes pass their events here).
  void HeadingMouseMove(int x, bool left_down);
  void HeadingMousePress(int x, Qt::MouseButton button);
  void HeadingMouseRelease(int x, Qt::MouseButton button);
  void LinesMousePress(int y, Qt::KeyboardModifiers modifiers);
  void LinesMouseMove(int y);
  void LinesMouseRelease();
  void LinesDoubleClick();
  void LinesKey(int key);
  int ResizeColumn() const { return resize_column_; }
  int HoverColumn() const { return hover_column_; }
  int DragX() const { return drag_x_; }
  bool Dragging() const { return dragging_; }

  void PaintHeading(QWidget& box);
  void PaintLines(QWidget& box);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int RowAt(int y) const;
  void RedrawRow(int row);
  void EndBorderDrag(int x);

  EclipseSet& set_;
  DeviceWrapper& device_;
  EclipseReportContext& report_;
  Hooks hooks_;
  QWidget* heading_ = nullptr;
  QWidget* lines_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QWidget* columns_strip_ = nullptr;  // heading over lines, inside columns_area_
  QScrollArea* columns_area_ = nullptr;
  bool bounds_valid_ = false;
  int anchor_row_ = 0;
  bool drag_selecting_ = false;
  int resize_column_ = 0;
  int hover_column_ = 0;
  int drag_min_x_ = 0;
  int drag_x_ = 0;
  bool dragging_ = false;
};

}  // namespace hy
