#pragma once
// The recorder window: starts, pauses, resumes and stops the recording of a task list, runs the
// list, saves it, opens a task file (by a dialog or from the menu of the Tasks folder) and opens
// the task list editor. It stays on top of the other windows and leaves the top while it shows a
// dialog, so the dialog is never covered.
#include <QWidget>

#include <string>

class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QAction;

namespace hy {

class TaskRecorderWindow : public QWidget {
  Q_OBJECT

 public:
  explicit TaskRecorderWindow(QWidget* parent = nullptr);

  // Button 1..7 as a click on it.
  void ClickButton(int number);
  QAction* Button(int number) const;
  // The menu of the Tasks folder's files, filled as when it opens; choosing item `index` (0-based).
  QMenu* FillTaskFilesMenu();
  void ChooseTaskFile(int index);
  void RefreshRecorderState();
  QString StatusText() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // True to go on; false when the user cancelled.
  bool AskSaveTaskList();
  void LeaveTop();
  void BackOnTop();
  void OpenTaskFileWithDialog();
  std::string ChooseSaveFile(const std::string& folder, const std::string& file_name);

  QToolBar* toolbar_ = nullptr;
  QPushButton* menu_button_ = nullptr;
  QMenu* menu_ = nullptr;
  QLabel* status_ = nullptr;
  QTimer* blink_ = nullptr;
  bool red_ = false;
  std::vector<std::string> menu_files_;
};

// Utilities > the recorder and toolbar button 21: the one window, made on first use and shown.
void ShowTaskRecorder(QWidget* parent);
TaskRecorderWindow* TaskRecorderInstance();
void DestroyTaskRecorder();

}  // namespace hy
