// The calendar's change of view as a user meets it: a chart cast through Chart > New, Dynamic >
// Calendar in the week view on 15 March 2028, then View > Month. While the month is gathered (the
// progress panel up) the window shows no part of the old week: the picture is cleared first.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calendar/calendar_settings.h"
#include "halcyra/calendar/ui/calendar_picture.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/system_services.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookBCalendarStartTest : public test::ProgramRunTest {
 protected:
  // Chart > New: a chart for the calendar to draw from.
  void CastChart() {
    SetAtlasModalRunner([](QDialog& dialog) {
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      dialog.findChild<QLineEdit*>("ChartName")->setText("March Client");
      dialog.findChild<QLineEdit*>("ChartDate")->setText("14 Mar 1980");
      dialog.findChild<QLineEdit*>("ChartTime")->setText("9:25");
      dialog.findChild<QComboBox*>("Placename")->setEditText("London");
      dialog.findChild<QLineEdit*>("Country")->setText("England");
      dialog.findChild<QLineEdit*>("Latitude")->setText("51N30");
      dialog.findChild<QLineEdit*>("Longitude")->setText("0W07");
      dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT");
      dialog.findChild<QPushButton*>("OK_Command")->click();
      return 0;
    });
    window_->Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
  }
  void TearDown() override {
    if (CalendarWindow* w = CalendarWindowInstance()) delete w;
    ProgramRunTest::TearDown();
  }
};

// True when every pixel of the image has the colour of its first.
bool Blank(const QImage& image) {
  if (image.isNull()) return true;
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != first) return false;
  return true;
}

TEST_F(FullLookBCalendarStartTest, ANewViewClearsTheOldOneBeforeItIsGathered) {
  ASSERT_TRUE(StartInstalled());
  CastChart();
  window_->Action("mnuCalendar")->trigger();
  CalendarWindow* cal = CalendarWindowInstance();
  ASSERT_NE(cal, nullptr);
  cal->Action("mnuView1")->trigger();
  cal->DateField()->setDate(QDate(2028, 3, 15));
  ASSERT_TRUE(test::WaitFor([cal] { return !cal->Busy(); }));
  const QImage week = cal->Picture()->Image();
  ASSERT_FALSE(Blank(week)) << "the week was not drawn";

  // Looked at while the month is gathered, as the window stands then.
  int looks = 0;
  bool old_shown = false;
  QTimer look;
  look.setInterval(5);
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (!cal->Busy()) return;
    ++looks;
    if (!Blank(cal->Picture()->Image())) old_shown = true;
  });
  look.start();
  cal->Action("mnuView2")->trigger();
  ASSERT_TRUE(test::WaitFor([cal] { return !cal->Busy(); }));
  look.stop();
  ASSERT_GT(looks, 0) << "the month was gathered without letting the window be looked at";
  EXPECT_FALSE(old_shown) << "the old week stood in the window while the month was gathered";
  EXPECT_FALSE(Blank(cal->Picture()->Image())) << "the month was not drawn";
}

// The window's placement at close goes to its own section, the one read when it opens; a view's
// section is written only when the user leaves that view for another.
TEST_F(FullLookBCalendarStartTest, ClosingSavesThePlacementInTheWindowsOwnSection) {
  ASSERT_TRUE(StartInstalled());
  CastChart();
  window_->Action("mnuCalendar")->trigger();
  CalendarWindow* cal = CalendarWindowInstance();
  ASSERT_NE(cal, nullptr);
  ASSERT_TRUE(test::WaitFor([cal] { return !cal->Busy(); }));
  cal->Action("mnuView1")->trigger();
  ASSERT_TRUE(test::WaitFor([cal] { return !cal->Busy(); }));
  cal->resize(1150, 450);
  QCoreApplication::processEvents();  // the resize's new drawing is asked for
  ASSERT_TRUE(test::WaitFor([cal] { return !cal->Busy(); }));
  const QSize closed = cal->size();
  cal->close();  // as Escape does; the window saves its settings as it closes

  // The window-placement file: "Form frmCalendar" for the window, " 0" .. " 2" after it per view.
  auto placed = [](const char* section, const char* key) { return ReadIniNumber(section, key, -1.0, FormDesktopPath()); };
  EXPECT_NEAR(placed("Form frmCalendar", "Width"), closed.width() * ScreenTwips().x, 1);
  EXPECT_NEAR(placed("Form frmCalendar", "Height"), closed.height() * ScreenTwips().y, 1);
  // The week was not left for another view: it has no placement of its own.
  EXPECT_EQ(placed("Form frmCalendar 1", "Width"), -1);
  // The day view, left for the week, keeps its own.
  EXPECT_GT(placed("Form frmCalendar 0", "Width"), 0);
}

}  // namespace
}  // namespace hy
