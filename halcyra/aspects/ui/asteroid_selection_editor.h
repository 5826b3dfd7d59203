#pragma once
// The asteroid selection editor ("Asteroid Selection"): the description and the asteroids of one
// ".ast" file, chosen from the catalogue of the current asteroid location, which the window also
// chooses (the program's own folder, a folder of another asteroid installation, the Swiss
// Ephemeris folder).
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/aspects/asteroid_selection_files.h"

class QModelIndex;

namespace Ui {
class AsteroidSelectionEditorForm;
}

namespace hy {

class AsteroidListModel;

class AsteroidSelectionEditor : public QDialog {
 public:
  // `bare_name`: the file of the asteroid-selection folder, without extension.
  explicit AsteroidSelectionEditor(const std::string& bare_name, QWidget* parent = nullptr);
  ~AsteroidSelectionEditor() override;

  const std::string& FilePath() const { return path_; }
  bool Saved() const { return saved_; }
  // The Selected list's entries in list order (holes left out).
  std::vector<AsteroidEntry> SelectedInListOrder() const;
  int AvailableCount() const { return static_cast<int>(available_.size()); }

  // What a click does, by the row of the list in its present order.
  void ClickAvailable(int row);
  void ClickSelected(int row);
  // The Available row of an asteroid number (-1 when it is not listed).
  int AvailableRowOf(const std::string& number) const;
  void QuickSelect(bool on);
  void SetByName(bool by_name);
  // Rebuilds the catalogue when missing (or always with `force`) and refills both lists.
  void UpdateAsteroidList(bool force);
  // The location options 0 own folder, 1 another installation's folder, 2 Swiss Ephemeris.
  void ChooseLocation(int kind);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Open();
  void FillAsteroidLists(bool warn);
  void ShowCounts();
  void ShowSelectionLimit();
  void Status(const QString& text);
  void OpenFolder();
  void Save();
  bool ByName() const;
  void ValidateRange(int i);

  std::unique_ptr<::Ui::AsteroidSelectionEditorForm> ui_;
  std::unique_ptr<AsteroidListModel> selected_model_, available_model_;
  std::string path_;
  std::vector<AsteroidEntry> selected_;   // entries with an empty number are holes
  std::vector<AsteroidEntry> available_;
  bool lists_ready_ = false;
  bool saved_ = false;
};

// Opens the editor modally on a bare name; true when the file was saved.
bool EditAsteroidSelectionFile(QWidget* parent, const std::string& bare_name);

// How the editor is shown: exec unless a runner is installed (tests drive the window).
using AsteroidEditorRunner = std::function<int(AsteroidSelectionEditor&)>;
AsteroidEditorRunner SetAsteroidEditorRunner(AsteroidEditorRunner runner);


}  // namespace hy
