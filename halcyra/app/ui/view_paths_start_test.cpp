// The program as a user starts it, on the ways to a chart's page: a chart that cannot be calculated
// says why once (not at every drawing of its page), a double-click on the chart list views the
// chart, and the page drawn last is kept for the next run.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/reportboxes/report_boxes.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"

namespace hy {
namespace {

class ViewPathsStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    test::ProgramRunTest::SetUp();
    ResetChartViewEntries();
  }
  void TearDown() override {
    DestroyChartView();
    test::ProgramRunTest::TearDown();
    test::UninstallChartViewHooks();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = nullptr;
    DynamicSelectionOpener() = nullptr;
    TimeMapOpener() = nullptr;
    ResetChartViewEntries();
  }
  void Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  int MessagesContaining(const std::string& text) const {
    int n = 0;
    for (const MessageRequest& m : boxes_->shown) n += m.prompt.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(ViewPathsStartTest, AChartThatCannotBeCalculatedSaysWhyOnceAndNotAtEveryDrawing) {
  Start();
  MainWindow& w = *window_;
  // A date past the ephemeris's last year, typed in Chart > New.
  test::CastThroughChartNew(w, {"Far Future", "1 Jan 6000", "12:00 pm", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const int far = SlotOfRow(1);
  EXPECT_TRUE(ChartCalculationFailed(ChartTable(far)));
  ASSERT_EQ(MessagesContaining("The chart \"Far Future\""), 1);
  EXPECT_EQ(MessagesContaining("outside the years the ephemeris covers"), 1);
  EXPECT_EQ(boxes_->shown.size(), 1u) << boxes_->shown.back().prompt;

  // Its page, drawn and drawn again: no further word about the same failure.
  w.SelectSingleChart(1);
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_NE(ViewEntry(view.ShownEntry()), nullptr);
  view.DoReDraw();
  view.DoReDraw();
  EXPECT_EQ(boxes_->shown.size(), 1u) << boxes_->shown.back().prompt;
  test::Screenshot(view, "failed-chart-view.png");
  EXPECT_TRUE(PlainCuspLines(far).empty());  // no made-up cusps beside the empty ring
  // Nor on the wheel: no house line, Ascendant arrow or house number at 0° Aries.
  bool drawn = false;
  for (const DrawnWheelRecord& wheel : DrawnWheels()) {
    drawn = true;
    EXPECT_TRUE(wheel.HouseLines.empty());
  }
  EXPECT_TRUE(drawn);

  // Another chart that fails is another failure, said once in its turn.
  test::CastThroughChartNew(w, {"Further", "1 Jan 5500", "12:00 pm", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 2);
  EXPECT_EQ(MessagesContaining("The chart \"Further\""), 1);

  // A chart whose planets the ephemeris could not give (its moment is fine): that is the
  // ephemeris's failure, which its own message tells; the page blames the chart for nothing.
  test::CastThroughChartNew(w, {"Blank", "15 Jun 1990", "2:30 pm", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 3);
  const int blank = SlotOfRow(3);
  for (int p = 1; p <= kMaxPoints; ++p) ChartTable(blank).Longitude[p] = -1.0;
  boxes_->shown.clear();
  w.SelectSingleChart(3);
  w.Action("ViewChart")->trigger();
  view.DoReDraw();
  EXPECT_EQ(MessagesContaining("The chart \"Blank\""), 0);
  EXPECT_TRUE(boxes_->shown.empty()) << boxes_->shown.front().prompt;
}

TEST_F(ViewPathsStartTest, ADoubleClickViewsTheChartOnTheLastSingleChartPageWhenAsked) {
  Start();
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"London", "1 Jan 2000", "12:00 pm", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const int id = ChartList().ListChartIds[0];
  auto* list = w.findChild<QTreeWidget*>("lvCharts");
  ASSERT_NE(list, nullptr);
  QTreeWidgetItem* row = list->topLevelItem(0);
  ASSERT_NE(row, nullptr);

  // Without "LastPageAsDefault": as View > Current Chart.
  list->setCurrentItem(row);
  emit list->itemDoubleClicked(row, 0);
  ChartView& view = ChartViewWindow();
  ASSERT_NE(ViewEntry(view.ShownEntry()), nullptr);
  EXPECT_EQ(ViewEntry(view.ShownEntry())->PageFile, ViewMenuPage(0));
  EXPECT_EQ(ViewEntry(view.ShownEntry())->ChartIds[0], id);

  // With it: the single-chart page drawn last, which the next run remembers.
  const std::string square = FolderPath(kFolderProgram) + "square.pag";
  LastSingleChartPage() = square;
  MainSettings().LastPageAsDefault = true;
  emit list->itemDoubleClicked(row, 0);
  ASSERT_NE(ViewEntry(view.ShownEntry()), nullptr);
  EXPECT_EQ(ViewEntry(view.ShownEntry())->PageFile, square);
  EXPECT_EQ(ViewEntry(view.ShownEntry())->ChartIds[0], id);
  w.SkipUnsavedCheck = true;
  EXPECT_TRUE(w.close());
  EXPECT_EQ(ReadMainSetting("LastUniPage", ""), square);
  window_.reset();
  DestroyChartView();
  ResetProgramRun();
  LastSingleChartPage().clear();
  Start();
  EXPECT_EQ(LastSingleChartPage(), square);
  // A stored page outside the page folders is not taken: the standard page stands in.
  WriteIniString(kSecProduct, "LastUniPage", "/etc/passwd");
  window_->SkipUnsavedCheck = true;
  window_.reset();
  DestroyChartView();
  ResetProgramRun();
  Start();
  EXPECT_EQ(LastSingleChartPage(), FolderPath(kFolderProgram) + "uni.pag");
}

TEST_F(ViewPathsStartTest, TheBiWheelPageNamesBothCharts) {
  Start();
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"London 2000", "1 Jan 2000", "12:00 pm", "0:00"});
  test::CastThroughChartNew(w, {"Paris 1990", "15 Jun 1990", "2:30 pm", "-2:00"});
  ASSERT_EQ(w.GetChartCount(), 2);
  auto* list = w.findChild<QTreeWidget*>("lvCharts");
  list->selectAll();
  w.Action("ChartBiWheel")->trigger();
  ChartView& view = ChartViewWindow();
  view.resize(1400, 900);
  view.show();
  view.DoReDraw();
  test::Screenshot(view, "biwheel-view.png");
  view.SetViewType(1);
  test::Screenshot(view, "biwheel-print.png");
  view.SetViewType(0);
  // The page's chart boxes head each chart with its name.
  EXPECT_EQ(PlainChartDetailsLines(SlotOfRow(2), 0, false).at(0), "Paris 1990");
  std::string lines[13];
  FormatChartDataLines(SlotOfRow(2), lines);
  EXPECT_EQ(lines[1], "Paris 1990");

  // A chart that carries only its base chart's name (as transits and progressions do), animated on
  // the BiWheel: the moving outer chart is named, never blank.
  const int derived = SlotOfRow(1);
  ChartTable(derived).Record.BaseDetails.Name = "London 2000";
  ChartTable(derived).Record.Details.Name.clear();
  w.SelectSingleChart(1);
  w.Action("ViewChart")->trigger();
  auto* animate = view.findChild<QPushButton*>("animPage");
  ASSERT_TRUE(animate && animate->isEnabled());
  animate->click();
  AnimationWindow& anim = AnimationWindowInstance();
  anim.resize(1100, 800);
  QApplication::processEvents();
  EXPECT_EQ(anim.ChartName(), "London 2000");
  ASSERT_TRUE(IsValidSlot(anim.WheelSlot(1)));
  EXPECT_EQ(PlainChartDetailsLines(anim.WheelSlot(1), 0, false).at(0), "London 2000");
  FormatChartDataLines(anim.WheelSlot(1), lines);
  EXPECT_EQ(lines[1], "London 2000");
  // Dynamic > Animate BiWheel: the chart inside, its moving transits outside, both named.
  w.Action("Animate2")->trigger();
  QApplication::processEvents();
  test::Screenshot(anim, "biwheel-anim.png");
  for (int wheel : {1, 2}) {
    ASSERT_TRUE(IsValidSlot(anim.WheelSlot(wheel))) << wheel;
    EXPECT_EQ(PlainChartDetailsLines(anim.WheelSlot(wheel), 0, false).at(0).empty(), false) << wheel;
  }
  EXPECT_EQ(PlainChartDetailsLines(anim.WheelSlot(1), 0, false).at(0), "London 2000");
  // Nothing to name it by at all: its kind and date name it.
  ChartTable(derived).Record.BaseDetails.Name.clear();
  FormatChartDataLines(derived, lines);
  EXPECT_EQ(lines[1].rfind("Natal Chart of 1 Jan 2000", 0), 0u) << lines[1];
  EXPECT_EQ(PlainChartDetailsLines(derived, 0, false).at(0).rfind("Natal Chart of 1 Jan 2000", 0), 0u);
  DestroyAnimationWindow();
}

// The chart windows a chart leads to share no accelerator among their controls either, but those
// their given captions share.
TEST_F(ViewPathsStartTest, TheChartWindowsShareNoAccelerator) {
  Start();
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"London 2000", "1 Jan 2000", "12:00 pm", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  std::vector<std::string> clashes = DuplicateAccelerators(&view, test::LettersSharedByDesign());
  view.findChild<QPushButton*>("animPage")->click();
  QApplication::processEvents();
  for (const std::string& c : DuplicateAccelerators(&AnimationWindowInstance(), test::LettersSharedByDesign()))
    clashes.push_back(c);
  DestroyAnimationWindow();
  std::string all;
  for (const std::string& c : clashes) all += c + "\n";
  EXPECT_TRUE(clashes.empty()) << all;
}

}  // namespace
}  // namespace hy
