// File Management across restarts, as a user meets it: opened for displayed points it keeps its
// width however often the program is started again after a wheel design (with its preview) was
// chosen last; its recent-folders menu names "Points & Colors" with its ampersand.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"

namespace hy {
namespace {

class LastDeparturesBFileManagementStartTest : public test::ProgramRunTest {
 protected:
  void Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  void Restart() {
    window_->SkipUnsavedCheck = true;
    window_->close();
    window_.reset();
    ResetProgramRun();
    Start();
  }
  // The width File Management opens at from a menu item (closed with Cancel).
  int OpenedWidth(const char* item) {
    int width = -1;
    test::AnswerFileManager("", nullptr, [&](FileManagerDialog& d) { width = d.width(); });
    window_->Action(item)->trigger();
    return width;
  }
};

TEST_F(LastDeparturesBFileManagementStartTest, KeepsItsWidthAtEveryRestartAndShowsAmpersandsOfFolders) {
  Start();
  const int points = OpenedWidth("SelectPoints");  // Chart Options > Displayed Points... (Ctrl+D)
  const int wheel = OpenedWidth("WheelStyle1");    // Chart Options > Wheel Styles > UniWheel...
  ASSERT_GT(points, 0);
  EXPECT_GT(wheel, points) << "the wheel designs show their preview beside the list";
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("restart " + std::to_string(run));
    Restart();
    EXPECT_EQ(OpenedWidth("SelectPoints"), points);
    EXPECT_EQ(OpenedWidth("WheelStyle1"), wheel);
  }

  // Chart > Open..., File...: the chart files, whose recent-folders menu lists the folders used.
  window_->Action("ChartOpen")->trigger();
  QStringList captions;
  test::AnswerFileManager("", nullptr, [&](FileManagerDialog& d) {
    auto* recent = d.findChild<QToolButton*>("MRUButton");
    ASSERT_TRUE(recent && recent->isEnabled());
    recent->click();
    auto* menu = d.findChild<QMenu*>("mnuMRUList");
    ASSERT_TRUE(menu);
    for (QAction* a : menu->actions()) captions << a->text();
    menu->hide();
  });
  ChartDB().findChild<QPushButton*>("FileButton")->click();
  ChartDB().hide();
  bool points_folder = false, designs_folder = false;
  for (const QString& caption : captions) {
    points_folder = points_folder || caption.contains("Points && Colors");
    designs_folder = designs_folder || caption.contains("Wheels && Dials");
    EXPECT_FALSE(caption.contains(QRegularExpression("[^&]&[^&]")) && !caption.startsWith("&Default"))
        << caption.toStdString();
  }
  EXPECT_TRUE(points_folder) << captions.join(" | ").toStdString();
  EXPECT_TRUE(designs_folder) << captions.join(" | ").toStdString();
}

}  // namespace
}  // namespace hy
