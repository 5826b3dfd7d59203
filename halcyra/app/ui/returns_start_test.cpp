// The real start-up on a fresh HALCYRA_HOME: a natal chart cast through Chart > New, then
// Chart > Return & Ingress..., "Solar Return" chosen, the search start date typed and OK pressed;
// the solar return is listed, selected and falls on swetest's moment.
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
#include <QRadioButton>
#include <QComboBox>
#include "halcyra/subsidiary/ui/return_options_window.h"
#include "platform/message_backend.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "tests/test_support.h"

namespace hy {
namespace {



class ReturnStartTest : public test::ProgramRunTest {};


// The universal Julian day of a chart's local date and time.
double UniversalJulianDay(const ChartDetails& d) {
  const DateTimeRecord& m = d.Moment;
  return JulianDayAt0h(m.Day, m.Month, m.Year) + (m.Hour * 3600 + m.Minute * 60 + m.Second) / 86400.0 +
         d.Zone.ZoneHours / 24.0;
}

TEST_F(ReturnStartTest, NatalChartThenSolarReturnThroughTheMenu) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  ASSERT_TRUE(w.Action("ChartReturn"));
  EXPECT_FALSE(w.Action("ChartReturn")->isEnabled());  // no chart yet

  test::CastThroughChartNew(w, {"Millennium Baby", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const int natal = CurrentChart();
  EXPECT_NEAR(ChartTable(natal).Longitude[3], 280.3689187, 2e-4);  // swetest, 1.1.2000 12:00 UT

  ASSERT_TRUE(w.Action("ChartReturn")->isEnabled());
  w.Action("ChartReturn")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), "Returns & Ingresses");
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  ASSERT_GE(methods->count(), 2);
  methods->setCurrentRow(0);
  EXPECT_EQ(TrimBlanks(methods->currentItem()->text().toStdString()), "Solar Return");
  auto* next = dialog.findChild<QRadioButton*>("OptionNext");
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->isVisible());
  EXPECT_TRUE(next->isChecked());
  dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Dec 2029");
  dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
  dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT");
  test::Screenshot(dialog, "returns_dialog.png");
  dialog.findChild<QPushButton*>("OKButton")->click();

  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(w.GetChartCount(), 2);
  const ChartSlot& r = ChartTable(CurrentChart());
  EXPECT_EQ(r.Record.ChartType, ChartType::kReturn);
  EXPECT_EQ(r.Record.Method, ChartMethod::kSolar);
  EXPECT_EQ(w.GetChartListIndex(), 1);  // the new chart is the one selected
  // swetest: the Sun regains 280.3689187 on 2029-12-31 at 18:30:18.05 UT; the chart is a second on.
  const DateTimeRecord& m = r.Record.Details.Moment;
  // The local date and time in the zone of the return place, told back in universal time.
  EXPECT_NEAR(UniversalJulianDay(r.Record.Details), 2462502.2710423 + 1.0 / 86400, 1.5 / 86400)
      << TrimBlanks(r.Record.Details.Place) << " zone " << r.Record.Details.Zone.ZoneHours;
  EXPECT_NEAR(r.Longitude[3], 280.3689187, 1e-3);
  for (const MessageRequest& b : boxes_->shown)
    if (b.title != "Halcyra" || b.prompt.find("Ephemeris file") == std::string::npos) ADD_FAILURE() << b.title << ": " << b.prompt;

  // A lunar return with Apply keeps the dialog open.
  w.Action("ChartReturn")->trigger();
  methods->setCurrentRow(1);
  auto* charts = dialog.findChild<QListWidget*>("ChartList");
  charts->clearSelection();
  charts->setCurrentRow(0);
  charts->item(0)->setSelected(true);
  dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Dec 2029");
  dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
  dialog.findChild<QPushButton*>("ApplyButton")->click();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(w.GetChartCount(), 3);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Method, ChartMethod::kLunar);
  // swetest: the Moon regains 223.3237512 on 2029-12-03 at 14:17:08.2 UT.
  EXPECT_NEAR(UniversalJulianDay(ChartTable(CurrentChart()).Record.Details), 2462474.0952337 + 1.0 / 86400,
              1.5 / 86400);

  // Advanced & Ingress: the Sun's ingress into Aries in 2000 (published: 20 March 07:35:15 UT).
  methods->setCurrentRow(4);
  charts->clearSelection();
  charts->setCurrentRow(0);
  charts->item(0)->setSelected(true);
  EXPECT_EQ(methods->currentItem()->text(), "Advanced & Ingress...");
  dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Mar 2000");
  SubsidiaryDialogWindowHooks().run_return_options = [](ReturnOptionsWindow& options) {
    EXPECT_EQ(options.windowTitle(), "Advanced Return Selections");
    EXPECT_EQ(options.SelectedPoint(), 3);  // the Sun first
    options.findChild<QRadioButton*>("OptionUserPosition")->setChecked(true);
    EXPECT_FALSE(options.findChild<QWidget*>("Harmonic")->isEnabled());
    options.findChild<QComboBox*>("Positions")->setCurrentIndex(0);
    options.show();
    test::Screenshot(options, "return_options.png");
    options.hide();
    const bool applied = options.Apply();
    EXPECT_TRUE(applied) << options.findChild<QComboBox*>("Positions")->currentText().toStdString();
    return applied;
  };
  dialog.findChild<QPushButton*>("ApplyButton")->click();
  SubsidiaryDialogWindowHooks().run_return_options = {};
  ASSERT_EQ(w.GetChartCount(), 4);
  const ChartSlot& ingress = ChartTable(CurrentChart());
  EXPECT_EQ(TrimBlanks(ingress.Record.Details.Name).rfind("Aries Ingress of ", 0), 0u) << ingress.Record.Details.Name;
  EXPECT_NEAR(UniversalJulianDay(ingress.Record.Details), JulianDayAt0h(20, 3, 2000) + (7 * 3600 + 35 * 60 + 16) / 86400.0,
              1.5 / 86400);
  dialog.hide();

  // The return choice window as a search shows it.
  if (ReturnWindowHooks().progress) ReturnWindowHooks().progress("Calculating Return 1 of 3\r\nPlease Wait...");
  ASSERT_TRUE(ReturnSelectInstance());
  test::Screenshot(*ReturnSelectInstance(), "return_progress.png");
  ReturnWindowHooks().hide();
}

}  // namespace
}  // namespace hy
