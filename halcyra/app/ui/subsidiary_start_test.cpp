// A consultant's daily path through the real start-up on a fresh HALCYRA_HOME: a natal chart cast
// through Chart > New, then Chart > Tran/Prog/Dirn..., "Secondary Progressed" chosen, the target
// date typed and OK pressed; the progressed chart is listed, selected and right.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cmath>
#include <cstdlib>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "platform/message_backend.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "tests/test_support.h"

namespace hy {
namespace {



class SubsidiaryStartTest : public test::ProgramRunTest {};


TEST_F(SubsidiaryStartTest, NatalChartThenSecondaryProgressionThroughTheMenu) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  ASSERT_TRUE(w.Action("ChartProgressed"));

  test::CastThroughChartNew(w, {"Millennium Baby", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const int natal = CurrentChart();
  EXPECT_NEAR(ChartTable(natal).Longitude[3], 280.3689187, 2e-4);  // swetest, 1.1.2000 12:00 UT

  // The menu item works once a chart is there.
  ASSERT_TRUE(w.Action("ChartProgressed")->isEnabled());
  w.Action("ChartProgressed")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), "Transits, Progressions & Directions");
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  auto* charts = dialog.findChild<QListWidget*>("ChartList");
  ASSERT_EQ(charts->count(), 1);
  EXPECT_TRUE(charts->item(0)->isSelected());
  ASSERT_EQ(methods->count(), 13);
  methods->setCurrentRow(1);
  EXPECT_EQ(methods->currentItem()->text(), "Secondary Progressed");
  // The arc multiplier belongs to the arc directions only.
  EXPECT_TRUE(dialog.findChild<QWidget*>("btnMultiplier")->isHidden());
  dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2030");
  dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
  test::Screenshot(dialog, "subsidiary_dialog.png");
  dialog.findChild<QPushButton*>("OKButton")->click();

  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(w.GetChartCount(), 2);
  const ChartSlot& p = ChartTable(CurrentChart());
  EXPECT_EQ(p.Record.ChartType, ChartType::kSecondaryProgressed);
  EXPECT_EQ(TrimBlanks(p.Record.BaseDetails.Name), "Millennium Baby");
  // swetest at the progressed moment (JD 2451575.002748635 ET): Sun 310.9132123, Moon 255.6787451.
  EXPECT_NEAR(p.Longitude[3], 310.9132123, 2e-4);
  EXPECT_NEAR(p.Longitude[1], 255.6787451, 2e-4);
  EXPECT_EQ(w.GetChartListIndex(), 1);  // the new chart is the one selected
  for (const MessageRequest& m : boxes_->shown)
    if (m.title != "Halcyra" || m.prompt.find("Ephemeris file") == std::string::npos) ADD_FAILURE() << m.title << ": " << m.prompt;

  // Apply keeps the window open for the next chart: a solar-arc direction at half the arc.
  w.Action("ChartProgressed")->trigger();
  methods->setCurrentRow(6);
  EXPECT_FALSE(dialog.findChild<QWidget*>("btnMultiplier")->isHidden());
  dialog.SetMultiplierCode(2);
  EXPECT_EQ(dialog.findChild<QWidget*>("btnMultiplier")->property("tag").toInt(), 2);
  charts->clearSelection();
  charts->setCurrentRow(0);
  charts->item(0)->setSelected(true);
  dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2030");
  dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
  test::Screenshot(dialog, "subsidiary_dialog_directions.png");
  dialog.findChild<QPushButton*>("ApplyButton")->click();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(w.GetChartCount(), 3);
  const ChartSlot& d = ChartTable(CurrentChart());
  EXPECT_EQ(d.Record.ChartType, ChartType::kDirected);
  EXPECT_NEAR(d.Longitude[1], ChartTable(natal).Longitude[1] + (310.9132123 - 280.3689187) / 2, 2e-4);
  dialog.findChild<QPushButton*>("CancelButton")->click();
  EXPECT_FALSE(dialog.isVisible());

  // Harmonics share the window: a fifth harmonic of the natal chart.
  ASSERT_TRUE(w.Action("ChartHarmonic")->isEnabled());
  w.Action("ChartHarmonic")->trigger();
  EXPECT_EQ(dialog.windowTitle(), "Harmonics, Transforms & Analogues");
  methods->setCurrentRow(0);
  charts->clearSelection();
  charts->setCurrentRow(0);
  charts->item(0)->setSelected(true);
  dialog.findChild<QLineEdit*>("ReturnNumber")->setText("5");
  test::Screenshot(dialog, "subsidiary_dialog_harmonics.png");
  dialog.findChild<QPushButton*>("OKButton")->click();
  ASSERT_EQ(w.GetChartCount(), 4);
  EXPECT_NEAR(ChartTable(CurrentChart()).Longitude[3], std::fmod(280.3689187 * 5, 360.0), 1e-3);

  // The diurnal-arc analogue: the Sun at 360 minus its place in its semi-arcs.
  w.Action("ChartHarmonic")->trigger();
  const auto found = methods->findItems("Z-Analogue Diurn Arc", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  methods->setCurrentItem(found[0]);
  charts->clearSelection();
  charts->setCurrentRow(0);
  charts->item(0)->setSelected(true);
  dialog.findChild<QPushButton*>("OKButton")->click();
  ASSERT_EQ(w.GetChartCount(), 5);
  {
    const ChartSlot& n = ChartTable(natal);
    const double rad = std::acos(-1.0) / 180.0;
    const double dsa = 90.0 + std::asin(std::tan(n.LatitudeUsed * rad) * std::tan(n.Declination[3] * rad)) / rad;
    const double md = std::remainder(n.RAMC - n.RightAscension[3], 360.0);
    const double nsa = 180.0 - dsa;
    // Place on the diurnal circle: 0 rising, 90 culminating, 180 setting, 270 anti-culminating.
    const double mundane = std::fabs(md) <= dsa ? 90.0 + md * 90.0 / dsa
                           : md > 0         ? 180.0 + (md - dsa) * 90.0 / nsa
                                            : 360.0 - (-md - dsa) * 90.0 / nsa;
    EXPECT_NEAR(ChartTable(CurrentChart()).Longitude[3], 360.0 - mundane, 2e-3);
  }

  // Combined: the natal chart with its progressed chart, a relationship chart.
  ASSERT_TRUE(w.Action("ChartCombine")->isEnabled());
  w.Action("ChartCombine")->trigger();
  EXPECT_EQ(dialog.windowTitle(), "Combined Charts");
  methods->setCurrentRow(3);
  charts->clearSelection();
  charts->item(0)->setSelected(true);
  charts->item(1)->setSelected(true);
  test::Screenshot(dialog, "subsidiary_dialog_combined.png");
  dialog.findChild<QPushButton*>("OKButton")->click();
  ASSERT_EQ(w.GetChartCount(), 6);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.ChartType, ChartType::kCombined);
}

}  // namespace
}  // namespace hy
