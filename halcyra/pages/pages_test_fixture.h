#pragma once
// Fixture of the page tests: folders below the temporary home (the shipped pages from the source
// tree's data folder), an empty calculated-charts table and a plain page output.
#include <QImage>

#include <string>

#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "tests/test_support.h"

namespace hy::test {

class PagesTest : public TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetFolderTable();
    FolderTableRecord& t = FolderTable();
    t.paths[kFolderProgram] = SourceDataDir();
    t.paths[kFolderAppDataLocal] = home() + "local/";
    t.paths[kFolderTemporary] = home() + "temp/";
    t.paths[kFolderPages] = home() + "Pages/";
    MakeFolderPath(t.paths[kFolderAppDataLocal]);
    MakeFolderPath(t.paths[kFolderTemporary]);
    MakeFolderPath(t.paths[kFolderPages]);
    ResetChartTable();
    ResetDisplayedPages();
    ResetPageOutput();
    ResetPageObjectTypes();
    SetPageObjectDrawers({});
    SetPageTaskRecorder(nullptr);
  }
  void TearDown() override {
    SetPageObjectDrawers({});
    SetPageTaskRecorder(nullptr);
    ResetChartTable();
    ResetFolderTable();
    TempHomeTest::TearDown();
  }
  // A chart in slot `slot` with the given id and name, houses of 30 degrees from 15 Aries.
  void PutChart(int slot, int id, const std::string& name) {
    ChartSlot& s = ChartTable(slot);
    s.ChartId = static_cast<std::int16_t>(id);
    s.Record.ChartType = 1;
    s.Record.Details.Name = name;
    s.Record.Details.Place = "Adelaide";
    s.Record.Details.Country = "Australia";
    s.Record.Details.Moment.Year = 1990;
    s.Record.Details.Moment.Month = 3;
    s.Record.Details.Moment.Day = 21;
    s.Record.Details.Moment.Hour = 12;
    for (int h = 1; h <= 12; ++h) s.Cusps[h] = 15.0 + 30.0 * (h - 1);
  }
};

// Share of pixels in a box of an image that differ from white.
inline double InkShare(const QImage& image, int left, int top, int width, int height) {
  int ink = 0, total = 0;
  for (int y = std::max(0, top); y < std::min(image.height(), top + height); ++y) {
    for (int x = std::max(0, left); x < std::min(image.width(), left + width); ++x) {
      ++total;
      if (image.pixelColor(x, y) != QColor(Qt::white)) ++ink;
    }
  }
  return total == 0 ? 0.0 : static_cast<double>(ink) / total;
}

}  // namespace hy::test
