// The description and settings blocks printed beside the chart pickers, and the aligned texts.
#include "halcyra/wheel/chart_description_text.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class ChartDescriptionTextTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ChartSlot& s = ChartTable(kSlot);
    s.Clear();
    s.ChartId = 42;
    ChartRecord& r = s.Record;
    r.ChartType = 1;
    r.Method = 1;
    r.EventType = 1;
    r.Details.Name = "Ada Lovelace";
    r.Details.Place = "London              ";
    r.Details.Country = "England";
    r.Details.Longitude = 0.1167f;
    r.Details.Latitude = 51.5f;
    r.Details.Moment.Year = 1815;
    r.Details.Moment.Month = 12;
    r.Details.Moment.Day = 10;  // a Sunday
    r.Details.Moment.Hour = 13;
    r.Details.Zone.ZoneHours = 0;
    r.Details.Zone.ZoneAbbrev = "GMT";
    r.HouseSystem = 1;
    r.Zodiac = 1;
    r.Coordinates = 1;
  }
  void TearDown() override {
    ChartTable(kSlot).Clear();
    TempHomeTest::TearDown();
  }
  static std::vector<std::string> Texts(const TextPicture& p) {
    std::vector<std::string> t;
    for (const auto& l : p.Lines()) t.push_back(l.Text);
    return t;
  }
  static constexpr int kSlot = 105;
};

TEST_F(ChartDescriptionTextTest, TheDescriptionNamesTheChartItsMomentAndPlace) {
  TextPicture p(nullptr, 0, 0, 400, 300);
  DescribeChartForList(p, kSlot, kAlignLeft, true, false, kBlockTop);
  const std::vector<std::string> lines = Texts(p);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Ada Lovelace");
  EXPECT_TRUE(p.Lines()[0].Bold);
  EXPECT_NE(lines[1].find(" (42)"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("1815"), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find(", Sunday"), std::string::npos) << lines[2];
  EXPECT_FALSE(p.Lines()[2].Bold);
  EXPECT_NE(lines[3].find("GMT"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[4], "London, England");
  EXPECT_NE(lines[5].find("51"), std::string::npos) << lines[5];  // latitude, then longitude
  // The name is larger than the rest; the block starts at the top.
  EXPECT_GT(p.Lines()[0].PointSize, p.Lines()[2].PointSize);
  EXPECT_EQ(p.Lines()[0].Y, 0);

  // A base chart's name comes first; right alignment puts the id in front; converse and precession
  // corrected get their line.
  ChartTable(kSlot).Record.BaseDetails.Name = std::string("Base\0junk", 9);
  ChartTable(kSlot).Record.Options = 3;
  TextPicture q(nullptr, 0, 0, 400, 300);
  DescribeChartForList(q, kSlot, kAlignRight, true, true, kBlockTop);
  const std::vector<std::string> right = Texts(q);
  ASSERT_GE(right.size(), 4u);
  EXPECT_EQ(right[0], "Base");
  EXPECT_EQ(right[1], "Ada Lovelace");
  EXPECT_EQ(right[2].rfind("(42) ", 0), 0u) << right[2];
  EXPECT_EQ(right[3], "Converse Precession Corrected");
  // No moment lines (noDateTime): place and coordinates follow at once.
  ASSERT_EQ(right.size(), 6u);
  EXPECT_EQ(right[4], "London, England");
  // Right aligned: the line ends near the right edge.
  EXPECT_GT(q.Lines()[4].X, 100);
}

TEST_F(ChartDescriptionTextTest, CompositeAndDavisonChartsShowWhatTheyHave) {
  ChartTable(kSlot).Record.ChartType = 5;
  ChartTable(kSlot).Record.Method = 2;  // composite: names and kind only
  TextPicture p(nullptr, 0, 0, 400, 300);
  DescribeChartForList(p, kSlot, kAlignLeft, false, false, kBlockTop);
  EXPECT_EQ(Texts(p).size(), 2u);
  ChartTable(kSlot).Record.Method = 15;  // Davison: a moment and place of its own
  TextPicture q(nullptr, 0, 0, 400, 300);
  DescribeChartForList(q, kSlot, kAlignLeft, false, false, kBlockTop);
  EXPECT_EQ(Texts(q).size(), 6u);
}

TEST_F(ChartDescriptionTextTest, TheSettingsCaptionSharesLinesWhenARatingOrSourceFollows) {
  TextPicture p(nullptr, 0, 0, 400, 300);
  ChartDetailsCaption(p, kSlot, kAlignLeft, kBlockTop);
  std::vector<std::string> lines = Texts(p);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Geocentric");
  EXPECT_EQ(lines[3], "Mean Node");
  EXPECT_TRUE(p.Lines()[0].Italic);

  ChartTable(kSlot).Record.Rating = std::string("AA\0", 3);
  ChartTable(kSlot).Record.Source = "  Birth record  ";
  ChartTable(kSlot).TrueNode = true;
  ChartTable(kSlot).ParallaxMoon = true;
  TextPicture q(nullptr, 0, 0, 400, 300);
  ChartDetailsCaption(q, kSlot, kAlignLeft, kBlockTop);
  lines = Texts(q);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("Geocentric, ", 0), 0u) << lines[0];
  EXPECT_NE(lines[1].find(", True Node"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "Parallax Moon");
  EXPECT_EQ(lines[3], " Rating: AA, Birth record");
  EXPECT_FALSE(q.Lines()[3].Italic);
}

TEST_F(ChartDescriptionTextTest, AlignedAndPlacedTexts) {
  TextPicture p(nullptr, 0, 0, 300, 200);
  PrintAlignedLine("Left", p, kAlignLeft, 0);
  PrintAlignedLine("Right", p, kAlignRight, kSameLine);
  // The same-line flag prints on the line of the previous text and stays there.
  EXPECT_EQ(p.Lines()[1].Y, p.Lines()[0].Y);
  EXPECT_NEAR(p.Lines()[1].X + p.TextWidth("Right "), 300, 1e-6);
  PrintAlignedLine("Centre", p, kAlignCentre, 0);
  EXPECT_NEAR(p.Lines()[2].X, (300 - p.TextWidth("Centre ")) / 2, 1e-6);

  TextPicture f(nullptr, 10, 20, 300, 200);
  PrintTextAtFraction(f, "Middle", kAlignCentre, 0.5, 0.25, false, Qt::gray);
  EXPECT_NEAR(f.Lines()[0].X + f.TextWidth("Middle") / 2, 160, 1e-6);
  EXPECT_NEAR(f.Lines()[0].Y, 70, 1e-6);
  // Embossed: the shadow twice, then the text up and left of it.
  TextPicture e(nullptr, 0, 0, 300, 200);
  PrintTextAtFraction(e, "Shadow", kAlignLeft, 0, 0, true, Qt::gray);
  ASSERT_EQ(e.Lines().size(), 3u);
  EXPECT_EQ(e.Lines()[2].X, e.Lines()[1].X - 1);

  // A text in the background's own colour is printed in its contrast.
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TextPicture c(&painter, 0, 0, 100, 100);
  DrawCenteredText(c, 50, 50, Qt::white, Qt::white, "W");
  EXPECT_EQ(c.ForeColor, QColor(Qt::black));
  painter.end();
  int dark = 0;
  for (int y = 30; y < 70; ++y)
    for (int x = 30; x < 70; ++x) dark += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(dark, 0);
}

}  // namespace
}  // namespace hy
