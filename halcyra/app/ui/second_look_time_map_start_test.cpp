// The time map's date scale on the dark-background screen scheme: its line, ticks and labels are
// drawn in the contrast colour, not in the background's own colour.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/wheel/colour_files.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Drives a full program run in a temporary home: one chart is cast, the colour scheme is switched,
// then the transit dialog opens the event list and the list opens the map, whose scale is grabbed
// and judged by its pixels. Those windows are reached through global instance functions, so the
// fixture deletes them itself and resets the program's shared state before and after the test.
class SecondLookTimeMapStartTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetProgramRun();
  }
  void TearDown() override {
    // A test stopped early by a failed ASSERT may leave some of these null, which delete accepts.
    delete TimeMapWindowInstance();
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    window_.reset();
    SetAtlasModalRunner({});
    ChartWindowOpenerHooks() = {};
    ResetProgramRun();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(SecondLookTimeMapStartTest, DateScaleShowsOnTheDarkBackground) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Dark Client"});
  ASSERT_EQ(w.GetChartCount(), 1);
  ApplyColourScheme(ColourSchemes()[3], 0);  // the shipped "Dark Background"
  // The screen output in force after the chooser's OK redraws the preview on it.
  PageOutput().OutputBackColour = BackgroundColour() & 0xFFFFFFu;
  // The mask keeps the low 24 bits: 0xFF102030 would become 0x102030.
  PageOutput().OutputForeColour = Contrast().contrast & 0xFFFFFFu;

  w.Action("DynTransits")->trigger();
  ASSERT_NE(DynamicEntryInstance(), nullptr);
  DynamicEntryInstance()->OKButton()->click();
  ASSERT_NE(DynamicEventsWindowInstance(), nullptr);
  DynamicEventsWindowInstance()->MapButton()->click();
  TimeMapWindow* map = TimeMapWindowInstance();
  ASSERT_NE(map, nullptr);
  map->show();
  QApplication::processEvents();

  const QImage scale = map->ScalePicture()->grab().toImage();
  ASSERT_FALSE(scale.isNull());
  const QRgb back = scale.pixel(scale.width() / 2, 1);
  // qGray runs from 0 to 255. Background passes up to 128 and drawn pixels count from 161, so a
  // pixel of the sampled background shade is never counted as drawn.
  EXPECT_LT(qGray(back), 129) << "the dark scheme's background";
  int drawn = 0;
  for (int y = 0; y < scale.height(); ++y)
    for (int x = 0; x < scale.width(); ++x)
      if (qGray(scale.pixel(x, y)) > 160) ++drawn;
  // A one-pixel line across a 600-pixel scale gives 600 at most, so the axis alone cannot pass.
  EXPECT_GT(drawn, scale.width()) << "the axis, ticks and month labels stand out from the background";
}

}  // namespace
}  // namespace hy
