// The user's road to a drawn chart: the program starts on a fresh home, a chart is cast, View >
// Page Topic Index shows the single-wheel page in the chart view, and the page holds the chart's
// real wheel: every point glyph at its longitude, none overlapping, aspect lines, the glyphs named
// by the hit test.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/pages_test_fixture.h"
#include "halcyra/wheel/wheel_projector.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/pages_install.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

class PageDrawStartupTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    test::ResetChartWindowsRun();
    MigrateFinalPauseMs() = 0;
    SetNewChartCommand([](QWidget*) {
      CastChart(test::MakeChart("Ada", 1990, 5, 15, 12, 0, 0, 0.0f, 51.48f, 0.0f, "UT", "Greenwich", "England"));
    });
  }
  void TearDown() override {
    DestroyChartView();
    window_.reset();
    test::UninstallChartViewHooks();
    test::ResetChartWindowsRun();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(PageDrawStartupTest, ViewedPageShowsTheChartsWheel) {
  InstallChartPages();
  InstallPageDrawing();
  InstallChartWindows();
  ClearDrawnWheels();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 1);
  ASSERT_TRUE(w.Action("ViewPage")->isEnabled());

  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* b = qobject_cast<PageBrowser*>(top); b && b->isVisible()) {
        QPushButton* ok = b->findChild<QPushButton*>("btnSelect");
        if (ok && ok->isEnabled()) ok->click();
        else b->reject();
        return;
      }
    }
    ADD_FAILURE() << "no page browser shown";
  });
  w.Action("ViewPage")->trigger();
  EXPECT_EQ(CurrentPagePath(), FolderPath(kFolderProgram) + "uni.pag");
  ASSERT_TRUE(ChartViewExists());
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  const int entry = view.ShownEntry();
  const QImage& image = view.EntryImage(entry);
  ASSERT_FALSE(image.isNull());

  // The page's wheel is the chart's: its glyphs at the chart's longitudes, apart from each other.
  const DrawnWheelRecord* shown = nullptr;
  for (const DrawnWheelRecord& r : DrawnWheels()) {
    if (r.PageSlot == entry) shown = &r;
  }
  ASSERT_NE(shown, nullptr);
  const DrawnWheelRecord& wheel = *shown;
  ASSERT_GE(wheel.Glyphs.size(), 10u);
  const int slot = wheel.Glyphs.front().ChartSlot;
  ASSERT_TRUE(IsValidSlot(slot));
  EXPECT_EQ(ChartTable(slot).Record.Details.Name, "Ada");
  const WheelProjector projector(wheel.Centre, wheel.Radius, ChartTable(slot).Cusps[1]);
  for (const PlacedGlyph& g : wheel.Glyphs) {
    EXPECT_DOUBLE_EQ(g.Longitude, ChartTable(slot).Longitude[static_cast<std::size_t>(g.Point)]);
    const double d = std::fmod(std::abs(projector.AngleOf(g.Centre) - g.Longitude), 360.0);
    EXPECT_LT(std::min(d, 360.0 - d), 20.0) << g.Point;
  }
  for (std::size_t i = 0; i < wheel.Glyphs.size(); ++i)
    for (std::size_t j = i + 1; j < wheel.Glyphs.size(); ++j)
      EXPECT_FALSE(wheel.Glyphs[i].Box.intersects(wheel.Glyphs[j].Box));
  EXPECT_FALSE(wheel.AspectLines.empty());
  // Ink where a glyph was placed: the wheel is on the picture the window shows.
  const PlacedGlyph& g = wheel.Glyphs.front();
  EXPECT_GT(test::InkShare(image, static_cast<int>(g.Box.left()), static_cast<int>(g.Box.top()),
                           static_cast<int>(g.Box.width()) + 1, static_cast<int>(g.Box.height()) + 1),
            0.05);
  if (const char* shots = std::getenv("HY_PAGEDRAW_PNG_DIR")) view.grab().save(QString(shots) + "/page_view_wheel.png");
  // A click on a glyph finds its point (the window shows the page image at its device pixel ratio).
  const PlacedGlyph& sun = *std::find_if(wheel.Glyphs.begin(), wheel.Glyphs.end(),
                                         [](const PlacedGlyph& p) { return p.Point == 3; });
  EXPECT_EQ(view.ClickPicture(sun.Centre / image.devicePixelRatio()).Point1, 3);
  view.EndPendingPair();
  view.hide();
  for (const MessageRequest& m : messages().shown) {
    EXPECT_TRUE(m.title != "Draw Error" && m.title != "Wheel Design") << m.prompt;
  }
}

}  // namespace
}  // namespace hy
