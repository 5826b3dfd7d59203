#pragma once
// The aspect-set editor ("Edit Aspect Set"): one ".asp" file of the aspect-sets folder edited in a
// private copy (description, orbs, enabled aspects, the set's orb rules, the points' orb ratios and
// the user's own aspects) and written only by Save.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "halcyra/aspects/aspect_set.h"

class QLineEdit;

namespace Ui {
class AspectSetEditorForm;
}

namespace hy {

class AspectSetEditor : public QDialog {
 public:
  // Opens the file named by AspectManager().EditFile().
  explicit AspectSetEditor(QWidget* parent = nullptr);
  ~AspectSetEditor() override;

  // The window's copy of the set (what Save would write, once pending fields are stored).
  const AspectSet& EditedSet() const { return set_; }
  bool HasSet() const { return !set_.Aspects.empty(); }
  const std::string& FilePath() const { return path_; }
  int CurrentAspect() const { return current_; }
  // True when the last Save wrote the file.
  bool Saved() const { return saved_; }

  // Line-style step of the current aspect (+1 or -1), as the up-down control does it.
  void StepLineStyle(int delta);
  // The window height of the compact and the expanded form follow the advanced area.
  bool AdvancedShown() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;
  void showEvent(QShowEvent* event) override;

 private:
  void Load();
  void KeepStoredRatios();
  bool UsesAdvancedOptions() const;
  void ShowAdvancedOptions(bool show);
  void FillAspectList();
  QString AspectLine(int index) const;
  QString GlyphText(int index) const;
  bool IsUserAspect(int index) const;
  void MakeCurrent(int list_row);
  void RefreshCurrent();
  void StoreAspectFields(int index);
  void ValidateOrb(int k);
  void ValidateAngle();
  void SetOrbType(int type);
  void UpdateAdvancedButton();
  void SwitchFlags(QObject* box);
  void PointClicked();
  void ValidateRatio();
  void SetEnabledSelected(bool enabled);
  void AddAspect();
  void DeleteAspect();
  void ChooseColour();
  void SetGlyph(unsigned char glyph);
  void DrawSample();
  void Save();
  double CurrentRatio() const;
  int OrbType() const;
  std::string RatioText(float ratio) const;

  std::unique_ptr<::Ui::AspectSetEditorForm> ui_;
  QLineEdit* orbs_[12] = {};
  AspectSet set_;
  std::string path_;
  int current_ = 0;        // current aspect, 1-based
  int current_point_ = 1;  // current point of the ratio list
  bool sample_focus_ = false;
  bool filling_ = false;
  bool saved_ = false;
  unsigned char remembered_glyph_ = 0;  // the glyph shown when the aspect became current
};

// Opens the editor modally on a bare name of the aspect-sets folder (stored as the manager's edit
// file first). True when the file was saved; a saved file that is the active set is loaded again.
bool EditAspectSetFile(QWidget* parent, const std::string& bare_name);

// Writes the active set to `path` as a new file named `name` and opens the editor on it. False when
// the file could not be written (reported).
bool CreateAspectSetFile(QWidget* parent, const std::string& path, const std::string& name);

// How the editor is shown: exec unless a runner is installed (tests drive the window).
using AspectEditorRunner = std::function<int(AspectSetEditor&)>;
AspectEditorRunner SetAspectEditorRunner(AspectEditorRunner runner);

}  // namespace hy
