/*
 * Checks the name tables, the limits on the point count, the interpretation filter and the
 * reading, mapping and writing of the display order. The tests share the program-wide tables, so
 * the fixture resets them around each one.
 */
#include "halcyra/calc/point_names.h"

#include <gtest/gtest.h>

namespace hy {
namespace {

class PointNamesTest : public ::testing::Test {
 protected:
  // Without the reset, a point count or order set by one test would carry over into the next.
  void SetUp() override { ResetPointNames(); }
  void TearDown() override { ResetPointNames(); }
};

TEST_F(PointNamesTest, StandardNamesAndFallbackOfTheLongName) {
  EXPECT_EQ(NumPoints(), 50);
  EXPECT_EQ(PointAbbreviation(0), "VP");
  EXPECT_EQ(PointName(0), "Vernal Pt");
  EXPECT_EQ(PointAbbreviation(1), "Mon");
  EXPECT_EQ(PointName(20), "North Node");
  EXPECT_EQ(PointName(50), "Eris");
  // The long names the point texts carry; the rest fall back to the name.
  struct LongName {
    int point;
    const char* text;
  };
  for (const LongName& c : {LongName{1, "The Moon"}, LongName{3, "The Sun"}, LongName{40, " The Imum Coeli"},
                            LongName{5, "Mercury"}, LongName{2, "Earth"}, LongName{22, "Ascendant"}}) {
    EXPECT_EQ(PointLongName(c.point), c.text) << c.point;
  }
  EXPECT_EQ(PointName(101), "");
  EXPECT_EQ(PointName(-1), "");

  // "X" has no bar at all, so both the name and the long name of point 2 come out empty, replacing
  // "Earth".
  SetStandardPointNames([](int n) { return n == 1 ? std::string("Mo|Luna|The Moon") : std::string("X"); });
  EXPECT_EQ(PointAbbreviation(1), "Mo");
  EXPECT_EQ(PointLongName(1), "The Moon");
  EXPECT_EQ(PointAbbreviation(2), "X");  // fewer than three parts
  EXPECT_EQ(PointName(2), "");
  EXPECT_EQ(PointLongName(2), "");
}

TEST_F(PointNamesTest, PointNameByIndex) {
  SetUserPointCount(2);
  // The trailing spaces check that the abbreviation is trimmed on the way out, not in the table.
  PointNameState().PointAbbreviations[52] = "Reg  ";
  struct Case {
    int n;
    const char* text;
  };
  for (const Case& c : {Case{1, "Mon"}, Case{52, "Reg"}, Case{53, "-"}, Case{0, "-"}, Case{101, "1st"},
                        Case{102, "2nd"}, Case{103, "3rd"}, Case{105, "5th"}, Case{111, "11th"},
                        Case{112, "12th"}, Case{113, "-"}}) {
    EXPECT_EQ(PointNameByIndex(c.n), c.text) << c.n;
  }
}

TEST_F(PointNamesTest, UserPointCountStaysWithinTheTables) {
  SetUserPointCount(3);
  EXPECT_EQ(NumPoints(), 53);
  SetUserPointCount(70);
  EXPECT_EQ(NumPoints(), 100);
  SetUserPointCount(-4);
  EXPECT_EQ(NumPoints(), 50);
}

TEST_F(PointNamesTest, InterpretablePoints) {
  for (int p : {1, 20, 26, 36, 44, 48}) {
    int point = p;
    EXPECT_FALSE(IsInterpretablePoint(point)) << p;
  }
  int sun = 3;
  EXPECT_TRUE(IsInterpretablePoint(sun));
  EXPECT_EQ(sun, 2);
  for (int p : {2, 5, 19, 27, 45, 49, 60}) {
    int point = p;
    EXPECT_TRUE(IsInterpretablePoint(point)) << p;
    EXPECT_EQ(point, p);
  }
}

// Place i holds point count + 1 - i, so with 50 points the text starts "5049" and ends "01".
std::string ReversedOrder(int count) {
  std::string text;
  for (int p = count; p >= 1; --p) {
    text += static_cast<char>('0' + p / 10);
    text += static_cast<char>('0' + p % 10);
  }
  return text;
}

TEST_F(PointNamesTest, PlanetOrderParsingAndMapping) {
  EXPECT_EQ(MapPointIndex(7), 7);  // no order yet

  const std::string order = ReversedOrder(50);
  ParsePlanetOrder(order);
  EXPECT_EQ(MapPointIndex(1), 50);
  EXPECT_EQ(MapPointIndex(50), 1);
  EXPECT_EQ(MapPointIndex(60), 60);  // user points are never reordered
  EXPECT_EQ(PlanetOrderText(), order);

  ParsePlanetOrder("0102");  // wrong length: the order stays
  EXPECT_EQ(MapPointIndex(1), 50);

  std::string repeated = order;
  // Characters 2 and 3 are place 2, which held 49; writing 50 there repeats the point of place 1.
  repeated[2] = '5';
  repeated[3] = '0';  // 50 twice
  ParsePlanetOrder(repeated);
  EXPECT_EQ(MapPointIndex(1), 1);
  EXPECT_EQ(PlanetOrderText(), std::string(100, '0'));

  // One pair below the range, one above the count of 50, and two with a character that is no
  // digit.
  for (const char* bad_pair : {"00", "51", "x1", "-1"}) {
    // A good order is loaded before each bad one, so that place 1 giving 1 shows the order was
    // cleared and not merely never set.
    ParsePlanetOrder(order);
    std::string bad = order;
    bad[10] = bad_pair[0];
    bad[11] = bad_pair[1];
    ParsePlanetOrder(bad);
    EXPECT_EQ(MapPointIndex(1), 1) << bad_pair;
  }
}

TEST_F(PointNamesTest, OrderFollowsTheCountOfPointsInUse) {
  SetUserPointCount(2);
  // 50 places make 100 characters, but 52 points in use call for 104, so the text is ignored.
  ParsePlanetOrder(ReversedOrder(50));  // now the wrong length
  EXPECT_EQ(MapPointIndex(1), 1);
  ParsePlanetOrder(ReversedOrder(52));
  EXPECT_EQ(MapPointIndex(1), 52);  // a user point may stand in a place of the order
  // The table holds point 2 in place 51, yet places above 50 map to themselves.
  EXPECT_EQ(MapPointIndex(51), 51);
  EXPECT_EQ(PlanetOrderText(), ReversedOrder(52));
}

}  // namespace
}  // namespace hy
