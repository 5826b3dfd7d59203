/*
 * SetUp brings the process-wide tables that page drawing shares back to a known start and installs
 * the drawers. A test then casts charts into chart table slots and has Render pass them, as
 * negated slot numbers, to RenderChartPage, which paints on the test's own device. InkShare lets a
 * test judge a region of the picture by how much of it is painted. TearDown empties the shared
 * state again before the base class ends its own.
 */
#pragma once
// Fixture of the chart-page drawing tests: a temporary home with the shipped designs, colours,
// point selections and pages, the wheel objects fresh, the drawers installed, and real charts
// calculated by the engine.
#include <QColor>
#include <QFile>
#include <QImage>

#include <algorithm>

#include <string>
#include <vector>

#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_queries.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pagedraw/aspect_filter.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/wheel/wheel_services.h"

namespace hy::test {

class PageDrawTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    InitFolders(0);
    FolderTableRecord& t = FolderTable();
    // Shipped pages are read in place from the source data, while the Pages folder lies in the
    // temporary home, so pages saved there stay out of the source data.
    t.paths[kFolderProgram] = SourceDataDir();
    t.paths[kFolderPages] = home() + "Pages/";
    MakeFolderPath(t.paths[kFolderPages]);
    ResetWheelServices();
    InitWheelServices(WheelStartSettings{}, home() + "none.ini");
    ResetChartTable();
    ResetDisplayedPages();
    ResetPageOutput();
    ResetPageObjectTypes();
    ResetAspectTables();
    ResetAspectManager();
    ResetAspectFilter();
    InitPointOrder();
    ResetPointSelections();
    // Copied before LoadStandardPointFiles runs, so that the files are in the points folder by
    // then.
    for (const char* name : {"plan&ch.pts", "all.adp", "allpoint.trp"}) {
      QFile::copy(QString::fromStdString(SourceDataDir() + "/defaults/Points & Colors/" + name),
                  QString::fromStdString(FolderPath(kFolderPointsColors) + name));
    }
    LoadStandardPointFiles();
    ClearDrawnWheels();
    ChartViewWheelType() = 0;
    // InstallPageDrawing keeps the drawers it does not replace, so the table is emptied first;
    // otherwise drawers left from elsewhere would stay in use.
    SetPageObjectDrawers({});
    InstallPageDrawing();
  }
  void TearDown() override {
    SetPageObjectDrawers({});
    ClearDrawnWheels();
    ChartViewWheelType() = 0;
    ResetChartTable();
    ResetWheelServices();
    ResetFolderTable();
    CalcTest::TearDown();
  }
  // A natal chart calculated into `slot` (Placidus, tropical, geocentric).
  void CastChart(int slot, int id, const std::string& name, DateTimeRecord moment, float latitude, float longitude) {
    ChartRecord r;
    r.ChartType = ChartType::kNatal;
    r.Method = 1;
    r.HouseSystem = 5;
    r.Zodiac = 1;
    r.Coordinates = 1;
    r.Details.Name = name;
    r.Details.Place = "London";
    r.Details.Country = "England";
    r.Details.Latitude = latitude;
    r.Details.Longitude = longitude;
    r.Details.Moment = moment;
    // A failed assertion leaves only this helper: the slot's id and record stay unset and the
    // calling test runs on.
    ASSERT_TRUE(CalcChartForListing(r, ChartTable(slot)));
    ChartTable(slot).ChartId = static_cast<std::int16_t>(id);
    ChartTable(slot).Record = r;
  }
  void CastTwoCharts() {
    CastChart(1, 11, "First chart", DateTimeRecord{1990, 3, 21, 12, 0, 0}, 51.5f, -0.12f);
    CastChart(2, 12, "Second chart", DateTimeRecord{2024, 8, 12, 6, 30, 0}, 40.7f, 74.0f);
  }
  // Renders a shipped page for the charts (negated slots) onto a device; true when drawn.
  bool Render(const std::string& page, QPaintDevice* device, int device_kind, const std::vector<int>& refs,
              int page_slot = 0) {
    std::string sizes;
    // Starts as failed, so a render that returns without setting it is not taken for a drawn page.
    bool redraw = false, failed = true;
    RenderChartPage(device_kind, device, page_slot, FolderPath(kFolderProgram) + page, sizes, 0, refs, redraw,
                    page_slot > 0, failed, 2);
    return !failed;
  }
};

// Share of pixels in a box of an image that differ from white.
inline double InkShare(const QImage& image, int left, int top, int width, int height) {
  int ink = 0, total = 0;
  // The box is clipped to the image: left -10 and width 30 count columns 0 to 19 only.
  for (int y = std::max(0, top); y < std::min(image.height(), top + height); ++y) {
    for (int x = std::max(0, left); x < std::min(image.width(), left + width); ++x) {
      ++total;
      // The match is exact, so a faint antialiased edge pixel counts as fully as a black one.
      if (image.pixelColor(x, y) != QColor(Qt::white)) ++ink;
    }
  }
  // A box wholly outside the image gives 0, the same as a blank one.
  return total == 0 ? 0.0 : static_cast<double>(ink) / total;
}

}  // namespace hy::test
