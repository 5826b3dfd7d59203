/*
 * Checks the coordinate conversions against the Swiss Ephemeris, against finite differences and
 * against positions that can be worked out by hand. The library comparison covers positions and
 * speeds together; the other tests use special points such as the meridian, the east point and the
 * zenith, where the right answer is known.
 */
#include "halcyra/calc/coordinates.h"

#include <gtest/gtest.h>

#include <cmath>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/library_calls.h"

namespace hy {
namespace {

using test::CalcTest;

class CoordinatesTest : public CalcTest {};

TEST_F(CoordinatesTest, EclipticToEquatorialAgreesWithTheLibrary) {
  double ra = 0, decl = 0;
  EquatorialOfPosition(90.0, 0.0, 23.44, 0.0, ra, decl);
  EXPECT_NEAR(ra, 90.0, 1e-9);
  EXPECT_NEAR(decl, 23.44, 1e-9);
  for (double lon : {10.0, 135.0, 250.0}) {
    for (double lat : {-5.0, 0.0, 4.5}) {
      double in[3] = {lon, lat, 1.0}, out[3];
      // The library converts from ecliptic to equatorial when the obliquity is passed as a
      // negative angle.
      swe::CoTrans(in, out, -23.44);
      // Longitude and offset are both shifted by -20, so the result matches the library only if
      // the offset is subtracted.
      EquatorialOfPosition(lon - 20.0, lat, 23.44, -20.0, ra, decl);
      EXPECT_NEAR(ra, out[0], 1e-9);
      EXPECT_NEAR(decl, out[1], 1e-9);
      double ra2 = 0, rs = 0, d2 = 0, ds = 0;
      EclipticToEquatorialSpeeds(lon, 1.0, lat, 0.1, calc_math::SinD(23.44), calc_math::CosD(23.44), ra2, rs, d2, ds);
      EXPECT_NEAR(ra2, out[0], 1e-9);
      EXPECT_NEAR(d2, out[1], 1e-9);
      // Speeds against a finite difference over one minute.
      double in2[3] = {lon + 1.0 / 1440, lat + 0.1 / 1440, 1.0}, out2[3];
      swe::CoTrans(in2, out2, -23.44);
      // The remainder keeps the right ascension step within 180 degrees either way, even across 0.
      EXPECT_NEAR(rs, std::remainder(out2[0] - out[0], 360.0) * 1440, 1e-3);
      EXPECT_NEAR(ds, (out2[1] - out[1]) * 1440, 1e-3);
      EXPECT_NEAR(CalcDeclinationSpeed(lon, 1.0, lat, 0.1, 23.44, 0.0), ds, 1e-9);
    }
  }
}

TEST_F(CoordinatesTest, HorizonAndPrimeVertical) {
  double az = 0, alt = 0;
  HorizonPosition(100.0, 10.0, 100.0, 51.5, az, alt);  // on the meridian south of the zenith
  EXPECT_NEAR(az, 180.0, 1e-9);
  // The altitude is 48.5: the equator culminates at 38.5 for this latitude, and the declination
  // adds 10.
  EXPECT_NEAR(alt, 90.0 - 51.5 + 10.0, 1e-9);
  double pos = 0, dist = 0;
  PrimeVerticalPosition(90.0, 0.0, pos, dist);
  EXPECT_NEAR(pos, 0.0, 1e-9);
  EXPECT_NEAR(dist, 0.0, 1e-9);
  PrimeVerticalPosition(0.0, 90.0, pos, dist);
  EXPECT_NEAR(pos, 270.0, 1e-9);
}

TEST_F(CoordinatesTest, LongitudeOfDeclination) {
  EXPECT_NEAR(LongitudeOfDeclination(10.0, 100.0, 23.44, false), 154.11, 0.01);
  EXPECT_NEAR(LongitudeOfDeclination(10.0, 100.0, 23.44, true), 25.89, 0.01);
  // The sine ratio is about 1.257, which folds back to 0.743 and gives a longitude near 132
  // instead of no answer.
  double folded = LongitudeOfDeclination(30.0, 100.0, 23.44, false);
  EXPECT_TRUE(std::isfinite(folded));
}

TEST_F(CoordinatesTest, MidpointsBoundsAndLookups) {
  double lon = 0, lat = 0, ra = 0, decl = 0;
  CalcMidpointPosition(23.44, 0.0, 10.0, -0.5, 1.0, 0, 0, 30.0, -0.2, 3.0, 0, 0, lon, lat, ra, decl);
  EXPECT_NEAR(lon, -20.0, 1e-12);  // both retrograde: the sign carries the motion
  EXPECT_NEAR(lat, 2.0, 1e-12);
  CalcOptions().RADecMPMethod = 1;
  // Both pairs lie across 0 degrees: 350 and 20 must meet at 5, and 340 and 20 at 0, where plain
  // averages would give 185 and 180.
  CalcMidpointPosition(23.44, 0.0, 350.0, 1, 0, 340.0, -5.0, 20.0, 1, 0, 20.0, 7.0, lon, lat, ra, decl);
  EXPECT_NEAR(lon, 5.0, 1e-12);
  EXPECT_NEAR(ra, 0.0, 1e-12);
  EXPECT_NEAR(decl, 1.0, 1e-12);
  CalcOptions().RADecMPMethod = 3;
  // Latitudes of 10 and -10 mirror each other, so the great-circle midpoint falls on the ecliptic
  // at 20.
  CalcMidpointPosition(23.44, 0.0, 10.0, 1, 10.0, 0, 0, 30.0, 1, -10.0, 0, 0, lon, lat, ra, decl);
  EXPECT_NEAR(lon, 20.0, 1e-9);
  EXPECT_NEAR(lat, 0.0, 1e-9);

  ChartSlot slot;
  slot.Obliquity = 23.44;
  // The margin of 1/7200 degree is about 0.00014, so 0.0001 over the obliquity still passes and
  // 0.001 does not.
  EXPECT_FALSE(IsOutOfBounds(slot, 23.4401));
  EXPECT_TRUE(IsOutOfBounds(slot, 23.441));
  EXPECT_EQ(OutOfBoundsColor(slot, 25.0, 7), 16711935u);
  EXPECT_EQ(OutOfBoundsColor(slot, 5.0, 7), 7u);
  slot.Cusps[5] = 77.0;
  slot.Longitude[3] = 12.0;
  EXPECT_EQ(PointOrCuspLongitude(slot, 105, 50), 77.0);
  EXPECT_EQ(PointOrCuspLongitude(slot, 3, 50), 12.0);
  EXPECT_EQ(PointOrCuspLongitude(slot, 0, 50), 0.0);
  EXPECT_EQ(PointOrCuspLongitude(slot, 113, 50), 0.0);

  // The motion is at right angles to the radius, with length 0.01 * sqrt(2) at distance sqrt(2),
  // so the longitude moves 0.01 radian a day.
  double state[6] = {1.0, 1.0, 0.0, -0.01, 0.01, 0.0};
  BodyPosition p;
  RectangularToSpherical(state, p);
  EXPECT_NEAR(p.Longitude, 45.0, 1e-12);
  EXPECT_NEAR(p.Distance, std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(p.LongitudeSpeed, calc_math::RadToDeg(0.01), 1e-4);
}

}  // namespace
}  // namespace hy
