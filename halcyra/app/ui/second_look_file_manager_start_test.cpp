// File Management from a fresh start, on the buttons that depend on the kind of file listed: a
// folder without designs offers no Create (the design editor makes the first one from a design it
// is given), and Edit on an Arabic parts or fixed-star file starts the sibling editor beside the
// program with the file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "platform/program_file_dir.h"

namespace hy {
namespace {

class SecondLookFileManagerStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    SetProgramLauncher([this](const ProgramLaunch& launch) {
      launched_.push_back(launch);
      return true;
    });
  }
  void TearDown() override {
    DestroyFileManager();
    DestroyChartView();
    SetProgramLauncher({});
    OverrideProgramFileDir("");
    ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
  }
  void Start() {
    OverrideProgramFileDir(home() + "bin/");
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  // Triggers the menu item and runs `act` on File Management once it shows, then closes it.
  void InFileManager(const std::string& action, std::function<void(FileManagerDialog&)> act) {
    bool shown = false;
    QTimer::singleShot(0, [act, &shown] {
      auto* fm = dynamic_cast<FileManagerDialog*>(QApplication::activeModalWidget());
      if (!fm) return;
      shown = true;
      act(*fm);
      fm->findChild<QPushButton*>("CancelButton")->click();
    });
    window_->Action(action)->trigger();
    EXPECT_TRUE(shown) << "no File Management window from " << action;
  }
  static void Choose(FileManagerDialog& fm, const std::string& name) {
    const std::vector<std::string> names = fm.FileNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) {
        fm.SetSelectedIndex(static_cast<int>(i));
        return;
      }
    }
    ADD_FAILURE() << name << " is not listed";
  }
  std::vector<ProgramLaunch> launched_;
};

TEST_F(SecondLookFileManagerStartTest, CreateOfADesignIsOfferedOnlyBesideDesignsOfThatKind) {
  Start();
  // QuinquiWheel designs taken out of the folder: the list is empty, and so is what Create offers.
  const QDir wheels(QString::fromStdString(FolderPath(kFolderWheelsDials)));
  for (const QString& name : wheels.entryList({"*.wh5"}, QDir::Files)) ASSERT_TRUE(QFile::remove(wheels.filePath(name)));
  bool create_empty = true, create_full = false, select_empty = true;
  InFileManager("WheelStyle5", [&](FileManagerDialog& fm) {
    EXPECT_TRUE(fm.FileNames().empty());
    create_empty = fm.findChild<QPushButton*>("CreateButton")->isEnabled();
    select_empty = fm.findChild<QPushButton*>("OKButton")->isEnabled();
  });
  InFileManager("WheelStyle1", [&](FileManagerDialog& fm) {
    create_full = fm.findChild<QPushButton*>("CreateButton")->isEnabled();
  });
  EXPECT_FALSE(create_empty);
  EXPECT_FALSE(select_empty);
  EXPECT_TRUE(create_full);
  window_->SkipUnsavedCheck = true;
}

TEST_F(SecondLookFileManagerStartTest, EditOfPartsAndStarsStartsTheSiblingEditorsWithTheFile) {
  Start();
  const std::string bin = home() + "bin/";
  InFileManager("SelectParts", [&](FileManagerDialog& fm) {
    Choose(fm, "allparts.arp");
    QPushButton* edit = fm.findChild<QPushButton*>("EditButton");
    EXPECT_TRUE(edit->isEnabled());
    edit->click();
  });
  InFileManager("SelectStars", [&](FileManagerDialog& fm) {
    Choose(fm, "brady.fst");
    QPushButton* edit = fm.findChild<QPushButton*>("EditButton");
    EXPECT_TRUE(edit->isEnabled());
    edit->click();
  });
  ASSERT_EQ(launched_.size(), 2u);
  EXPECT_EQ(launched_[0].Program, bin + "segmira");
  EXPECT_EQ(launched_[0].Arguments, std::vector<std::string>{FolderPath(kFolderPointsColors) + "allparts.arp"});
  EXPECT_EQ(launched_[1].Program, bin + "fixora");
  EXPECT_EQ(launched_[1].Arguments, std::vector<std::string>{"brady.fst"});
  window_->SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
