// The real start-up on a fresh HALCYRA_HOME: a natal chart cast through Chart > New, then
// Chart > Prenatal...: "Bailey Conception" offers its epochs in the "Prenatal Selection" window,
// the proposed one is taken, the summary confirmed and the epoch chart listed; "Jayne Isis" makes
// two charts from two picked lines; "Bailey Birth (C)" from the epoch asks to confirm the sex and
// makes the birth charts picked, one of them the real birth.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/subsidiary/ui/return_select_window.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"

namespace hy {
namespace {

class PrenatalStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    ReturnSelectWindow::Runner() = {};
    test::ProgramRunTest::TearDown();
  }
};

TEST_F(PrenatalStartTest, NatalChartThenEpochJayneAndBirthChartsThroughTheMenu) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  ASSERT_TRUE(w.Action("ChartPreNatal"));
  EXPECT_FALSE(w.Action("ChartPreNatal")->isEnabled());  // no chart yet

  test::CastThroughChartNew(w, {"Millennium Baby", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const int natal_id = ChartTable(CurrentChart()).ChartId;
  const double natal_moon = 223.3237512;  // swetest 2.10, 2000-01-01 12:00 UT

  ASSERT_TRUE(w.Action("ChartPreNatal")->isEnabled());
  w.Action("ChartPreNatal")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), "Prenatal Charts");
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  ASSERT_EQ(methods->count(), 21);
  auto* sex = dialog.findChild<QGroupBox*>("FrameSex");
  auto* cycles = dialog.findChild<QLineEdit*>("ReturnNumber");
  // Jayne Vulcan needs neither the sex nor the lunar cycles; Bailey Conception shows both again.
  methods->setCurrentRow(4);
  EXPECT_EQ(methods->currentItem()->text().toStdString(), "Jayne Vulcan");
  EXPECT_FALSE(sex->isVisible());
  EXPECT_FALSE(cycles->isVisible());
  methods->setCurrentRow(0);
  EXPECT_EQ(methods->currentItem()->text().toStdString(), "Bailey Conception");
  EXPECT_TRUE(sex->isVisible());
  EXPECT_TRUE(cycles->isVisible());
  EXPECT_EQ(cycles->text().toStdString(), "10");
  dialog.findChild<QRadioButton*>("OptionMale")->setChecked(true);
  test::Screenshot(dialog, "prenatal_dialog.png");

  std::vector<std::string> offered;
  int proposed = -1;
  std::string heading;
  ReturnSelectWindow::Runner() = [&](ReturnSelectWindow& choice) {
    EXPECT_EQ(choice.windowTitle(), "Prenatal Selection");
    heading = choice.findChild<QLabel*>("LabelRet")->text().toStdString();
    QListWidget* list = choice.List();
    for (int i = 0; i < list->count(); ++i) offered.push_back(list->item(i)->text().toStdString());
    proposed = list->currentRow();
    test::Screenshot(choice, "prenatal_selection.png");
    return static_cast<int>(QDialog::Accepted);  // the proposed epoch
  };
  boxes_->shown.clear();
  dialog.findChild<QPushButton*>("OKButton")->click();
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(offered.size(), 4u);
  EXPECT_EQ(heading.rfind("Original Natal Chart:", 0), 0u) << heading;
  EXPECT_GE(proposed, 0);
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].title, "Prenatal Chart Found");
  ASSERT_EQ(w.GetChartCount(), 2);
  EXPECT_EQ(w.GetChartListIndex(), 1);
  const ChartSlot& epoch = ChartTable(CurrentChart());
  const int epoch_id = epoch.ChartId;
  EXPECT_EQ(epoch.Record.ChartType, ChartType::kPreNatal);
  EXPECT_EQ(epoch.Record.Method, 16);
  EXPECT_EQ(TrimBlanks(epoch.Record.Details.Name), "Millennium Baby");
  // The epoch's Ascendant stands on the natal Moon's axis, about ten sidereal months before birth.
  EXPECT_LT(std::fabs(std::remainder(epoch.Longitude[22] - natal_moon, 180.0)), 0.01);
  EXPECT_NEAR(ChartTable(GetChartSlot(natal_id)).JulianDayET - epoch.JulianDayET, 273.2, 27.4);

  // Jayne Isis: four moments, two picked, two charts and no summary.
  w.Action("ChartPreNatal")->trigger();
  auto* charts = dialog.findChild<QListWidget*>("ChartList");
  charts->clearSelection();
  charts->setCurrentRow(0);
  charts->item(0)->setSelected(true);
  methods->setCurrentRow(7);
  EXPECT_EQ(methods->currentItem()->text().toStdString(), "Jayne Isis");
  offered.clear();
  ReturnSelectWindow::Runner() = [&](ReturnSelectWindow& choice) {
    QListWidget* list = choice.List();
    for (int i = 0; i < list->count(); ++i) offered.push_back(list->item(i)->text().toStdString());
    list->clearSelection();
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    return static_cast<int>(QDialog::Accepted);
  };
  boxes_->shown.clear();
  dialog.findChild<QPushButton*>("OKButton")->click();
  ASSERT_EQ(offered.size(), 4u);
  EXPECT_NE(offered[0].find(" Days / "), std::string::npos);
  EXPECT_TRUE(boxes_->shown.empty());
  ASSERT_EQ(w.GetChartCount(), 4);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Method, 23);

  // Bailey Birth (C) from the epoch chart: the sex it shows is confirmed; every birth offered is
  // made, and one of them is the real birth within minutes (the rules run backwards).
  w.Action("ChartPreNatal")->trigger();
  const int epoch_row = ChartListRowOf(epoch_id) - 1;
  charts->clearSelection();
  charts->setCurrentRow(epoch_row);
  charts->item(epoch_row)->setSelected(true);
  methods->setCurrentRow(2);
  EXPECT_EQ(methods->currentItem()->text().toStdString(), "Bailey Birth (C)");
  EXPECT_TRUE(dialog.findChild<QPushButton*>("OKButton")->isEnabled());
  int births = 0;
  ReturnSelectWindow::Runner() = [&](ReturnSelectWindow& choice) {
    test::Screenshot(choice, "prenatal_birth_selection.png");
    births = choice.List()->count();
    choice.List()->selectAll();
    return static_cast<int>(QDialog::Accepted);
  };
  boxes_->shown.clear();
  const int before = w.GetChartCount();
  dialog.findChild<QPushButton*>("OKButton")->click();
  ASSERT_GE(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].title, "Confirm Sex");
  ASSERT_GT(births, 1);
  ASSERT_EQ(w.GetChartCount(), before + births);
  const double real = ChartTable(GetChartSlot(natal_id)).JulianDayET;
  double nearest = 1e9;
  for (int slot = kFirstListSlot; slot <= kLastListSlot; ++slot) {
    const ChartSlot& c = ChartTable(slot);
    if (c.ChartId <= epoch_id || c.Record.ChartType != ChartType::kNatal) continue;
    EXPECT_EQ(c.Record.Method, 1);
    nearest = std::min(nearest, std::fabs(c.JulianDayET - real));
  }
  EXPECT_LT(nearest, 10.0 / 1440);
  for (const MessageRequest& b : boxes_->shown)
    if (b.title != "Confirm Sex" && b.title != "Prenatal Chart Found") ADD_FAILURE() << b.title << ": " << b.prompt;
}

