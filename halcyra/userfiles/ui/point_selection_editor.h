#pragma once
// The editor of one point-selection file: the chart points 1 to 50 in a list of selected and a list
// of unselected points, moved one at a time by a click or Enter, or group by group with Quick
// Select; Save writes the file under the name in the name field, in the file's own folder.
#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace hy {

// The quick-select group of a point code: 0 planets, 1 asteroids, 2 trans-Neptunians, 3 other;
// -1 for the user-defined points, which belong to none.
int PointQuickGroup(int point);

class PointSelectionEditor : public QDialog {
 public:
  // `path`: the file edited (its folder and extension are kept for Save); `base_name`: the name
  // shown in the name field; `kind_description`: the file kind, shown in the caption.
  PointSelectionEditor(const std::string& path, const std::string& base_name, const std::string& kind_description,
                       QWidget* parent = nullptr);

  // Moves the current entry of one list to the other (from the selected list when `from_on`).
  void MovePoint(bool from_on);
  // Quick Select: moves every point of `group` into the selected list (`on`) or out of it.
  void QuickSelect(int group, bool on);
  // Writes the file; false (with a message) when it could not be written.
  bool SavePointSelection();

  std::vector<int> SelectedPoints() const;
  std::vector<int> UnselectedPoints() const;
  bool PointsChanged() const { return points_changed_; }
  // The base name last saved ("" until a save).
  const std::string& SavedName() const { return saved_name_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  void reject() override;

 private:
  void Fill();
  void Insert(QListWidget* list, QListWidgetItem* item, bool select);
  // The save question when something changed: true when the window may close.
  bool MayClose();

  std::string path_, folder_, extension_;
  QLineEdit* file_name_ = nullptr;
  QListWidget* on_ = nullptr;
  QListWidget* off_ = nullptr;
  std::array<QRadioButton*, 4> groups_{};
  bool points_changed_ = false;
  bool moves_enabled_ = false;
  bool closing_ = false;
  std::string saved_name_;
};

// Runs the editor modally (tests drive it through a runner of their own).
using PointEditorRunner = std::function<int(PointSelectionEditor&)>;
PointEditorRunner SetPointEditorRunner(PointEditorRunner runner);

// Installs the editor as the point selections' editor: Edit and New on a point-selection file
// open it.
void InstallPointSelectionEditor();

}  // namespace hy
