// The real start-up on a fresh HALCYRA_HOME: a natal chart cast through Chart > New, then
// Chart > Lunar Phase..., "New Moon" with "Next" chosen, the search start date typed and OK
// pressed; the new moon chart is listed, selected and falls on swetest's second; a full moon with
// Apply; the transiting quarter phases offered in the choice window, two picked; the next solar
// eclipse and the eclipse list. Then Chart > Rising/Setting for the Sun at the true horizon: the day's events offered,
// the rising picked and on swetest's second.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cmath>
#include <cstdlib>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/subsidiary/ui/return_select_window.h"
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QComboBox>
#include "platform/message_backend.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "tests/test_support.h"

namespace hy {
namespace {



class LunarPhaseStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    ReturnSelectWindow::Runner() = {};
    test::ProgramRunTest::TearDown();
  }
};


// The universal Julian day of a chart's local date and time.
double UniversalJulianDay(const ChartDetails& d) {
  const DateTimeRecord& m = d.Moment;
  return JulianDayAt0h(m.Day, m.Month, m.Year) + (m.Hour * 3600 + m.Minute * 60 + m.Second) / 86400.0 +
         d.Zone.ZoneHours / 24.0;
}

TEST_F(LunarPhaseStartTest, NatalChartThenNewMoonThroughTheMenu) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  ASSERT_TRUE(w.Action("ChartPhase"));

  test::CastThroughChartNew(w, {"Millennium Baby", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);

  ASSERT_TRUE(w.Action("ChartPhase")->isEnabled());
  w.Action("ChartPhase")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), "Lunar Phases & Eclipses");
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  ASSERT_EQ(methods->count(), 12);
  methods->setCurrentRow(9);
  EXPECT_EQ(methods->currentItem()->text().toStdString(), "New Moon");
  auto* next = dialog.findChild<QRadioButton*>("OptionNext");
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->isVisible());
  next->setChecked(true);
  EXPECT_FALSE(dialog.findChild<QCheckBox*>("CheckConverse")->isVisible());
  dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2000");
  dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
  dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT");
  test::Screenshot(dialog, "lunar_phase_dialog.png");
  dialog.findChild<QPushButton*>("OKButton")->click();

  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(w.GetChartCount(), 2);
  EXPECT_EQ(w.GetChartListIndex(), 1);  // the new chart is the one selected
  const ChartSlot& c = ChartTable(CurrentChart());
  EXPECT_EQ(c.Record.ChartType, ChartType::kNatal);
  EXPECT_EQ(TrimBlanks(c.Record.Details.Name).rfind("New Moon", 0), 0u) << c.Record.Details.Name;
  // swetest: new moon 2000-01-06 18:13:38.4 UT (JD 2451550.2594730); the clock is cut down to the whole second.
  EXPECT_NEAR(UniversalJulianDay(c.Record.Details), 2451550.2594730, 1.0 / 86400)
      << TrimBlanks(c.Record.Details.Place) << " zone " << c.Record.Details.Zone.ZoneHours;
  EXPECT_LT(std::fabs(std::remainder(c.Longitude[1] - c.Longitude[3], 360.0)), 0.01);
  for (const MessageRequest& b : boxes_->shown)
    if (b.title != "Halcyra" || b.prompt.find("Ephemeris file") == std::string::npos) ADD_FAILURE() << b.title << ": " << b.prompt;

  // Full moon, nearest, with Apply: the dialog stays open and a third chart is listed.
  w.Action("ChartPhase")->trigger();
  methods->setCurrentRow(10);
  dialog.findChild<QRadioButton*>("OptionNearest")->setChecked(true);
  auto* charts = dialog.findChild<QListWidget*>("ChartList");
  charts->clearSelection();
  charts->setCurrentRow(0);
  charts->item(0)->setSelected(true);
  dialog.findChild<QLineEdit*>("ChartDate")->setText("25 Jan 2000");
  dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
  dialog.findChild<QPushButton*>("ApplyButton")->click();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(w.GetChartCount(), 3);
  // swetest: full moon 2000-01-21 04:40:26.7 UT (JD 2451564.6947530), before the start date.
  EXPECT_NEAR(UniversalJulianDay(ChartTable(CurrentChart()).Record.Details), 2451564.6947530, 1.0 / 86400);
  dialog.hide();

  // Transiting Lunar Phases: the quarter phases around 1 January 2000 offered in the choice
  // window; the full moon of 22 December 1999 and the new moon of 6 January 2000 are picked.
  w.Action("ChartPhase")->trigger();
  methods->setCurrentRow(1);
  EXPECT_EQ(methods->currentItem()->text().toStdString(), "Transiting Lunar Phases");
  auto* count = dialog.findChild<QLineEdit*>("ReturnNumber");
  EXPECT_TRUE(count->isVisible());
  EXPECT_EQ(count->text().toStdString(), "5");  // the remembered count of a fresh home
  EXPECT_FALSE(next->isVisible());
  dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2000");
  dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
  dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT");
  test::Screenshot(dialog, "lunar_phase_list_dialog.png");
  std::vector<std::string> offered;
  std::string heading;
  ReturnSelectWindow::Runner() = [&](ReturnSelectWindow& choice) {
    EXPECT_EQ(choice.windowTitle(), "Chart Selection");
    heading = choice.findChild<QLabel*>("LabelRet")->text().toStdString();
    QListWidget* list = choice.List();
    for (int i = 0; i < list->count(); ++i) offered.push_back(list->item(i)->text().toStdString());
    test::Screenshot(choice, "lunar_phase_list.png");
    list->clearSelection();
    list->item(2)->setSelected(true);
    list->item(4)->setSelected(true);
    return static_cast<int>(QDialog::Accepted);
  };
  dialog.findChild<QPushButton*>("OKButton")->click();
  ReturnSelectWindow::Runner() = {};
  ASSERT_EQ(offered.size(), 5u);
  EXPECT_EQ(offered[0].substr(0, 4), "New\t");
  EXPECT_EQ(offered[2].substr(0, 5), "Full\t");
  EXPECT_EQ(heading.rfind("Lunar Phases - ", 0), 0u) << heading;
  ASSERT_EQ(w.GetChartCount(), 5);
  // swetest: full moon 1999-12-22 17:31:18.4 UT (JD 2451535.2300741); new moon 2000-01-06 18:13:38.4 UT.
  // The names carry the local date at the natal place (Adelaide, in summer time).
  const ChartSlot& new_moon = ChartTable(CurrentChart());
  EXPECT_EQ(TrimBlanks(new_moon.Record.Details.Name).rfind("New Moon 7 Jan 2000", 0), 0u) << new_moon.Record.Details.Name;
  EXPECT_NEAR(UniversalJulianDay(new_moon.Record.Details), 2451550.2594730, 1.0 / 86400);
  bool full_found = false;
  for (int slot = kFirstListSlot; slot <= kLastListSlot; ++slot) {
    const ChartSlot& s = ChartTable(slot);
    if (s.ChartId > 0 && TrimBlanks(s.Record.Details.Name).rfind("Full Moon 23 Dec 1999", 0) == 0) {
      full_found = true;
      EXPECT_NEAR(UniversalJulianDay(s.Record.Details), 2451535.2300741, 1.0 / 86400);
    }
  }
  EXPECT_TRUE(full_found);

  // Eclipse (Solar only), Next: the partial solar eclipse of 5 February 2000 (swetest -solecl:
  // greatest 12:49:18 UT), timed, as a fresh home's settings ask, by its new moon: swetest
  // 2000-02-05 13:03:16.1 UT (JD 2451580.0439369).
  w.Action("ChartPhase")->trigger();
  methods->setCurrentRow(7);
  EXPECT_TRUE(next->isVisible());
  next->setChecked(true);
  dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2000");
  dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT");
  dialog.findChild<QPushButton*>("OKButton")->click();
  ASSERT_EQ(w.GetChartCount(), 6);
  const ChartDetails& eclipse = ChartTable(CurrentChart()).Record.Details;
  EXPECT_EQ(TrimBlanks(eclipse.Name), "Solar Partial Eclipse (NM)");
  EXPECT_NEAR(UniversalJulianDay(eclipse), 2451580.0439369, 1.0 / 86400);

  // Eclipses (List): five eclipses from a year before the date (swetest -solecl / -lunecl: the
  // lunar eclipses of 31 Jan and 28 Jul 1999, the solar ones of 16 Feb and 11 Aug 1999, then
  // 21 Jan 2000); the total solar eclipse of 11 August 1999 is picked, timed by its new moon,
  // swetest 1999-08-11 11:08:29.0 UT (JD 2451401.9642357).
  w.Action("ChartPhase")->trigger();
  methods->setCurrentRow(5);
  EXPECT_EQ(dialog.findChild<QGroupBox*>("FrameHarmonic")->title().toStdString(), "Eclipses to Find");
  count->setText("5");
  dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2000");
  dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
  dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT");
  offered.clear();
  ReturnSelectWindow::Runner() = [&](ReturnSelectWindow& choice) {
    heading = choice.findChild<QLabel*>("LabelRet")->text().toStdString();
    QListWidget* list = choice.List();
    for (int i = 0; i < list->count(); ++i) offered.push_back(list->item(i)->text().toStdString());
    test::Screenshot(choice, "eclipse_list.png");
    list->clearSelection();
    list->item(3)->setSelected(true);
    return static_cast<int>(QDialog::Accepted);
  };
  dialog.findChild<QPushButton*>("OKButton")->click();
  ReturnSelectWindow::Runner() = {};
  ASSERT_EQ(offered.size(), 5u);
  EXPECT_EQ(heading.rfind("Eclipses - ", 0), 0u) << heading;
  EXPECT_NE(offered[1].find("Solar Annular Eclipse"), std::string::npos) << offered[1];
  EXPECT_NE(offered[3].find("Solar Total Eclipse"), std::string::npos) << offered[3];
  EXPECT_NE(offered[4].find("Lunar Total Eclipse"), std::string::npos) << offered[4];
  ASSERT_EQ(w.GetChartCount(), 7);
  const ChartDetails& total = ChartTable(CurrentChart()).Record.Details;
  EXPECT_EQ(TrimBlanks(total.Name), "Solar Total Eclipse (NM)");
  EXPECT_NEAR(UniversalJulianDay(total), 2451401.9642357, 1.0 / 86400);

  // Chart > Rising/Setting: the Sun on 1 January 2000 at the natal chart's place, true altitude;
  // the day's four events are offered and the rising is picked.
  ASSERT_TRUE(w.Action("ChartRise")->isEnabled());
  w.Action("ChartRise")->trigger();
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), "Rising & Setting");
  auto* true_altitude = dialog.findChild<QRadioButton*>("OptionMale");
  ASSERT_TRUE(true_altitude->isVisible());
  EXPECT_EQ(true_altitude->text().toStdString(), "True Altitude");
  EXPECT_TRUE(dialog.findChild<QRadioButton*>("OptionFemale")->isChecked());  // visual unless chosen
  true_altitude->setChecked(true);
  int sun_row = -1;
  for (int i = 0; i < methods->count(); ++i)
    if (methods->item(i)->data(Qt::UserRole).toInt() == 3) sun_row = i;
  ASSERT_GE(sun_row, 0);
  methods->setCurrentRow(sun_row);
  charts->clearSelection();
  charts->setCurrentRow(0);
  charts->item(0)->setSelected(true);
  dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2000");
  dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT");
  test::Screenshot(dialog, "rise_set_dialog.png");
  offered.clear();
  ReturnSelectWindow::Runner() = [&](ReturnSelectWindow& choice) {
    QListWidget* list = choice.List();
    for (int i = 0; i < list->count(); ++i) offered.push_back(list->item(i)->text().toStdString());
    test::Screenshot(choice, "rise_set_choice.png");
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().endsWith(" Rising")) list->item(i)->setSelected(true);
    return static_cast<int>(QDialog::Accepted);
  };
  dialog.findChild<QPushButton*>("OKButton")->click();
  ReturnSelectWindow::Runner() = {};
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(offered.size(), 4u);
  ASSERT_EQ(w.GetChartCount(), 8);
  const ChartDetails& rd = ChartTable(CurrentChart()).Record.Details;
  EXPECT_EQ(TrimBlanks(rd.Name), TrimBlanks(PointName(3)) + " Rising (True)");
  // The place of the natal chart (the fresh home's default place, Adelaide 138E35 34S55).
  ASSERT_NEAR(rd.Latitude, -34.91667, 1e-3);
  ASSERT_NEAR(rd.Longitude, -138.58333, 1e-3);
  // swetest -rise -norefrac -disccenter -geopos138.58333,-34.91667: 2000-01-01 19:40:09.1 UT.
  EXPECT_NEAR(UniversalJulianDay(rd), JulianDayAt0h(1, 1, 2000) + (19 * 3600 + 40 * 60 + 9.1) / 86400.0, 1.0 / 86400);
  for (const MessageRequest& b : boxes_->shown)
    if (b.title != "Halcyra" || b.prompt.find("Ephemeris file") == std::string::npos) ADD_FAILURE() << b.title << ": " << b.prompt;
}

}  // namespace
}  // namespace hy
