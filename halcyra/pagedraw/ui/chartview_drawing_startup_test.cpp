// The user's road to a superimposed bi-wheel and to a wheel's own properties: the program starts on
// a fresh home, two charts are cast and shown together on the bi-wheel page of the chart view,
// Chart Options > Multiwheel Superimposition turns the outer chart's Ascendant onto the inner one's;
// then on the user's own single-wheel page a right click on the wheel offers its properties, the
// wheel design with an extra ring of points is chosen and saved, and the page is drawn with it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/pagedraw/page_object_props.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pagedraw/ring_spread.h"
#include "halcyra/pagedraw/ui/object_properties_dialog.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/primary/ui/primary_windows_install.h"
#include "halcyra/primary/ui/superimposition_dialog.h"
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

// The wheel the chart view drew last on a page entry.
const DrawnWheelRecord* WheelOfEntry(int entry) {
  const DrawnWheelRecord* found = nullptr;
  for (const DrawnWheelRecord& r : DrawnWheels())
    if (r.PageSlot == entry) found = &r;
  return found;
}

class ChartViewDrawingStartupTest : public test::TempHomeTest {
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
    DestroyChartView();
    window_.reset();
    test::UninstallChartViewHooks();
    SetRectifyOpener({});
    SetSuperimpositionOpener({});
    Superimposition() = {};
    test::ResetChartWindowsRun();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<MainWindow> window_;
  int cast_ = 0;
};

