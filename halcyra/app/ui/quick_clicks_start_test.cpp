// Clicks, keys and resizes that arrive while a window calculates, as a user makes them. The
// searches let events pass (the search yield), so a click on the calendar's "+" or the graphic
// ephemeris's ">>" can land in the middle of the view being calculated: it waits for that run, and
// one more run follows with the date the clicks reached. First with a yield of the test's own that
// clicks from inside the calculation, then under a window manager (window_manager_test_run.h) with
// clicks 50 ms apart and a resize during a month's calculation.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calendar/calendar_request.h"
#include "halcyra/calendar/calendar_views.h"
#include "halcyra/calendar/ui/calendar_picture.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"

namespace hy {
namespace {

using test::WaitMs;

QDate AsDate(const DateTimeRecord& d) { return QDate(d.Year, d.Month, d.Day); }

// The program's painter warnings while it lives ("QPainter::begin: ...", "Painter not active").
class PainterWarnings {
 public:
  PainterWarnings() {
    Lines().clear();
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
      if (text.contains("Painter", Qt::CaseInsensitive)) Lines().push_back(text.toStdString());
    });
  }
  ~PainterWarnings() { qInstallMessageHandler(previous_); }
  PainterWarnings(const PainterWarnings&) = delete;
  PainterWarnings& operator=(const PainterWarnings&) = delete;
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }

 private:
  QtMessageHandler previous_ = nullptr;
};

// True when the picture holds more than its background: something was drawn on it.
bool Drawn(const QImage& image) {
  if (image.isNull()) return false;
  const QRgb background = image.pixel(image.width() / 2, image.height() - 1);
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3)
      if (image.pixel(x, y) != background) return true;
  return false;
}

// Waits (for up to two minutes, for a loaded machine) until `done` holds.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 120000) return false;
    WaitMs(50);
  }
  return true;
}

// Clicks `button` `count` times, `gap_ms` apart, from the event loop: the clicks land wherever the
// program lets events pass, inside a calculation as well as between them.
class SpacedClicks {
 public:
  SpacedClicks(QPushButton* button, int count, int gap_ms) : button_(button), left_(count) {
    timer_.setInterval(gap_ms);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (left_ <= 0) return;
      --left_;
      QTest::mouseClick(button_, Qt::LeftButton);
      if (left_ == 0) timer_.stop();
    });
    timer_.start();
  }
  bool Done() const { return left_ == 0; }

 private:
  QPushButton* button_;
  int left_;
  QTimer timer_;
};

void Start(std::unique_ptr<MainWindow>& window) {
  std::string stop;
  InstallFeatures();
  window = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window) << stop;
  test::CastThroughChartNew(*window, {"Quick Clicks", "1 Jan 2000", "12:00", "GMT"});
}

class QuickClicksStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetSearchYield([] { QCoreApplication::processEvents(); });
    if (CalendarWindow* w = CalendarWindowInstance()) delete w;
    ProgramRunTest::TearDown();
  }
};

// "+" clicked once from inside the first month's calculation: the calculation is not run again
// inside itself (the click's refresh would replace the picture under the painter of the running
// one); the click waits, and one more refresh follows for the month after.
TEST_F(QuickClicksStartTest, PlusClickedInsideTheMonthsCalculationWaitsForIt) {
  ASSERT_NO_FATAL_FAILURE(Start(window_));
  window_->Action("mnuCalendar")->trigger();
  CalendarWindow* cal = CalendarWindowInstance();
  ASSERT_NE(cal, nullptr);
  cal->SetView(2);
  auto* plus = cal->findChild<QPushButton*>("btnChangeDay1");
  ASSERT_NE(plus, nullptr);

  int depth = 0, deepest = 0;
  bool clicked = false;
  std::vector<int> months;  // the months the engine worked on, in turn
  SetSearchYield([&] {
    ++depth;
    deepest = std::max(deepest, depth);
    const int month = DynamicRequest(kCalendarRequestKind).StartDate.Month;
    if (months.empty() || months.back() != month) months.push_back(month);
    if (!clicked) {
      clicked = true;
      plus->click();
    }
    --depth;
  });
  PainterWarnings warnings;
  cal->SetViewDate(DateTimeRecord{2025, 3, 1, 0, 0, 0});
  SetSearchYield([] { QCoreApplication::processEvents(); });

  ASSERT_TRUE(clicked);
  EXPECT_EQ(deepest, 1) << "a refresh ran inside the running one";
  EXPECT_EQ(AsDate(cal->ViewDate()), QDate(2025, 4, 1));
  EXPECT_EQ(months, (std::vector<int>{3, 4}));
  EXPECT_EQ(CalendarState().CachedStartDate.Month, 4);
  EXPECT_EQ(cal->Picture()->Image().size(), cal->Picture()->size());
  EXPECT_TRUE(Drawn(cal->Picture()->Image()));
  EXPECT_TRUE(PainterWarnings::Lines().empty()) << PainterWarnings::Lines().front();
  cal->close();
}

// The steps the inner tests take on a display with a window manager.
class QuickClicksInnerStartTest : public test::WindowManagerStartTest {
 protected:
  void TearDown() override {
    if (CalendarWindow* w = CalendarWindowInstance()) delete w;
    test::WindowManagerStartTest::TearDown();
  }
};

