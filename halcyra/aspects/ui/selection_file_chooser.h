#pragma once
// The window that lists the selection files of one kind (asteroid selections, extra-point
// selections, fixed stars, Arabic parts, extra bodies) in their folder: Select makes one current,
// Edit and New open the kind's editor where the kind has one.
#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace hy {

class SelectionFileChooser : public QDialog {
 public:
  // `kind`: a FileKind code; `sub_kind` for the point selections (5, 6, 7 the extra points);
  // `current` the bare name to select; without `can_select` the window only edits and creates.
  SelectionFileChooser(int kind, int sub_kind, const std::string& current, bool can_select, QWidget* parent = nullptr);
  std::string ChosenFile() const;
  bool SelectFile(const std::string& bare_name);
  // Runs the kind's editor on the selected file / on a new file of that name (false: not made).
  void EditSelected();
  bool CreateNew(const std::string& bare_name);
  bool HasEditor() const;

 private:
  void Fill(const std::string& current);
  void ShowSelected();

  int kind_ = 0;
  int sub_kind_ = 0;
  std::string folder_, extension_;
  QTreeWidget* files_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* edit_ = nullptr;
};

using SelectionChooserRunner = std::function<int(SelectionFileChooser&)>;
SelectionChooserRunner SetSelectionChooserRunner(SelectionChooserRunner runner);

// The menu command: opens the chooser at `current`; a file chosen with Select is stored there.
// True when a file was chosen.
bool ChooseSelectionFile(QWidget* parent, int kind, int sub_kind, std::string& current);
// The editors' picker: the bare name chosen, or empty when cancelled; no setting changes.
std::string PickSelectionFile(QWidget* parent, int kind, const std::string& current);
// The extra-point selections of a sub-kind, to edit and create.
void ManageSelectionFiles(QWidget* parent, int kind, int sub_kind);

// Installs the engine's asteroid-editor hooks (a new asteroid file opens this editor).
void InstallSelectionEditorHooks();

}  // namespace hy
