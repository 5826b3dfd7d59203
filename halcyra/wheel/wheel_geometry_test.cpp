// Wheel geometry: the projection of longitudes onto the page and the spreading of a ring's glyphs.
#include "halcyra/wheel/wheel_geometry.h"

#include <gtest/gtest.h>

#include <cmath>


namespace hy {
namespace {

TEST(WheelGeometryTest, PolarProjectionAndHalves) {
  float x = 0, y = 0;
  PolarToXY(100, 100, 50, x, y);  // the reference lies at the left
  EXPECT_NEAR(x, -50, 1e-4);
  EXPECT_NEAR(y, 0, 1e-4);
  PolarToXY(190, 100, 50, x, y);  // 90 degrees on lies straight below (y grows downwards)
  EXPECT_NEAR(x, 0, 1e-4);
  EXPECT_NEAR(y, 50, 1e-4);

  std::int32_t ix = 0, iy = 0;
  PolarToXYLong(180, 0, 2.5f, ix, iy);  // +2.5 -> 2 (halves to even)
  EXPECT_EQ(ix, 2);
  PolarToXYLong(180, 0, 3.5f, ix, iy);
  EXPECT_EQ(ix, 4);

  EXPECT_TRUE(IsRightHalfOfWheel(30 + 90, 30));
  EXPECT_FALSE(IsRightHalfOfWheel(30 + 270, 30));
  EXPECT_FALSE(IsRightHalfOfWheel(30 - 45, 30));
}

struct Ring {
  PointArray<double> lon{}, shown{};
  PointArray<std::int16_t> list{}, house{};
  HouseArray<double> cusps{};
  HouseArray<float> shifts{};
  int n = 0;
  Ring() {
    for (int h = 1; h <= 12; ++h) cusps[h] = 30.0 * (h - 1);
  }
  void Add(int point, double longitude) {
    ++n;
    list[n] = static_cast<std::int16_t>(point);
    lon[point] = longitude;
    house[point] = static_cast<std::int16_t>(static_cast<int>(longitude / 30.0) + 1);
  }
  void Spread(bool expansion = false) {
    ExpandHouseSectors(6, cusps[1], lon, shown, list, house, n, cusps, shifts, expansion);
  }
};

double Gap(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

TEST(WheelGeometryTest, SpreadingKeepsGlyphsApart) {
  {
    Ring r;  // nothing to spread: nothing is written
    r.shifts[3] = 7;
    r.shown[1] = 99;
    r.Spread();
    EXPECT_EQ(r.shifts[3], 7);
    EXPECT_EQ(r.shown[1], 99);
  }
  {
    Ring r;  // two points together in a roomy house end exactly 6 degrees apart
    r.Add(3, 45);
    r.Add(4, 45);
    r.Spread();
    EXPECT_NEAR(Gap(r.shown[3], r.shown[4]), 6.0, 1e-4);
    for (int h = 1; h <= 12; ++h) EXPECT_EQ(r.shifts[h], 0);
  }
  {
    Ring r;  // a crowded stretch: every neighbour ends at least (almost) 6 degrees apart
    const int points[] = {1, 3, 4, 5, 6, 7};
    for (int i = 0; i < 6; ++i) r.Add(points[i], 100 + i);
    r.Spread();
    for (int i = 0; i + 1 < 6; ++i) EXPECT_GE(Gap(r.shown[points[i]], r.shown[points[i + 1]]), 0.99 * 6 - 1e-6);
  }
  {
    Ring r;  // equal house sectors: a third of a 45-degree house starts 10 degrees into its sector
    r.cusps[1] = 0;
    r.cusps[2] = 45;
    for (int h = 3; h <= 12; ++h) r.cusps[h] = 45 + 31.5 * (h - 2);
    r.Add(3, 15);
    r.house[3] = 1;
    EqualHouseDisplay() = true;
    r.Spread();
    EqualHouseDisplay() = false;
    EXPECT_NEAR(r.shown[3], 10.0, 1e-6);
  }
}

}  // namespace
}  // namespace hy