TEST_F(ChartViewDrawingStartupTest, SuperimposedBiWheelAndAWheelsPropertiesWithAnExtraRing) {
  InstallChartPages();
  InstallPageDrawing();
  InstallPrimaryWindows();
  InstallChartWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  const int ada = ChartTable(CurrentChart()).ChartId;
  w.Action("ChartCreate")->trigger();
  const int bea = ChartTable(CurrentChart()).ChartId;
  ASSERT_EQ(w.GetChartCount(), 2);
  ASSERT_NE(ada, bea);
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  view.resize(1100, 900);

  // Both charts on the bi-wheel page, then superimposed by the exact position of the Ascendants.
  ASSERT_TRUE(view.ShowChartsOnPage(FolderPath(kFolderProgram) + "bi.pag", {ada, bea}));
  QAction* super = nullptr;
  for (QAction* a : view.ChartOptionsMenu()->actions())
    if (a->objectName() == "Super") super = a;
  ASSERT_NE(super, nullptr);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    SuperimpositionDialog* d = Modal<SuperimpositionDialog>();
    if (!d) return;
    seen = true;
    d->findChild<QRadioButton*>("optSuper2")->click();
    d->findChild<QPushButton*>("btnOK")->click();
  });
  ClearDrawnWheels();
  super->trigger();
  ASSERT_TRUE(seen);
  ASSERT_EQ(Superimposition().Mode, 2);
  const int inner = GetChartSlot(ada), outer = GetChartSlot(bea);
  const DrawnWheelRecord* bi = WheelOfEntry(view.ShownEntry());
  ASSERT_NE(bi, nullptr);
  const double turn = Norm360(ChartTable(inner).Longitude[22] - ChartTable(outer).Longitude[22]);
  EXPECT_NEAR(bi->TurnedBy[2], turn, 1e-6);
  int outer_glyphs = 0;
  for (const PlacedGlyph& g : bi->Glyphs) {
    if (g.ChartPlace != 2) continue;
    ++outer_glyphs;
    EXPECT_NEAR(g.Longitude, Norm360(ChartTable(outer).Longitude[static_cast<std::size_t>(g.Point)] + turn), 1e-6);
    if (g.Point == 22) EXPECT_NEAR(g.Longitude, ChartTable(inner).Longitude[22], 1e-6);
  }
  EXPECT_GE(outer_glyphs, 10);
  Shot(view, "chart_view_superimposed.png");
  // Superimposition off again: the outer chart stands at its own longitudes.
  QTimer::singleShot(0, [&] {
    if (SuperimpositionDialog* d = Modal<SuperimpositionDialog>()) {
      d->findChild<QRadioButton*>("optSuper0")->click();
      d->findChild<QPushButton*>("btnOK")->click();
    }
  });
  ClearDrawnWheels();
  super->trigger();
  ASSERT_NE(WheelOfEntry(view.ShownEntry()), nullptr);
  EXPECT_EQ(WheelOfEntry(view.ShownEntry())->TurnedBy[2], 0.0);

  // The user's own copy of the single-wheel page (made with New Page in the page browser).
  const std::string mine = FolderPath(kFolderPages) + "mywheel.pag";
  ASSERT_TRUE(QFile::copy(QString::fromStdString(FolderPath(kFolderProgram) + "uni.pag"), QString::fromStdString(mine)));
  ASSERT_TRUE(view.ShowChartsOnPage(mine, {ada}));
  const int entry = view.ShownEntry();
  const DisplayedPageSlot* page = DisplayedPage(entry);
  ASSERT_NE(page, nullptr);
  ASSERT_GE(page->PageWheelCount, 1);
  const DisplayedWheel& wheel = page->PageWheels[0];
  const qreal dpr = view.EntryImage(entry).devicePixelRatio();
  const QPointF at(wheel.CentreX / dpr, wheel.CentreY / dpr);

  // A right click on the wheel selects it and offers its properties.
  view.RightClick(at, view.Picture()->mapToGlobal(at.toPoint()));
  view.ChartOptionsMenu()->hide();
  QAction* props = view.findChild<QAction*>("mnuObjectProperties");
  ASSERT_NE(props, nullptr);
  EXPECT_TRUE(props->isVisible());
  EXPECT_EQ(props->text(), "Properties of UniWheel...");
  ASSERT_EQ(SelectedPageObject().Entry, entry);
  const int object = SelectedPageObject().Object;
  ASSERT_GT(object, 0);

  seen = false;
  QTimer::singleShot(0, [&] {
    ObjectPropertiesDialog* d = Modal<ObjectPropertiesDialog>();
    if (!d) return;
    seen = true;
    EXPECT_EQ(d->windowTitle(), "Object Properties");
    const std::vector<std::string> rows = d->RowTexts();
    for (const char* row : {"Points File|Default (plan&ch)", "Extra Ring File|Default (standard)", "Wheel File|Default (uni2)"})
      EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
    EXPECT_TRUE(d->SetRowValue("Wheel File", "unixtra"));
    const std::vector<std::string> now = d->RowTexts();
    EXPECT_NE(std::find(now.begin(), now.end(), "Wheel File|unixtra.wh1"), now.end());
    Shot(*d, "object_properties.png");
    d->findChild<QPushButton*>("btnSave")->click();
  });
  ClearDrawnWheels();
  props->trigger();
  ASSERT_TRUE(seen);

  // Saved into the user's page, and the page drawn again with the extra ring of points.
  const auto layout = ReadPageFile(mine, -1, false);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->GetFormat(page->PageObjectList.FormatIndex)->Object(object)->WheelFile(), "unixtra");
  const DrawnWheelRecord* redrawn = WheelOfEntry(entry);
  ASSERT_NE(redrawn, nullptr);
  EXPECT_GE(redrawn->RingGlyphs.size(), 8u);
  EXPECT_GE(redrawn->Glyphs.size(), 10u);
  for (const PlacedGlyph& g : redrawn->RingGlyphs)
    for (const PlacedGlyph& o : redrawn->Glyphs) EXPECT_FALSE(g.Box.intersects(o.Box));
  Shot(view, "chart_view_extra_ring.png");

  for (const MessageRequest& m : messages().shown)
    EXPECT_TRUE(m.title != "Draw Error" && m.title != "Wheel Design" && m.title != "Save Error") << m.prompt;
}

}  // namespace
}  // namespace hy
