// The program started as main() starts it: every hook through which one window reaches another
// feature's window is installed, and the report window reaches the chart selection panel through them.
#include "halcyra/app/ui/feature_installers.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_selection_panel.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/reports/ui/report_view.h"

namespace hy {
namespace {

class FeatureInstallersTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetChartSelectionObserver(nullptr);
    DestroyReportView();
    DestroyMultiWheel();
    DestroyChartView();
    test::ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
  }
};

TEST_F(FeatureInstallersTest, EveryCrossWindowHookIsInstalledAndTheReportWindowReachesTheChartSelection) {
  InstallFeatures();
  const MainWindowCommands& commands = InstalledMainWindowCommands();
  const ChartWindowOpeners& openers = ChartWindowOpenerHooks();
  const ChartWindowServices& services = ChartWindowServiceHooks();
  const std::pair<const char*, bool> installed[] = {
      {"View > Page Topic Index", static_cast<bool>(commands.ViewPage)},
      {"Reports > Current Chart / Synastry", static_cast<bool>(commands.Report)},
      {"Reports > Ashtkoot", static_cast<bool>(commands.Ashtkoot)},
      {"Reports > Sabian Oracle", static_cast<bool>(commands.SabianOracle)},
      {"Reports > interpretation reports", static_cast<bool>(commands.Interps)},
      {"View > Current Chart", static_cast<bool>(commands.ViewChart)},
      {"Dynamic > Animate", static_cast<bool>(commands.Animate)},
      {"Preferences > Edit Settings", static_cast<bool>(commands.Preferences)},
      {"Chart Options > Color Scheme", static_cast<bool>(commands.ColourScheme)},
      {"chart view: interpretations", static_cast<bool>(openers.Interpretation)},
      {"chart view: Quit hides the interpretations", static_cast<bool>(openers.InterpretationCloser)},
      {"chart view: rectification", static_cast<bool>(openers.Rectify)},
      {"chart view: superimposition", static_cast<bool>(openers.Superimposition)},
      {"chart view: colour scheme", static_cast<bool>(openers.ColourScheme)},
      {"multi-wheel: report window", static_cast<bool>(openers.ReportWindow)},
      {"multi-wheel: Ashtkoot reports", static_cast<bool>(openers.AshtkootReports)},
      {"reports: multi-wheel pair choice", static_cast<bool>(services.OpenMultiWheelForPair)},
      {"reports: chart selection panel", static_cast<bool>(services.RunChartSelection)},
      {"preferences: page browser", static_cast<bool>(PageBrowserOpener())},
      {"report window: superimposition", static_cast<bool>(ReportSuperimpositionOpener())},
      {"report window: colour scheme", static_cast<bool>(ReportColourSchemeOpener())},
      {"dynamic report: View Chart", static_cast<bool>(EventChartPageOpener())},
  };
  for (const auto& [hook, set] : installed) EXPECT_TRUE(set) << hook;

  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  ASSERT_EQ(MainMenu(), window_.get());
  test::CastThroughChartNew(*window_, {"First", "01/01/2000", "12:00", ""});
  test::CastThroughChartNew(*window_, {"Second", "15/06/1990", "14:30", ""});
  ASSERT_EQ(window_->GetChartCount(), 2);
  window_->SelectSingleChart(1);

  // Reports > Current Chart, then the report window's Charts...: the chart selection panel offers
  // both charts, and a click on the other one makes it the current chart.
  window_->Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  const int before = CurrentChart();
  bool panel_shown = false;
  SetChartSelectionObserver([&](ChartSelectionPanel& panel) {
    panel_shown = true;
    ASSERT_EQ(panel.RowCount(), 2);
    panel.SetAutoApply(true);
    panel.ClickRow(1 - panel.CurrentRow());
    panel.reject();
  });
  TheReportView(nullptr).findChild<QPushButton*>("btnCharts")->click();
  EXPECT_TRUE(panel_shown);
  EXPECT_NE(CurrentChart(), before);

  // Reports > Ashtkoot Compatibility: the multi-wheel selection opens on the compatibility page.
  window_->Action("mnuAshtkoot")->trigger();
  ASSERT_TRUE(MultiWheelExists());
  EXPECT_TRUE(MultiWheel().isVisible());
  EXPECT_EQ(MultiWheel().windowTitle(), kAshtkootPageDescription);
}

}  // namespace
}  // namespace hy
