#include "halcyra/aspects/aspect_finder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "halcyra/aspects/aspects_test_fixture.h"
#include "halcyra/calc/work_slot_calc.h"

namespace hy {
namespace {

class AspectFinderTest : public test::AspectTest {
 protected:
  AspectResult Find(const AspectSet& set, bool same_chart, int p1, int p2, const BodyPosition& a,
                    const BodyPosition& b, AspectTestOptions o = {}) {
    return FindAspectCore(set, same_chart, p1, p2, a, b, o);
  }
  const AspectSet& Standard() { return AspectTables().Active; }
};

TEST_F(AspectFinderTest, LinkedPairsAndTheSamePointOfOneChartAreNotAspected) {
  const BodyPosition sun = At(100, 1), earth = At(280, 1);
  EXPECT_EQ(Find(Standard(), true, 3, 2, sun, earth).Code, 0);
  EXPECT_EQ(Find(Standard(), false, 3, 2, sun, earth).Code, 2);  // across charts: an opposition

  // The nodes only while the nodal opposition is shown, in either order.
  const BodyPosition north = At(10, -0.05), south = At(190, -0.05);
  EXPECT_EQ(Find(Standard(), true, 20, 21, north, south).Code, 0);
  bool nodal = true;
  SetAspectDisplaySource({.NodalOpposition = [&] { return nodal; }});
  for (auto [a, b] : {std::pair{20, 21}, {21, 20}}) {
    const AspectResult r = Find(Standard(), true, a, b, north, south);
    EXPECT_EQ(r.Code, 2) << a;
    EXPECT_FLOAT_EQ(r.Orb, 0.0f);
  }
  EXPECT_EQ(Find(Standard(), true, 22, 39, At(0), At(180)).Code, 0);  // Ascendant and Descendant

  // A point against itself: only when allowed, and then with an offset.
  const BodyPosition mars = At(10, 0.5);
  EXPECT_EQ(Find(Standard(), true, 7, 7, mars, mars).Code, 0);
  AspectTestOptions o;
  o.AllowSamePoint = true;
  o.Offset = 90;
  EXPECT_EQ(Find(Standard(), true, 7, 7, mars, mars, o).Code, 4);
  EXPECT_EQ(Find(Standard(), true, 0, 7, mars, mars).Code, 0);
}

TEST_F(AspectFinderTest, OrbsAreSignedFromThePointOneForwardAndTheColumnFollowsTheLights) {
  struct Case {
    const char* what;
    int p1, p2;
    double lon1, lon2;
    int code;
    float separation, orb, allowed;
  };
  const Case cases[] = {
      {"across 0 Aries", 5, 6, 359, 1, 1, 2, 2, 9},
      {"the same, swapped", 5, 6, 1, 359, 1, 358, -2, 9},
      {"Moon square Saturn", 1, 9, 10, 98, 4, 88, -2, 9},
      {"sextile of two planets, other column", 7, 8, 10, 73.5, 5, 63.5, 3.5, 4},
      {"beyond the sextile's orb", 7, 8, 10, 74.5, 0, 64.5, 0, 0},
  };
  for (const Case& c : cases) {
    const AspectResult r = Find(Standard(), false, c.p1, c.p2, At(c.lon1, 1), At(c.lon2, 1));
    EXPECT_EQ(r.Code, c.code) << c.what;
    EXPECT_NEAR(r.Separation, c.separation, 1e-4) << c.what;
    if (c.code == 0) continue;
    EXPECT_NEAR(r.Orb, c.orb, 1e-4) << c.what;
    EXPECT_FLOAT_EQ(r.OrbAllowed, c.allowed) << c.what;
  }
}

TEST_F(AspectFinderTest, TheTestOrderDecidesBetweenOverlappingOrbs) {
  AspectSet& set = AspectTables().Active;
  for (AspectDefinition& a : set.Aspects) a.Enabled = true;
  const BodyPosition a = At(0), b = At(31.3);
  EXPECT_EQ(Find(set, false, 5, 6, a, b).Code, 8);  // Semisextile first in the standard order

  ParseAspectOrder("010203040506072008091011121314151617181921222324");
  EXPECT_EQ(Find(set, false, 5, 6, a, b).Code, 20);  // Undecile put before the Semisextile
  for (const char* bad : {"0102030405", "010203040506072008091011121314151617181921222301", "xx"}) {
    ParseAspectOrder(bad);
    EXPECT_EQ(AspectTables().AspectOrder[7], 7) << bad;
    EXPECT_EQ(Find(set, false, 5, 6, a, b).Code, 8) << bad;
  }
}

TEST_F(AspectFinderTest, AnAspectOutsideTheOrbOfItsDirectionGivesWayToTheNext) {
  AspectSet& set = AspectTables().Active;
  AspectDefinition& trine = *set.At(3);
  for (int column = 0; column <= 1; ++column) {
    trine.SetOrb(kOrbNatal, column, kOrbApplying, 5);
    trine.SetOrb(kOrbNatal, column, kOrbSeparating, 1);
    for (int direction = 0; direction <= 1; ++direction) set.At(7)->SetOrb(kOrbNatal, column, direction, 12);
  }
  // 123 degrees, point 2 faster and beyond the trine: separating by 3, outside its 1.
  const AspectResult r = Find(set, false, 5, 6, At(0, 0.5), At(123, 1.5));
  EXPECT_EQ(r.Code, 7);  // the sesquisquare, applying within 12
  EXPECT_TRUE(r.Applying);
  EXPECT_NEAR(r.Orb, -12, 1e-4);
  // Approaching the trine instead: found, with the applying orb.
  const AspectResult back = Find(set, false, 5, 6, At(0, 1.5), At(123, 0.5));
  EXPECT_EQ(back.Code, 3);
  EXPECT_TRUE(back.Applying);
  EXPECT_FLOAT_EQ(back.OrbAllowed, 5);
}

TEST_F(AspectFinderTest, OrbTypesBySignWithTheSignRuleAndExactOnly) {
  AspectSet set = AspectTables().Active;
  set.Header.OrbType = 2;
  AspectResult r = Find(set, false, 5, 6, At(29), At(61));  // 29 Aries, 1 Gemini
  EXPECT_EQ(r.Code, 5);
  EXPECT_NEAR(r.Orb, -28, 1e-4);
  EXPECT_FLOAT_EQ(r.OrbAllowed, 30);
  EXPECT_EQ(Find(set, false, 5, 6, At(1), At(29)).Code, 1);  // one sign: a conjunction

  set.Header.OrbType = 4;
  EXPECT_EQ(Find(set, false, 5, 6, At(10), At(55)).Code, 0);     // a semisquare never
  EXPECT_EQ(Find(set, false, 5, 6, At(10), At(128)).Code, 3);    // trine four signs apart
  EXPECT_EQ(Find(set, false, 5, 6, At(28), At(151)).Code, 0);    // trine five signs apart

  for (int type : {3, 6}) {
    set.Header.OrbType = static_cast<std::int16_t>(type);
    EXPECT_EQ(Find(set, false, 5, 6, At(10), At(130)).Code, 3) << type;
    EXPECT_EQ(Find(set, false, 5, 6, At(10), At(130.5)).Code, 0) << type;
  }

  // Orb ratios: the larger ratio of the pair, or their mean with moieties.
  set.Header.OrbType = 1;
  set.Ratios.fill(1.0f);
  set.Ratios[5] = 0.5f;
  set.Ratios[6] = 0.25f;
  EXPECT_EQ(Find(set, false, 5, 6, At(0), At(94)).Code, 4);   // 9 x 0.5 = 4.5
  EXPECT_EQ(Find(set, false, 5, 6, At(0), At(95)).Code, 0);
  set.Header.Moieties = true;                                 // 9 x 0.375 = 3.375
  EXPECT_EQ(Find(set, false, 5, 6, At(0), At(93.3)).Code, 4);
  EXPECT_EQ(Find(set, false, 5, 6, At(0), At(93.4)).Code, 0);
}

TEST_F(AspectFinderTest, PartileBySameDegreeOrByOrb) {
  EXPECT_TRUE(Find(Standard(), false, 5, 6, At(10.9), At(130.1)).Partile);
  const AspectResult near = Find(Standard(), false, 5, 6, At(10.9), At(131.0));
  EXPECT_EQ(near.Code, 3);
  EXPECT_FALSE(near.Partile);
  AspectOptions().PartileType = 1;
  AspectOptions().PartileOrb = 1;
  EXPECT_TRUE(Find(Standard(), false, 5, 6, At(10.9), At(131.0)).Partile);
  EXPECT_FALSE(Find(Standard(), false, 5, 6, At(10), At(128.5)).Partile);
}

TEST_F(AspectFinderTest, ParallelsByDeclinationAndLatitude) {
  ChartTable(1).JulianDayET = ChartTable(2).JulianDayET = 2451545.0;
  struct Case {
    double d1, d2;
    int code;
    float orb;
  };
  const Case cases[] = {{20, -20.5, 26, 0.5f}, {20, 20.5, 25, 0.5f}, {20, 21.5, 0, 1.5f}, {0, 0.5, 26, 0.5f}};
  for (const Case& c : cases) {
    ChartTable(1).Declination[5] = c.d1;
    ChartTable(2).Declination[6] = c.d2;
    const ParallelResult r = FindParallelAspect(1, 2, 5, 6, kOrbNatal, false, true);
    EXPECT_EQ(r.Code, c.code) << c.d1 << " " << c.d2;
    EXPECT_NEAR(r.Orb, c.orb, 1e-5);
  }
  ChartTable(1).Longitude[5] = -1;  // not calculated: no parallel
  EXPECT_EQ(FindParallelAspect(1, 2, 5, 6, kOrbNatal, false, true).Code, 0);
  ChartTable(1).Longitude[5] = 10;
  ChartTable(1).Latitude[5] = 1.2;
  ChartTable(2).Latitude[6] = 1.0;
  EXPECT_EQ(FindParallelAspect(1, 2, 5, 6, kOrbNatal, false, false).Code, 25);
  EXPECT_EQ(FindParallelAspect(1, 1, 5, 5, kOrbNatal, false, false).Code, 0);  // a point with itself
}

// Two charts calculated by the engine; the positions are checked against the ephemeris's own
// command-line tool (swetest 2.10, -ut, geocentric apparent), and the expected orbs are worked out
// by hand from those values.
TEST_F(AspectFinderTest, AspectsBetweenTwoCalculatedChartsHaveTheRightOrbDirectionAndPartile) {
  auto chart = [](int day, int month, int hour) {
    ChartRecord r;
    r.ChartType = ChartType::kNatal;
    r.Method = 1;
    r.HouseSystem = 5;
    r.Zodiac = 1;
    r.Coordinates = 1;
    r.Details.Name = "Test chart";
    r.Details.Latitude = 51.48f;
    r.Details.Moment = DateTimeRecord{2000, static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day),
                                      static_cast<std::uint8_t>(hour), 0, 0};
    return r;
  };
  // swetest: 1.1.2000 12:00 UT Sun 280.3689187, speed 1.0194342.
  ASSERT_TRUE(CalcChartForListing(chart(1, 1, 12), ChartTable(1)));
  EXPECT_NEAR(ChartTable(1).Longitude[3], 280.3689187, 2e-5);
  EXPECT_NEAR(ChartTable(1).LongitudeSpeed[3], 1.0194342, 1e-5);

