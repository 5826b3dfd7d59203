// The chart details texts of pages: title, brief, full and "+" forms, line by line with their fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyra/calc/chart_table.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/program/main_settings.h"

namespace hy {
namespace {

class ChartDetailsLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetChartTable();
    ResetMainSettings();
    ChartSlot& s = ChartTable(kSlot);
    s.ChartId = 7;
    ChartRecord& r = s.Record;
    r.ChartType = 1;
    r.Method = 1;
    r.Details.Name = "Sample Chart";
    r.Details.Moment = {1985, 3, 5, 14, 30, 0};
    r.Details.Zone = {0.0f, "GMT"};
    r.Details.Place = "Stratford upon";  // 14 characters
    r.Details.Country = "England";
    r.Details.Latitude = 52.2f;
    r.Details.Longitude = 1.7f;
    r.HouseSystem = 1;
    r.Zodiac = 1;
    r.Coordinates = 1;
    r.Rating = "AA";
    r.Source = "Birth certificate";
    s.TrueNode = true;
  }
  void TearDown() override {
    ResetChartTable();
    ResetMainSettings();
  }
  static std::vector<std::string> Texts(int variant, bool with_source) {
    return PlainChartDetailsLines(kSlot, variant, with_source);
  }
  static constexpr int kSlot = 3;
};

TEST_F(ChartDetailsLinesTest, TheFullFormHasADateLineATimeLineThePlaceAndTheSettingsInItalics) {
  const std::vector<ChartDetailsLine> lines = ChartDetailsTextLines(kSlot, 0, true);
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[0].text, "Sample Chart");
  EXPECT_EQ(lines[0].style, kDetailsName);
  EXPECT_EQ(lines[1].style, kDetailsBold);  // the chart type
  // "D MMM Y, W": the date with its weekday; the time and zone on a line of their own.
  EXPECT_EQ(lines[2].text.rfind("5 Mar 1985, ", 0), 0u) << lines[2].text;
  EXPECT_NE(lines[3].text.find("GMT"), std::string::npos) << lines[3].text;
  EXPECT_EQ(lines[3].text.find("1985"), std::string::npos) << lines[3].text;
  // "Stratford upon, England" has 23 characters: within the 24 of the place rule.
  EXPECT_EQ(lines[4].text, "Stratford upon, England");
  EXPECT_EQ(lines[6].style, kDetailsItalic);
  EXPECT_EQ(lines[9].text, "True Node");
  EXPECT_EQ(lines[10].text, "Rating: AA");
  EXPECT_EQ(lines[10].style, kDetailsPlain);
  EXPECT_EQ(lines[11].text, "Birth certificate");
}

TEST_F(ChartDetailsLinesTest, TitleBriefAndTheLongPlaceAndTheBaseChartsName) {
  // The title: names and chart type only; the brief form stops after the coordinates.
  EXPECT_EQ(Texts(-1, false).size(), 2u);
  EXPECT_EQ(Texts(1, false).size(), 6u);
  // A longer place and country (25 characters together) leave the country out.
  ChartTable(kSlot).Record.Details.Place = "Stratford upon A";
  EXPECT_EQ(Texts(1, false)[4], "Stratford upon A");
  // A chart with a base chart: its name first, the chart's own after it when it differs.
  ChartTable(kSlot).Record.BaseDetails.Name = "Base Chart";
  std::vector<std::string> texts = Texts(-1, false);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Base Chart");
  EXPECT_EQ(texts[1], "Sample Chart");
  ChartTable(kSlot).Record.BaseDetails.Name = "Sample Chart";
  EXPECT_EQ(Texts(-1, false).size(), 2u);
  // Parallax adds its line; without a rating or source nothing is added for them.
  ChartTable(kSlot).ParallaxMoon = true;
  ChartTable(kSlot).Record.Rating.clear();
  ChartTable(kSlot).Record.Source.clear();
  EXPECT_EQ(Texts(0, true).back(), "Parallax Moon");
}

}  // namespace
}  // namespace hy
