/*
 * Checks the aspect queries and the highlight weights and pens against worked numbers. The fixture
 * writes an aspect set to the aspects folder and loads it back before each test, and a test that
 * needs other enabled aspects sends its changed set through the same Load. The queries read
 * program-wide tables, which some tests also edit in place.
 */
#include "halcyra/aspects/aspect_queries.h"

#include <gtest/gtest.h>

#include "halcyra/aspects/aspect_highlight.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/aspects/aspects_test_fixture.h"

namespace hy {
namespace {

class AspectQueriesTest : public test::AspectTest {
 protected:
  void SetUp() override {
    AspectTest::SetUp();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderAspects));
    Load(Standard());
  }
  static AspectSet Standard() {
    AspectSet set;
    LoadStandardAspectSet(set);
    return set;
  }
  // The load matters because freshly built tables have an enabled count of 0, with which
  // NextAspectAngle finds nothing. The ASSERT macros return from Load alone, so a failure here
  // does not by itself end the test body that called it.
  void Load(const AspectSet& set, const std::string& name = "q") {
    ASSERT_TRUE(WriteAspectSetFile(FolderPath(kFolderAspects) + name + ".asp", set));
    bool failed = true;
    LoadAspectSet(false, failed, FolderPath(kFolderAspects) + name + ".asp");
    ASSERT_FALSE(failed);
  }
};

// The cases: the next exact aspect a growing separation meets, strictly beyond it on the
// first half of the circle, at or beyond it on the second (counted as 360 - angle there).
TEST_F(AspectQueriesTest, NextAspectAngleOfAGrowingSeparation) {
  const std::pair<float, float> cases[] = {{100, 120}, {120, 135}, {170, 180}, {200, 210},
                                           {240, 240}, {355, 360}, {0, 30}};
  for (auto [s, target] : cases) {
    int index = -1, code = 0;
    float found = 0;
    NextAspectAngle(s, index, code, found);
    EXPECT_FLOAT_EQ(found, target) << s;
    EXPECT_GT(index, 0) << s;
    EXPECT_EQ(AspectTables().AspectIndex[static_cast<std::size_t>(index)], code);
  }
  // The conjunction off: from 359 the next exact aspect is the smallest enabled angle, 30.
  AspectSet no_conjunction = Standard();
  no_conjunction.At(1)->Enabled = false;
  Load(no_conjunction);
  int index = 0, code = 0;
  float target = 0;
  // 359 leaves 1 degree, below each enabled angle once 0 is off, so the search falls through to
  // the smallest, the semisextile at position 8.
  NextAspectAngle(359, index, code, target);
  EXPECT_FLOAT_EQ(target, 30);
  EXPECT_EQ(code, 8);
  // Nothing enabled: index 0, code and target not written.
  AspectSet none = Standard();
  // Positions 25 and 26, the parallels, stay enabled; they are not longitude aspects and have no
  // place in AspectIndex.
  for (int pos = 1; pos <= 24; ++pos) none.At(pos)->Enabled = false;
  Load(none);
  code = -5;
  target = -7;
  NextAspectAngle(10, index, code, target);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(code, -5);
  EXPECT_FLOAT_EQ(target, -7);
}

TEST_F(AspectQueriesTest, LargestAndNarrowestOrbs) {
  // 9 is the largest natal orb, and the other kinds have 1 throughout the standard set. Position 1
  // gives 9 + 9 = 18; position 0 matches nothing, so the starting 30 comes back.
  EXPECT_DOUBLE_EQ(MaxAspectOrb(1), 9);
  EXPECT_DOUBLE_EQ(MaxAspectOrb(3), 1);
  EXPECT_DOUBLE_EQ(NarrowestOrbWindow(-1, ""), 2);  // the parallels' 1 + 1
  EXPECT_DOUBLE_EQ(NarrowestOrbWindow(1, ""), 18);
  EXPECT_DOUBLE_EQ(NarrowestOrbWindow(0, ""), 30);
  AspectSet wide = Standard();
  for (AspectDefinition& a : wide.Aspects) {
    for (int d = 0; d <= 1; ++d) a.SetOrb(kOrbNatal, kOrbOther, d, 5);
  }
  // Written but not loaded: the query reads it by name while the active set stays standard.
  ASSERT_TRUE(WriteAspectSetFile(FolderPath(kFolderAspects) + "wide.asp", wide));
  EXPECT_DOUBLE_EQ(NarrowestOrbWindow(-1, "wide"), 10);
  EXPECT_DOUBLE_EQ(NarrowestOrbWindow(-1, "absent"), 0);
}

