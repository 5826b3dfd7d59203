// The design editor from a fresh start: Chart Options > Wheel Styles > UniWheel lists the shipped
// designs in File Management; Edit hands the editor beside the program the chosen design's full
// path, as the list spells it; Create starts the editor without a file (a new design). Dial Styles
// go the same way.
#include <gtest/gtest.h>

#include <QApplication>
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

class WheelStylesEditStartTest : public test::ProgramRunTest {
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
    // What InstallFeatures set, as the program's end leaves it.
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
  }
  // Runs `act` on File Management once it shows, then closes it.
  static void WhenFileManager(std::function<void(FileManagerDialog&)> act) {
    QTimer::singleShot(0, [act] {
      auto* fm = dynamic_cast<FileManagerDialog*>(QApplication::activeModalWidget());
      if (!fm) {
        ADD_FAILURE() << "no File Management window";
        return;
      }
      act(*fm);
      fm->findChild<QPushButton*>("CancelButton")->click();
    });
  }
  static int IndexOf(const FileManagerDialog& d, const std::string& name) {
    const std::vector<std::string> names = d.FileNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
  }
  std::vector<ProgramLaunch> launched_;
};

TEST_F(WheelStylesEditStartTest, EditHandsTheEditorTheDesignsFullPathAndCreateStartsItEmpty) {
  const std::string bin = home() + "bin/";
  OverrideProgramFileDir(bin);
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;

  std::string folder;
  bool edit_enabled = false, create_enabled = false;
  WhenFileManager([&](FileManagerDialog& fm) {
    folder = fm.Folder();
    const int shipped = IndexOf(fm, "uni2.wh1");
    ASSERT_GE(shipped, 0);
    fm.SetSelectedIndex(shipped);
    test::Screenshot(fm, "file_management_wheel_styles.png");
    QPushButton* edit = fm.findChild<QPushButton*>("EditButton");
    QPushButton* create = fm.findChild<QPushButton*>("CreateButton");
    edit_enabled = edit->isEnabled();
    create_enabled = create->isEnabled();
    edit->click();
    create->click();
  });
  window_->Action("WheelStyle1")->trigger();
  EXPECT_TRUE(edit_enabled);
  EXPECT_TRUE(create_enabled);
  EXPECT_EQ(folder, FolderPath(kFolderWheelsDials));
  ASSERT_EQ(launched_.size(), 2u);
  EXPECT_EQ(launched_[0].Program, bin + "cyclorin");
  EXPECT_EQ(launched_[0].Arguments, std::vector<std::string>{FolderPath(kFolderWheelsDials) + "uni2.wh1"});
  EXPECT_EQ(launched_[1].Program, bin + "cyclorin");
  EXPECT_TRUE(launched_[1].Arguments.empty());

  // Dial designs: the same editor.
  launched_.clear();
  WhenFileManager([&](FileManagerDialog& fm) {
    const int dial = IndexOf(fm, "dial90b.di1");
    ASSERT_GE(dial, 0);
    fm.SetSelectedIndex(dial);
    fm.findChild<QPushButton*>("EditButton")->click();
  });
  window_->Action("DialStyle1")->trigger();
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_EQ(launched_[0].Arguments, std::vector<std::string>{FolderPath(kFolderWheelsDials) + "dial90b.di1"});
  window_->SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
