#pragma once
// "Chart Search Results": the charts the chart search found, one row per entry of FoundCharts
// (item key "K<n>"), with the search's criteria and status above. The user previews a chart while
// moving through the list, opens its file in the chart database, adds found charts to the
// calculated-charts list, copies them into a chart file or e-mails them. Stop stops a running
// search; afterwards the button reads Quit. One program-wide window.
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTimer;
class QTreeView;

namespace hy {

class ChartSearchWindow : public QWidget {
 public:
  explicit ChartSearchWindow(QWidget* parent = nullptr);

  // The window that started the search ("ChartDB" for the chart database).
  std::string CallerName;

  // What the search driver sets.
  void BeginSearch(const std::string& caller, const std::string& criteria_text);
  void SetStatus(const std::string& text);
  // A found chart joins the list with the others found in the same quarter of a second: the list
  // is laid out and drawn again a few times a second, not at every step of the search.
  void AddFoundRow(int index);
  // Puts the charts found since the list was last drawn into it.
  void ShowFoundRows();
  void FinishSearch(const std::string& status);

  // Refills the list from FoundCharts in their order, or sorted by a column type (direction 1
  // ascending, -1 descending) for the columns sorted by value.
  void FillChartSearchList();
  void SortChartSearchList(int column_type, int direction);
  // A click on the header of column `position` (0-based).
  void SortByColumn(int position);

  // The FoundCharts index (1-based) of a list row (0-based); 0 when none.
  int EntryOfRow(int row) const;
  // The entry of the current row; 0 when the list is empty or no row is current.
  int CurrentEntry() const;
  std::vector<int> SelectedEntries() const;

  // The commands.
  void StopOrQuit();
  void OpenChartFile();
  void AddToCalculatedCharts();
  // Copies the selected charts into `destination`; returns the message shown.
  std::string CopyFoundCharts(const std::string& destination);
  void EmailFoundCharts(bool selected_only);
  // Print menu: listing 1 brief, 2 full, 3 full with comments, of the selected rows or all rows
  // (as the menu's choice says), through the print dialog.
  void PrintListing(int kind);
  void SetPrintSelectedOnly(bool selected_only);
  // The charts the listing prints, in list order.
  std::vector<int> PrintedEntries() const;
  // The same as (list position from 1, entry) pairs: the listing numbers a chart by its position.
  std::vector<std::pair<int, int>> PrintedRows() const;
  void PreviewCurrent();
  void ChooseColumns();

  QTreeView* List() const { return ListView1_; }
  QPushButton* CancelButton() const { return btnCancel_; }
  QPushButton* PrintButton() const { return btnPrint_; }
  QMenu* PrintMenu() const { return mnuP_; }
  QLabel* Status() const { return InfoPanel_; }
  QLabel* Criteria() const { return lblCriteria_; }
  QCheckBox* PreviewBox() const { return chkPreview_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetupColumns();
  void AddRow(int index);
  void SaveLayout();

  QCheckBox* chkPreview_ = nullptr;
  QPushButton* btnOpen_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QPushButton* btnCopy_ = nullptr;
  QPushButton* btnEmail_ = nullptr;
  QPushButton* btnPrint_ = nullptr;
  QMenu* mnuP_ = nullptr;
  QAction* mnuSel_[2] = {nullptr, nullptr};
  QLabel* lblCriteria_ = nullptr;
  QLabel* InfoPanel_ = nullptr;
  QLabel* Label1_ = nullptr;
  QTreeView* ListView1_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QTimer* showFound_ = nullptr;
  std::vector<int> pendingRows_;
  QMenu* mnuO_ = nullptr;
  QMenu* mnuE_ = nullptr;
  int LastSortColumn = 0;
  bool descending_ = false;
};

ChartSearchWindow& ChartSearchResults(QWidget* parent = nullptr);
bool ChartSearchResultsLoaded();
void DestroyChartSearchResults();

// Connects the chart search to this window and the chart database's find to the chart search.
void InstallChartSearchWindow();

}  // namespace hy
