#pragma once
// The points editor (`frmExtras`): edits one extra ring points file or the user-defined points
// file point by point. Candidates of one point type at a time are offered on the right; the
// points of the file are listed on the left with their abbreviation, glyph, glyph font and colour.
// Save writes the file whole; a failed save keeps the window open with the edits. Saving the
// user-defined points file in use brings its points into force at once.
#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/prefs/points_file.h"

class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace hy {

// Our own glyph chooser: every glyph of the glyph font on a grid; a click puts the glyph into the
// points editor's glyph box.
class GlyphPicker : public QDialog {
 public:
  explicit GlyphPicker(QWidget* parent = nullptr);
  // The byte code of the glyph chosen last (0: none).
  int ChosenCode() const { return chosen_; }
  void Choose(int code);

 private:
  int chosen_ = 0;
};

class PointsEditorWindow : public QDialog {
 public:
  explicit PointsEditorWindow(QWidget* parent = nullptr);

  PointsFileState& State() { return state_; }
  // 0 extra ring points, 1 user-defined points; set before LoadFileForEdit.
  int PointsFileMode = 0;
  void LoadFileForEdit(const std::string& path);
  // The window's set-up before each showing: captions, the source files in use, the first type.
  void Prepare();

  void ShowPointType(int type);
  void AddSelectedPoints();
  void DeleteSelected();
  void ShowSelectedPoint();
  // Save: closes when written; false (window kept, edits kept) when the file could not be written.
  bool SaveClicked();
  // The source file of the types 3 to 6 (bare name), as the file button chooses it.
  void SetSourceFile(int type, const std::string& name);
  // Puts a glyph code into the glyph box, as the glyph chooser does.
  void InsertGlyphCode(int code);

  QListWidget *lstSelected = nullptr, *lstAvailable = nullptr;
  QLineEdit *txtAbbr = nullptr, *txtGlyph = nullptr, *txtFixed = nullptr;
  QLabel *lblFont = nullptr, *lblFile = nullptr;
  QPushButton *btnCharMap = nullptr, *btnFont = nullptr, *btnColor = nullptr, *btnDel = nullptr,
              *btnSave = nullptr, *btnCancel = nullptr, *btnAdd = nullptr, *btnFile = nullptr;
  QButtonGroup* optPType = nullptr;

 protected:
  // Getting the focus selects the whole text of the abbreviation, glyph and fixed-position boxes,
  // by a click too.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The candidate's line is placed again once the window has its size.
  void showEvent(QShowEvent* event) override;

 private:
  void ChooseFont();
  void ChooseColour();
  void ChooseSourceFile();
  void OpenGlyphPicker();
  void LeaveFixed();
  void AbbrEdited();
  void GlyphEdited();
  void ShowGlyphLook(const UserPointRecord& r);
  // A point of a source file whose item is no longer where the record says: re-pointed when found.
  void CheckSource(int s);
  int SelectedIndex() const;
  // Scrolls the candidates so that `row` stands eleventh from the top (the first line on top
  // while the row is one of the first eleven).
  void ScrollAvailableTo(int row);
  void PlaceAvailableTop();

  PointsFileState state_;
  int current_type_ = 0;
  std::array<std::string, 4> type_files_;
  std::vector<AvailablePointEntry> available_;
  bool filling_ = false;
  int available_top_ = -1;  // the candidates' top line last asked for (-1: none)
};

// The program's one editor (created on first use; closing keeps it).
PointsEditorWindow& PointsEditor();
// Loads the file in the mode given and shows the editor modally. Tests replace the modal run.
void EditPointsFile(QWidget* parent, int mode, const std::string& path);
using PointsEditorRunner = std::function<void(PointsEditorWindow&)>;
void SetPointsEditorRunner(PointsEditorRunner runner);

// The drawable form of glyph characters as a record keeps them, and back.
QString PointGlyphText(const std::string& record_glyph);
std::string PointGlyphFromText(const QString& drawn);

}  // namespace hy
