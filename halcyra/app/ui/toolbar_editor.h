#pragma once
// "Edit Toolbar": which buttons of the main toolbar are shown, in which order, with separators.
// Save applies the layout at once and stores it; Reset takes the built-in layout now (stored only
// when Save follows); Cancel and Escape leave everything as it was.
#include <QDialog>

#include <string>

class QLabel;
class QListWidget;

namespace hy {

class MainBars;

class ToolbarEditor : public QDialog {
 public:
  explicit ToolbarEditor(MainBars* bars, QWidget* parent = nullptr);

  // The layout the two lists stand for.
  std::string Layout() const;
  // The list actions (also the buttons' and double-clicks' work).
  void AddSelected();
  void RemoveSelected();
  void MoveSelected(int step);  // -1 up, +1 down
  void Save();
  void Reset();

  QListWidget* Available() const { return available_; }
  QListWidget* Visible() const { return visible_; }

 private:
  void LoadLists();
  void ShowEntry(QListWidget* list, QLabel* picture, QLabel* description);

  MainBars* bars_;
  QListWidget* available_ = nullptr;
  QListWidget* visible_ = nullptr;
  QLabel* img1_ = nullptr;
  QLabel* img2_ = nullptr;
  QLabel* desc1_ = nullptr;
  QLabel* desc2_ = nullptr;
};

}  // namespace hy
