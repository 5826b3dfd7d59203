#pragma once
// "Electional Search Results": the moments the electional search found, one row per entry of
// ElectionalEvents() (the row's key names its entry, so any sort order finds it), with the
// criteria and the search's progress above. The user previews a row's chart, calculates the
// charts of the selected rows into the calculated-charts list, animates one, narrows the search
// to the period of a row's pair (Refine), copies the results as text, and stops the search.
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace hy {

class ElectionalResultsWindow : public QWidget {
 public:
  explicit ElectionalResultsWindow(QWidget* parent = nullptr);
  ~ElectionalResultsWindow() override;

  // What the search sets.
  void BeginSearch(const std::string& criteria_text);
  void SetStatus(const std::string& text);
  void AddEventRow(int entry);
  void FinishSearch(const std::string& status, const std::string& criteria_text);

  // The entry (1-based) of a list row, by its key; 0 when none.
  int EntryOfRow(int row) const;
  int CurrentEntry() const;
  std::vector<int> SelectedEntries() const;

  void StopOrQuit();
  void OpenSelected();
  void AnimateCurrent();
  void RefineCurrent();
  void PreviewCurrent();
  std::string CopyResultsText();

  QTreeView* List() const { return ListView1_; }
  QPushButton* CancelButton() const { return btnCancel_; }
  QLabel* Status() const { return InfoPanel_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCheckBox* chkDial_ = nullptr;
  QCheckBox* chkPreview_ = nullptr;
  QPushButton* btnAnimate_ = nullptr;
  QPushButton* btnOpen_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QPushButton* btnRefine_ = nullptr;
  QPushButton* btnCopy_ = nullptr;
  QLabel* lblCriteria_ = nullptr;
  QLabel* InfoPanel_ = nullptr;
  QTreeView* ListView1_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  // The preview's own chart slot, kept while the window lives so that a redraw of the preview
  // never meets a slot handed out again.
  int preview_slot_ = 0;
  std::string criteria_text_;
  // Open (shown and not closed since): the program's choice of wheels or dials when it opened,
  // given back when it closes.
  bool open_ = false;
  int kept_wheel_type_ = 0;
};

ElectionalResultsWindow& ElectionalResults(QWidget* parent = nullptr);
bool ElectionalResultsLoaded();
void DestroyElectionalResults();

// What the search dialog's Refine needs: the period texts to put in its fields and showing it in
// electional mode. The dialog installs it.
struct ElectionalRefineHooks {
  std::function<void(const std::string& start_date, const std::string& start_time, const std::string& end_date,
                     const std::string& end_time)>
      refine;
};
void SetElectionalRefineHooks(ElectionalRefineHooks hooks);

// Connects the electional search to this window.
void InstallElectionalResultsWindow();

}  // namespace hy
