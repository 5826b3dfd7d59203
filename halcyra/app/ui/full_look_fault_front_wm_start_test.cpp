// Under a real window manager, from a fresh home: Reports > Current Chart from the main window with
// an empty point file for the chart says "Empty File" once, and the report window is in front
// after it; the main window's close box while the first start's "Your Default Place" question is
// up ends the run as a close ends it.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) tests. Skipped where Xvfb, openbox or the X utilities
// are missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <fstream>
#include <memory>
#include <string>

#include "halcyra/app/ui/program_run.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/system_zone.h"
#include "platform/ui/qt_message_backend.h"

namespace hy {
namespace {

// The window's close box, as the title bar's x does (the window manager asks the program).
void PressCloseBox(QWidget& window) {
  QProcess wmctrl;
  wmctrl.start("wmctrl", {"-i", "-c", "0x" + QString::number(static_cast<qulonglong>(window.winId()), 16)});
  wmctrl.waitForFinished(test::kWaitBoundMs);
}

class FullLookFaultFrontInnerStartTest : public test::WindowManagerStartTest {
 protected:
  void TearDown() override {
    SetSystemTimeZoneId("Australia/Adelaide");
    ResetAtlasBindingForTests();
    WindowManagerStartTest::TearDown();
  }
};

// Runs only on the display the outer test made.
TEST_F(FullLookFaultFrontInnerStartTest, DISABLED_AfterTheEmptyPointFileTheReportWindowAskedForIsInFront) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(true));
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"In Front", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 1);
  { std::ofstream(FolderPath(kFolderPointsColors) + "empty.pts", std::ios::trunc); }
  // Chart Options > Current Chart's Points..., empty.pts, Select.
  bool chosen = false;
  test::AnswerFileManager("empty.pts", &chosen);
  w.Action("SelectPointsCur")->trigger();
  ASSERT_TRUE(chosen);
  SetMessageBackend(std::make_unique<QtMessageBackend>());
  // Everything the choice brought is said and answered; the main window is the user's.
  {
    const test::BoxAnswerer earlier;
    test::SettledActiveWindow();
  }
  ASSERT_TRUE(test::ActivateAsUser(w));

  test::BoxAnswerer boxes;
  w.Action("ReportCurrent")->trigger();  // Shift+F1
  const unsigned long active = test::SettledActiveWindow();
  QWidget* report = test::ShownWindowNamed("ReportView");
  ASSERT_NE(report, nullptr) << "no report window";
  ASSERT_FALSE(boxes.titles.empty()) << "the empty point file was not told";
  EXPECT_EQ(boxes.titles.size(), 1u) << "the empty point file is told more than once for one report";
  for (const std::string& title : boxes.titles) EXPECT_EQ(title, "Empty File");
  for (QWidget* owner : boxes.owners) EXPECT_EQ(owner, report) << "a box stood over another window";
  EXPECT_EQ(active, test::IdOf(*report)) << "after the box " << test::WindowName(active)
                                         << " is active, not the report window";
  EXPECT_TRUE(test::StackedAbove(*report, w)) << "the report window is behind the main window";
}

// Runs only on the display the outer test made.
TEST_F(FullLookFaultFrontInnerStartTest, DISABLED_TheCloseBoxWhileTheDefaultPlaceQuestionIsUpEndsTheRun) {
  std::string error;
  const std::string& atlas = atlas::SharedFixtureAtlas(&error);
  ASSERT_FALSE(atlas.empty()) << error;
  ResetAtlasBindingForTests(atlas);
  SetSystemTimeZoneId("Europe/London");
  // The question runs its own loop over the start: the close box is pressed from there, once the
  // window manager shows it.
  QPointer<QWidget> question;
  bool asked = false;
  test::WhenReady(
      [] {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->objectName() == "FirstRunPlace" && modal->isVisible();
      },
      [&] {
        asked = true;
        question = QApplication::activeModalWidget();
        ASSERT_TRUE(test::BecomesViewable(*question));
        ASSERT_TRUE(window_);
        PressCloseBox(*window_);
        // A close box that did nothing leaves the question up: it is put away by hand after a while,
        // so that the test ends and says so.
        QTimer::singleShot(20000, question.data(), [question] {
          if (auto* dialog = qobject_cast<QDialog*>(question.data())) dialog->reject();
        });
      });
  ASSERT_NO_FATAL_FAILURE(StartPastTheSplash(false));
  MainWindow& w = *window_;
  EXPECT_TRUE(test::WaitFor([] { return MainWindowShutDown(); })) << "the close box did nothing";
  ASSERT_TRUE(asked) << "no \"Your Default Place\" at the first start";
  EXPECT_TRUE(!question || !question->isVisible()) << "\"Your Default Place\" stays up";
  EXPECT_FALSE(w.isVisible());
  // Nothing of the run is left on the screen.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(top->isVisible()) << top->objectName().toStdString() << " stays up";
  }
  // Put away as Cancel: the place taken from the system's zone stays.
  EXPECT_EQ(TrimBlanks(DefaultPlace().Place), "London");
}

TEST(FullLookFaultFrontUnderWindowManagerTest, CloseBoxesAndWindowsInFrontAsTheUserMeetsThem) {
  test::RunUnderWindowManager("1280x800", "FullLookFaultFrontInnerStartTest.DISABLED_*", 2);
}

}  // namespace
}  // namespace hy
