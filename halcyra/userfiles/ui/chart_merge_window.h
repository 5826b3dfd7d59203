#pragma once
// "Chart Merge Utility" (`MergeCharts`): chart files collected from any folders into a merge list
// are merged into one destination chart file, each chart that the destination already holds left
// out. Opened by the file-management window's "Merge..." with the selected chart file as the
// destination.
#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;

#include "halcyra/foundation/ui/one_run_at_a_time.h"

namespace hy {

class FolderList;

class ChartMergeWindow : public QDialog {
 public:
  explicit ChartMergeWindow(QWidget* parent = nullptr);

  // The destination, also put first into the merge list.
  void SetDestination(const std::string& folder, const std::string& file_name);
  // The folder whose files the left list shows.
  void ShowFolder(const std::string& folder);

  // The commands of the buttons.
  void AddSelected();
  void RemoveSelected();
  void SetDestinationFromSelection();
  void Merge();
  void ToggleFolderList();

  // What the window shows (tests and the look).
  std::vector<std::string> MergeItems() const;
  const std::string& DestinationPath() const { return destination_path_; }
  std::string DestinationShown() const;
  bool FullPathMode() const { return full_path_mode_; }
  QListWidget* Files() const { return files_; }
  QListWidget* MergeList() const { return merge_list_; }
  void UpdateMergeButtons();

 protected:
  void showEvent(QShowEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  void reject() override;

 private:
  std::string ItemPath(const std::string& item) const;
  void ShowFullPaths();
  void ShowNamesIfOneFolder();
  void InsertSorted(const std::string& entry);
  void ShowDescription(const std::string& path);
  void RefreshFiles();
  void RebuildRecentMenu();
  void CloseMergeWindow();

  std::string folder_;  // of the left list, ending in '/'
  std::string merge_folder_;
  std::string destination_path_;
  bool full_path_mode_ = false;
  bool selection_guard_ = false;
  QLabel* file_path_ = nullptr;
  QLabel* file_text_ = nullptr;
  QLabel* destination_ = nullptr;
  QListWidget* files_ = nullptr;
  QListWidget* merge_list_ = nullptr;
  FolderList* folders_ = nullptr;
  QPushButton *add_ = nullptr, *remove_ = nullptr, *set_destination_ = nullptr, *merge_ = nullptr,
              *folder_button_ = nullptr;
  QToolButton* recent_ = nullptr;
  QMenu* recent_menu_ = nullptr;
  enum WorkKind { kMergeWork, kCloseWork };
  OneRunAtATime work_;
};

// The program's one merge window (created on first use), and its removal (tests).
ChartMergeWindow& ChartMergeWindowInstance();
void DestroyChartMergeWindow();

}  // namespace hy
