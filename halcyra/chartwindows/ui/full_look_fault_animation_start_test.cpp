// The animation and real-time clock window from a fresh start, as a user meets it: at its least size
// every control of its panel shows whole; the arrow keys run the animation from whichever control
// has the keyboard; the clock comes back where and as large as the user left it, after a restart.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include "halcyra/app/ui/electional_search_steps.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/ui/electional_results_window.h"
#include "halcyra/search/ui/search_dialog.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookFaultAnimationStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyAnimationWindow();
    ClearAnimCharts();
    ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
  }
  AnimationWindow& OpenClock() {
    window_->Action("AstroClock")->trigger();
    AnimationWindow& clock = AnimationWindowInstance();
    EXPECT_TRUE(clock.isVisible());
    return clock;
  }
  // Chart > Exit, and the program's windows gone, as before the next start.
  void Restart() {
    window_->SkipUnsavedCheck = true;
    window_->close();
    DestroyAnimationWindow();
    window_.reset();
    ResetProgramRun();
  }
};

TEST_F(FullLookFaultAnimationStartTest, AtItsLeastSizeEveryControlShowsWhole) {
  ASSERT_TRUE(StartInstalled());
  AnimationWindow& clock = OpenClock();
  clock.resize(1, 1);  // as small as the user can drag it
  QApplication::processEvents();
  EXPECT_LE(clock.width(), 640);
  EXPECT_LE(clock.height(), 480);
  QWidget* panel = clock.findChild<QWidget*>("picPanel");
  ASSERT_NE(panel, nullptr);
  const QRect inside = panel->rect();
  int checked = 0;
  for (QWidget* control : panel->findChildren<QWidget*>()) {
    if (!control->isVisibleTo(&clock) || control->isWindow()) continue;
    if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLineEdit*>(control) &&
        !qobject_cast<QComboBox*>(control) && !qobject_cast<QSlider*>(control) && !qobject_cast<QGroupBox*>(control))
      continue;
    if (qobject_cast<QLineEdit*>(control) && qobject_cast<QComboBox*>(control->parentWidget())) continue;
    SCOPED_TRACE(control->objectName().isEmpty() ? control->metaObject()->className() : control->objectName().toStdString());
    ++checked;
    const QRect at(control->mapTo(panel, QPoint(0, 0)), control->size());
    EXPECT_TRUE(inside.contains(at)) << "outside the panel";
    EXPECT_GE(control->height(), control->minimumSizeHint().height()) << "squeezed";
    // A radio button stands inside its frame, below the frame's caption.
    if (auto* radio = qobject_cast<QRadioButton*>(control)) {
      const QRect in_box(radio->mapTo(radio->parentWidget(), QPoint(0, 0)), radio->size());
      EXPECT_TRUE(radio->parentWidget()->contentsRect().contains(in_box)) << "cut by its frame";
    }
  }
  EXPECT_GE(checked, 15);
  test::Screenshot(clock, "full_look_fault_clock_least_size.png");
}

TEST_F(FullLookFaultAnimationStartTest, ArrowKeysRunTheAnimationFromAnyControl) {
  ASSERT_TRUE(StartInstalled());
  AnimationWindow& window = OpenClock();
  window.findChild<QRadioButton*>("optClock1")->click();
  ASSERT_TRUE(window.AnimateMode());
  window.activateWindow();
  for (const char* name : {"txtDate", "txtSteps", "Slider1", "cmbStepType", "btnCharts"}) {
    SCOPED_TRACE(name);
    QWidget* control = window.findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr);
    control->setFocus();
    QApplication::processEvents();
    const int slider = window.findChild<QSlider*>("Slider1")->value();
    const QString steps = window.findChild<QComboBox*>("cmbStepType")->currentText();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
      QTest::keyPress(QApplication::focusWidget() ? QApplication::focusWidget() : control, key);
      EXPECT_TRUE(window.Running()) << "held down, the key runs the animation";
      EXPECT_EQ(QApplication::focusWidget(), window.Picture()) << "the picture takes the keyboard";
      QTest::keyRelease(QApplication::focusWidget(), key);
      EXPECT_FALSE(window.Running()) << "released, it stops";
    }
    // The control itself saw neither key.
    EXPECT_EQ(window.findChild<QSlider*>("Slider1")->value(), slider);
    EXPECT_EQ(window.findChild<QComboBox*>("cmbStepType")->currentText(), steps);
  }
  // In clock mode the keys are the controls' own.
  window.findChild<QRadioButton*>("optClock0")->click();
  ASSERT_FALSE(window.AnimateMode());
  QSlider* slider = window.findChild<QSlider*>("Slider1");
  slider->setFocus();
  const int before = slider->value();
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_NE(slider->value(), before);
  EXPECT_EQ(QApplication::focusWidget(), slider);
}

TEST_F(FullLookFaultAnimationStartTest, TheClockComesBackWhereAndAsLargeAsItWasLeft) {
  ASSERT_TRUE(StartInstalled());
  AnimationWindow& clock = OpenClock();
  const QRect first = clock.geometry();
  clock.setGeometry(first.x() + 23, first.y() + 17, first.width() + 61, first.height() + 37);
  QApplication::processEvents();
  const QRect left = clock.geometry();
  ASSERT_NE(left.size(), first.size());
  clock.findChild<QPushButton*>("btnQuit")->click();

  // Opened again in the same run, and after a restart.
  EXPECT_EQ(OpenClock().geometry(), left);
  AnimationWindowInstance().Quit();
  Restart();
  ASSERT_TRUE(StartInstalled());
  EXPECT_EQ(OpenClock().geometry(), left);
  test::Screenshot(AnimationWindowInstance(), "full_look_fault_clock_placed.png");
}

