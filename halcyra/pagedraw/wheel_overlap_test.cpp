// Nothing drawn on a wheel runs into anything else: the boxes of its texts (glyphs, degrees,
// minutes, cusp texts, house numbers) neither overlap each other nor are crossed by a house line or
// an arrowhead, for an ordinary chart and a crowded one, on small and large images and on PDF.
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pagedraw/page_outputs.h"
#include "halcyra/pagedraw/pagedraw_test_fixture.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pagedraw/ring_spread.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/wheel/display_options.h"

namespace hy {
namespace {

bool Crosses(const QLineF& line, const QRectF& box) {
  if (box.contains(line.p1()) || box.contains(line.p2())) return true;
  const QLineF edges[] = {{box.topLeft(), box.topRight()},
                          {box.topRight(), box.bottomRight()},
                          {box.bottomRight(), box.bottomLeft()},
                          {box.bottomLeft(), box.topLeft()}};
  for (const QLineF& edge : edges) {
    if (line.intersects(edge, nullptr) == QLineF::BoundedIntersection) return true;
  }
  return false;
}

// The overlaps of one drawn wheel, described for the failure message ("" when there are none). A
// box is shrunk by a fraction of a pixel so that texts which only touch do not count.
std::string Overlaps(const DrawnWheelRecord& w, double shrink) {
  std::string found;
  std::vector<QRectF> boxes;
  for (const QRectF& b : w.TextBoxes) boxes.push_back(b.adjusted(shrink, shrink, -shrink, -shrink));
  auto describe = [](const QRectF& b) {
    return "(" + std::to_string(static_cast<int>(b.center().x())) + "," + std::to_string(static_cast<int>(b.center().y())) +
           ")";
  };
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      if (boxes[i].intersects(boxes[j])) found += " text " + describe(boxes[i]) + " on text " + describe(boxes[j]) + ";";
    for (const QLineF& line : w.HouseLines)
      if (Crosses(line, boxes[i])) found += " line through text " + describe(boxes[i]) + ";";
  }
  return found;
}

class FirstHourTwoTest : public test::PageDrawTest {
 protected:
  void CheckPage(const std::string& what) {
    for (int size : {800, 2400}) {
      QImage image(size, size * 3 / 4, QImage::Format_RGB32);
      ClearDrawnWheels();
      ASSERT_TRUE(Render("uni.pag", &image, kOutputFile, {-1}));
      ASSERT_EQ(DrawnWheels().size(), 1u);
      const DrawnWheelRecord& w = DrawnWheels().back();
      EXPECT_GE(w.TextBoxes.size(), 40u);
      EXPECT_GE(w.HouseLines.size(), 4u);
      EXPECT_EQ(Overlaps(w, 0.5), "") << what << " at " << size << " px";
      if (const char* dir = std::getenv("HY_PAGEDRAW_PNG_DIR"))
        image.save(QString::fromStdString(std::string(dir) + "/" + what + std::to_string(size) + ".png"));
    }
    QPdfWriter writer(QString::fromStdString(home() + what + ".pdf"));
    writer.setResolution(300);
    ClearDrawnWheels();
    ASSERT_TRUE(Render("uni.pag", &writer, kOutputPrinter, {-1}));
    ASSERT_EQ(DrawnWheels().size(), 1u);
    EXPECT_EQ(Overlaps(DrawnWheels().back(), 1.0), "") << what << " on PDF";
  }
};

TEST_F(FirstHourTwoTest, WheelTextsClearOfEachOtherAndOfTheHouseLines) {
  // Jupiter just past the Ascendant, the Sun by the MC.
  CastChart(1, 11, "London", DateTimeRecord{2000, 1, 1, 12, 0, 0}, 51.5f, -0.12f);
  CheckPage("london");
  // Seven bodies within sixteen degrees.
  CastChart(1, 12, "Crowded", DateTimeRecord{1962, 2, 4, 12, 0, 0}, 28.6f, -77.2f);
  CheckPage("crowded");
}

TEST_F(FirstHourTwoTest, GlyphsStayInTheirHouseClearOfItsLines) {
  // Two glyphs astride a line at 100 and one just past a line at 130, lines kept 3 degrees clear.
  const std::vector<double> shown =
      SpreadGlyphAnglesAroundLines({99.5, 100.5, 130.2}, 6.0, {{100.0, 3.0}, {130.0, 3.0}, {250.0, 3.0}});
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_LE(shown[0], 97.0 + 1e-3);
  EXPECT_GE(shown[1], 103.0 - 1e-3);
  EXPECT_LE(shown[1], 127.0 + 1e-3);
  EXPECT_GE(shown[2], 133.0 - 1e-3);
  // Three glyphs in a house too narrow for them: the line gives way, the glyphs keep their gap.
  const std::vector<double> crowded =
      SpreadGlyphAnglesAroundLines({101.0, 102.0, 103.0}, 6.0, {{100.0, 3.0}, {104.0, 3.0}});
  ASSERT_EQ(crowded.size(), 3u);
  EXPECT_GE(crowded[1] - crowded[0], 6.0 - 1e-3);
  EXPECT_GE(crowded[2] - crowded[1], 6.0 - 1e-3);
}

// A house too full for its glyphs moves its cusp line aside; a glyph of the next house then stays
// on its own side of that line, however close its degree stands to the real cusp.
TEST_F(FirstHourTwoTest, ExpandedHousesKeepEachGlyphOnItsOwnSideOfTheCuspLines) {
  ASSERT_TRUE(DisplayOptions().ProportionalHouses() && DisplayOptions().HouseExpansion());
  // Mars, Saturn and the Moon late in the ninth house, the Sun 3.6 degrees past the MC.
  CastChart(1, 12, "Crowded MC", DateTimeRecord{1962, 2, 4, 12, 0, 0}, 51.5f, 0.12f);
  const ChartSlot& s = ChartTable(1);
  for (int size : {800, 1600, 2400}) {
    QImage image(size, size * 3 / 4, QImage::Format_RGB32);
    ClearDrawnWheels();
    ASSERT_TRUE(Render("uni.pag", &image, kOutputFile, {-1}));
    ASSERT_EQ(DrawnWheels().size(), 1u);
    int checked = 0;
    for (const PlacedGlyph& g : DrawnWheels().back().Glyphs) {
      if (g.ChartPlace != 1 || g.Point < 1) continue;
      const int h = HouseOfLongitude(g.Longitude, s.Cusps.data());
      const int next = h % 12 + 1;
      const double from = Norm360(s.Cusps[h] + s.CuspDisplayAngle[h]);
      const double to = Norm360(s.Cusps[next] + s.CuspDisplayAngle[next]);
      EXPECT_LT(Norm360(g.DisplayAngle - from), Norm360(to - from))
          << "point " << g.Point << " of house " << h << " drawn at " << g.DisplayAngle << " outside " << from << ".." << to
          << " at " << size << " px";
      ++checked;
    }
    EXPECT_GE(checked, 10) << size;
    if (const char* dir = std::getenv("HY_PAGEDRAW_PNG_DIR"))
      image.save(QString::fromStdString(std::string(dir) + "/crowded-mc" + std::to_string(size) + ".png"));
  }
}

TEST_F(FirstHourTwoTest, SvgTextsNameTheSymbolFontsThatHoldTheGlyphs) {
  CastChart(1, 11, "London", DateTimeRecord{2000, 1, 1, 12, 0, 0}, 51.5f, -0.12f);
  PageFileRequest request;
  request.LayoutFile = FolderPath(kFolderProgram) + "uni.pag";
  request.ChartRefs = {-1};
  request.WidthPx = 800;
  request.Path = home() + "wheel.svg";
  const PageOutputResult r = WriteChartPageFile(request);
  ASSERT_TRUE(r.Ok) << r.Error;
  QFile file(QString::fromStdString(r.Written));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray svg = file.readAll();
  // Every text names the symbol fonts after the text font; none names the text font alone.
  EXPECT_TRUE(svg.contains("font-family=\"'Noto Sans', 'Noto Sans Symbols', 'Noto Sans Symbols2'"));
  EXPECT_FALSE(svg.contains("font-family=\"Noto Sans\""));
  // The Sun's glyph is among the texts.
  EXPECT_TRUE(svg.contains(QString(QChar(0x2609)).toUtf8()));
}


// "Round angles instead of truncating" holds for the wheel's labels as for the reports: the Sun at
// 10 degrees 59 minutes 58 seconds of its sign reads 10 degrees truncated and 11 rounded.
class WheelRoundingTest : public test::PageDrawTest {
 protected:
  QByteArray WheelSvg(bool rounding) {
    Rounding() = rounding;
    PageFileRequest request;
    request.LayoutFile = FolderPath(kFolderProgram) + "uni.pag";
    request.ChartRefs = {-1};
    request.WidthPx = 800;
    request.Path = home() + (rounding ? "rounded.svg" : "truncated.svg");
    const PageOutputResult r = WriteChartPageFile(request);
    EXPECT_TRUE(r.Ok) << r.Error;
    QFile file(QString::fromStdString(r.Written));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
};

TEST_F(WheelRoundingTest, LabelsRoundWhenTheSettingAsks) {
  CastChart(1, 11, "London", DateTimeRecord{2000, 1, 1, 12, 0, 0}, 51.5f, -0.12f);
  // 10 Cp 59'58": 10 degrees 59 minutes truncated, 11 degrees 00 minutes rounded to the minute.
  ChartTable(1).Longitude[3] = 280.9995;
  // The texts in drawing order: each point's glyph comes first, then its degrees.
  auto sun_degrees = [](const QByteArray& svg) {
    static const QRegularExpression text(">([^<]+)</text>");
    QStringList texts;
    for (auto it = text.globalMatch(QString::fromUtf8(svg)); it.hasNext();) texts << it.next().captured(1);
    const qsizetype sun = texts.indexOf(QString(QChar(0x2609)));
    return sun >= 0 && sun + 1 < texts.size() ? texts[sun + 1] : QString();
  };
  const QByteArray truncated = WheelSvg(false);
  const QByteArray rounded = WheelSvg(true);
  Rounding() = false;
  EXPECT_EQ(sun_degrees(truncated), QString("10") + QChar(0x00B0));
  EXPECT_EQ(sun_degrees(rounded), QString("11") + QChar(0x00B0));
}

}  // namespace
}  // namespace hy
