// The user's road to three things of a shown chart page: on the user's own single-wheel page with an
// extra ring of points, a click on a ring glyph names that point; on a bi-wheel shown as a dial, the
// pointer's Options menu lets the pointer follow the outer chart without moving the charts; and in
// the animation window a right click on the wheel offers its properties, saved into the page.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/chartwindows/hit_testing.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/pagedraw/page_object_props.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/pagedraw/ui/object_properties_dialog.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/wheel/display_options.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

template <typename T>
T* Modal() {
  return qobject_cast<T*>(QApplication::activeModalWidget());
}

void Shot(QWidget& w, const char* name) {
  if (const char* dir = std::getenv("HY_SCREENSHOT_DIR")) {
    QApplication::processEvents();
    w.grab().save(QString(dir) + "/" + name);
  }
}

const DrawnWheelRecord* WheelOfEntry(int entry) {
  const DrawnWheelRecord* found = nullptr;
  for (const DrawnWheelRecord& r : DrawnWheels())
    if (r.PageSlot == entry) found = &r;
  return found;
}

// The properties dialog that a trigger opens: the wheel design is changed to `design` and saved.
bool SaveWheelFile(QAction* props, const std::string& design, const char* shot = nullptr) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    ObjectPropertiesDialog* d = Modal<ObjectPropertiesDialog>();
    if (!d) return;
    seen = true;
    EXPECT_TRUE(d->SetRowValue("Wheel File", design));
    if (shot) Shot(*d, shot);
    d->findChild<QPushButton*>("btnSave")->click();
  });
  props->trigger();
  return seen;
}

class RingPointerStartupTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    test::ResetChartWindowsRun();
    MigrateFinalPauseMs() = 0;
    SetNewChartCommand([this](QWidget*) {
      if (cast_++ == 0) CastChart(test::MakeChart("Ada", 1990, 5, 15, 12, 0, 0, 0.0f, 51.48f, 0.0f, "UT", "Greenwich", "England"));
      else CastChart(test::MakeChart("Bea", 2001, 11, 3, 6, 30, 0, 74.0f, 40.7f, 0.0f, "UT", "New York", "USA"));
    });
  }
  void TearDown() override {
    DestroyAnimationWindow();
    ClearAnimCharts();
    SetAnimateCommand({});
    SetPageApplyTarget("frmAnimate", nullptr);
    SetAnimationWheelSource({});
    DestroyChartView();
    window_.reset();
    WheelOrDial() = 0;
    test::UninstallChartViewHooks();
    test::ResetChartWindowsRun();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<MainWindow> window_;
  int cast_ = 0;
};

