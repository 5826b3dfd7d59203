// The half aspect grid's layout: n points divide the square into n + 2 cells each way; the triangle
// stands at the square's bottom left, its frame closed by the diagonal over the glyph cells; each
// point's glyph heads its column on the staircase, each row's point stands in the left column, and
// the aspects sit in the cells of their rows and columns.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "halcyra/pagedraw/aspect_grid.h"
#include "halcyra/pagedraw/pagedraw_test_fixture.h"
#include "halcyra/program/main_settings.h"

namespace hy {
namespace {

class RowByRowAHalfGridLayoutTest : public test::PageDrawTest {
 protected:
  void TearDown() override {
    MainSettings().ShowAnglesInGrid = false;
    test::PageDrawTest::TearDown();
  }
  // Ink in a box around a point, the box's half sizes given.
  static double InkAround(const QImage& image, double x, double y, double half_w, double half_h) {
    return test::InkShare(image, static_cast<int>(std::lrint(x - half_w)), static_cast<int>(std::lrint(y - half_h)),
                          static_cast<int>(std::lrint(2 * half_w)), static_cast<int>(std::lrint(2 * half_h)));
  }
  static void Keep(const QImage& image, const std::string& name) {
    if (const char* dir = std::getenv("HY_PAGEDRAW_PNG_DIR")) image.save(QString::fromStdString(std::string(dir) + "/" + name));
  }
};

TEST_F(RowByRowAHalfGridLayoutTest, CellsFrameGlyphsAndAspectsStandWhereTheGeometryPutsThem) {
  CastTwoCharts();
  QImage image(700, 700, QImage::Format_RGB32);
  image.fill(Qt::white);
  GridDrawResult grid;
  {
    QPainter painter(&image);
    GridDrawRequest request;
    request.Slot1 = request.Slot2 = 1;
    request.HalfGrid = true;
    request.CentreX = request.CentreY = 350;
    request.HalfSize = 300;
    grid = DrawAspectGrid(painter, request);
  }
  Keep(image, "half_grid_layout.png");
  const int n = static_cast<int>(grid.ColumnPoints.size());
  ASSERT_GE(n, 8);
  ASSERT_GT(grid.Aspects, 3);
  EXPECT_EQ(grid.Columns, n + 1);
  EXPECT_EQ(grid.Rows, n);
  // Cells: the square's side in n + 2 steps; left = cx - r; top two cells below the square's top.
  const double cw = 600.0 / (n + 2), ch = cw;
  const double left = 50, top = std::nearbyint(50 + 2 * ch);
  const double gw = std::nearbyint(600 - cw), gh = std::nearbyint(600 - 2 * ch);
  EXPECT_DOUBLE_EQ(grid.CellWidth, cw);
  EXPECT_DOUBLE_EQ(grid.CellHeight, ch);
  EXPECT_EQ(grid.Left, std::lrint(left + cw));
  EXPECT_EQ(grid.Top, std::lrint(top + ch));
  EXPECT_EQ(grid.Width, static_cast<int>(gw));
  EXPECT_EQ(grid.Height, static_cast<int>(gh));

  // Nothing above the frame's top nor right of its right edge; the frame's bottom is the square's.
  EXPECT_EQ(test::InkShare(image, 0, 0, 700, static_cast<int>(top) - 2), 0.0);
  EXPECT_EQ(test::InkShare(image, static_cast<int>(left + gw) + 3, 0, 700, 700), 0.0);
  EXPECT_EQ(test::InkShare(image, 0, 653, 700, 47), 0.0);
  EXPECT_GT(InkAround(image, 350, top + gh, 20, 1.5), 0.2);
  // The frame: the left column's outer edge all the way down, the top edge over the corner and the
  // first glyph, the diagonal over the glyph cells, the right edge of the last glyph cell.
  for (double f : {0.1, 0.5, 0.9}) EXPECT_GT(InkAround(image, left, top + f * gh, 1.5, 5), 0.2) << f;
  EXPECT_GT(InkAround(image, left + cw, top, 5, 1.5), 0.2);
  for (double f : {0.25, 0.5, 0.75}) {
    const double x = left + 2 * cw + f * (gw - 2 * cw), y = top + f * (gh - ch);
    EXPECT_GT(InkAround(image, x, y, 2, 2), 0.1) << f;
  }
  EXPECT_GT(InkAround(image, left + gw, top + gh - 0.5 * ch, 1.5, 4), 0.2);

  // Glyphs: each point's on the staircase at the head of its column; each row's in the left column.
  for (int k = 0; k < n; ++k)
    EXPECT_GT(InkAround(image, left + (k + 1.5) * cw, top + (k + 0.5) * ch, 0.3 * cw, 0.3 * ch), 0.03) << k;
  for (int k = 1; k < n; ++k)
    EXPECT_GT(InkAround(image, left + 0.5 * cw, top + (k + 0.5) * ch, 0.3 * cw, 0.3 * ch), 0.03) << k;
  EXPECT_EQ(InkAround(image, left + 0.5 * cw, top + 0.5 * ch, 0.3 * cw, 0.3 * ch), 0.0);

  // The aspects: a glyph over the orb in as many cells of the staircase as the grid found; the cell
  // of row i, column j spans left + (j + 1) cw and top + i ch.
  int filled = 0;
  for (int i = 1; i < n; ++i) {
    for (int j = 0; j < i; ++j) {
      const double x = left + (j + 1.5) * cw, y = top + (i + 0.5) * ch;
      const double glyph = InkAround(image, x, y - 0.2 * ch, 0.25 * cw, 0.15 * ch);
      const double orb = InkAround(image, x, y + 0.25 * ch, 0.3 * cw, 0.1 * ch);
      if (glyph > 0.03) {
        ++filled;
        EXPECT_GT(orb, 0.03) << i << "," << j;
      } else {
        EXPECT_EQ(orb, 0.0) << i << "," << j;
      }
    }
  }
  EXPECT_EQ(filled, grid.Aspects);
}

// With angles shown the aspect takes the left half of its cell and the separation the right half.
TEST_F(RowByRowAHalfGridLayoutTest, WithAnglesTheAspectTakesTheLeftHalfAndTheSeparationTheRight) {
  CastTwoCharts();
  MainSettings().ShowAnglesInGrid = true;
  QImage image(1200, 700, QImage::Format_RGB32);
  image.fill(Qt::white);
  GridDrawResult grid;
  {
    QPainter painter(&image);
    GridDrawRequest request;
    request.Slot1 = request.Slot2 = 1;
    request.HalfGrid = true;
    request.CentreX = 600;
    request.CentreY = 350;
    request.HalfSize = 300;
    request.MaxHalfWidth = 600;
    grid = DrawAspectGrid(painter, request);
  }
  Keep(image, "half_grid_layout_angles.png");
  const int n = static_cast<int>(grid.ColumnPoints.size());
  ASSERT_GE(n, 8);
  const double rx = 540;  // 1.8 r
  const double cw = 2 * rx / (n + 2), ch = 600.0 / (n + 2);
  const double left = 600 - rx, top = std::nearbyint(50 + 2 * ch);
  EXPECT_DOUBLE_EQ(grid.CellWidth, cw);
  EXPECT_EQ(grid.Left, std::lrint(left + cw));
  EXPECT_EQ(grid.Width, static_cast<int>(std::nearbyint(2 * rx - cw)));
  int filled = 0;
  for (int i = 1; i < n; ++i) {
    for (int j = 0; j < i; ++j) {
      const double x = left + (j + 1.25) * cw, y = top + (i + 0.5) * ch;
      // Whole degrees above, the fraction below, in every cell's right half.
      EXPECT_GT(InkAround(image, x + 0.5 * cw, y - 0.18 * ch, 0.2 * cw, 0.1 * ch), 0.03) << i << "," << j;
      EXPECT_GT(InkAround(image, x + 0.5 * cw, y + 0.25 * ch, 0.2 * cw, 0.1 * ch), 0.03) << i << "," << j;
      if (InkAround(image, x, y - 0.2 * ch, 0.15 * cw, 0.15 * ch) > 0.03) ++filled;
    }
  }
  EXPECT_EQ(filled, grid.Aspects);
}

}  // namespace
}  // namespace hy
