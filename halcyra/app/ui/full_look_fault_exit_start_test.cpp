// The program's end and the windows' returns, as a user meets them in a fresh home: a dialog put
// away by its Quit still writes what it keeps when the program ends; a main window closed while the
// program is still starting ends the run; and the dynamic selection keeps what was typed when the
// keyboard comes back to it from its own message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/foundation/settings_files.h"
#include "tests/modal_box_backend.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookFaultExit : public test::ProgramRunTest {
 protected:
  void Start() {
    ASSERT_TRUE(StartInstalled());
  }
  // The program's next start in the same home: what the last run wrote is what it finds.
  void StartAgain() {
    window_.reset();
    ResetProgramRun();
    ResetFeatureHooks();
    Start();
  }
  static QWidget* Shown(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
  }
};

// Electional Search: Start 1 Jul 2027, Tab, Quit (the dialog hides); Chart > Exit; the next start
// shows 1 Jul 2027, with no box at the end from the window that stood hidden.
class FullLookFaultHiddenWindowAtExitStartTest : public FullLookFaultExit {};

TEST_F(FullLookFaultHiddenWindowAtExitStartTest, ADialogPutAwayByQuitWritesItsPeriodAtTheEnd) {
  ASSERT_NO_FATAL_FAILURE(Start());
  MainWindow& w = *window_;
  w.Action("mnuElectionalSearch")->trigger();
  QWidget* search = Shown("frmResearch");
  ASSERT_NE(search, nullptr);
  auto* start = search->findChild<QLineEdit*>("StartDate");
  ASSERT_NE(start, nullptr);
  start->setFocus(Qt::MouseFocusReason);
  start->selectAll();
  QTest::keyClicks(start, "1 Jul 2027");
  QTest::keyClick(start, Qt::Key_Tab);
  search->findChild<QPushButton*>("btnCancel")->click();
  ASSERT_FALSE(search->isVisible());

  boxes_->shown.clear();
  w.Action("ExitSystem")->trigger();
  EXPECT_TRUE(MainWindowShutDown());
  EXPECT_TRUE(boxes_->shown.empty()) << boxes_->shown.front().title;
  EXPECT_EQ(ReadFormString("frmResearch", "StartDate", "", ""), "1 Jul 2027");

  ASSERT_NO_FATAL_FAILURE(StartAgain());
  window_->Action("mnuElectionalSearch")->trigger();
  search = Shown("frmResearch");
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->findChild<QLineEdit*>("StartDate")->text(), "1 Jul 2027");
  window_->SkipUnsavedCheck = true;
  window_->close();
}

// The close box pressed as soon as the main window is up, while the program still starts: the
// shut-down runs and the run ends, with no window left and no loop kept running.
class FullLookFaultCloseWhileStartingStartTest : public FullLookFaultExit {};

TEST_F(FullLookFaultCloseWhileStartingStartTest, TheRunEndsWhenTheMainWindowIsClosedDuringTheStart) {
  InstallFeatures();
  // The user's click, taken by the first event processing that sees the main window on the screen.
  bool closed = false;
  QTimer close_box;
  close_box.setInterval(0);
  QObject::connect(&close_box, &QTimer::timeout, [&closed] {
    MainWindow* main = TheMainWindow();
    if (closed || !main || !main->isVisible() || QApplication::activeModalWidget()) return;
    closed = true;
    main->close();
  });
  close_box.start();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, true);
  ASSERT_TRUE(window_) << stop;
  close_box.stop();
  if (!closed) GTEST_SKIP() << "the start processed no event after the main window came up";
  ASSERT_TRUE(MainWindowShutDown());

  // What main() does next. A run that would not end is ended here, after a bound, and fails.
  bool ended_by_itself = true;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&ended_by_itself] {
    ended_by_itself = false;
    QCoreApplication::exit(1);
  });
  watchdog.start(test::kWaitBoundMs);
  const int code = RunProgram(*window_);
  watchdog.stop();
  EXPECT_TRUE(ended_by_itself) << "the run went on without its main window";
  EXPECT_EQ(code, 0);
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->isVisible()) << top->metaObject()->className() << " " << top->objectName().toStdString();
}

// Shift+F3, Natal, Longitude 002E20, Tab, Latitude xyz, Tab: "Error in Latitude"; the box closed,
// the typed longitude and latitude stay, and View refuses the latitude again without refilling them.
class FullLookFaultDynamicSelectionReturnStartTest : public FullLookFaultExit {};

TEST_F(FullLookFaultDynamicSelectionReturnStartTest, TheOwnMessageLeavesTheTypedPlaceAlone) {
  auto backend = std::make_unique<test::ModalBoxBackend>();
  test::ModalBoxBackend* modal = backend.get();
  SetMessageBackend(std::move(backend));
  ASSERT_NO_FATAL_FAILURE(Start());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Natal Place"});
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  QApplication::setActiveWindow(dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, test::kWaitBoundMs));

  dialog->OptionNatal()->click();
  const QString natal_longitude = dialog->Longitude()->text();
  const QString natal_latitude = dialog->Latitude()->text();
  auto type_into = [](QLineEdit* field, const char* text) {
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
  };
  type_into(dialog->Longitude(), "002E20");
  const QString typed_longitude = dialog->Longitude()->text();
  ASSERT_NE(typed_longitude, natal_longitude);
  modal->shown.clear();
  type_into(dialog->Latitude(), "xyz");
  ASSERT_FALSE(modal->shown.empty());
  EXPECT_EQ(modal->shown.front().title, "Error in Latitude");
  // Whatever the box's closing brought, once the dialog has the keyboard again.
  test::RunQueued();
  EXPECT_EQ(dialog->Longitude()->text(), typed_longitude);
  EXPECT_EQ(dialog->Latitude()->text(), "xyz");
  EXPECT_NE(dialog->Latitude()->text(), natal_latitude);
  EXPECT_TRUE(dialog->OptionNatal()->isChecked());

  modal->shown.clear();
  dialog->findChild<QPushButton*>("OKButton")->click();
  test::RunQueued();
  EXPECT_FALSE(modal->shown.empty());
  EXPECT_EQ(dialog->Longitude()->text(), typed_longitude);
  EXPECT_EQ(dialog->Latitude()->text(), "xyz");

  // Coming to the dialog from the main window with the same radix chart leaves the fields too: the
  // radix chart did not change, so its place is not taken again.
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(test::WaitFor([&w] { return QApplication::activeWindow() == &w; }));
  QApplication::setActiveWindow(dialog);
  ASSERT_TRUE(test::WaitFor([dialog] { return QApplication::activeWindow() == dialog; }));
  test::RunQueued();
  EXPECT_EQ(dialog->Longitude()->text(), typed_longitude);
  EXPECT_EQ(dialog->Latitude()->text(), "xyz");
  dialog->hide();
  w.SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
