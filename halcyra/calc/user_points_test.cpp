/*
 * Checks how LoadUserDefinedPoints fills the user-point slots of chart 1 from a list of records.
 * The fixture stands in for the program through two hooks: one hands over records_ and counts the
 * calls, the other notes each glyph by point number. Each test sets the point count first, then
 * loads, then reads the chart, name and glyph state back.
 */
#include "halcyra/calc/user_points.h"

#include <gtest/gtest.h>

#include <map>

#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"

namespace hy {
namespace {

class UserPointsTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    ResetPointNames();
    ResetPointSelections();
    ResetExtraPointCache();
    UserPointHooks hooks;
    // Reads records_ at call time, so the list can be filled further down in SetUp.
    hooks.LoadAsteroidList = [this](const std::string&) {
      ++loads_;
      return records_;
    };
    hooks.SetPointGlyph = [this](int point, const std::string& symbol) { glyphs_[point] = symbol; };
    SetUserPointHooks(hooks);
    ChartSlot& s = ChartTable(1);
    s.Record.ChartType = s.Record.Method = 1;
    s.Obliquity = 23.44;
    s.Longitude[5] = 100.0;  // Mercury, retrograde
    s.LongitudeSpeed[5] = -0.5;
    // No record here has longitude 7, so a slot that was not cleared stands out.
    for (int p = kFirstUserPoint; p <= kMaxPoints; ++p) s.Longitude[p] = s.Declination[p] = 7.0;  // a previous chart's

    UserPointRecord mercury;
    mercury.PointType = UserPointType::kPoint;
    mercury.Param1 = 5;
    mercury.Name = "Mercury again";
    mercury.Symbol = "m";
    UserPointRecord fixed;
    fixed.PointType = UserPointType::kFixedPosition;
    fixed.FixedLongitude = 90.0;
    fixed.Name = "Solstice";
    fixed.Symbol = "s";
    // The copy keeps the fixed type and the symbol "s", which is why point 53 also expects "s".
    UserPointRecord other = fixed;
    other.FixedLongitude = 10.0;
    other.Name = "Ten";
    records_ = {mercury, fixed, other};
  }
  void TearDown() override {
    // The hooks hold this fixture's pointer, so they must go before it is destroyed.
    SetUserPointHooks({});
    ResetPointNames();
    ResetPointSelections();
    CalcTest::TearDown();
  }
  std::vector<UserPointRecord> records_;
  std::map<int, std::string> glyphs_;
  int loads_ = 0;
};

TEST_F(UserPointsTest, ThreePointsGetPositionsNamesAndGlyphsTheRestStayCleared) {
  SetUserPointCount(3);
  LoadUserDefinedPoints({1, 0, 1}, 0.0f);
  const ChartSlot& s = ChartTable(1);
  EXPECT_EQ(s.Longitude[51], 100.0);
  // Speed -0.5 at point 5 carries over to its copy at 51.
  EXPECT_TRUE(s.RetroFlag[51]);
  EXPECT_FALSE(s.RetroFlag[52]);
  EXPECT_EQ(s.Longitude[52], 90.0);
  EXPECT_NEAR(s.Declination[52], 23.44, 1e-9);  // the solstice point's declination is the obliquity
  EXPECT_NEAR(s.RightAscension[52], 90.0, 1e-9);
  EXPECT_EQ(s.Longitude[53], 10.0);
  for (int p = 54; p <= kMaxPoints; ++p) {
    EXPECT_EQ(s.Longitude[p], 0.0) << p;
    EXPECT_EQ(s.Declination[p], 0.0) << p;
  }
  EXPECT_EQ(PointNameState().PointLongNames[52], "Solstice");
  EXPECT_EQ(PointNameState().PointNames[51], "Mercury again");
  // Compares the whole map, so a glyph set for a fourth point would fail too.
  EXPECT_EQ(glyphs_, (std::map<int, std::string>{{51, "m"}, {52, "s"}, {53, "s"}}));
}

TEST_F(UserPointsTest, WithoutUserPointsTheSlotsAreOnlyCleared) {
  SetUserPointCount(0);
  LoadUserDefinedPoints({1}, 0.0f);
  // With a count of zero the list is not even requested, yet the old 7.0 values must still go.
  EXPECT_EQ(loads_, 0);
  for (int p = kFirstUserPoint; p <= kMaxPoints; ++p) {
    EXPECT_EQ(ChartTable(1).Longitude[p], 0.0) << p;
    EXPECT_EQ(ChartTable(1).Declination[p], 0.0) << p;
  }
  EXPECT_TRUE(glyphs_.empty());
}

}  // namespace
}  // namespace hy
