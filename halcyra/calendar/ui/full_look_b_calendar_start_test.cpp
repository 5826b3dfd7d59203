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
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calendar/calendar_settings.h"
#include "halcyra/calendar/ui/calendar_options_dialog.h"
#include "halcyra/calendar/ui/calendar_picture.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/system_services.h"
#include "platform/ui/screen_fit.h"
#include "halcyra/calendar/calendar_views.h"
#include "tests/text_places.h"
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

// Opened again with no placement of the day view's own, the window takes the top it was closed at
// from its own section; the day view's default only centres it across the screen, at the day's
// size widened to the view's minimum. Each view holds its minimum size.
TEST_F(FullLookBCalendarStartTest, TheWindowsOwnPlacementIsRestoredWhenTheViewHasNone) {
  ASSERT_TRUE(StartInstalled());
  CastChart();
  window_->Action("mnuCalendar")->trigger();
  CalendarWindow* cal = CalendarWindowInstance();
  ASSERT_NE(cal, nullptr);
  ASSERT_TRUE(test::WaitFor([cal] { return !cal->Busy(); }));
  ASSERT_EQ(cal->View(), 0);
  EXPECT_EQ(cal->minimumSize(), QSize(320, 350));
  EXPECT_EQ(cal->size(), QSize(320, 359)) << "the day's default width is below its minimum";
  cal->move(500, 100);
  QCoreApplication::processEvents();
  const int top = cal->geometry().top();
  cal->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(CalendarWindowInstance(), nullptr);

  window_->Action("mnuCalendar")->trigger();
  cal = CalendarWindowInstance();
  ASSERT_NE(cal, nullptr);
  ASSERT_TRUE(test::WaitFor([cal] { return !cal->Busy(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(cal->geometry().top(), top) << "the top from the window's own section";
  const QRect free = cal->screen()->availableGeometry();
  const QRect outer = cal->frameGeometry() != cal->geometry() ? cal->frameGeometry() : FrameAllowedRound(cal->geometry());
  EXPECT_LE(std::abs(outer.center().x() - free.center().x()), 1) << "the day view is centred across";
  EXPECT_EQ(cal->size(), QSize(320, 359));

  cal->Action("mnuView1")->trigger();
  ASSERT_TRUE(test::WaitFor([cal] { return !cal->Busy(); }));
  EXPECT_EQ(cal->minimumHeight(), 350);
  EXPECT_EQ(cal->height(), 350) << "the week's default height is below its minimum";
  EXPECT_EQ(cal->geometry().top(), top);
}

// A month's phase lines ("Full Moon 9:15 am 9\u264D03'") at every box size from a small to a large
// screen: the sign glyph's ink keeps clear of the degrees before it and the minutes after it.
TEST_F(FullLookBCalendarStartTest, ThePhaseLinesSignGlyphKeepsClearOfItsDigits) {
  ASSERT_TRUE(StartInstalled());
  CastChart();
  window_->Action("mnuCalendar")->trigger();
  CalendarWindow* cal = CalendarWindowInstance();
  ASSERT_NE(cal, nullptr);
  ASSERT_TRUE(test::WaitFor([cal] { return !cal->Busy(); }));
  const int slot = cal->RadixSlot();
  ASSERT_GT(slot, 0);
  auto is_sign = [](const QString& words) {
    return words.size() == 1 && words[0].unicode() >= 0x2648 && words[0].unicode() <= 0x2653;
  };
  int signs = 0;
  for (const QSize size : {QSize(700, 520), QSize(800, 600), QSize(1000, 800), QSize(1280, 800), QSize(1600, 1000),
                           QSize(1920, 1080)}) {
    for (int font_size : {0, 1, 2}) {
      CalSettings().FontSizeIndex = font_size;
      test::TextPlaces page(size);
      {
        QPainter p(&page);
        CalendarOutput out;
        out.Mode = kCalScreen;
        out.Painter = &p;
        out.Area = QRect(QPoint(0, 0), size);
        ShowCalendarMonth(slot, DateTimeRecord{2025, 3, 1, 0, 0, 0}, out);
      }
      for (std::size_t i = 0; i < page.Texts.size(); ++i) {
        const test::TextPlaces::Text& g = page.Texts[i];
        if (!is_sign(g.Words)) continue;
        ++signs;
        for (std::size_t j = 0; j < page.Texts.size(); ++j) {
          const test::TextPlaces::Text& o = page.Texts[j];
          if (j == i || o.Cell != g.Cell || o.Words.isEmpty() || !o.Words.back().isDigit() && !o.Words.front().isDigit())
            continue;
          // On the glyph's line: the digits before it or the minutes after it.
          if (std::abs(o.Rect.bottom() - g.Rect.bottom()) > g.Rect.height()) continue;
          const QRectF common = g.Rect.adjusted(0.5, 0.5, -0.5, -0.5).intersected(o.Rect.adjusted(0.5, 0.5, -0.5, -0.5));
          EXPECT_TRUE(common.isEmpty()) << size.width() << "x" << size.height() << ", size " << font_size << ": \""
                                        << o.Words.toStdString() << "\" (" << o.Rect.left() << "-" << o.Rect.right()
                                        << ") runs into the sign glyph (" << g.Rect.left() << "-" << g.Rect.right() << ")";
        }
      }
    }
  }
  EXPECT_GT(signs, 0) << "no phase line with a sign glyph was drawn";
}

// The calendar's preferences: the event boxes' access keys, and the location fields offering their
// whole text to be typed over when entered by a click as by Tab.
TEST_F(FullLookBCalendarStartTest, PreferencesKeysAndLocationFieldsEnteredByAClick) {
  ASSERT_TRUE(StartInstalled());
  CalendarOptionsDialog dialog;
  EXPECT_EQ(dialog.EventBox(6)->text(), "&Sign Ingresses");
  EXPECT_EQ(dialog.EventBox(9)->text(), "&Parallels of Decl.");
  EXPECT_EQ(dialog.findChild<QCheckBox*>("chkTimes") ? dialog.findChild<QCheckBox*>("chkTimes")->text() : QString(),
            "&Show Exact Times of Hits");
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(test::WaitFor([&] { return dialog.isActiveWindow(); }));
  dialog.LocationOption(2)->click();
  for (const char* name : {"Latitude", "Longitude", "TimezoneEntry"}) {
    SCOPED_TRACE(name);
    auto* field = dialog.findChild<QLineEdit*>(name);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isEnabled());
    ASSERT_FALSE(field->text().isEmpty());
    dialog.EventBox(1)->setFocus();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    ASSERT_TRUE(test::WaitFor([&] { return field->hasFocus(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(field->selectedText(), field->text().trimmed());
  }
  dialog.reject();
}

}  // namespace
}  // namespace hy
