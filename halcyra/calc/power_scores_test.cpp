#include "halcyra/calc/power_scores.h"

#include <gtest/gtest.h>

#include "halcyra/calc/chart_record.h"

namespace hy {
namespace {

TEST(PowerScoresTest, WorkedAspectAndDignityValues) {
  ChartSlot s;
  s.Longitude[3] = 10;   // Sun 10 Aries, house 1
  s.Longitude[1] = 190;  // Moon 10 Libra, house 7
  s.House[3] = 1;
  s.House[1] = 7;
  s.Declination[3] = 4;
  s.Declination[1] = -20;
  std::int16_t code = 0;
  float power = 0;
  AspectScore(s, 3, 1, code, power);
  EXPECT_EQ(code, 2);
  EXPECT_FLOAT_EQ(power, 15);
  EXPECT_FLOAT_EQ(AspectHarmony(3, 1, code, power), -15);
  // Venus trine Jupiter 2 degrees from exact, both angular (kind B: orb 10): power 8, harmony 14.
  s.Longitude[6] = 40;
  s.Longitude[8] = 162;
  s.House[6] = s.House[8] = 4;
  AspectScore(s, 6, 8, code, power);
  EXPECT_EQ(code, 3);
  EXPECT_FLOAT_EQ(power, 8);
  EXPECT_FLOAT_EQ(AspectHarmony(6, 8, code, power), 14);
  // 130 degrees from an angular kind-A point scores as a trine: table order decides.
  s.Longitude[9] = 140;
  s.House[9] = 5;
  AspectScore(s, 3, 9, code, power);
  EXPECT_EQ(code, 3);
  EXPECT_FLOAT_EQ(power, 2);
  // Saturn in Libra: exaltation degree 21 scores 4, 20 scores 3; in Aries (its fall) -4.
  s.Longitude[9] = 201.5;
  EXPECT_FLOAT_EQ(EssentialDignityScore(s, 9), 4);
  s.Longitude[9] = 200.5;
  EXPECT_FLOAT_EQ(EssentialDignityScore(s, 9), 3);
  s.Longitude[9] = 21.5;
  EXPECT_FLOAT_EQ(EssentialDignityScore(s, 9), -4);
}

// What the aspect list does not explain: receptions in the harmony, the house position in the power.
TEST(PowerScoresTest, ReceptionsHousePositionsAndParallels) {
  ChartSlot s;
  for (int h = 1; h <= 12; ++h) s.Cusps[h] = (h - 1) * 30.0;
  struct Placed { int point; double longitude, declination; };
  const Placed placed[] = {
      {1, 130, 0},        // Moon in Leo
      {3, 100, 2.5},      // Sun in Cancer: receptions with the Moon and with Jupiter (exaltations)
      {5, 270, 5},        // Mercury exactly on cusp 10
      {6, 359.999, 7.5},  // Venus at the very end of house 12
      {7, 95, 2.9},       // Mars in Cancer, conjunct and parallel to the Sun
      {8, 10, 12.5},      // Jupiter in Aries: reception with Mars
      {9, 200, 15},   {10, 75, 17.5},
      {11, 320, 20},  {12, 220, -17.9},  // Pluto contra-parallel to Uranus, no aspect between them
      {22, 0, 25},    {23, 270, 27.5},
  };
  for (const Placed& p : placed) {
    s.Longitude[p.point] = p.longitude;
    s.Declination[p.point] = p.declination;
    s.House[p.point] = static_cast<std::int16_t>(static_cast<int>(p.longitude / 30) + 1);
  }
  AstroDynesResult r;
  CalcAstroDynes(s, r);
  std::array<float, 51> aspect_power{}, aspect_harmony{};
  bool parallel_only = false, both = false;
  for (int k = 1; k <= r.AspectCount; ++k) {
    const AstroDynesAspect& a = r.Aspects[k];
    for (int p : {a.Point1, a.Point2}) {
      aspect_power[p] += a.Power;
      aspect_harmony[p] += a.Harmony;
    }
    if (a.Point1 == 10 && a.Point2 == 12) parallel_only = a.AspectCode == 0 && a.ParallelCode == 25;
    if (a.Point1 == 3 && a.Point2 == 7) both = a.AspectCode == 1 && a.ParallelCode == 25;
  }
  EXPECT_TRUE(parallel_only);
  EXPECT_TRUE(both);
  struct Reception { int point; float bonus; };
  for (const Reception& e : {Reception{3, 10}, Reception{1, 5}, Reception{7, 5}, Reception{8, 10}, Reception{5, 0},
                             Reception{6, 0}, Reception{9, 0}, Reception{10, 0}, Reception{11, 0}, Reception{12, 0}}) {
    EXPECT_NEAR(r.Harmony[e.point] - aspect_harmony[e.point] - EssentialDignityScore(s, e.point), e.bonus, 1e-4)
        << e.point;
  }
  EXPECT_NEAR(r.Power[5] - aspect_power[5], 15.0, 1e-4);
  EXPECT_NEAR(r.Power[6] - aspect_power[6], 8.6, 1e-3);
  EXPECT_FLOAT_EQ(AspectHarmony(7, 9, 4, 4), -7);  // Mars square Saturn
}

TEST(PowerScoresTest, WholeChartSumsAndGroups) {
  ChartSlot s;
  for (int h = 1; h <= 12; ++h) s.Cusps[h] = (h - 1) * 30.0;
  const int points[] = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 22, 23};
  for (int i = 0; i < 12; ++i) {
    s.Longitude[points[i]] = i * 29.0 + 3;
    s.House[points[i]] = static_cast<std::int16_t>(static_cast<int>((i * 29.0 + 3) / 30) + 1);
    s.Declination[points[i]] = i * 3.0 - 15;
  }
  AstroDynesResult r;
  CalcAstroDynes(s, r);
  float total = 0, houses = 0, elements = 0;
  for (int p : points) total += r.Power[p];
  for (int h = 1; h <= 12; ++h) houses += r.HousePower[h];
  for (int e = 1; e <= 4; ++e) elements += r.ElementPower[e];
  EXPECT_NEAR(r.TotalPower, total, 1e-3);
  EXPECT_NEAR(r.TotalHousePower, houses, 1e-3);
  float signs = 0;
  for (int k = 1; k <= 12; ++k) signs += r.SignPower[k];
  EXPECT_NEAR(elements, signs, 1e-2);
  EXPECT_GE(r.Power[r.PointOrder[1]], r.Power[r.PointOrder[2]]);
  ASSERT_GT(r.AspectCount, 0);
  EXPECT_GE(r.Aspects[r.AspectsByPower[1]].Power, r.Aspects[r.AspectsByPower[r.AspectCount]].Power);
}

}  // namespace
}  // namespace hy
