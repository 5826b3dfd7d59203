// The option frame the prenatal and rising/setting families share, on the real start-up with a
// fresh HALCYRA_HOME, driven as a user drives it: the choice clicked in either family is still
// there when the family is chosen again, after the window was quit (Escape or Quit) or after
// another family was shown in it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>

#include <cstdlib>
#include <functional>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "tests/activate_window.h"

namespace hy {
namespace {

class FullLookFaultSexFrameStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  void Start() {
    ASSERT_TRUE(StartInstalled());
    window_->show();
  }
};

// Chart > Rising/Setting..., a horizon clicked; the window left by Escape, by Quit, or by
// Chart > Prenatal... in its place; Chart > Rising/Setting... again: the horizon clicked. The same
// for the subject's sex of the prenatal family.
TEST_F(FullLookFaultSexFrameStartTest, TheChoiceClickedIsKeptWhenTheWindowIsLeftAndOpenedAgain) {
  ASSERT_NO_FATAL_FAILURE(Start());
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "0:00"});
  SubsidiaryDialog& derived = SubsidEntry();
  auto male = [&] { return derived.findChild<QRadioButton*>("OptionMale"); };
  auto female = [&] { return derived.findChild<QRadioButton*>("OptionFemale"); };
  struct Family {
    const char* command;  // the Chart menu's command
    const char* other;    // the family chosen in its place
    const char* title;    // the frame's caption
    const char* choices[2];
  };
  const Family families[] = {{"ChartRise", "ChartPreNatal", "&Rise/Set Type", {"True Altitude", "Visual"}},
                             {"ChartPreNatal", "ChartRise", "&Sex of Subject", {"Female", "Male"}}};
  struct Leave {
    const char* how;
    std::function<void(const Family&)> act;
  };
  const Leave leaves[] = {
      {"Escape", [&](const Family&) { QTest::keyClick(&derived, Qt::Key_Escape); }},
      {"Quit", [&](const Family&) { QTest::mouseClick(derived.findChild<QPushButton*>("CancelButton"), Qt::LeftButton); }},
      {"another family", [&](const Family& f) { window_->Action(f.other)->trigger(); }},
  };
  for (const Family& f : families) {
    for (const Leave& leave : leaves) {
      for (const char* choice : f.choices) {
        SCOPED_TRACE(std::string(f.command) + ", " + choice + ", left by " + leave.how);
        window_->Action(f.command)->trigger();
        ASSERT_TRUE(derived.isVisible());
        ASSERT_EQ(derived.findChild<QGroupBox*>("FrameSex")->title(), f.title);
        QRadioButton* option = male()->text() == choice ? male() : female();
        ASSERT_EQ(option->text(), choice);
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
        ASSERT_TRUE(option->isChecked());

        leave.act(f);
        if (std::string(leave.how) != "another family") EXPECT_FALSE(derived.isVisible());

        window_->Action(f.command)->trigger();
        ASSERT_EQ(derived.findChild<QGroupBox*>("FrameSex")->title(), f.title);
        EXPECT_EQ((male()->isChecked() ? male() : female())->text().toStdString(), choice);
        EXPECT_NE(male()->isChecked(), female()->isChecked());
      }
    }
  }
  derived.close();
}

// Chart > Lunar Phase... over a chart at the default place, Adelaide, cast in the other half of the
// year (summer time in winter, or the other way): the present the window opens at is Adelaide's clock
// now, told in the zone in force now, not in the birth's.
TEST_F(FullLookFaultSexFrameStartTest, TheLunarPhasePresentIsTheClockOfThePlaceInTheZoneInForceNow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const QTimeZone adelaide("Australia/Adelaide");
  ASSERT_TRUE(adelaide.isValid());
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const bool summer_now = adelaide.isDaylightTime(now);
  test::CastThroughChartNew(*window_, {"Test", summer_now ? "15 Jun 1990" : "15 Dec 1990", "2:30 pm",
                                       summer_now ? "ACST -9:30" : "ACDT -10:30"});
  ASSERT_EQ(window_->GetChartCount(), 1);
  window_->Action("ChartPhase")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  ASSERT_TRUE(dialog.isVisible());
  test::Activate(dialog);
  QApplication::processEvents();
  auto* zone_box = dialog.findChild<QLineEdit*>("TimezoneEntry");
  const std::string place = dialog.findChild<QComboBox*>("Placename")->currentText().toStdString();
  ASSERT_EQ(place.rfind("Adelaide", 0), 0u) << place;
  float hours = 99;
  std::string abbreviation;
  bool failed = false;
  ParseZone(zone_box->text().trimmed().toStdString(), hours, abbreviation, failed, false);
  ASSERT_FALSE(failed) << zone_box->text().toStdString();
  EXPECT_FLOAT_EQ(hours, -adelaide.offsetFromUtc(now) / 3600.0f) << zone_box->text().toStdString();
  std::int16_t d = 0, m = 0, y = 0, cal = 0, h = 0, mi = 0, sec = 0;
  bool date_failed = false, time_failed = false;
  ParseDate(dialog.findChild<QLineEdit*>("ChartDate")->text().toStdString(), d, m, y, date_failed, cal, false, 0, 0);
  ParseTime(dialog.findChild<QLineEdit*>("ChartTime")->text().toStdString(), h, mi, sec, time_failed, false);
  ASSERT_FALSE(date_failed || time_failed);
  const QDateTime shown(QDate(y, m, d), QTime(h, mi, sec), Qt::UTC);
  const QDateTime local_clock = now.toTimeZone(adelaide);
  const QDateTime clock(local_clock.date(), local_clock.time(), Qt::UTC);
  EXPECT_LE(std::abs(shown.secsTo(clock)), 5 * 60)
      << dialog.findChild<QLineEdit*>("ChartTime")->text().toStdString() << " shown, Adelaide's clock "
      << local_clock.toString("hh:mm").toStdString();
  dialog.close();
}

}  // namespace
}  // namespace hy
