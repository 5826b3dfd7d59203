// Glyph spreading, the dial spreading, equal-house positions and the aspect filter.
#include <gtest/gtest.h>

#include <cmath>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/pagedraw/aspect_filter.h"
#include "halcyra/pagedraw/chart_pointer.h"
#include "halcyra/pagedraw/aspect_grid.h"
#include "halcyra/pagedraw/ring_spread.h"

namespace hy {
namespace {

double Gap(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

TEST(RingSpreadTest, CrowdedGlyphsStandOneGapApartCentredOnTheirMean) {
  struct Case {
    const char* what;
    std::vector<double> in;
    double gap;
  };
  const Case cases[] = {
      {"apart already", {10, 40, 100}, 6},
      {"pair", {100, 101}, 6},
      {"stellium", {200, 201, 202.5, 203, 204}, 7},
      {"across 0 Aries", {358, 359.5, 1, 2}, 6},
      {"two clusters merging", {10, 12, 19, 21}, 6},
      {"ring too full", std::vector<double>(70, 5.0), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> out = SpreadGlyphAngles(c.in, c.gap);
    ASSERT_EQ(out.size(), c.in.size());
    const double gap = std::min(c.gap, 360.0 / c.in.size());
    for (std::size_t i = 0; i < out.size(); ++i)
      for (std::size_t j = i + 1; j < out.size(); ++j) EXPECT_GE(Gap(out[i], out[j]), gap - 1e-6) << i << "," << j;
  }
  // Untouched when nothing is crowded; a pair centred on its mean keeps its order.
  EXPECT_EQ(SpreadGlyphAngles({10, 40, 100}, 6), (std::vector<double>{10, 40, 100}));
  const std::vector<double> pair = SpreadGlyphAngles({101, 100}, 6);
  EXPECT_NEAR(pair[0], 103.5, 1e-9);
  EXPECT_NEAR(pair[1], 97.5, 1e-9);
  const std::vector<double> wrap = SpreadGlyphAngles({359, 1}, 6);
  EXPECT_NEAR(wrap[0], 357, 1e-9);
  EXPECT_NEAR(wrap[1], 3, 1e-9);
}

TEST(RingSpreadTest, DialSpreadingAndEqualHouses) {
  // A 90 dial puts 10 and 100 degrees on one spot; they are pushed 6 degrees apart around 40.
  const std::vector<double> dial = SpreadRingPositions(6, 90, {10, 100});
  EXPECT_NEAR(Gap(dial[0], dial[1]), 6, 0.1);
  EXPECT_NEAR((dial[0] + dial[1]) / 2, 40, 0.1);
  EXPECT_TRUE(SpreadRingPositions(6, 90, {}).empty());  // no points: nothing, no division
  // Equal-house examples: 15 of a 30-degree house, 7.5 + 100 when the house is 60 wide, house 12.
  double cusps[13] = {0, 100, 130, 160, 190, 220, 250, 280, 310, 340, 10, 40, 70};
  EXPECT_NEAR(EqualHousePositionOf(1, 115, cusps), 115, 1e-9);
  cusps[2] = 160;
  EXPECT_NEAR(EqualHousePositionOf(1, 115, cusps), 107.5, 1e-9);
  double twelve[13] = {0, 10, 40, 70, 100, 130, 160, 190, 220, 250, 280, 310, 350};
  EXPECT_NEAR(EqualHousePositionOf(12, 0, twelve), 355, 1e-9);
  EXPECT_EQ(HouseOfLongitude(0, twelve), 12);
  EXPECT_EQ(HouseOfLongitude(45, twelve), 2);
}

TEST(AspectFilterTest, EachKindHidesWhatItShould) {
  ResetAspectTables();
  AspectFilterRecord f;
  struct Case {
    const char* what;
    int algorithm, app_sep;
    int aspect;
    float orb, ratio;
    bool applying;
    bool hidden;
  };
  f.Percent = 50;
  f.MaxOrb = 3;
  f.Aspect = 2;
  f.Point = 3;
  const Case cases[] = {
      {"none, applying only ignored", 0, 1, 1, 5, 0.9f, false, false},
      {"app/sep all", 1, 0, 1, 5, 0.9f, false, false},
      {"applying only hides separating", 1, 1, 1, 1, 0.1f, false, true},
      {"separating only hides applying", 1, 2, 1, 1, 0.1f, true, true},
      {"half the orb is hidden", 2, 0, 1, 1, 0.5f, false, true},
      {"tighter is shown", 2, 0, 1, 1, 0.49f, false, false},
      {"max orb -3 hidden", 3, 0, 1, -3.0f, 0.5f, false, true},
      {"max orb 2.99 shown", 3, 0, 1, 2.99f, 0.5f, false, false},
      {"other aspect hidden", 5, 0, 3, 1, 0.1f, false, true},
      {"that aspect shown", 5, 0, 2, 1, 0.1f, false, false},
  };
  for (const Case& c : cases) {
    f.Algorithm = c.algorithm;
    f.AppSep = static_cast<std::uint8_t>(c.app_sep);
    EXPECT_EQ(IsAspectFilteredOut(f, c.aspect, c.orb, c.ratio, c.applying, {}, 1, 2), c.hidden) << c.what;
  }
  // Pattern pairs keep their order; no pattern hides everything.
  f.Algorithm = 6;
  f.AppSep = 0;
  EXPECT_TRUE(IsAspectFilteredOut(f, 1, 1, 0.1f, true, {}, 1, 2));
  EXPECT_FALSE(IsAspectFilteredOut(f, 1, 1, 0.1f, true, {{1, 2}}, 1, 2));
  EXPECT_TRUE(IsAspectFilteredOut(f, 1, 1, 0.1f, true, {{2, 1}}, 1, 2));
  f.Algorithm = 7;
  EXPECT_FALSE(IsAspectFilteredOut(f, 1, 1, 0.1f, true, {}, 3, 5));
  EXPECT_TRUE(IsAspectFilteredOut(f, 1, 1, 0.1f, true, {}, 4, 5));
  // Harmonic 4 shows harmonics 2 and 4 only; a harmonic that rounds to 0 is hidden, no division.
  f.Algorithm = 4;
  f.Harmonic = 4;
  AspectSet& set = AspectTables().Active;
  set.At(1)->Harmonic = 2.5f;  // rounds to 2
  EXPECT_FALSE(IsAspectFilteredOut(f, 1, 1, 0.1f, true, {}, 1, 2));
  set.At(1)->Harmonic = 8.0f / 3;  // rounds to 3
  EXPECT_TRUE(IsAspectFilteredOut(f, 1, 1, 0.1f, true, {}, 1, 2));
  set.At(1)->Harmonic = 0.3f;
  EXPECT_TRUE(IsAspectFilteredOut(f, 1, 1, 0.1f, true, {}, 1, 2));
  ResetAspectTables();
  EXPECT_EQ(FormatAngleHM(3.42, true), "3A25");
  EXPECT_EQ(FormatAngleHM(-0.999, false), "1S00");
}

TEST(ChartPointerTest, StepsByDegreeMinuteAndPoint) {
  ResetChartTable();
  ChartSlot& s = ChartTable(1);
  s.DisplayedCount = 3;
  s.DisplayList[1] = 1;
  s.DisplayList[2] = 2;
  s.DisplayList[3] = 3;
  s.Longitude[1] = 100.5;  // 10.5 on a 90 dial
  s.Longitude[2] = 45.0;
  s.Longitude[3] = 200.0;  // 20
  EXPECT_NEAR(StepChartPointer(1, 89.5, 90, 0, true).Position, 0.5, 1e-9);    // wraps
  EXPECT_NEAR(StepChartPointer(1, 0.0, 90, 1, false).Position, 90 - 1.0 / 60, 1e-9);
  EXPECT_NEAR(StepChartPointer(1, 10.5, 90, 2, true).Position, 20.0, 1e-9);
  EXPECT_NEAR(StepChartPointer(1, 10.5, 90, 2, false).Position, 45.0, 1e-9);   // wraps to the highest key
  EXPECT_NEAR(StepChartPointer(1, 50.0, 90, 2, true).Position, 10.5, 1e-9);    // wraps to the lowest
  EXPECT_NEAR(StepChartPointer(1, 5.0, 90, 2, false, true).Position, 0.0, 1e-9);  // the 0 point
  EXPECT_NEAR(StepChartPointer(1, 7.25, 90, -1, true).Position, 7.25, 1e-9);
  s.DisplayedCount = 0;
  EXPECT_FALSE(StepChartPointer(1, 5.0, 90, 2, true).Ok);
  ResetChartTable();
}

}  // namespace
}  // namespace hy