  struct Case {
    const char* what;
    int day, month, hour;
    double moon, moon_speed;  // swetest
    int code;
    double orb;
    bool applying, partile;
  };
  const Case cases[] = {
      // 282.6458277 - 280.3689187
      {"conjunction", 6, 1, 12, 282.6458277, 11.8829160, 1, 2.2769090, false, false},
      // 96.8764472 - 280.3689187 + 360 = 176.5075285
      {"opposition", 19, 1, 15, 96.8764472, 15.0381176, 2, -3.4924715, true, false},
      // 360 - 239.5868673 = 120.4131327, behind point 1: negated
      {"trine, 0.4 from exact in another degree", 23, 1, 22, 159.9557860, 14.0077947, 3, -0.4131327, true, false},
      // 3.9096117 - 280.3689187 + 360 = 83.5406930
      {"square", 13, 1, 2, 3.9096117, 13.0911657, 4, -6.4593070, true, false},
      // 10.4964695 - 280.3689187 + 360 = 90.1275508
      {"partile square", 13, 1, 14, 10.4964695, 13.2579535, 4, 0.1275508, false, true},
      // 343.1667588 - 280.3689187 = 62.7978401
      {"sextile", 7, 2, 17, 343.1667588, 12.7669937, 5, 2.7978401, false, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(CalcChartForListing(chart(c.day, c.month, c.hour), ChartTable(2))) << c.what;
    ASSERT_NEAR(ChartTable(2).Longitude[1], c.moon, 2e-5) << c.what;
    ASSERT_NEAR(ChartTable(2).LongitudeSpeed[1], c.moon_speed, 1e-4) << c.what;
    for (bool fixed : {false, true}) {
      AspectTestOptions o;
      o.Kind = OrbKindByChartType(ChartTable(2).Record.ChartType);
      o.FirstPointFixed = fixed;
      const AspectResult r = FindAspectActive(1, 2, 3, 1, o);
      EXPECT_EQ(r.Code, c.code) << c.what;
      EXPECT_NEAR(r.Orb, c.orb, 1e-4) << c.what;
      EXPECT_EQ(r.Applying, c.applying) << c.what << " fixed " << fixed;
      EXPECT_EQ(r.Partile, c.partile) << c.what;
      EXPECT_FLOAT_EQ(r.OrbAllowed, c.code == 5 ? 4.0f : 9.0f) << c.what;
    }
    float orb = 0;
    bool applying = false;
    EXPECT_EQ(FindAspect(1, 2, 3, 1, kOrbNatal, true, orb, applying), c.code) << c.what;
    // With transiting orbs (1 degree) only the close ones remain.
    EXPECT_EQ(FindAspect(1, 2, 3, 1, kOrbTransiting, true, orb, applying) != 0, std::fabs(c.orb) <= 1.0) << c.what;
  }
}

TEST_F(AspectFinderTest, APointTheEngineCouldNotCalculateHasNoAspect) {
  ChartTable(1).Longitude[3] = 1.0;
  ChartTable(1).Longitude[50] = -1.0;  // Eris without its file
  EXPECT_EQ(FindAspectActive(1, 1, 3, 50, {}).Code, 0);
  ChartTable(1).Longitude[50] = 359.0;
  EXPECT_EQ(FindAspectActive(1, 1, 3, 50, {}).Code, 1);
}

TEST_F(AspectFinderTest, TrueBodySetsMeasureTheGreatCircle) {
  AspectSet set = AspectTables().Active;
  set.Header.TrueBody = true;
  // Same longitude, 5 degrees of latitude apart: a conjunction 5 from exact.
  const AspectResult r = Find(set, false, 5, 6, At(100, 1, 0, 0), At(100, 0, 5, -0.5));
  EXPECT_EQ(r.Code, 1);
  EXPECT_NEAR(r.Separation, 5, 1e-4);
  EXPECT_NEAR(r.Orb, 5, 1e-4);
  EXPECT_TRUE(r.Applying);  // the latitudes close in
}

TEST(AspectCodes, MajorCodesAndLinkedPairs) {
  for (int code = 1; code <= 26; ++code) {
    const bool major = code <= 5 || code == 8 || code == 9;
    EXPECT_EQ(IsMajorAspectCode(code), major) << code;
  }
  EXPECT_TRUE(IsLinkedPointPair(44, 38));
  EXPECT_TRUE(IsLinkedPointPair(45, 46));
  EXPECT_FALSE(IsLinkedPointPair(22, 23));
  EXPECT_EQ(SignDistanceAspect(5, 5 + 6 * 30), 2);
  EXPECT_EQ(SignDistanceAspect(340, 5), 8);
}

}  // namespace
}  // namespace hy
