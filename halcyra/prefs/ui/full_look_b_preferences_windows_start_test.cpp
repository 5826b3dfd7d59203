// The preferences windows as a user meets them in the running program: the points editor's save
// and glyph fonts, the names typed for a colour scheme, and the Places tab's captions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/prefs/ui/colour_scheme_dialog.h"
#include "halcyra/prefs/ui/points_editor.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/prefs/ui/user_input.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "platform/record_io.h"

namespace hy {
namespace {

// The name keeps only the whole degrees, so 10.0 gives "Fixed 10". An empty font stands for the
// program's standard glyph font.
UserPointRecord FixedPoint(double longitude, const std::string& font) {
  UserPointRecord r;
  r.PointType = UserPointType::kFixedPosition;
  r.FixedLongitude = longitude;
  r.Name = "Fixed " + std::to_string(static_cast<int>(longitude));
  r.Abbreviation = "f";
  r.Symbol = "f";
  r.SymbolFont = font;
  return r;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FullLookBPreferencesWindowsStartTest : public test::ProgramRunTest {
 protected:
  // The runners are global and hold lambdas that refer to locals of a test body, so they are
  // emptied before the next test can open a window through them.
  void TearDown() override {
    SetUserInputModalRunner({});
    SetColourSchemeRunner({});
    SetPreferencesModalRunner({});
    test::ProgramRunTest::TearDown();
  }
  // Writes the points file `name` into Points & Colors; its full path.
  static std::string WritePoints(const std::string& name, const std::vector<UserPointRecord>& records) {
    // A points file is just its records one after another, so the writer's bytes are the whole
    // file.
    RecordWriter w;
    for (const UserPointRecord& r : records) WriteUserPointRecord(w, r);
    const std::string path = FolderPath(kFolderPointsColors) + name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is handed back.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << w.Take();
    return path;
  }
  // Opens the points file `name` in the points editor through Chart Options > Displayed
  // User-Defined Points... > Edit...; `act` is the user's work there.
  void EditPointsFile(const std::string& name, const std::function<void(PointsEditorWindow&)>& act) {
    // A failed ASSERT inside the lambdas only leaves that lambda. This flag, checked after the
    // menu action returns, makes the test fail if the editor's work was never reached.
    bool edited = false;
    test::AnswerFileManager("", nullptr, [&](FileManagerDialog& d) {
      const std::vector<std::string> names = d.FileNames();
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) d.SetSelectedIndex(static_cast<int>(i));
      }
      ASSERT_EQ(d.SelectedEntry(), name);
      // The Edit click below does not return until the editor closes, so the work is queued first
      // and runs inside the editor's own event loop. The locals it refers to stay alive because
      // the click is still waiting.
      QTimer::singleShot(0, [&] {
        auto* editor = dynamic_cast<PointsEditorWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        act(*editor);
        // An act that saved has already closed the window. Otherwise Cancel closes it, also after
        // an ASSERT cut the act short, as the Edit click would never return with the editor open.
        if (editor->isVisible()) editor->btnCancel->click();
        edited = true;
      });
      d.findChild<QPushButton*>("EditButton")->click();
    });
    window_->Action("UserDefinedPoints")->trigger();
    EXPECT_TRUE(edited);
  }
};

// The file holds one point at 10 degrees and is made read-only. A second point is added and saved
// in the editor, after which the owner's write bit must be set and both points must be in the
// file.
TEST_F(FullLookBPreferencesWindowsStartTest, SavingAReadOnlyPointsFileLeavesAWritableFileOfTheSavedPoints) {
  ASSERT_TRUE(StartInstalled());
  const QString path = QString::fromStdString(WritePoints("locked.ptu", {FixedPoint(10, "")}));
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  EditPointsFile("locked.ptu", [](PointsEditorWindow& editor) {
    ASSERT_EQ(editor.lstSelected->count(), 1);
    // The button is clicked rather than checked by code, since only a click emits the signal that
    // switches the editor to the type and enables the longitude field.
    editor.optPType->button(UserPointType::kFixedPosition)->click();
    // 20 degrees of Aries is longitude 20.0, as Aries starts the zodiac at 0. Add reads the field
    // itself, so no key presses are needed.
    editor.txtFixed->setText("20Ar00");
    editor.btnAdd->click();
    editor.btnSave->click();
    EXPECT_FALSE(editor.isVisible());
  });
  // The mode bits themselves: a check of access would pass for any file when run as root.
  EXPECT_TRUE(QFile::permissions(path) & QFileDevice::WriteOwner) << "the saved file is still read-only";
  // The points are read back from disk, not from the editor. The added one comes second because
  // new points go to the end of the list.
  const auto saved = ReadUserPointFile(path.toStdString());
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->size(), 2u);
  EXPECT_DOUBLE_EQ((*saved)[1].FixedLongitude, 20.0);
}

