// The chart details texts of pages: title, brief, full and "+" forms, line by line with their fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/date_parse.h"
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

std::vector<std::string> TextsOf(const std::vector<ChartDetailsBoxLine>& lines) {
  std::vector<std::string> texts;
  for (const ChartDetailsBoxLine& line : lines) texts.push_back(line.text);
  return texts;
}

// The chart previews' data panel: two charts side by side under "Inner Wheel" and "Outer Wheel".
TEST_F(ChartDetailsLinesTest, TheTwoChartPanelHeadsTheInnerChartLeftAndTheOuterChartRight) {
  constexpr int kOuter = 5;
  ChartTable(kOuter) = ChartTable(kSlot);
  ChartTable(kOuter).ChartId = 8;
  ChartTable(kOuter).Record.Details.Name = "Outer Person";
  ChartTable(kOuter).Record.Details.Moment = {2001, 7, 9, 6, 5, 0};
  ChartTable(kOuter).Record.Details.Place = "Wellington";
  ChartTable(kOuter).Record.Details.Country = "New Zealand";
  ChartTable(kSlot).Record.Zodiac = 2;  // not the program's zodiac: written in the text colour
  const ChartDetailsBoxText box = ChartDetailsBoxLines({kSlot, kOuter}, 2);
  const std::vector<std::string> left = TextsOf(box.top_left), right = TextsOf(box.top_right);
  ASSERT_GE(left.size(), 8u);
  ASSERT_GE(right.size(), 8u);
  EXPECT_EQ(left[0], "Inner Wheel");
  EXPECT_EQ(box.top_left[0].style, kDetailsPlain);
  EXPECT_EQ(left[1], "Sample Chart");
  EXPECT_EQ(box.top_left[1].style, kDetailsName);
  EXPECT_EQ(right[0], "Outer Wheel");
  EXPECT_EQ(right[1], "Outer Person");
  // Three lines stand above the inner chart's date, so it carries the time and the zone has its own
  // line; the right column counts on from the left one.
  const std::string inner_time = TimeText(ChartTable(kSlot).Record.Details.Moment);
  EXPECT_EQ(left[3], "5 Mar 1985, " + inner_time);
  EXPECT_EQ(left[4], ZoneText(ChartTable(kSlot).Record.Details.Zone));
  EXPECT_EQ(right[3], "9 Jul 2001, " + TimeText(ChartTable(kOuter).Record.Details.Moment));
  // "Wellington, New Zealand" (23 characters) is longer than 16: place and country on two lines.
  EXPECT_EQ(right[5], "Wellington");
  EXPECT_EQ(right[6], "New Zealand");
  // The inner chart's settings at the bottom left, the lowest first; only its zodiac differs from
  // the program's defaults, so it alone is in the text colour.
  ASSERT_EQ(box.bottom_left.size(), 5u);
  EXPECT_EQ(box.bottom_left[0].text, " Geocentric");
  EXPECT_EQ(box.bottom_left[0].style, kDetailsItalic);
  EXPECT_TRUE(box.bottom_left[0].dim);
  EXPECT_FALSE(box.bottom_left[1].dim);
  EXPECT_EQ(box.bottom_left[3].text, ChartTable(kSlot).TrueNode ? "True Node " : "Mean Node ");
  EXPECT_EQ(box.bottom_left[4].text, "");  // no parallax Moon: its line is left blank
  // Neither rating nor source of a two-chart panel.
  for (const std::string& line : left) EXPECT_EQ(line.find("Rating"), std::string::npos) << line;
}

TEST_F(ChartDetailsLinesTest, TheOneChartPanelHasNoHeadingsAndPutsRatingAndSourceBottomLeft) {
  const ChartDetailsBoxText box = ChartDetailsBoxLines({kSlot}, 1);
  const std::vector<std::string> left = TextsOf(box.top_left);
  ASSERT_GE(left.size(), 6u);
  EXPECT_EQ(left[0], "Sample Chart");
  // Two lines above the date: the weekday follows it and the time and zone share the next line.
  EXPECT_EQ(left[2].rfind("5 Mar 1985, ", 0), 0u) << left[2];
  EXPECT_NE(left[3].find("GMT"), std::string::npos) << left[3];
  EXPECT_EQ(left[4], "Stratford upon");  // the 23-character place line is longer than 16
  EXPECT_EQ(left[5], "England");
  // The rating stands above the source.
  ASSERT_EQ(box.bottom_left.size(), 2u);
  EXPECT_EQ(box.bottom_left[0].text, "Birth certificate");
  EXPECT_EQ(box.bottom_left[1].text, "Rating: AA");
  ASSERT_FALSE(box.top_right.empty());
  EXPECT_EQ(box.top_right[0].text, " Geocentric");
  for (const std::string& line : TextsOf(box.top_right)) EXPECT_NE(line, "Outer Wheel");
}

}  // namespace
}  // namespace hy
