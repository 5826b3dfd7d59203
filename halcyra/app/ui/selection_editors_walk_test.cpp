// The selection editors as a user meets them: on a fresh start, Chart Options > Aspect Set >
// Planets > Edit changes the standard set, saves it, and the program works with the edited set at
// once and after a restart; Chart Options > Files > Asteroids File > New makes an asteroid
// selection in its editor, which then becomes the current asteroid file; the extra-point files
// are made and edited from the same menu.
#include <gtest/gtest.h>
#include "halcyra/userfiles/ui/new_file_dialog.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"

#include <QTimer>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/aspects/extra_point_files.h"
#include "halcyra/aspects/ui/aspect_set_chooser.h"
#include "halcyra/aspects/ui/aspect_set_editor.h"
#include "halcyra/aspects/ui/asteroid_selection_editor.h"
#include "halcyra/aspects/ui/extra_point_editor.h"
#include "halcyra/aspects/ui/selection_file_chooser.h"
#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "tests/test_support.h"

namespace hy {
namespace {

void ResetRun() {
  ResetProgramRun();
  ResetAspectTables();
  ResetAspectOptions();
  ResetAspectManager();
  ResetPatternTable();
  ResetAspectDisplaySource();
  ResetAsteroids();
}

void Shot(QWidget& w, const char* name) {
  if (const char* dir = std::getenv("HY_SHOT_DIR")) {
    w.show();
    w.grab().save(QString(dir) + "/" + name);
  }
}

class SelectionEditorsWalkTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetRun();
    MigrateFinalPauseMs() = 0;
  }
  void TearDown() override {
    window_.reset();
    SetFileManagerWindow({});
    DestroyFileManager();
    SetAspectChooserRunner({});
    SetAspectEditorRunner({});
    SetSelectionChooserRunner({});
    SetAsteroidEditorRunner({});
    SetExtraPointEditorRunner({});
    DynamicSelectionOpener() = nullptr;
    ResetRun();
    TempHomeTest::TearDown();
  }
  MainWindow& Start() {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    InstallUserFiles();
    return *window_;
  }
  std::unique_ptr<MainWindow> window_;
};

// The aspect set a start loads (read with the settings, before the glyphs are set up) carries the
// same glyph codes as the set read again from its file in the editor.
TEST_F(SelectionEditorsWalkTest, TheStartsAspectSetCarriesTheGlyphsOfItsFile) {
  Start();
  AspectManager().SetEditFile("standard");
  AspectSetEditor editor;
  const AspectSet& active = AspectTables().Active;
  ASSERT_EQ(editor.EditedSet().Count(), active.Count());
  EXPECT_NE(active.At(1)->Glyph, 0);
  for (int i = 1; i <= active.Count(); ++i) EXPECT_EQ(active.At(i)->Glyph, editor.EditedSet().At(i)->Glyph) << i;
}

TEST_F(SelectionEditorsWalkTest, AspectSetIsEditedSavedAndReloadedThroughTheMenu) {
  MainWindow& w = Start();
  ASSERT_EQ(AspectManager().BaseAspectFile(), "standard");
  ASSERT_EQ(AspectTables().Active.Header.Description, "Standard Aspect Set");

  // Chart Options > Aspect Set > Planets...: the chooser opens at "standard"; Edit opens the editor.
  bool edited = false;
  SetAspectEditorRunner([&](AspectSetEditor& editor) {
    EXPECT_EQ(editor.findChild<QLineEdit*>("FileName")->text(), "standard");
    editor.findChild<QLineEdit*>("FileDesc")->setText("My standard set");
    auto* aspects = editor.findChild<QListWidget*>("Aspects");
    aspects->setCurrentRow(1);  // the opposition
    emit aspects->itemClicked(aspects->item(1));
    auto* orb = editor.findChild<QLineEdit*>("AspOrb2");  // natal, other planets, applying
    orb->setText("4");
    emit orb->editingFinished();
    auto* sep = editor.findChild<QLineEdit*>("AspOrb3");
    sep->setText("4");
    emit sep->editingFinished();
    Shot(editor, "walk_aspect_set_editor.png");
    editor.findChild<QPushButton*>("OKButton")->click();
    edited = editor.Saved();
    return editor.result();
  });
  test::AnswerFileManager("standard.asp", nullptr, [](FileManagerDialog& d) {
    EXPECT_EQ(d.SelectedEntry(), "standard.asp");
    d.findChild<QPushButton*>("EditButton")->click();
  });
  QAction* planets = w.Action("Aspects1");
  ASSERT_TRUE(planets && planets->isEnabled());
  planets->trigger();
  ASSERT_TRUE(edited);

  // The active set follows its file at once.
  const AspectTablesState& t = AspectTables();
  EXPECT_EQ(t.Active.Header.Description, "My standard set");
  EXPECT_DOUBLE_EQ(t.Active.At(2)->OrbOf(kOrbNatal, kOrbOther, kOrbApplying), 4.0);
  EXPECT_DOUBLE_EQ(t.Active.At(2)->OrbOf(kOrbNatal, kOrbOther, kOrbSeparating), 4.0);

  // ... and after a restart the edited file is what is loaded.
  WriteSettings();
  window_.reset();
  ResetRun();
  Start();
  EXPECT_EQ(AspectTables().Active.Header.Description, "My standard set");
  EXPECT_DOUBLE_EQ(AspectTables().Active.At(2)->OrbOf(kOrbNatal, kOrbOther, kOrbApplying), 4.0);
  // Reopening the editor shows what was typed.
  AspectManager().SetEditFile("standard");
  AspectSetEditor again;
  EXPECT_EQ(again.findChild<QLineEdit*>("FileDesc")->text(), "My standard set");
  EXPECT_EQ(again.EditedSet().Header, AspectTables().Active.Header);
  ASSERT_EQ(again.EditedSet().Count(), AspectTables().Active.Count());
  for (int i = 1; i <= again.EditedSet().Count(); ++i)
    EXPECT_EQ(*again.EditedSet().At(i), *AspectTables().Active.At(i)) << i;
  for (int p = 1; p <= 100; ++p) EXPECT_EQ(again.EditedSet().Ratios[p], AspectTables().Active.Ratios[p]) << p;
}

