#pragma once
// The calculated-charts list view of the main window: one row per entry of the chart list (row n
// names the chart id of entry n), several rows selectable. It follows the list model through the
// list hooks, so every add, update and removal of a chart shows here.
#include <QTreeWidget>

#include <vector>

namespace hy {

class ChartListView : public QTreeWidget {
  Q_OBJECT

 public:
  explicit ChartListView(QWidget* parent = nullptr);
  ~ChartListView() override;

  // Registers this view with the chart list (one view at a time) and shows the rows it holds.
  void Attach();
  void Detach();

  int GetChartCount() const;
  int GetChartSelCount() const;
  bool ChartItemIsSelected(int row) const;         // row from 1
  int GetChartListIndex() const;                   // current row from 0; -1 when none
  bool GetChartIndex(int& chart_id) const;         // the current row's chart id
  void ClearChartSelection();
  void SelectRow(int row);                         // selects the row alone and makes it current
  std::vector<int> SelectedRows() const;           // rows from 1, in list order

  // Column codes shown, in order.
  const std::vector<int>& Columns() const { return columns_; }

 Q_SIGNALS:
  // A right click on row `row` (from 1), which has joined the selection; `global` is the mouse.
  void RowMenuRequested(int row, const QPoint& global);
  // The chart of the current row is asked for, once for each time it is: another row became
  // current (by the mouse, the keys or the program), or a click ended on the row that was current
  // before it. A click tells it once, whether its press made the row current or not; the press
  // moving the current column within the row is no change of chart.
  void CurrentChartAsked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void FillRow(QTreeWidgetItem* item, int row);
  std::vector<int> columns_;
  bool attached_ = false;
  bool row_changed_ = false;  // another row has become current since the last left press began
};

}  // namespace hy