// Minimized and asked for again from the Dynamic menu, the window is closed and made anew: the new
// one comes up shown, restored and in front, not as an icon behind the main window.
TEST_F(FullLookFaultAnimationStartTest, AskedForAgainWhileMinimizedItComesUpInFront) {
  ASSERT_TRUE(StartInstalled());
  test::CastThroughChartNew(*window_, {"Moving", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(window_->GetChartCount(), 1);
  for (const char* command : {"AstroClock", "Animate1", "Animate2"}) {
    SCOPED_TRACE(command);
    window_->Action(command)->trigger();
    AnimationWindow& shown = AnimationWindowInstance();
    ASSERT_TRUE(shown.isVisible());
    shown.setWindowState(shown.windowState() | Qt::WindowMinimized);
    QApplication::processEvents();
    ASSERT_TRUE(shown.isMinimized());
    QApplication::setActiveWindow(window_.get());
    window_->Action(command)->trigger();
    AnimationWindow& again = AnimationWindowInstance();
    EXPECT_TRUE(again.isVisible());
    EXPECT_FALSE(again.isMinimized());
    EXPECT_TRUE(test::WaitFor([&again] { return QApplication::activeWindow() == &again; })) << "not in front";
    again.Quit();
  }
}

// With Auto DST ticked, an event kept at 12:02 GMT on a summer day in London is applied at its own
// instant: 1:02 pm BST, not 12:02 pm BST an hour earlier. A winter event keeps its clock time.
TEST_F(FullLookFaultAnimationStartTest, AnEventAppliedWithAutoDstKeepsItsInstant) {
  ASSERT_TRUE(StartInstalled());
  test::CastThroughChartNew(*window_, {"Events", "1 Jan 2000", "12:00", "GMT"});
  const int slot = GetChartSlot(ChartList().ListChartIds[0]);
  ASSERT_TRUE(IsValidSlot(slot));
  ChartEvent summer, winter;
  summer.Details = winter.Details = ChartTable(slot).Record.Details;
  for (ChartDetails* at : {&summer.Details, &winter.Details}) {
    at->Place = "London";
    at->Country = "England";
    at->Latitude = 51.5f;
    at->Longitude = 0.12f;
    at->Zone.ZoneAbbrev = "GMT";
  }
  summer.Details.Name = "Summer";
  summer.Details.Moment = {2010, 6, 5, 12, 2, 0};
  winter.Details.Name = "Winter";
  winter.Details.Moment = {2010, 12, 5, 12, 2, 0};
  summer.Details.Zone.ZoneHours = winter.Details.Zone.ZoneHours = 0.0f;
  SlotEvents(slot) = {summer, winter};
  window_->Action("Animate1")->trigger();
  AnimationWindow& window = AnimationWindowInstance();
  window.findChild<QCheckBox*>("chkAutoDST")->setChecked(true);
  struct Case {
    int row;
    DateTimeRecord shown;
    float zone;
  } cases[] = {{0, {2010, 6, 5, 13, 2, 0}, -1.0f}, {1, {2010, 12, 5, 12, 2, 0}, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    test::WhenModal("frmEventSel", [&c](QWidget& panel) {
      panel.findChild<QListWidget*>("lstEvents")->setCurrentRow(c.row);
      panel.findChild<QPushButton*>("btnSelect")->click();
    });
    window.findChild<QPushButton*>("btnEvents")->click();
    const ChartDetails& moving = AnimCharts()[0].Record.Details;
    EXPECT_EQ(moving.Moment, c.shown);
    EXPECT_FLOAT_EQ(moving.Zone.ZoneHours, c.zone);
  }
  SlotEvents(slot).clear();
}

// Animate... in the electional search's results, twice: each time the animated page of the row's
// moment comes up, in the program's one animation window, which closing it first did not throw away.
TEST_F(FullLookFaultAnimationStartTest, AnimateFromTheSearchResultsShowsTheWindowEveryTime) {
  ASSERT_TRUE(StartInstalled());
  // Dynamic > Electional Search at London: the Moon in Aries, between 5 and 6 January 2025.
  window_->Action("mnuElectionalSearch")->trigger();
  SearchDialog& d = TheSearchDialog();
  test::ChooseOwnSettingsAtLondon(d, false);
  ASSERT_TRUE(test::AddMoonInSign(d, 1));
  test::SearchPeriod(d, "5 Jan 2025", "6 Jan 2025");
  ASSERT_TRUE(ElectionalResultsLoaded());
  ElectionalResultsWindow& results = ElectionalResults();
  QTreeView* list = results.List();
  ASSERT_GE(list->model()->rowCount(), 1);
  list->setCurrentIndex(list->model()->index(0, 0));
  for (const char* time : {"first", "second"}) {
    SCOPED_TRACE(time);
    results.findChild<QPushButton*>("btnAnimate")->click();
    ASSERT_TRUE(AnimationWindowExists());
    const QPointer<QWidget> shown = &AnimationWindowInstance();
    // What is thrown away goes once the program is back in its event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(shown.isNull()) << "the animation window was thrown away";
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), "Animated Page");
  }
  AnimationWindowInstance().Quit();
  results.close();
  d.close();
  DestroyElectionalResults();
  DestroySearchDialog();
  ResetSearchState();
}

}  // namespace
}  // namespace hy
