#pragma once
// "Chart Selection": chooses, from the calculated charts, the chart the opening window shows. Each
// opener (a target letter: "A" the chart view) keeps its own placement and Auto Apply choice.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QTreeWidget;
class QMenu;

namespace hy {

class ChartSelectionPanel : public QDialog {
  Q_OBJECT

 public:
  // apply receives the chosen chart id.
  ChartSelectionPanel(const std::string& target, std::function<void(int chart_id)> apply, QWidget* parent = nullptr);
  ~ChartSelectionPanel() override;

  // Selects the row of chart_id (none when the list does not hold it).
  void SelectChart(int chart_id);
  void ClickRow(int row);  // 0-based; as a click on the list
  bool AutoApply() const;
  void SetAutoApply(bool on);
  QTreeWidget* List() const { return list_; }
  int RowCount() const;
  int CurrentRow() const;  // 0-based; -1 when none
  void Ok();
  // The list's context menu on the selected row's chart: 0 copy and edit, 1 edit, 2 life events,
  // 3 comments, 4 toggle the zodiac, 5 toggle the lunar node. Nothing without a selected row.
  void RunEditCommand(int command);
  QMenu* EditMenu() const { return edit_menu_; }
  QCheckBox* TransparentBox() const { return transparent_; }

 protected:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillChartList(int select_row);
  // The columns narrowed to the list's width (the widest first), so that every one stays in view.
  void FitColumnsToList();
  void ApplyChartSelection();

  std::string target_;
  std::vector<int> columns_;  // the column types shown
  std::function<void(int)> apply_;
  QTreeWidget* list_ = nullptr;
  std::vector<int> natural_widths_;  // the columns' widths as their texts ask, before fitting
  QCheckBox* auto_apply_ = nullptr;
  QCheckBox* transparent_ = nullptr;
  QMenu* edit_menu_ = nullptr;
};

// The panel's outer width, its least and greatest alike: (the main window's frame width + 327) ×
// scale pixels, a half rounded to even.
int ChartSelectionPanelWidth(int frame_width, double scale);
// The main window's outer width less its inner width, in pixels (0 without a main window).
int MainWindowFrameWidth();

// Opens the panel modally for `target` with the shown chart selected.
void RunChartSelection(QWidget* parent, const std::string& target, int shown_chart_id,
                       std::function<void(int chart_id)> apply);
// Tests look at the panel while it is open.
void SetChartSelectionObserver(std::function<void(ChartSelectionPanel&)> observer);

}  // namespace hy