// In each view "+" is clicked ten times, 50 ms apart: the calendar ends ten steps on, drawn, with
// no painter warning.
TEST_F(QuickClicksInnerStartTest, DISABLED_TheCalendarsPlusTenTimesInEachView) {
  StartPastTheSplash(true);
  test::CastThroughChartNew(*window_, {"Quick Clicks", "1 Jan 2000", "12:00", "GMT"});
  window_->Action("mnuCalendar")->trigger();
  CalendarWindow* cal = CalendarWindowInstance();
  ASSERT_NE(cal, nullptr);
  ASSERT_TRUE(test::BecomesViewable(*cal));
  auto* plus = cal->findChild<QPushButton*>("btnChangeDay1");
  PainterWarnings warnings;
  for (int view : {0, 1, 2}) {
    cal->SetView(view);
    cal->SetViewDate(DateTimeRecord{2025, 1, 15, 0, 0, 0});
    ASSERT_TRUE(WaitFor([cal] { return !cal->Busy(); }));
    const QDate start = AsDate(cal->ViewDate());
    SpacedClicks clicks(plus, 10, 50);
    ASSERT_TRUE(WaitFor([&] { return clicks.Done() && !cal->Busy(); })) << "view " << view;
    const QDate expected = view == 0 ? start.addDays(10) : view == 1 ? start.addDays(70) : QDate(2025, 11, 1);
    EXPECT_EQ(AsDate(cal->ViewDate()), expected) << "view " << view;
    EXPECT_EQ(cal->DateField()->date(), expected) << "view " << view;
    // The picture is of the date reached: the engine's held events are of its period.
    const DateTimeRecord held = CalendarState().CachedStartDate;
    const QDate first_held = AsDate(held);
    EXPECT_LE(first_held, expected) << "view " << view;
    EXPECT_GE(first_held, expected.addDays(-3)) << "view " << view;
    EXPECT_EQ(cal->Picture()->Image().size(), cal->Picture()->size()) << "view " << view;
    EXPECT_TRUE(Drawn(cal->Picture()->Image())) << "view " << view;
  }
  EXPECT_TRUE(PainterWarnings::Lines().empty()) << PainterWarnings::Lines().front();
  cal->close();
}

// The window resized while a month is calculated: the month is drawn once more, at the new size.
TEST_F(QuickClicksInnerStartTest, DISABLED_TheCalendarResizedDuringAMonthsCalculation) {
  StartPastTheSplash(true);
  test::CastThroughChartNew(*window_, {"Quick Clicks", "1 Jan 2000", "12:00", "GMT"});
  window_->Action("mnuCalendar")->trigger();
  CalendarWindow* cal = CalendarWindowInstance();
  ASSERT_NE(cal, nullptr);
  ASSERT_TRUE(test::BecomesViewable(*cal));
  cal->SetView(2);
  ASSERT_TRUE(WaitFor([cal] { return !cal->Busy(); }));
  const QSize before = cal->size();
  PainterWarnings warnings;
  bool asked = false;
  // The window manager's answer to the resize arrives while the month is still calculated.
  SetSearchYield([&] {
    if (!asked) {
      asked = true;
      cal->resize(before - QSize(160, 120));
    }
    QCoreApplication::processEvents();
  });
  cal->SetViewDate(DateTimeRecord{2025, 6, 1, 0, 0, 0});
  SetSearchYield([] { QCoreApplication::processEvents(); });
  ASSERT_TRUE(asked);
  ASSERT_TRUE(WaitFor([&] { return cal->size() != before && !cal->Busy(); }));
  // The window manager's last answer may come after the run: the picture ends at the window's size.
  ASSERT_TRUE(WaitFor([cal] { return !cal->Busy() && cal->Picture()->Image().size() == cal->Picture()->size(); }));
  EXPECT_EQ(CalendarState().CachedStartDate.Month, 6);
  EXPECT_EQ(cal->Picture()->Image().size(), cal->Picture()->size());
  EXPECT_TRUE(Drawn(cal->Picture()->Image()));
  EXPECT_TRUE(PainterWarnings::Lines().empty()) << PainterWarnings::Lines().front();
  cal->close();
}

// ">>" clicked ten times, 50 ms apart, on a month's graphic ephemeris: the clicks made during a
// run wait for it, and the page ends ten months on.
TEST_F(QuickClicksInnerStartTest, DISABLED_TheGraphicEphemerisForwardTenTimes) {
  StartPastTheSplash(true);
  test::CastThroughChartNew(*window_, {"Quick Clicks", "1 Jan 2000", "12:00", "GMT"});
  window_->Action("DynEphemeris")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  d->ChartDate()->setText("1 Jan 2025");
  d->Period()->setText("1");
  d->OptionMonth()->setChecked(true);
  PainterWarnings warnings;
  d->OKButton()->click();
  GraphicEphemerisWindow* g = GraphicEphemerisWindowInstance();
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(WaitFor([g] { return !g->Running(); }));
  ASSERT_EQ(AsDate(DynamicRequest(1).StartDate), QDate(2025, 1, 1));
  SpacedClicks clicks(g->StepButton(1), 10, 50);
  ASSERT_TRUE(WaitFor([&] { return clicks.Done() && !g->Running(); }));
  EXPECT_EQ(AsDate(DynamicRequest(1).StartDate), QDate(2025, 11, 1));
  EXPECT_TRUE(Drawn(g->Picture()));
  EXPECT_EQ(g->Picture().size(), g->Map()->size());
  EXPECT_TRUE(PainterWarnings::Lines().empty()) << PainterWarnings::Lines().front();
  g->close();
}

TEST_F(QuickClicksStartTest, UnderAWindowManager) {
  test::RunUnderWindowManager("1280x800", "QuickClicksInnerStartTest.DISABLED_*", 3);
}

}  // namespace
}  // namespace hy