TEST_F(AspectQueriesTest, PhaseAngleIsTheFasterPointLessTheSlower) {
  ChartSlot& chart = ChartTable(1);
  chart.Longitude[3] = 10;   // Sun
  chart.Longitude[1] = 100;  // Moon
  // Point 3 has rank 5 and point 1 rank 1, so both calls compute 100 - 10.
  EXPECT_DOUBLE_EQ(OrderedPointSeparation(1, 1, 3, 1, false), 90);
  EXPECT_DOUBLE_EQ(OrderedPointSeparation(1, 1, 1, 3, false), 90);
  chart.Longitude[3] = 100;
  chart.Longitude[1] = 10;
  // 10 - 100 is -90, brought to 270 by adding 360; folding then gives 360 - 270 = 90.
  EXPECT_DOUBLE_EQ(OrderedPointSeparation(1, 1, 3, 1, false), 270);
  EXPECT_DOUBLE_EQ(OrderedPointSeparation(1, 1, 3, 1, true), 90);
  chart.Longitude[22] = 50;  // the Ascendant counts as the faster
  chart.Longitude[7] = 20;
  EXPECT_DOUBLE_EQ(OrderedPointSeparation(1, 1, 22, 7, false), 30);
  EXPECT_DOUBLE_EQ(OrderedPointSeparation(1, 1, 7, 22, false), 30);
  EXPECT_EQ(PointSpeedRank()[20], 17);
  EXPECT_EQ(PointSpeedRank()[26], -1);
  EXPECT_EQ(PointSpeedRank()[35], 31);
  EXPECT_EQ(PointSpeedRank()[50], 32);
}

TEST_F(AspectQueriesTest, HighlightWeightsAndPens) {
  AspectHighlightSettings s;
  s.HighlightType = 1;
  s.LineWidthMultiplier = 4;
  // The expected weights fit 4 * (1 - ratio) rounded, with a floor of 1: 0.3 gives 2.8 and so 3,
  // while 1.2 would be negative.
  const std::pair<float, int> linear[] = {{0, 4}, {0.3f, 3}, {0.5f, 2}, {0.8f, 1}, {1.2f, 1}};
  for (auto [ratio, weight] : linear) EXPECT_EQ(AspectHighlightWeight(0, ratio, false, s), weight) << ratio;
  s.HighlightType = 2;
  EXPECT_EQ(AspectHighlightWeight(0, 0.25f, false, s), 2);
  s.HighlightType = 5;
  s.Bands = {{1.0f, 3}, {3.0f, 2}};
  // An orb equal to a band's limit falls in the next band, so 1 gives 2; past the last limit the
  // weight is 1.
  const std::pair<float, int> bands[] = {{0.5f, 3}, {2, 2}, {1, 2}, {4, 1}};
  for (auto [orb, weight] : bands) EXPECT_EQ(AspectHighlightWeight(orb, 0, false, s), weight) << orb;
  s.HighlightType = 4;
  s.LineWidthMultiplier = 0;
  EXPECT_EQ(AspectHighlightWeight(0, 0, true, s), 1);

  AspectHighlightSettings none;
  AspectTables().Active.At(3)->LineStyle = -3;
  std::int16_t style = 9, width = 1;
  AspectHighlightStyle(none, 3, 0.5f, 0.1f, false, true, style, width);
  EXPECT_EQ(style, 0);
  EXPECT_EQ(width, 3);
  AspectTables().Active.At(3)->LineStyle = 0;
  none.AppSepStyle = true;
  width = 0;
  AspectHighlightStyle(none, 3, 0.5f, 0.1f, false, false, style, width);
  EXPECT_EQ(style, 2);  // separating: dotted
  EXPECT_EQ(width, 1);
  // Only the pen scaling is replaced; a width of 1 becomes 3.
  SetAspectDisplaySource({.ScaledPenWidth = [](int w) { return w * 3; }});
  AspectHighlightStyle(none, 3, 0.5f, 0.1f, false, true, style, width);
  EXPECT_EQ(style, 0);
  EXPECT_EQ(width, 3);
}

}  // namespace
}  // namespace hy
