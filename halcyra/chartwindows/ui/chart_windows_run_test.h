#pragma once
// What the chart windows' start-up tests share: a fresh home with the program's run reset before
// and after (its page catalogue, page browser, recent pages and chart view entries among it), Chart
// > New casting one natal chart at Greenwich without the entry window, and the program started
// with the chart pages, their drawing and the chart windows installed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/startup.h"
#include "tests/test_support.h"

namespace hy::test {

class ChartWindowsRunTest : public TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetChartWindowsRun();
    MigrateFinalPauseMs() = 0;
    SetNewChartCommand([](QWidget*) {
      CastChart(MakeChart("Ada", 1990, 5, 15, 12, 0, 0, 0.0f, 51.48f, 0.0f, "UT", "Greenwich", "England"));
    });
  }
  // A fixture that closes windows of its own does so before this runs.
  void TearDown() override {
    DestroyChartView();
    window_.reset();
    UninstallChartViewHooks();
    ResetChartWindowsRun();
    TempHomeTest::TearDown();
  }
  void StartWithChartWindows() {
    InstallChartPages();
    InstallPageDrawing();
    InstallChartWindows();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  std::unique_ptr<MainWindow> window_;
};

}  // namespace hy::test
