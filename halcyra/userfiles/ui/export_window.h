#pragma once
// "Export Chart Data" (`Export`): the positions of chosen kinds of points, with chosen data items,
// of a set of charts, written as delimited text to a file or the clipboard. Opened for the charts
// selected in the main window's list, or for the selected or all charts of the chart file open
// in the Chart Database.
#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace hy {

class ExportWindow : public QDialog {
 public:
  // `from_chart_file`: the charts of the Chart Database's file; `selected_only`: only those
  // selected (in the main window's list, or in the Chart Database's list).
  ExportWindow(bool from_chart_file, bool selected_only, QWidget* parent = nullptr);

  // Refills the layout list, keeping the chosen position where it still exists.
  void RefreshASCII();
  // Runs the export with the window's choices.
  void RunExport();
  // Quit, or Stop while an export runs.
  void QuitOrStop();
  void EditLayouts();

  QListWidget* KindList() const { return types_; }
  QListWidget* ItemList() const { return items_; }
  QLineEdit* FileNameBox() const { return file_name_; }
  QCheckBox* DetailsBox() const { return details_; }
  QCheckBox* TitlesBox() const { return titles_; }
  QComboBox* LayoutList() const { return layouts_; }
  void SetDestinationFile(bool to_file);
  void SetTabs(bool tabs);
  std::string StatusText() const;

 protected:
  void done(int result) override;

 private:
  void InitExportLists();
  void SaveChoices();
  void UpdateControls();
  void ShowStatus(const std::string& text);

  bool from_chart_file_ = false;
  bool selected_only_ = false;
  bool busy_ = false;
  bool cancel_ = false;
  QListWidget* types_ = nullptr;
  QListWidget* items_ = nullptr;
  QCheckBox* details_ = nullptr;
  QCheckBox* titles_ = nullptr;
  QComboBox* layouts_ = nullptr;
  QPushButton* edit_layouts_ = nullptr;
  QRadioButton* comma_ = nullptr;
  QRadioButton* tabs_ = nullptr;
  QRadioButton* clipboard_ = nullptr;
  QRadioButton* to_file_ = nullptr;
  QLineEdit* file_name_ = nullptr;
  QPushButton* browse_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* quit_ = nullptr;
  QStatusBar* status_ = nullptr;
};

// Shows the window modally.
void ShowExportWindow(QWidget* parent, bool from_chart_file, bool selected_only);

// The save dialog of Browse (title, current path): the chosen path, "" for Cancel (tests answer it).
using ExportFileAsker = std::function<std::string(QWidget* parent, const std::string& title, const std::string& path)>;
void SetExportFileAsker(ExportFileAsker asker);

}  // namespace hy