// Walks through one point for each way a font can be shown: none named, one of the program's own,
// and one that is not installed. It then adds an asteroid to see which font a new point receives.
TEST_F(FullLookBPreferencesWindowsStartTest, TheProgramsOwnGlyphFontsAreNeverMissing) {
  ASSERT_TRUE(StartInstalled());
  struct Case {
    const char* font;   // of the point in the file
    QString label;      // the font label
    bool missing;       // red, "(Missing!)"
  };
  const std::vector<Case> cases = {
      {"", "KV Symbol 3", false},
      {"KV Asteroid 1a", "KV Asteroid 1a", false},
      {"No Such Font 9", "No Such Font 9 (Missing!)", true},
  };
  std::vector<UserPointRecord> points;
  // The points lie at 10, 20 and 30 degrees, which also gives them different names in the list.
  for (std::size_t k = 0; k < cases.size(); ++k) points.push_back(FixedPoint(10.0 * (k + 1), cases[k].font));
  WritePoints("fonts.ptu", points);
  EditPointsFile("fonts.ptu", [&](PointsEditorWindow& editor) {
    ASSERT_EQ(editor.lstSelected->count(), static_cast<int>(cases.size()));
    for (std::size_t k = 0; k < cases.size(); ++k) {
      SCOPED_TRACE(cases[k].font);
      // Changing the row makes the editor show that point's font. Row 0 is already current when
      // the editor opens, so its label comes from the opening itself.
      editor.lstSelected->setCurrentRow(static_cast<int>(k));
      EXPECT_EQ(editor.lblFont->text(), cases[k].label);
      EXPECT_EQ(editor.lblFont->styleSheet().contains("red"), cases[k].missing);
    }
    // An asteroid added from the shipped list gets the asteroid font, shown as present.
    editor.optPType->button(UserPointType::kAsteroid)->click();
    ASSERT_GT(editor.lstAvailable->count(), 0);
    // The list allows several selected lines and Add takes each of them, so the selection is
    // emptied to add exactly one asteroid.
    editor.lstAvailable->clearSelection();
    editor.lstAvailable->item(0)->setSelected(true);
    editor.btnAdd->click();
    ASSERT_EQ(editor.lstSelected->count(), static_cast<int>(cases.size()) + 1);
    // The added point becomes the current row, so the label already describes it.
    EXPECT_EQ(editor.lblFont->text(), "KV Asteroid 1a");
    EXPECT_FALSE(editor.lblFont->styleSheet().contains("red"));
  });
}

// The runner stands in for the user in the input window, checking its texts and answering
// "Evening". The scheme window must then show that name as the current scheme.
TEST_F(FullLookBPreferencesWindowsStartTest, AColourSchemeIsNamedInTheOneLineInputWindow) {
  ASSERT_TRUE(StartInstalled());
  bool asked = false;
  SetUserInputModalRunner([&](UserInput& input) {
    asked = true;
    EXPECT_EQ(input.windowTitle(), "Save Color Scheme");
    EXPECT_EQ(input.Prompt->text(), "Enter a descriptive name under which to save the current scheme.");
    EXPECT_TRUE(input.cmbUserText->isEditable());
    EXPECT_EQ(input.OKButton->text(), "&OK");
    EXPECT_EQ(input.CancelButton->text(), "&Cancel");
    input.cmbUserText->setEditText("Evening");
    input.OkClicked();
  });
  SetColourSchemeRunner([](ColourSchemeDialog& d) {
    // Any other window that asks for the name is closed unanswered.
    QTimer::singleShot(0, [] {
      if (auto* other = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) other->reject();
    });
    d.findChild<QPushButton*>("btnSave")->click();
    const auto* names = d.findChild<QComboBox*>("cmbScheme");
    EXPECT_EQ(names->currentText(), "Evening");
    // Cancel closes the scheme window, so the runner has a result to return to the caller.
    d.findChild<QPushButton*>("btnCancel")->click();
    return d.result();
  });
  window_->Action("ColorsScheme")->trigger();
  EXPECT_TRUE(asked) << "the name was not asked in the one-line input window";
}

// Checks the captions on the Places tab, and the information text that appears once the first
// atlas option is clicked.
TEST_F(FullLookBPreferencesWindowsStartTest, ThePlacesTabNamesTheOwnPlacesAndTheClearButton) {
  ASSERT_TRUE(StartInstalled());
  bool shown = false;
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    shown = true;
    d.SelectTab(PreferencesDialog::kPlaces);
    EXPECT_EQ(d.optAtlas->button(0)->text(), "&Halcyra");
    d.optAtlas->button(0)->click();
    EXPECT_EQ(d.lblAtlasInfo->text(), "Halcyra");
    bool labelled = false;
    // The label is looked for by its text among all labels of the window, wherever it stands in
    // the layout.
    for (const QLabel* label : d.findChildren<QLabel*>()) {
      labelled = labelled || label->text() == "Clear list of recently used places";
    }
    EXPECT_TRUE(labelled) << "the Clear button's label";
    EXPECT_EQ(d.btnClearPlace->text(), "Clear");
    // The call goes through QDialog, where reject is public. It is virtual, so an override in the
    // dialog would still run.
    static_cast<QDialog&>(d).reject();
  });
  window_->Action("mnuPrefs")->trigger();
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace hy
