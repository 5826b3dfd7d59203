#pragma once
// The new-file window ("Create New File"): asks for the name of a new user file of the kind the
// file-management window shows, checks it, and creates the file with its kind's first content.
#include <QDialog>

#include <string>

class QLineEdit;

namespace hy {

class FileManagerDialog;

class NewFileDialog : public QDialog {
 public:
  explicit NewFileDialog(QWidget* parent = nullptr);
  // Empties the name and takes the file-management window's folder, kind and sub-kind.
  void Prepare(FileManagerDialog* owner);
  // OK: checks the name and creates the file; false (with its message) when the name is refused.
  bool CreateNamed();
  // The name and extension of the file the last OK created, empty when none.
  const std::string& CreatedEntry() const { return created_; }
  QLineEdit* NameField() const { return name_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* name_ = nullptr;
  std::string folder_;
  std::string created_;
  FileManagerDialog* owner_ = nullptr;
};

NewFileDialog& NewFileWindow();
bool NewFileDialogExists();

}  // namespace hy
