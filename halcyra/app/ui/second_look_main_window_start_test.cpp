// The main window held row by row against what its user meets.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QGroupBox>
#include <QMenu>
#include <QToolBar>

#include <memory>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/point_selection.h"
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

// The preview's chart details come in large type; the window keeps the height the wheel lets it
// have, so that a window filling a small screen keeps its bars and status line in sight.
TEST_F(SecondLookMainWindowStartTest, ChartDetailsInThePreviewDoNotMakeTheWindowTaller) {
  ASSERT_NO_FATAL_FAILURE(Start());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Ann", "15 May 1990", "12:00", "0:00"});
  MainSettings().PreviewCaptionFontSize = 12.75;
  w.PreviewMenu()->findChild<QAction*>("Popup2Preview0")->trigger();
  QApplication::processEvents();
  const int wheel_height = w.minimumSizeHint().height();
  for (int option : {1, 2}) {
    w.PreviewMenu()->findChild<QAction*>("Popup2Preview" + QString::number(option))->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(w.findChild<QLabel*>("PreviewDetails")->text().contains("Ann"));
    EXPECT_LE(w.minimumSizeHint().height(), wheel_height) << "option " << option;
  }
  w.SkipUnsavedCheck = true;
}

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
  ASSERT_TRUE(w.findChild<QWidget*>("PanelInfo")->isVisible());
  EXPECT_LT(top_of("Toolbar2"), top_of("PanelInfo"));
  EXPECT_LT(top_of("PanelInfo"), top_of("PanelCharts"));
  EXPECT_EQ(top_of("PanelCharts"), top_of("PanelCurChart"));
  EXPECT_LT(top_of("PanelCharts"), top_of("Toolbar3"));
  EXPECT_LT(top_of("Toolbar3"), top_of("Toolbar4"));
  w.SkipUnsavedCheck = true;
}

// A long file name in the Current Settings panel ends in "..." inside its cell, the point file's
// name keeping its count of points, and is fitted again when the window narrows.
TEST_F(SecondLookMainWindowStartTest, LongFileNamesInTheSettingsPanelEndInDotsInsideTheirCell) {
  ASSERT_NO_FATAL_FAILURE(Start());
  MainWindow& w = *window_;
  w.resize(1200, 800);
  w.show();
  const std::string long_name(120, 'x');
  PointSelections().PointFileName = long_name;
  MainSettings().ChartFileName = long_name;
  for (int width : {1200, 800}) {
    w.resize(width, 800);
    w.Bars()->RefreshSettingsPanel();
    QApplication::processEvents();
    for (int row : {1, 10}) {
      QLabel* value = w.Bars()->SettingValue(row);
      const QString text = value->text();
      EXPECT_TRUE(text.contains("...")) << row << " at " << width << ": " << text.toStdString();
      EXPECT_LE(value->fontMetrics().horizontalAdvance(text), value->contentsRect().width())
          << row << " at " << width << ": " << text.toStdString();
    }
    EXPECT_TRUE(w.Bars()->SettingValue(1)->text().endsWith(" Points)")) << width;
  }
  w.SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
