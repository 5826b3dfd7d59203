// The main window held row by row against what its user meets.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QToolBar>

#include <memory>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/program/main_settings.h"

namespace hy {
namespace {

class SecondLookMainWindowStartTest : public test::ProgramRunTest {
 protected:
  void Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
};

// Under the top bars comes the Current Settings panel, and under it the preview and the chart list;
// the planet bar and the news line stand at the bottom edge.
TEST_F(SecondLookMainWindowStartTest, TheSettingsPanelStandsAboveTheChartPanels) {
  ASSERT_NO_FATAL_FAILURE(Start());
  MainWindow& w = *window_;
  w.resize(1200, 900);
  w.show();
  QApplication::processEvents();
  auto top_of = [&w](const char* name) {
    QWidget* widget = w.findChild<QWidget*>(name);
    return widget ? widget->mapTo(&w, QPoint(0, 0)).y() : -1;
  };
  ASSERT_TRUE(w.findChild<QToolBar*>("PanelInfo")->isVisible());
  EXPECT_LT(top_of("Toolbar2"), top_of("PanelInfo"));
  EXPECT_LT(top_of("PanelInfo"), top_of("PanelCharts"));
  EXPECT_EQ(top_of("PanelCharts"), top_of("PanelCurChart"));
  EXPECT_LT(top_of("PanelCharts"), top_of("Toolbar3"));
  EXPECT_LT(top_of("Toolbar3"), top_of("Toolbar4"));
  w.SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
