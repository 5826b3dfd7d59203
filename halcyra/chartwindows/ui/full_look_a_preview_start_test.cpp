// The chart preview from a fresh start (Chart > Clone of a chart cast at the default place): at
// every size, down to the window's least, the wheel stands clear of the chart's data written in the
// picture's corners; where there is room it keeps its usual place.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <algorithm>
#include <cmath>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartwindows/ui/chart_preview_window.h"
#include "halcyra/pagedraw/chart_texts.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookAPreviewStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == "frmPreview") top->close();
    }
    DestroyChartPreview();
    ProgramRunTest::TearDown();
  }
};

TEST_F(FullLookAPreviewStartTest, TheWheelStandsClearOfTheChartsDataAtEverySize) {
  ASSERT_TRUE(StartInstalled());
  test::CastThroughChartNew(*window_, {"Preview Sizes", "4 Jul 1990", "12:00", ""});
  window_->SelectSingleChart(1);
  window_->Action("mnuChartClone")->trigger();
  ChartPreviewWindow* clone = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "frmPreview" && top->windowTitle().startsWith("Clone") && top->isVisible())
      clone = static_cast<ChartPreviewWindow*>(top);
  }
  ASSERT_TRUE(clone);
  ASSERT_GT(clone->PreviewSlot, 0);
  for (const QSize size : {QSize(360, 400), QSize(300, 325), QSize(330, 600), QSize(900, 800)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    clone->resize(size);
    QApplication::processEvents();
    const QImage& picture = clone->Picture();
    ASSERT_FALSE(picture.isNull());
    const PreviewWheelState& wheel = clone->Wheel();
    const std::vector<QRectF> blocks =
        ChartDetailsBoxAreas({clone->PreviewSlot}, 1, picture.width() * 0.005, picture.height() * 0.005,
                             picture.width() * 0.98, picture.height() * 0.995, wheel.DetailsFontPixels);
    ASSERT_FALSE(blocks.empty());
    for (const QRectF& b : blocks) {
      const double nx = std::clamp(wheel.CentreX, b.left(), b.right());
      const double ny = std::clamp(wheel.CentreY, b.top(), b.bottom());
      EXPECT_GE(std::hypot(wheel.CentreX - nx, wheel.CentreY - ny), wheel.Radius)
          << "the wheel (centre " << wheel.CentreX << "," << wheel.CentreY << ", radius " << wheel.Radius
          << ") runs under the data at " << b.x() << "," << b.y() << " " << b.width() << "x" << b.height();
    }
    EXPECT_GE(wheel.Radius, std::min(picture.width(), picture.height()) * 0.3) << "the wheel shrank too far";
  }
  // With room to spare the wheel keeps its usual place and size.
  const QImage& large = clone->Picture();
  EXPECT_NEAR(clone->Wheel().CentreX, large.width() * 0.53, 1.0);
  EXPECT_NEAR(clone->Wheel().Radius, std::min(large.width() * 0.92, large.height() * 0.88) / 2, 1.0);
  clone->resize(360, 400);
  QApplication::processEvents();
  test::Screenshot(*clone, "full_look_a_preview_360x400.png");
}

}  // namespace
}  // namespace hy