TEST_F(RingPointerStartupTest, ExtraRingClickPointerChartAndAnimationObjectProperties) {
  InstallChartPages();
  InstallPageDrawing();
  InstallChartWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  const int ada = ChartTable(CurrentChart()).ChartId;
  w.Action("ChartCreate")->trigger();
  const int bea = ChartTable(CurrentChart()).ChartId;
  ASSERT_NE(ada, bea);
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  view.showNormal();  // it opens maximised; a fixed size makes the pictures comparable
  view.resize(1100, 900);

  // The user's own single-wheel page, given the design with an extra ring through its properties.
  const std::string mine = FolderPath(kFolderPages) + "mywheel.pag";
  ASSERT_TRUE(QFile::copy(QString::fromStdString(FolderPath(kFolderProgram) + "uni.pag"), QString::fromStdString(mine)));
  ASSERT_TRUE(view.ShowChartsOnPage(mine, {ada}));
  int entry = view.ShownEntry();
  qreal dpr = view.EntryImage(entry).devicePixelRatio();
  {
    const DisplayedWheel& wheel = DisplayedPage(entry)->PageWheels[0];
    const QPointF at(wheel.CentreX / dpr, wheel.CentreY / dpr);
    view.RightClick(at, view.Picture()->mapToGlobal(at.toPoint()));
    view.ChartOptionsMenu()->hide();
  }
  ASSERT_TRUE(SaveWheelFile(view.findChild<QAction*>("mnuObjectProperties"), "unixtra"));
  const DrawnWheelRecord* ringed = WheelOfEntry(entry);
  ASSERT_NE(ringed, nullptr);
  ASSERT_GE(ringed->RingGlyphs.size(), 8u);

  // A click on each ring glyph names its point: its name from the ring's file, its sign and house.
  const int ada_slot = GetChartSlot(ada);
  for (const PlacedGlyph& g : ringed->RingGlyphs) {
    const std::string name = ringed->ExtraRingNames[static_cast<std::size_t>(g.RingEntry - 1)];
    SCOPED_TRACE(name);
    const PageHitResult hit = view.ClickPicture(g.Box.center() / dpr);
    view.EndPendingPair();
    EXPECT_EQ(hit.Kind, 1);
    EXPECT_EQ(hit.Point1, g.RingEntry + 100);
    EXPECT_EQ(hit.Point2, g.RingEntry);
    EXPECT_EQ(hit.Slot1, ada_slot);
    EXPECT_NEAR(hit.Longitude, g.TextLongitude, 1e-9);
    EXPECT_EQ(hit.ExtraName, name);
    EXPECT_EQ(hit.Sign, SignOfLongitude(g.TextLongitude));
    EXPECT_EQ(hit.House, HouseOfLongitude(g.TextLongitude, ChartTable(ada_slot).Cusps));
  }
  Shot(view, "chart_view_extra_ring_click.png");
  // In the ring beside a glyph, along the radius of its drawn angle: the same point, off its glyph.
  {
    const PlacedGlyph& g = ringed->RingGlyphs.front();
    const QPointF centre = ringed->Centre;
    const QPointF out = g.Centre - centre;
    const double len = std::hypot(out.x(), out.y());
    const QPointF beside = g.Centre + out / len * (g.Box.height() * 0.75);
    const PageHitResult hit = view.ClickPicture(beside / dpr);
    view.EndPendingPair();
    if (hit.Kind == 1 || hit.Kind == 2) EXPECT_EQ(hit.Point1, g.RingEntry + 100);
  }
  // A planet glyph still names the planet.
  const PlacedGlyph* sun = nullptr;
  for (const PlacedGlyph& g : ringed->Glyphs)
    if (g.Point == 1) sun = &g;
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(view.ClickPicture(sun->Box.center() / dpr).Point1, 1);
  view.EndPendingPair();

  // Both charts on the bi-wheel page as a dial: the pointer follows the inner chart at first.
  WheelOrDial() = 1;
  ASSERT_TRUE(view.ShowChartsOnPage(FolderPath(kFolderProgram) + "bi.pag", {ada, bea}));
  entry = view.ShownEntry();
  dpr = view.EntryImage(entry).devicePixelRatio();
  const DrawnWheelRecord* dial = WheelOfEntry(entry);
  ASSERT_NE(dial, nullptr);
  ASSERT_TRUE(dial->Dial);
  auto glyphs_of = [](const DrawnWheelRecord& r) {
    std::vector<std::pair<int, int>> out;
    for (const PlacedGlyph& g : r.Glyphs) out.emplace_back(g.ChartPlace * 1000 + g.Point, g.ChartSlot);
    std::sort(out.begin(), out.end());
    return out;
  };
  const auto before = glyphs_of(*dial);
  const DisplayedWheel& wheel = DisplayedPage(entry)->PageWheels[0];
  const QPointF hub(wheel.CentreX / dpr, (wheel.CentreY + wheel.InnerRadius / 3.0) / dpr);
  EXPECT_EQ(view.ClickPicture(hub).Kind, 7);
  ASSERT_TRUE(view.DialPanelVisible());
  QAction* first = view.findChild<QAction*>("mnuChart1");
  QAction* second = view.findChild<QAction*>("mnuChart2");
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->isVisible() && second->isVisible());
  EXPECT_FALSE(view.findChild<QAction*>("mnuChart3")->isVisible());
  EXPECT_EQ(first->text().toStdString(), "&" + std::to_string(ada) + " Ada");  // each chart by its id
  EXPECT_EQ(second->text().toStdString(), "&" + std::to_string(bea) + " Bea");
  EXPECT_TRUE(first->isChecked());
  EXPECT_FALSE(second->isChecked());
  view.PointerMenu()->popup(view.mapToGlobal(QPoint(10, 10)));
  QApplication::processEvents();
  Shot(*view.PointerMenu(), "chart_view_pointer_menu.png");
  view.PointerMenu()->hide();

  // The pointer follows the outer chart: the wheel keeps its charts where they were.
  second->trigger();
  EXPECT_EQ(DisplayedPage(entry)->PageWheels[0].ChartId, bea);
  EXPECT_TRUE(second->isChecked());
  EXPECT_FALSE(first->isChecked());
  const DrawnWheelRecord* followed = WheelOfEntry(entry);
  ASSERT_NE(followed, nullptr);
  EXPECT_EQ(glyphs_of(*followed), before);
  // Stepping by planet now stops at the outer chart's points.
  view.PointerStepMode() = 2;
  view.StepPointer(true);
  const double pointer = DisplayedPage(entry)->PageWheels[0].PointerPosition;
  const ChartSlot& b = ChartTable(GetChartSlot(bea));
  const WheelDesignRecord design = ReadObjectDesign(wheel.WheelFile, 2, true);
  const double degrees = design.DialDegrees > 0 ? design.DialDegrees : 360.0;
  double nearest = 360;
  for (int k = 1; k <= b.DisplayedCount; ++k) {
    const double lon = std::fmod(b.Longitude[static_cast<std::size_t>(b.DisplayList[static_cast<std::size_t>(k)])], degrees);
    nearest = std::min(nearest, std::fabs(std::remainder(lon - pointer, degrees)));
  }
  EXPECT_LE(nearest, 0.5) << pointer;
  Shot(view, "chart_view_pointer_follows_bea.png");
  WheelOrDial() = 0;

  // The animation window on the user's page: a right click on its wheel offers the wheel's properties.
  w.Action("Animate1")->trigger();
  AnimationWindow& anim = AnimationWindowInstance();
  anim.resize(1100, 800);
  ASSERT_TRUE(anim.isVisible());
  anim.StopAnimation();
  anim.ApplyPage(mine);
  QApplication::processEvents();
  ASSERT_FALSE(anim.PageImage().isNull());
  const DisplayedPageSlot* anim_page = DisplayedPage(16);
  ASSERT_NE(anim_page, nullptr);
  ASSERT_GE(anim_page->PageWheelCount, 1);
  const qreal adpr = anim.PageImage().devicePixelRatio();
  const QSizeF image_size = anim.PageImage().deviceIndependentSize();
  const QPointF origin((anim.Picture()->width() - image_size.width()) / 2, (anim.Picture()->height() - image_size.height()) / 2);
  const QPointF anim_at = origin + QPointF(anim_page->PageWheels[0].CentreX / adpr, anim_page->PageWheels[0].CentreY / adpr);
  QAction* anim_props = anim.findChild<QAction*>("mnuObjectProperties");
  ASSERT_NE(anim_props, nullptr);
  EXPECT_FALSE(anim_props->isVisible());
  anim.RightClick(anim_at, anim.Picture()->mapToGlobal(anim_at.toPoint()));
  QApplication::processEvents();
  Shot(*anim.ChartOptionsMenu(), "animation_object_menu.png");
  anim.ChartOptionsMenu()->hide();
  EXPECT_TRUE(anim_props->isVisible());
  EXPECT_EQ(anim_props->text(), "Properties of UniWheel...");
  ASSERT_EQ(SelectedPageObject().Entry, 16);
  const int object = SelectedPageObject().Object;
  ClearDrawnWheels(16);
  ASSERT_TRUE(SaveWheelFile(anim_props, "unifill", "animation_object_properties.png"));
  const auto layout = ReadPageFile(mine, -1, false);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->GetFormat(anim_page->PageObjectList.FormatIndex)->Object(object)->WheelFile(), "unifill");
  ASSERT_NE(WheelOfEntry(16), nullptr);  // drawn again
  Shot(anim, "animation_after_properties.png");
  // A right click beside the page offers nothing.
  anim.RightClick(QPointF(2, 2), anim.Picture()->mapToGlobal(QPoint(2, 2)));
  EXPECT_FALSE(anim_props->isVisible());

  for (const MessageRequest& m : messages().shown)
    EXPECT_TRUE(m.title != "Draw Error" && m.title != "Wheel Design" && m.title != "Save Error") << m.title << ": " << m.prompt;
}

}  // namespace
}  // namespace hy
