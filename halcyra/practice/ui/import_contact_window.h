#pragma once
// "Import Clients": a three-step wizard that adds clients from an address book's export, a
// comma-separated file or vCard file, its columns mapped onto client fields by their headers and
// by the user.
#include <QDialog>

#include <array>
#include <memory>
#include <string>

#include "halcyra/practice/contact_import.h"

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;

namespace hy {

class CSVImportClass;

class ImportContactWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ImportContactWindow(QWidget* parent = nullptr);
  ~ImportContactWindow() override;

  int CurrentStep() const { return current_step_; }
  void ShowStep(int step);
  // Reads the file into the preview; false (after the reader's message) when it cannot be used.
  bool LoadContactFile(const std::string& path);
  void AutoMapColumns();
  void BrowseButton();
  void ImportButton();
  QLineEdit* ColumnBox(int field) const { return txtCol_[static_cast<std::size_t>(field)]; }
  QTreeWidget* Preview() const { return listviewData_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void HeaderClicked(int column);

  int current_step_ = 0;
  std::unique_ptr<CSVImportClass> contact_file_;
  QStackedWidget* steps_ = nullptr;
  QLabel* lblFilePath_ = nullptr;
  QTreeWidget* listviewData_ = nullptr;
  std::array<QLineEdit*, kImportFieldCount> txtCol_{};
  QLineEdit* last_box_ = nullptr;  // the column box the focus was in, kept across a click on the preview
};

}  // namespace hy
