// The subsidiary chart window of every family on the small screen, on the real start-up with a
// fresh HALCYRA_HOME: the base chart's details never stand over the frames below them (the moment
// and place, the options, the buttons), and every line of them can still be read; on a screen with
// the room they show whole, without a scroll bar. The tests run on Qt's offscreen screen
// and once more on screens of 800x600 and 1280x800 of their own.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "tests/wait_for.h"
#include "tests/window_fit_probe.h"

namespace hy {
namespace {

class FullLookFaultSubsidiaryLayoutStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
};

// Where the widget stands in its window, as far as its window shows it.
QRect ShownIn(const QWidget& w) { return test::VisibleRect(w); }

TEST_F(FullLookFaultSubsidiaryLayoutStartTest, TheBaseChartDetailsStandClearOfTheFramesBelowThem) {
  ASSERT_TRUE(StartInstalled());
  window_->show();
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "0:00"});
  SubsidiaryDialog& derived = SubsidEntry();
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  const bool roomy = free.width() >= 1280 && free.height() >= 800;
  const std::string screen = test::ScreenText(*window_);
  for (const char* command : {"ChartProgressed", "ChartReturn", "ChartHarmonic", "ChartCombine", "ChartPreNatal",
                              "ChartRise", "ChartPhase", "ChartLocality", "ChartVedic"}) {
    SCOPED_TRACE(std::string(command) + " at " + screen);
    window_->Action(command)->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return derived.isVisible(); }));
    // The window is fitted to the screen once it has come up and laid out.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    test::Screenshot(derived, (std::string("subsidiary-") + command + "-" + screen + ".png").c_str());
    for (const std::string& f : test::FitFaults(derived)) ADD_FAILURE() << f;

    auto* details = derived.findChild<QLabel*>("Window");
    ASSERT_TRUE(details);
    const QRect panel = ShownIn(*details);
    ASSERT_FALSE(panel.isEmpty());
    // Nothing the window shows below or beside the details shares their place: the frames of the
    // moment and place and of the options, the lists and the buttons.
    for (QWidget* other : derived.findChildren<QWidget*>()) {
      const bool frame = qobject_cast<QGroupBox*>(other) != nullptr;
      const bool list = qobject_cast<QListWidget*>(other) != nullptr;
      const bool button = qobject_cast<QPushButton*>(other) != nullptr && other->parentWidget() == &derived;
      if (!(frame || list || button) || !other->isVisible() || other->window() != &derived) continue;
      const QRect shown = ShownIn(*other);
      EXPECT_FALSE(panel.intersects(shown))
          << other->objectName().toStdString() << " at (" << shown.x() << ", " << shown.y() << ") "
          << shown.width() << "x" << shown.height() << " overlaps the details at (" << panel.x() << ", "
          << panel.y() << ") " << panel.width() << "x" << panel.height();
    }
    // Every line of the details can be read: shown whole, or scrolled to.
    const QRect whole(details->mapTo(&derived, QPoint(0, 0)), details->size());
    auto* scroll = derived.findChild<QScrollArea*>("WindowScroll");
    const bool scrolls = scroll && scroll->widget() == details && scroll->verticalScrollBar()->isVisible() &&
                         scroll->verticalScrollBar()->maximum() >= details->height() - panel.height();
    EXPECT_TRUE(panel == whole || scrolls) << "the details show " << panel.height() << " of " << whole.height();
    EXPECT_GE(details->height(), details->minimumHeight());
    // With the room for them, the details show whole, as they always did.
    if (roomy) {
      EXPECT_EQ(panel, whole);
      if (scroll) EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    }
  }
  derived.close();
}

// The details scrolled to their foot in one family, then the window opened for the next family:
// the details of the base chart start at their top again, each time.
TEST_F(FullLookFaultSubsidiaryLayoutStartTest, TheDetailsStartAtTheTopForEachFamily) {
  ASSERT_TRUE(StartInstalled());
  window_->show();
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "0:00"});
  SubsidiaryDialog& derived = SubsidEntry();
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  if (free.height() >= 800) return;  // the details show whole there: nothing scrolls
  const char* const families[] = {"ChartProgressed", "ChartReturn", "ChartHarmonic", "ChartCombine",
                                  "ChartPreNatal",   "ChartRise",   "ChartPhase",    "ChartLocality",
                                  "ChartVedic",      "ChartProgressed"};
  QScrollBar* bar = nullptr;
  for (const char* command : families) {
    SCOPED_TRACE(command);
    if (bar) {
      bar->setValue(bar->maximum());
      ASSERT_GT(bar->value(), 0) << "the details do not scroll on this screen";
    }
    window_->Action(command)->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return derived.isVisible(); }));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    auto* scroll = derived.findChild<QScrollArea*>("WindowScroll");
    ASSERT_TRUE(scroll);
    bar = scroll->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);
  }
  derived.close();
}

// The test above on an 800x600 screen and on a laptop's 1280x800.
TEST(FullLookFaultSubsidiaryLayoutOnScreensTest, TheDetailsFitAt800x600AndShowWholeAt1280x800) {
  test::RunOnScreens({
      {800, 600, false, "FullLookFaultSubsidiaryLayoutStartTest.*"},
      {1280, 800, false, "FullLookFaultSubsidiaryLayoutStartTest.*"},
  });
}

}  // namespace
}  // namespace hy