TEST_F(SelectionEditorsWalkTest, AsteroidSelectionFromTheFilesMenuAndExtraPointsFromTheDynamicSelection) {
  MainWindow& w = Start();
  // Chart Options > Files > Asteroids File... > New "mine": the editor opens on the new file.
  bool saved = false;
  SetAsteroidEditorRunner([&](AsteroidSelectionEditor& editor) {
    EXPECT_EQ(editor.findChild<QLineEdit*>("txtDesc")->text(), "New Asteroid Selection");
    editor.findChild<QRadioButton*>("optLocation2")->click();  // the Swiss Ephemeris folder
    // Only asteroids that can be computed are offered: the seven built in, here where the folder
    // holds no asteroid file of its own.
    EXPECT_LT(editor.AvailableRowOf("433"), 0);
    for (const char* number : {"1", "2060", "4"}) editor.ClickAvailable(editor.AvailableRowOf(number));
    Shot(editor, "walk_asteroid_selection_editor.png");
    editor.findChild<QPushButton*>("btnSave")->click();
    saved = editor.Saved();
    return editor.result();
  });
  // File Management > Create: the new file's name, then the editor on it; the new file is then
  // selected.
  test::AnswerFileManager("mine.ast", nullptr, [](FileManagerDialog& d) {
    QTimer::singleShot(0, [] {
      auto* create = dynamic_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(create && create->objectName() == "FileCreate");
      create->findChild<QLineEdit*>("FileName")->setText("mine");
      create->findChild<QPushButton*>("OKButton")->click();
    });
    d.findChild<QPushButton*>("CreateButton")->click();
  });
  QAction* asteroids = w.Action("SelectAst");
  ASSERT_TRUE(asteroids && asteroids->isEnabled());
  asteroids->trigger();
  ASSERT_TRUE(saved);
  EXPECT_EQ(MainSettings().AstFileName, "mine");
  const std::string text = ReadFile(FileKindFolder(kFileKindAsteroids) + "mine.ast");
  EXPECT_EQ(text, "New Asteroid Selection\r\nSWISSEPH\r\n1 Ceres\r\n2060 Chiron\r\n4 Vesta\r\n");
  // The engine reads the same file: three asteroids.
  std::string title;
  std::int32_t count = 0;
  bool failed = true;
  ReadAsteroidFile(FileKindFolder(kFileKindAsteroids) + "mine.ast", title, count, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(count, 3);

  // The dynamic selection's Extra radix row > Create "radix": midpoints of Sun and Moon.
  InstallDynamicWindows();
  test::CastThroughChartNew(w, {"Walk Client", "", "", ""});
  SetExtraPointEditorRunner([&](ExtraPointEditor& editor) {
    editor.SwitchMidpoints({1}, {3}, true);
    Shot(editor, "walk_extra_point_editor.png");
    editor.findChild<QPushButton*>("OKButton")->click();
    return editor.result();
  });
  // File Management lists the extra radix point files; Create names the new one.
  bool managed = false;
  QTimer::singleShot(0, [&managed] {
    FileManagerDialog& d = FileManagerWindow();
    managed = d.isVisible();
    QTimer::singleShot(0, [] {
      NewFileDialog& n = NewFileWindow();
      n.NameField()->setText("radix");
      n.findChild<QPushButton*>("OKButton")->click();
    });
    d.findChild<QPushButton*>("CreateButton")->click();
    EXPECT_EQ(d.SelectedEntry(), "radix.erp");
    d.findChild<QPushButton*>("CancelButton")->click();
  });
  test::ClickDynamicExtraRow(w, 7);
  EXPECT_TRUE(managed);
  ExtraPointFile f;
  ASSERT_TRUE(ReadExtraPointFile(FileKindFolder(kFileKindPoints) + "radix.erp", true, f));
  EXPECT_EQ(f.Pairs, (std::vector<std::pair<int, int>>{{1, 3}}));
}

}  // namespace
}  // namespace hy
