#pragma once
// The extra-point selection editor ("Select Extra ... Points"): the midpoints, fixed positions,
// data files and house-cusp switch of one ".etp", ".epp" or ".erp" file, written only by Save.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/aspects/extra_point_files.h"

namespace Ui {
class ExtraPointEditorForm;
}

namespace hy {

class ExtraPointEditor : public QDialog {
 public:
  // `bare_name` of the Points & Colors folder; `sub_kind` 5, 6 or 7.
  ExtraPointEditor(const std::string& bare_name, int sub_kind, QWidget* parent = nullptr);
  ~ExtraPointEditor() override;

  const std::string& FilePath() const { return path_; }
  bool Saved() const { return saved_; }
  // What Save would write.
  ExtraPointFile Selection() const;

  // The "->On" / "Off<-" buttons over the points selected in the two lists (point numbers).
  void SwitchMidpoints(const std::vector<int>& first, const std::vector<int>& second, bool on);
  // Adds a typed position (nothing when it is listed already).
  void AddPosition(const std::string& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Load();
  void RebuildMidpointList();
  void UpdateFixedPositions();
  void ColourBox(QWidget* box, bool filled);
  void ChooseDataFile(int k);
  void Save();
  bool Radix() const { return sub_kind_ == kExtraRadix; }

  std::unique_ptr<::Ui::ExtraPointEditorForm> ui_;
  std::string path_;
  int sub_kind_ = kExtraRadix;
  bool pairs_[kExtraPointMaxPoint + 1][kExtraPointMaxPoint + 1] = {};
  bool saved_ = false;
};

bool EditExtraPointFile(QWidget* parent, const std::string& bare_name, int sub_kind);

using ExtraPointEditorRunner = std::function<int(ExtraPointEditor&)>;
ExtraPointEditorRunner SetExtraPointEditorRunner(ExtraPointEditorRunner runner);

}  // namespace hy
