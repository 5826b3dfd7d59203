// "Now" as a user meets it on a computer whose clock runs on UTC (TZ=UTC) for a client born in
// Buenos Aires in 1947, when Argentina kept daylight time ("DST +3:00"): the real start-up on a fresh
// HALCYRA_HOME with an atlas that holds Buenos Aires, the natal chart cast through Chart > New, then
// Now pressed in the "Progress Base Chart To" frame of Chart > Progressions/Transits (with its
// "Auto DST" box ticked) and in the chart entry. The charts made are cast for the present (their
// universal time is the clock's within a minute), and the zone they are labelled with is the one
// Argentina keeps now: no daylight saving in 2026.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "platform/atlas/atlas_fixture.h"

namespace hy {
namespace {

// The clock's present as a Julian day of universal time.
double ClockJulianDay() {
  return 2440587.5 + static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 86400000.0;
}

// A chart's universal time as its record gives it: the local moment plus its zone (hours west).
double RecordJulianDay(const ChartSlot& slot) {
  const DateTimeRecord& m = slot.Record.Details.Moment;
  return JulianDayAtTime(m.Day, m.Month, m.Year,
                         m.Hour + m.Minute / 60.0 + m.Second / 3600.0 + slot.Record.Details.Zone.ZoneHours);
}

class CurrentMomentStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    if (tz) saved_tz_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
    ProgramRunTest::SetUp();
    std::string error;
    atlas_ = atlas::SharedFixtureAtlas(&error);
    ASSERT_FALSE(atlas_.empty()) << error;
    ResetAtlasBindingForTests(atlas_);
  }
  void TearDown() override {
    ResetAtlasBindingForTests();
    ProgramRunTest::TearDown();
    if (saved_tz_) setenv("TZ", saved_tz_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  // Checks that a chart is cast for the present and labelled with Argentina's zone of today.
  static void ExpectCastNowInArgentina(const ChartSlot& slot, const char* what) {
    SCOPED_TRACE(what);
    const double clock = ClockJulianDay();
    EXPECT_LT(std::fabs(RecordJulianDay(slot) - clock) * 86400.0, 60.0)
        << "local " << DateText(slot.Record.Details.Moment, 0) << " " << TimeText(slot.Record.Details.Moment)
        << " zone " << ZoneText(slot.Record.Details.Zone);
    EXPECT_LT(std::fabs(slot.JulianDayET - slot.DeltaTHours / 24.0 - clock) * 86400.0, 60.0);
    // Argentina keeps -3:00 the year round since 2009, with no daylight saving.
    EXPECT_NEAR(slot.Record.Details.Zone.ZoneHours, 3.0, 1e-6);
    EXPECT_EQ(ZoneText(slot.Record.Details.Zone).find("DST"), std::string::npos) << ZoneText(slot.Record.Details.Zone);
  }
  std::optional<std::string> saved_tz_;
  std::string atlas_;
};

TEST_F(CurrentMomentStartTest, NowInTheTransitFrameAndTheChartEntryIsThePresentInBuenosAires) {
  // The computer's zone is UTC, Argentina's three hours west of it: a clock time read in one and
  // taken in the other puts a chart three hours off.
  ASSERT_EQ(-QDateTime::currentDateTime().offsetFromUtc(), 0);
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  ASSERT_TRUE(AtlasBinding().UseAtlas);

  // The natal chart: the atlas gives the zone of the birth, Argentina's daylight time of 1947.
  SetAtlasModalRunner([](QDialog& dialog) {
    if (dialog.objectName() != "ChartEntry") {
      ADD_FAILURE() << "unexpected window " << dialog.objectName().toStdString();
      return 0;
    }
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(true);
    dialog.findChild<QLineEdit*>("ChartName")->setText("Porteña");
    dialog.findChild<QLineEdit*>("ChartDate")->setText("12 Jun 1947");
    dialog.findChild<QLineEdit*>("ChartTime")->setText("14:30");
    auto* place = dialog.findChild<QComboBox*>("Placename");
    place->setEditText("Buenos Aires");
    Q_EMIT place->lineEdit()->textEdited("Buenos Aires");
    auto* country = dialog.findChild<QLineEdit*>("Country");
    country->setText("Argentina");
    Q_EMIT country->textEdited("Argentina");
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_EQ(w.GetChartCount(), 1);
  const int natal = CurrentChart();
  const ChartSlot& base = ChartTable(natal);
  EXPECT_EQ(TrimBlanks(base.Record.Details.Place), "Buenos Aires");
  EXPECT_EQ(ZoneText(base.Record.Details.Zone), "DST +3:00");

  // Chart > Progressions/Transits, Transits of the natal chart at its place, Auto DST ticked, Now.
  w.Action("ChartProgressed")->trigger();
  SubsidiaryDialog& frame = SubsidEntry();
  ASSERT_TRUE(frame.isVisible());
  auto* methods = frame.findChild<QListWidget*>("MethodList");
  const auto transits = methods->findItems("Transits", Qt::MatchExactly);
  ASSERT_EQ(transits.size(), 1);
  methods->setCurrentItem(transits[0]);
  auto* charts = frame.findChild<QListWidget*>("ChartList");
  charts->clearSelection();
  charts->setCurrentRow(0);
  charts->item(0)->setSelected(true);
  frame.findChild<QRadioButton*>("OptionNatal")->setChecked(true);
  auto* zone = frame.findChild<QLineEdit*>("TimezoneEntry");
  EXPECT_EQ(TrimBlanks(frame.findChild<QComboBox*>("Placename")->currentText().toStdString()), "Buenos Aires");
  auto* auto_dst = frame.findChild<QCheckBox*>("chkAutoDST");
  ASSERT_NE(auto_dst, nullptr);
  auto_dst->setChecked(true);
  frame.findChild<QPushButton*>("NowButton")->click();
  EXPECT_EQ(zone->text().toStdString().find("DST"), std::string::npos) << zone->text().toStdString();
  test::Screenshot(frame, "current_moment_transit_frame.png");
  frame.findChild<QPushButton*>("OKButton")->click();
  ASSERT_EQ(w.GetChartCount(), 2);
  ASSERT_NE(CurrentChart(), natal);
  ExpectCastNowInArgentina(ChartTable(CurrentChart()), "transits");

  // Chart > New for the same place: Now reads the present in Buenos Aires, and OK casts it.
  std::string entry_zone;
  SetAtlasModalRunner([&entry_zone](QDialog& dialog) {
    if (dialog.objectName() != "ChartEntry") {
      ADD_FAILURE() << "unexpected window " << dialog.objectName().toStdString();
      return 0;
    }
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(true);
    auto* place = dialog.findChild<QComboBox*>("Placename");
    place->setEditText("Buenos Aires");
    Q_EMIT place->lineEdit()->textEdited("Buenos Aires");
    auto* country = dialog.findChild<QLineEdit*>("Country");
    country->setText("Argentina");
    Q_EMIT country->textEdited("Argentina");
    dialog.findChild<QPushButton*>("NowButton")->click();
    entry_zone = dialog.findChild<QLineEdit*>("TimezoneEntry")->text().toStdString();
    test::Screenshot(dialog, "current_moment_chart_entry.png");
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  EXPECT_EQ(entry_zone.find("DST"), std::string::npos) << entry_zone;
  ASSERT_EQ(w.GetChartCount(), 3);
  ExpectCastNowInArgentina(ChartTable(CurrentChart()), "chart entry");
}

}  // namespace
}  // namespace hy