// A prenatal chart lies months before the birth, often on the other side of a change of clocks:
// it is told in the zone in force at its own moment at the place, not in the birth's zone.
class SecondLookPrenatalZoneStartTest : public PrenatalStartTest {};

TEST_F(SecondLookPrenatalZoneStartTest, EpochMonthsBeforeASummerBirthCarriesTheWinterZone) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  // Born at the default place (Adelaide) in its summer time; "Jayne Pluto" lies 6.5 months
  // earlier, in June 1999, when Adelaide keeps its standard time, ACST 9:30 east.
  test::CastThroughChartNew(w, {"Summer Baby", "1 Jan 2000", "12:00", "ACDT -10:30"});
  ASSERT_EQ(w.GetChartCount(), 1);
  ASSERT_FLOAT_EQ(ChartTable(CurrentChart()).Record.Details.Zone.ZoneHours, -10.5f);
  w.Action("ChartPreNatal")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  methods->setCurrentRow(14);
  ASSERT_EQ(methods->currentItem()->text().toStdString(), "Jayne Pluto");
  ReturnSelectWindow::Runner() = [](ReturnSelectWindow&) { return static_cast<int>(QDialog::Accepted); };
  dialog.findChild<QPushButton*>("OKButton")->click();
  ASSERT_EQ(w.GetChartCount(), 2);
  const ChartSlot& epoch = ChartTable(CurrentChart());
  ASSERT_EQ(epoch.Record.Method, 30);
  const ChartDetails& d = epoch.Record.Details;
  ASSERT_EQ(d.Moment.Year, 1999);
  ASSERT_EQ(d.Moment.Month, 6);
  EXPECT_FLOAT_EQ(d.Zone.ZoneHours, -9.5f);
  // Its local clock and zone give back the moment it was cast for, to the second.
  const double ut = JulianDayAt0h(d.Moment.Day, d.Moment.Month, d.Moment.Year) +
                    (d.Moment.Hour * 3600 + d.Moment.Minute * 60 + d.Moment.Second) / 86400.0 +
                    d.Zone.ZoneHours / 24.0;
  EXPECT_NEAR(ut, epoch.JulianDayET - epoch.DeltaTHours / 24.0, 1.5 / 86400);
}

}  // namespace
}  // namespace hy
