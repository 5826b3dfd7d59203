/*
 * Checks the angle and zodiac calculations against results worked out by hand and against the
 * Swiss Ephemeris. The tests run a calculation on a fresh slot and read its numbered entries,
 * where 22 is the Ascendant, 23 the Midheaven, 24 the Vertex and 25 the equatorial Ascendant. Sun
 * and Moon must be in the slot before the angles are calculated, because the Part of Fortune is
 * built from them.
 */
#include "halcyra/calc/chart_angles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/calc/zodiac.h"

namespace hy {
namespace {

using test::CalcTest;

class AnglesAndZodiacTest : public CalcTest {};

TEST_F(AnglesAndZodiacTest, EquatorAtRamcZero) {
  auto s = NewSlot();
  // With RAMC and latitude both 0 the Midheaven stands at 0 and the Ascendant a quarter circle on
  // at 90, so their opposites, 40 and 39, must come out at 180 and 270.
  CalcChartAngles(*s, 0.0, 23.44, 0.0, 0.0);
  EXPECT_NEAR(s->Longitude[23], 0.0, 1e-9);
  EXPECT_NEAR(s->Longitude[22], 90.0, 1e-9);
  EXPECT_NEAR(s->Longitude[25], 90.0, 1e-9);
  EXPECT_NEAR(s->Longitude[24], 270.0, 1e-9);
  EXPECT_NEAR(s->Longitude[39], 270.0, 1e-9);
  EXPECT_NEAR(s->Longitude[40], 180.0, 1e-9);
  EXPECT_EQ(s->Longitude[45], 0.0);
  EXPECT_EQ(s->Longitude[46], 180.0);
  EXPECT_EQ(s->Longitude[47], 0.0);
}

TEST_F(AnglesAndZodiacTest, AscendantAtRamc270IsZeroAriesNotTheEndOfPisces) {
  // On the equator at RAMC 270 the Ascendant is exactly 0 Aries; the arithmetic lands a hair below
  // 360, which a sign-based house system would read as Pisces.
  for (double e : {23.44, 23.4392911}) {
    EXPECT_EQ(AscendantLongitude(270.0, e, 0.0, 0.0), 0.0) << e;
    auto s = NewSlot();
    CalcChartAngles(*s, 270.0, e, 0.0, 0.0);
    EXPECT_EQ(SignOfLongitude(s->Longitude[22]), 1) << e;
    CalcHouses(*s, 270.0, e, 0.0, 26, 0.0);  // Whole Signs
    EXPECT_EQ(s->Cusps[1], 0.0) << e;
  }
  // A tenth of a degree before RAMC 270 the Ascendant must still be in Pisces, so only a tiny
  // shortfall may become 0.
  EXPECT_NEAR(AscendantLongitude(269.9, 23.44, 0.0, 0.0), 359.9, 0.01);
}

TEST_F(AnglesAndZodiacTest, AnglesAndSpeedsAgreeWithTheLibrary) {
  for (double lat : {51.5, -33.9, 10.0}) {
    for (double ramc : {15.0, 123.4, 260.0}) {
      auto s = NewSlot();
      CalcChartAngles(*s, ramc, 23.4392911, lat, 0.0);
      double cusps[37], ascmc[10], cusp_speed[37], ascmc_speed[10];
      char serr[AS_MAXCH];
      swe::HousesArmcEx2(ramc, lat, 23.4392911, 'P', cusps, ascmc, cusp_speed, ascmc_speed, serr);
      EXPECT_NEAR(s->Longitude[22], ascmc[SE_ASC], 1e-9);
      EXPECT_NEAR(s->Longitude[23], ascmc[SE_MC], 1e-9);
      EXPECT_NEAR(s->Longitude[24], ascmc[SE_VERTEX], 1e-9);
      EXPECT_NEAR(s->Longitude[25], ascmc[SE_EQUASC], 1e-9);
      EXPECT_NEAR(s->Longitude[37], ascmc[SE_COASC2], 1e-9);
      EXPECT_NEAR(s->Longitude[38], ascmc[SE_POLASC], 1e-9);
      // The library's speeds are per day of RAMC at the same sidereal rate.
      EXPECT_NEAR(s->LongitudeSpeed[22], ascmc_speed[SE_ASC], 1e-3);
      EXPECT_NEAR(s->LongitudeSpeed[23], ascmc_speed[SE_MC], 1e-3);
    }
  }
}

TEST_F(AnglesAndZodiacTest, CoAscendantOnTheEquatorTakesCoLatitude90) {
  for (double ramc : {15.0, 123.4, 280.4571724}) {
    auto s = NewSlot();
    CalcChartAngles(*s, ramc, 23.4392911, 0.0, 0.0);
    double cusps[37], ascmc[10];
    swe::HousesArmc(ramc, 0.0, 23.4392911, 'P', cusps, ascmc);
    // The remainder of 360 lets a hair below 360 and 0 count as equal, where a plain difference
    // would fail by a full turn.
    EXPECT_NEAR(std::remainder(s->Longitude[37] - ascmc[SE_COASC2], 360.0), 0.0, 1e-9) << ramc;
    EXPECT_NEAR(std::remainder(s->Longitude[38] - ascmc[SE_POLASC], 360.0), 0.0, 1e-9) << ramc;
  }
  // In a sidereal zodiac the Aries and Libra points stay at 0 and 180, the vernal point moves.
  auto s = NewSlot();
  CalcChartAngles(*s, 15.0, 23.44, 51.5, -24.1);
  EXPECT_EQ(s->Longitude[45], 0.0);
  EXPECT_EQ(s->Longitude[46], 180.0);
  EXPECT_NEAR(s->Longitude[47], 335.9, 1e-9);
}

TEST_F(AnglesAndZodiacTest, CircumpolarMidheavenRule) {
  // At latitude 70 find a RAMC whose plain Midheaven lies below the horizon.
  const double lat = 70.0, e = 23.44;
  for (double ramc = 0; ramc < 360; ramc += 5) {
    CalcOptions().MCAlwaysAbove = false;
    double asc_off = 0, mc_off = 0;
    CalcAscendantFromRAMC(ramc, e, lat, 0.0, asc_off, mc_off);
    CalcOptions().MCAlwaysAbove = true;
    double asc_on = 0, mc_on = 0;
    CalcAscendantFromRAMC(ramc, e, lat, 0.0, asc_on, mc_on);
    double plain_asc = AscendantLongitude(ramc, e, lat, 0.0);
    // More than 1 degree apart means the setting matters at this RAMC. The two Midheavens are then
    // opposite each other, and the Ascendant found with the setting off lies half a circle from
    // the plain formula.
    if (std::fabs(std::remainder(mc_on - mc_off, 360.0)) > 1.0) {
      EXPECT_NEAR(std::fabs(std::remainder(mc_on - mc_off, 360.0)), 180.0, 1e-9);
      EXPECT_NEAR(asc_on, plain_asc, 1e-9);
      EXPECT_NEAR(std::fabs(std::remainder(asc_off - plain_asc, 360.0)), 180.0, 1e-9);
    } else {
      EXPECT_NEAR(asc_on, asc_off, 1e-9);
    }
  }
}

TEST_F(AnglesAndZodiacTest, PartOfFortuneDayAndNight) {
  auto s = NewSlot();
  s->Longitude[1] = 100.0;
  s->Longitude[3] = 0.0;
  s->Latitude[1] = 3.0;
  CalcChartAngles(*s, 0.0, 23.44, 0.0, 0.0);  // Asc 90, Sun at 0: below the horizon? 0 - 90 = 270 > 180: day
  // By day the part is Ascendant + Moon - Sun, here 90 + 100 - 0 = 190, with the Moon's latitude.
  EXPECT_NEAR(s->Longitude[26], 190.0, 1e-9);
  EXPECT_EQ(s->Latitude[26], 3.0);
  s->Longitude[3] = 270.0;  // exactly opposite the Ascendant counts as night
  CalcChartAngles(*s, 0.0, 23.44, 0.0, 0.0);
  // By night Sun and Moon change places, 90 + 270 - 100 = 260, and the latitude changes sign.
  EXPECT_NEAR(s->Longitude[26], calc_math::Norm360(90.0 + 270.0 - 100.0), 1e-9);
  EXPECT_EQ(s->Latitude[26], -3.0);
  CalcOptions().DayPartOnly = true;
  CalcChartAngles(*s, 0.0, 23.44, 0.0, 0.0);
  // DayPartOnly keeps the day formula for this night chart: 90 + 100 - 270 = -80, which wraps to
  // 280.
  EXPECT_NEAR(s->Longitude[26], calc_math::Norm360(90.0 + 100.0 - 270.0), 1e-9);
  s->Longitude[1] = -1.0;  // no Moon: no Part of Fortune
  CalcChartAngles(*s, 0.0, 23.44, 0.0, 0.0);
  EXPECT_EQ(s->Longitude[26], -1.0);
}

TEST_F(AnglesAndZodiacTest, ProgressedAnglesAndRamcOfMidheaven) {
  auto base = NewSlot();
  auto prog = NewSlot();
  CalcChartAngles(*base, 123.4, 23.44, 51.5, 0.0);
  base->RAMC = 123.4;
  double ramc = 0;
  // Ten years at the Naibod rate of 0.985417 degrees a year make 9.85417. Method 3 adds this arc
  // to the Midheaven's longitude, method 4 to the base chart's RAMC.
  CalcProgressedAngles(false, 0.0, 10.0, ramc, 23.44, 51.5, 0.0, *base, *prog, 3);
  EXPECT_NEAR(std::remainder(prog->Longitude[23] - base->Longitude[23], 360.0), 9.85417, 1e-9);
  ramc = 0;
  CalcProgressedAngles(false, 0.0, 10.0, ramc, 23.44, 51.5, 0.0, *base, *prog, 4);
  EXPECT_NEAR(ramc, 123.4 + 9.85417, 1e-9);

  double r = 0;
  RamcFromMidheaven(base->Longitude[23], 0.0, 23.44, r, 51.5);
  EXPECT_NEAR(r, 123.4, 1e-9);
  double asc = 0, dsc = 0;
  // CalcAscDscPair has no parameters for obliquity and latitude, so the slot must carry them. The
  // same RAMC given twice must return the chart's own axis.
  base->Obliquity = 23.44;
  base->LatitudeUsed = 51.5;
  CalcAscDscPair(*base, 123.4, 123.4, asc, dsc);
  EXPECT_NEAR(asc, base->Longitude[22], 1e-12);
  EXPECT_NEAR(dsc, base->Longitude[39], 1e-9);
}

TEST_F(AnglesAndZodiacTest, ZodiacOffsets) {
  EXPECT_EQ(CalcZodiacOffset(1, 2451545.0, false), 0.0);
  EXPECT_NEAR(CalcZodiacOffset(2, 2415020.0, false), -23.3487488, 2e-7);
  CalcOptions().UserSVP = 336.6560694;
  EXPECT_DOUBLE_EQ(CalcZodiacOffset(10, 2451545.0, false), CalcZodiacOffset(2, 2451545.0, false));
  EXPECT_EQ(CalcZodiacOffset(0, 2451545.0, false), 0.0);  // default "Ayanamsa" 1
  EXPECT_EQ(CalcZodiacOffset(40, 2451545.0, false), 0.0);  // no such zodiac: tropical
  double xx[6];
  Library(2451545.0, SE_TRUE_NODE, SEFLG_SPEED, xx);
  // Zodiac 9 starts at the Moon's node, so its offset is minus the node's longitude; the last
  // argument chooses the true or the mean node.
  EXPECT_NEAR(CalcZodiacOffset(9, 2451545.0, true), -xx[0], 1e-9);
  Library(2451545.0, SE_MEAN_NODE, SEFLG_SPEED, xx);
  EXPECT_NEAR(std::remainder(CalcZodiacOffset(9, 2451545.0, false) + xx[0], 360.0), 0.0, 1e-9);
  EXPECT_FALSE(IsSiderealZodiac(1));
  EXPECT_FALSE(IsSiderealZodiac(9));
  EXPECT_TRUE(IsSiderealZodiac(0));
  EXPECT_TRUE(IsSiderealZodiac(3));

  auto s = NewSlot();
  s->Longitude[5] = 350.0;
  s->Declination[5] = 12.0;
  s->Longitude[6] = -1.0;
  s->Cusps[1] = 340.0;
  // 350 + 30 wraps to 20 and the cusp at 340 to 10. Declination does not turn with the zodiac, and
  // -1 marks a missing position, which must not become 29.
  RotateChartPositions(*s, 30.0, 50);
  EXPECT_NEAR(s->Longitude[5], 20.0, 1e-12);
  EXPECT_EQ(s->Declination[5], 12.0);
  EXPECT_EQ(s->Longitude[6], -1.0);
  EXPECT_NEAR(s->Cusps[1], 10.0, 1e-12);
}

}  // namespace
}  // namespace hy
