/*
 * Checks the degree routines against worked values, and against independent calculations where
 * there is one: std::atan2 for ATan2 and the haversine formula for SphericalDistance. Particular
 * care goes to the places where angles wrap, where rounding reaches a limit, and where a great
 * circle is not unique. The great-circle checks reuse one lon and lat pair, so an output that a
 * call left alone would still hold the previous result.
 */
#include "halcyra/foundation/degree_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace hy {
namespace {

TEST(DegreeMathTest, ModuloNormalisationAndMidpoints) {
  struct Case { const char* what; double got, want; } cases[] = {
      {"FMod(-30,360)", FMod(-30, 360), 330},
      {"FMod(725,360)", FMod(725, 360), 5},
      {"SignedMod(190,360)", SignedMod(190, 360), -170},
      {"SignedMod(180,360)", SignedMod(180, 360), -180},
      {"Norm360(720)", Norm360(720), 0},
      {"Norm360(-10)", Norm360(-10), 350},
      {"Norm360(360)", Norm360(360), 0},
      {"Norm180(180)", Norm180(180), -180},
      {"Norm180(-180)", Norm180(-180), -180},
      {"Norm180(190)", Norm180(190), -170},
      {"MidpointLong(350,10)", MidpointLong(350, 10), 0},
      {"MidpointLong(10,350)", MidpointLong(10, 350), 0},
      {"MidpointLong(0,180)", MidpointLong(0, 180), 270},
      {"MidpointLong(-10,370)", MidpointLong(-10, 370), 0},
      {"MidpointLong(20,40)", MidpointLong(20, 40), 30},
      {"NearMidpoint(350,10)", NearMidpoint(350, 10), 0},
      {"NearMidpoint(0,180)", NearMidpoint(0, 180), 90},
      {"NearMidpoint(0,270)", NearMidpoint(0, 270), 315},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-12) << c.what;
  // A tiny negative angle must not round up to the full circle.
  EXPECT_LT(FMod(-1e-15, 360), 360);
  // Doubles near 360 are about 5.7e-14 apart, so 360 - 1e-15 rounds to 360 itself; the final
  // correction in the function turns that into 0.
  EXPECT_LT(Norm360(-1e-15), 360);
  EXPECT_LT(Norm180(-180 - 1e-14), 180);
  EXPECT_GE(SignedMod(-180 - 1e-14, 360), -180);
  EXPECT_LT(SignedMod(-180 - 1e-14, 360), 180);
}

TEST(DegreeMathTest, InverseTrigonometryEdges) {
  EXPECT_EQ(ArcSin(1), HalfPi);
  EXPECT_EQ(ArcSin(-1), -HalfPi);
  EXPECT_TRUE(std::isnan(ArcSin(1.0000001)));
  EXPECT_TRUE(std::isnan(ACos(-1.5)));
  EXPECT_DOUBLE_EQ(ACos(-1), Pi);
  EXPECT_DOUBLE_EQ(ACos(1), 0);
  EXPECT_NEAR(ArcSin(0.5), std::asin(0.5), 1e-15);
  EXPECT_EQ(ATan2(0, 0), 0);
  // On the negative x axis the answer is +pi, not -pi, because the range is open at its lower end.
  EXPECT_DOUBLE_EQ(ATan2(-1, 0), Pi);
  EXPECT_DOUBLE_EQ(ATan2(-1, -1), -0.75 * Pi);
  EXPECT_DOUBLE_EQ(ATan2(1, 1), 0.25 * Pi);
  EXPECT_DOUBLE_EQ(ATan2(0, -2), -HalfPi);
  // Abscissa first: the reverse of the library's order.
  for (double x : {-2.0, -0.3, 0.7, 5.0}) {
    // Neither list contains 0, so these points cover the four quadrants, while the axes are
    // checked separately above.
    for (double y : {-1.5, -0.2, 0.4, 3.0}) EXPECT_NEAR(ATan2(x, y), std::atan2(y, x), 1e-14) << x << "," << y;
  }
  EXPECT_NEAR(SinD(30), 0.5, 1e-15);
  EXPECT_NEAR(CosD(60), 0.5, 1e-15);
  EXPECT_NEAR(TanD(45), 1.0, 1e-15);
  EXPECT_NEAR(RadToDeg(DegToRad(123.4)), 123.4, 1e-12);
  EXPECT_TRUE(std::isnan(NotANumber));
  EXPECT_TRUE(std::isnan(NaNValue()));
}

TEST(DegreeMathTest, SphericalDistanceAndGreatCircle) {
  EXPECT_NEAR(SphericalDistance(0, 0, 90, 0), 90, 1e-12);
  EXPECT_NEAR(SphericalDistance(359.95, 0, 0.05, 0), 0.1, 1e-12);  // the short formula across 0
  EXPECT_NEAR(SphericalDistance(10, 90, 170, 0), 90, 1e-9);
  EXPECT_NEAR(SphericalDistance(0, 45, 180, 45), 90, 1e-9);
  // Coincident points whose cosine rounds above 1 still give a distance.
  EXPECT_NEAR(SphericalDistance(12.3456789, 47.123456, 12.3456789, 47.123456), 0, 1e-12);
  // Haversine as an independent check for a long arc.
  const double lon1 = -0.1278, lat1 = 51.5074, lon2 = 139.6917, lat2 = 35.6895;
  const double h = std::pow(std::sin(DegToRad(lat2 - lat1) / 2), 2) +
                   std::cos(DegToRad(lat1)) * std::cos(DegToRad(lat2)) * std::pow(std::sin(DegToRad(lon2 - lon1) / 2), 2);
  EXPECT_NEAR(SphericalDistance(lon1, lat1, lon2, lat2), RadToDeg(2 * std::asin(std::sqrt(h))), 1e-9);

  double lon = -1, lat = -1;
  SphericalMidpoint(0, 0, 90, 0, lon, lat);
  EXPECT_NEAR(lon, 45, 1e-12);
  EXPECT_NEAR(lat, 0, 1e-12);
  // Antipodes: every great circle joins them; the one along the first point's meridian is taken.
  SphericalMidpoint(0, 10, 180, -10, lon, lat);
  // Going north from latitude 10, the pole is reached after 80 degrees; the remaining 10 of the 90
  // lead down to latitude 80 on the opposite meridian.
  EXPECT_NEAR(lat, 80, 1e-9);
  // The remainder makes 180 and -180 count as the same meridian, since rounding can decide which
  // of them ATan2 returns.
  EXPECT_NEAR(std::remainder(lon - 180, 360), 0, 1e-9);
  SphericalMidpoint(30, 90, 0, -90, lon, lat);  // pole to pole
  // Halfway between the poles is on the equator whichever meridian is taken, so only the latitude
  // is checked.
  EXPECT_NEAR(lat, 0, 1e-9);
  // Mirror points about the equator on one meridian: the midpoint is on the equator.
  SphericalMidpoint(20, 30, 20, -30, lon, lat);
  // These points are 60 degrees apart, not antipodes, so the ordinary weighted sum applies.
  EXPECT_NEAR(lat, 0, 1e-12);
  EXPECT_NEAR(lon, 20, 1e-12);
  SphericalMidpoint(10, 45, 190, -45, lon, lat);  // antipodes again, other latitudes
  EXPECT_TRUE(std::isfinite(lon) && std::isfinite(lat));
  GreatCirclePoint(20, 30, 20, 30, 0.5, lon, lat);  // one point: itself, not a division by zero
  // Exact equality holds because coincident points have the first position copied to the outputs,
  // with no trigonometry on the way back.
  EXPECT_EQ(lon, 20);
  EXPECT_EQ(lat, 30);
  GreatCirclePoint(0, 0, 0, 60, 0.25, lon, lat);
  EXPECT_NEAR(lat, 15, 1e-12);
  EXPECT_NEAR(lon, 0, 1e-12);
}

TEST(DegreeMathTest, SmallHelpers) {
  // LimitToRange falls back to the lower bound even from above, so 13 gives 1, where ClampValue
  // below gives 12.
  EXPECT_EQ(LimitToRange(13, 1, 12), 1);
  EXPECT_EQ(LimitToRange(0, 1, 12), 1);
  EXPECT_EQ(LimitToRange(7, 1, 12), 7);
  EXPECT_EQ(ClampValue(13, 1, 12), 12);
  EXPECT_EQ(ClampValue(-3, 1, 12), 1);
  EXPECT_EQ(SafeDivide(3, 0), 0);
  EXPECT_EQ(MaxSng(2, 3), 3);
  EXPECT_EQ(MinSng(2, 3), 2);
  EXPECT_EQ(MaxInt(-2, -3), -2);
  EXPECT_TRUE(IsBitSet(1, 1));
  // Bit 31, worth 2^30, is the highest number IsBitSet accepts.
  EXPECT_TRUE(IsBitSet(31, 0x40000000));
  EXPECT_FALSE(IsBitSet(2, 1));
  std::int16_t flags = 0;
  SetBit(3, flags);
  SetBit(1, flags);
  // Bits 3 and 1 are worth 4 and 1, and the second call keeps what the first one set.
  EXPECT_EQ(flags, 5);
  EXPECT_TRUE(HasAllBits(7, 5));
  // 4 shares one bit with the mask 5 but lacks bit 1, and a partial match is not enough.
  EXPECT_FALSE(HasAllBits(4, 5));

  EXPECT_TRUE(IsDivisor(1, 1));
  EXPECT_FALSE(IsDivisor(1, 5));
  EXPECT_TRUE(IsDivisor(3, 12));
  EXPECT_FALSE(IsDivisor(5, 12));
  EXPECT_FALSE(IsDivisor(0, 1));
  EXPECT_FALSE(IsNonDivisorOf180(45));
  // 180 / 40 is 4.5, whereas 22.5 below goes exactly 8 times.
  EXPECT_TRUE(IsNonDivisorOf180(40));
  EXPECT_FALSE(IsNonDivisorOf180(22.5f));
  EXPECT_TRUE(IsNonDivisorOf180(0));

  // The cases include repeated reduction (36/48), a pair with no common divisor (17/19), and
  // numerators below 2, which skip the search and leave the fraction unchanged.
  struct Fraction { int num, den, want_num, want_den; } fractions[] = {
      {12, 18, 2, 3}, {1, 7, 1, 7}, {36, 48, 3, 4}, {7, 14, 1, 2}, {17, 19, 17, 19}, {0, 5, 0, 5}};
  for (const auto& f : fractions) {
    std::int32_t n = 0, d = 0;
    ReduceFraction(f.num, f.den, n, d);
    EXPECT_EQ(n, f.want_num) << f.num << "/" << f.den;
    EXPECT_EQ(d, f.want_den) << f.num << "/" << f.den;
  }

  std::vector<std::int16_t> index(6, -1);
  FillIndexArray(index, 2, 3);
  EXPECT_EQ(index, (std::vector<std::int16_t>{-1, -1, 2, 3, 4, -1}));
  // The run asks for positions 4 to 13, but the array has six elements, so only 4 and 5 are
  // written.
  FillIndexArray(index, 4, 10);  // never writes past the array
  EXPECT_EQ(index[5], 5);
}

}  // namespace
}  // namespace hy
