#pragma once
// The window that picks the aspect-set file of one kind (planets, fixed stars, Arabic parts,
// asteroids and others) from the aspect-sets folder, and the menu command around it.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace hy {

class AspectSetChooser : public QDialog {
 public:
  // `kind` 1..4; `current` the bare name to select.
  AspectSetChooser(int kind, const std::string& current, QWidget* parent = nullptr);
  // The bare name chosen (empty when nothing is selected).
  std::string ChosenFile() const;
  // Selects the row of a bare name; false when the folder has no such set.
  bool SelectFile(const std::string& bare_name);

 private:
  void Fill(const std::string& current);
  void ShowSelected();
  // Edit opens the aspect-set editor on the selected set; New writes the active set as a new file
  // and opens the editor on it.
  void EditSelected();
  void CreateNew();

  QTreeWidget* files_ = nullptr;
  QLabel* aspects_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* edit_ = nullptr;
};

// How the chooser is shown: exec unless a runner is installed (tests drive the window).
using AspectChooserRunner = std::function<int(AspectSetChooser&)>;
AspectChooserRunner SetAspectChooserRunner(AspectChooserRunner runner);

// The "Aspect Set" menu command of kind 1..4: the kind's file becomes current, the chooser opens
// at it, a choice is stored (and loaded at once for the planets' set), and the standard set is
// current again afterwards. True when a file was chosen.
bool ChooseAspectSetFile(QWidget* parent, int kind);

}  // namespace hy
