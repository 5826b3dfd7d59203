// The real start-up on a fresh HALCYRA_HOME: a natal chart cast through Chart > New, then
// Chart > Lunar Phase..., "New Moon" with "Next" chosen, the search start date typed and OK
// pressed; the new moon chart is listed, selected and falls on swetest's second. Then Chart >
// Rising/Setting for the Sun: four charts of the day, the rising on swetest's second.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cmath>
#include <cstdlib>

#include "halcyra/app/chart_commands.h"
#include "halcyra/app/main_settings.h"
#include "halcyra/app/program_tables.h"
#include "halcyra/app/startup.h"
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
#include <QRadioButton>
#include <QComboBox>
#include "platform/message_backend.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "tests/test_support.h"

namespace hy {
namespace {



class LunarPhaseStartTest : public test::ProgramRunTest {};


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
  EXPECT_FALSE(w.Action("ChartPhase")->isEnabled());  // no chart yet

  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    dialog.findChild<QLineEdit*>("ChartName")->setText("Millennium Baby");
    dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2000");
    dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
    dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT");
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_EQ(w.GetChartCount(), 1);

  ASSERT_TRUE(w.Action("ChartPhase")->isEnabled());
  w.Action("ChartPhase")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), "Lunar Phases & Eclipses");
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  ASSERT_EQ(methods->count(), 3);
  methods->setCurrentRow(0);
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
  // swetest: new moon 2000-01-06 18:13:38.4 UT (JD 2451550.2594730); the clock is rounded to the second.
  EXPECT_NEAR(UniversalJulianDay(c.Record.Details), 2451550.2594730, 0.6 / 86400)
      << TrimBlanks(c.Record.Details.Place) << " zone " << c.Record.Details.Zone.ZoneHours;
  EXPECT_LT(std::fabs(std::remainder(c.Longitude[1] - c.Longitude[3], 360.0)), 0.01);
  for (const MessageRequest& b : boxes_->shown)
    if (b.title != "Halcyra" || b.prompt.find("Ephemeris file") == std::string::npos) ADD_FAILURE() << b.title << ": " << b.prompt;

  // Full moon, nearest, with Apply: the dialog stays open and a third chart is listed.
  w.Action("ChartPhase")->trigger();
  methods->setCurrentRow(1);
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
  // swetest: full moon 2000-01-21 04:40:27 UT (JD 2451564.6947530), before the start date.
  EXPECT_NEAR(UniversalJulianDay(ChartTable(CurrentChart()).Record.Details), 2451564.6947530, 0.6 / 86400);
  dialog.hide();

  // Chart > Rising/Setting: the Sun on 1 January 2000 at the natal chart's place gives one chart
  // for each of its four events of the day; the rising falls on swetest's second.
  ASSERT_TRUE(w.Action("ChartRise")->isEnabled());
  w.Action("ChartRise")->trigger();
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), "Rising, Setting & Culmination");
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
  dialog.findChild<QPushButton*>("OKButton")->click();
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(w.GetChartCount(), 7);
  const ChartSlot* rising = nullptr;
  for (int slot = kFirstListSlot; slot <= kLastListSlot; ++slot) {
    const ChartSlot& s = ChartTable(slot);
    if (s.ChartId > 0 && TrimBlanks(s.Record.Details.Name).find("Rising") != std::string::npos) rising = &s;
  }
  ASSERT_TRUE(rising);
  const ChartDetails& rd = rising->Record.Details;
  EXPECT_EQ(TrimBlanks(rd.Name), PointLongName(3) + " Rising (Visual)");
  // The place of the natal chart (the fresh home's default place, Adelaide 138E35 34S55).
  ASSERT_NEAR(rd.Latitude, -34.91667, 1e-3);
  ASSERT_NEAR(rd.Longitude, -138.58333, 1e-3);
  // swetest -rise -geopos138.58333,-34.91667 on the GMT day typed: 2000-01-01 19:35:31.4 UT; the
  // clock is rounded to the second.
  EXPECT_NEAR(UniversalJulianDay(rd), JulianDayAt0h(1, 1, 2000) + (19 * 3600 + 35 * 60 + 31.4) / 86400.0, 1.0 / 86400);
  for (const MessageRequest& b : boxes_->shown)
    if (b.title != "Halcyra" || b.prompt.find("Ephemeris file") == std::string::npos) ADD_FAILURE() << b.title << ": " << b.prompt;
}

}  // namespace
}  // namespace hy
