// The aspects as a user meets them: a fresh start installs the shipped aspect sets and patterns and
// loads the standard set; a cast chart's aspects are found under it; the Chart Options > Aspect Set
// menu chooses the sets of each kind; the choice is saved with the settings and loaded at the next
// start.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdlib>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/aspects/ui/aspect_set_chooser.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/user_files_setup.h"
#include "platform/message_backend.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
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
}

class AspectSetsWalkTest : public test::TempHomeTest {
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
  // Answers File Management: notes its caption and selection, picks `name` and presses Select.
  void Choose(const std::string& name, std::string& caption, std::string& preselected, std::string& shot = scratch_) {
    test::AnswerFileManager(name + ".asp", nullptr, [&](FileManagerDialog& fm) {
      caption = fm.findChild<QLabel*>("FileType")->text().toStdString();
      const std::string entry = fm.SelectedEntry();
      preselected = entry.substr(0, entry.rfind('.'));
      if (const char* dir = std::getenv("HY_SHOT_DIR")) {
        shot = std::string(dir) + "/aspect_set_chooser.png";
        fm.grab().save(QString::fromStdString(shot));
      }
    });
  }
  // No aspect-set file was refused (the engine's own notes, such as missing asteroid files, may come).
  bool NoAspectFileMessages() {
    for (const MessageRequest& m : messages().shown) {
      if (m.prompt.rfind("Aspect file ", 0) == 0) return false;
    }
    return true;
  }
  static std::string scratch_;
  std::unique_ptr<MainWindow> window_;
};
std::string AspectSetsWalkTest::scratch_;

TEST_F(AspectSetsWalkTest, ShippedSetsAreLoadedChosenFromTheMenuSavedAndLoadedAgain) {
  MainWindow& w = Start();
  EXPECT_TRUE(messages().shown.empty());
  for (const char* file : {"standard.asp", "stars.asp", "parts.asp", "asteroid.asp", "hyleg.asp"}) {
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(FolderPath(kFolderAspects) + file))) << file;
  }
  const AspectTablesState& t = AspectTables();
  EXPECT_EQ(t.Active.Header.Description, "Standard Aspect Set");
  EXPECT_EQ(t.EnabledAspectCount, 9);
  EXPECT_GE(PatternTable().Count(), 10);
  EXPECT_EQ(AspectManager().BaseAspectFile(), "standard");

  // A cast chart: 15 May 1990 12:00 UT, Greenwich. swetest: Moon 297.1620190 (12.354 a day),
  // Saturn 295.2494102 (-0.0169): a separating conjunction 1.913 degrees wide.
  const int slot = CastChart(test::MakeChart("Walk", 1990, 5, 15, 12, 0, 0, 0.0f, 51.48f, 0.0f, "UT", "Greenwich",
                                             "England"));
  ASSERT_NE(slot, 0);
  AspectTestOptions o;
  const AspectResult r = FindAspectActive(slot, slot, 1, 9, o);
  EXPECT_EQ(r.Code, 1);
  EXPECT_NEAR(r.Orb, -(297.1620190 - 295.2494102), 1e-4);
  EXPECT_FALSE(r.Applying);
  EXPECT_FLOAT_EQ(r.OrbAllowed, 9);

  // Chart Options > Aspect Set > Fixed Stars...: the stars' file is offered and another chosen; the
  // active set stays the planets' set.
  QAction* stars = w.Action("Aspects2");
  ASSERT_TRUE(stars && stars->isEnabled());
  std::string caption, preselected;
  Choose("hyleg", caption, preselected);
  stars->trigger();
  EXPECT_EQ(caption, "Fixed Star Aspect Set");
  EXPECT_EQ(preselected, "stars");
  EXPECT_EQ(AspectManager().StarFile(), "hyleg");
  EXPECT_EQ(AspectManager().CurrentType(), kAspectFileStandard);
  EXPECT_EQ(t.Active.Header.Description, "Standard Aspect Set");

  // ... > Planets...: the choice is loaded at once.
  std::string shot;
  Choose("parts", caption, preselected, shot);
  w.Action("Aspects1")->trigger();
  EXPECT_EQ(caption, "Aspect Set");
  EXPECT_EQ(preselected, "standard");
  EXPECT_EQ(AspectManager().BaseAspectFile(), "parts");
  EXPECT_EQ(t.Active.Header.Description, "Arabic Parts: Ptolemaic aspects, narrow orbs");
  EXPECT_EQ(t.EnabledAspectCount, 5);
  EXPECT_EQ(FindAspectActive(slot, slot, 1, 9, o).Code, 1);   // within the parts' 2 degrees
  EXPECT_TRUE(NoAspectFileMessages());

  // Saved with the settings and loaded at the next start.
  WriteSettings();
  EXPECT_EQ(ReadIniString("Halcyra", "AspectFileName", ""), "parts");
  EXPECT_EQ(ReadIniString("Halcyra", "AspectStarName", ""), "hyleg");
  window_.reset();
  ResetRun();
  Start();
  EXPECT_EQ(AspectManager().BaseAspectFile(), "parts");
  EXPECT_EQ(AspectManager().StarFile(), "hyleg");
  EXPECT_EQ(AspectTables().Active.Header.Description, "Arabic Parts: Ptolemaic aspects, narrow orbs");
  EXPECT_TRUE(NoAspectFileMessages());
}

TEST_F(AspectSetsWalkTest, CancellingTheChooserChangesNothing) {
  MainWindow& w = Start();
  test::AnswerFileManager("", nullptr, [](FileManagerDialog& fm) {
    const std::vector<std::string> names = fm.FileNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == "stars.asp") fm.SetSelectedIndex(static_cast<int>(i));
    }
  });
  w.Action("Aspects1")->trigger();
  EXPECT_EQ(AspectManager().BaseAspectFile(), "standard");
  EXPECT_EQ(AspectManager().AspectFile(), "standard");
  EXPECT_EQ(AspectTables().Active.Header.Description, "Standard Aspect Set");
}

}  // namespace
}  // namespace hy
