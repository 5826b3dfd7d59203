#include "halcyra/calc/house_systems.h"

#include <gtest/gtest.h>

#include <cmath>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/foundation/message_box.h"

namespace hy {
namespace {

using test::CalcTest;

constexpr double kObliquity = 23.4392911;

double AngleDiff(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

class HouseSystemsTest : public CalcTest {
 protected:
  // A slot with the angles of the moment and a few bodies placed by hand.
  std::unique_ptr<ChartSlot> SlotAt(double ramc, double latitude, double offset) {
    auto s = NewSlot();
    CalcChartAngles(*s, ramc, kObliquity, latitude, offset);
    return s;
  }
};

TEST_F(HouseSystemsTest, LibrarySystemsAgreeWithTheLibraryAtTheSameRamc) {
  const int codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 27, 28, 9, 10, 25, 26};
  const char letters[] = {'C', 'K', 'X', 'M', 'P', 'O', 'R', 'T', 'S', 'B', 'A', 'N', 'D', 'W'};
  const double latitudes[] = {0.0, 23.5, 51.5, -33.9, 60.0, -66.0};
  const double ramcs[] = {0.0, 45.5, 123.4, 200.0, 359.9};
  for (double offset : {0.0, -24.1}) {
    for (double lat : latitudes) {
      for (double ramc : ramcs) {
        auto s = SlotAt(ramc, lat, offset);
        for (std::size_t k = 0; k < std::size(codes); ++k) {
          CalcHouses(*s, ramc, kObliquity, lat, codes[k], offset);
          double cusps[37], ascmc[10];
          ASSERT_GE(swe::HousesArmc(ramc, lat, kObliquity, letters[k], cusps, ascmc), 0);
          // Sign-based systems count from the signs of the chart's own zodiac.
          if ((codes[k] == 10 || codes[k] == 26) && offset != 0.0) {
            EXPECT_EQ(std::fmod(s->Cusps[1], 30.0), 0.0);
            continue;
          }
          for (int i = 1; i <= 12; ++i) {
            double expected = calc_math::Norm360(cusps[i] + offset);
            EXPECT_LT(AngleDiff(s->Cusps[i], expected), 1e-7)
                << "system " << codes[k] << " lat " << lat << " ramc " << ramc << " cusp " << i;
          }
        }
      }
    }
  }
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(HouseSystemsTest, PolarLatitudesSwitchQuadrantSystemsToEqualOnceUntilALowerChart) {
  for (double lat : {70.0, -75.0, 80.0}) {
    for (double ramc : {10.0, 123.4, 250.0}) {
      auto s = SlotAt(ramc, lat, 0.0);
      for (int code : {1, 2, 3, 5, 6, 7, 8, 27, 28}) {
        CalcHouses(*s, ramc, kObliquity, lat, code, 0.0);
        for (int i = 1; i <= 12; ++i)
          EXPECT_LT(AngleDiff(s->Cusps[i], s->Longitude[22] + 30.0 * (i - 1)), 1e-9) << code << " " << lat;
        EXPECT_TRUE(s->CuspOneIsAscendant);
      }
    }
  }
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_NE(messages().shown[0].prompt.find("Switching to the Equal house system"), std::string::npos);
  EXPECT_EQ(messages().shown[0].style, kMbIconInformation);

  auto s = SlotAt(100.0, 40.0, 0.0);
  CalcHouses(*s, 100.0, kObliquity, 40.0, 5, 0.0);  // a chart below the limit
  auto polar = SlotAt(100.0, 66.6, 0.0);
  CalcHouses(*polar, 100.0, kObliquity, 66.6, 5, 0.0);
  EXPECT_EQ(messages().shown.size(), 2u);

  // Morinus, 0 Aries and the equal systems are never switched; Morinus agrees with the library.
  for (double lat : {70.0, -75.0, 89.5}) {
    auto p = SlotAt(123.4, lat, 0.0);
    CalcHouses(*p, 123.4, kObliquity, lat, 4, 0.0);
    double cusps[37], ascmc[10];
    swe::HousesArmc(123.4, lat, kObliquity, 'M', cusps, ascmc);
    for (int i = 1; i <= 12; ++i) EXPECT_LT(AngleDiff(p->Cusps[i], cusps[i]), 1e-7);
    CalcHouses(*p, 123.4, kObliquity, lat, 10, 0.0);
    EXPECT_EQ(p->Cusps[1], 0.0);
  }
  EXPECT_EQ(messages().shown.size(), 2u);
}

TEST_F(HouseSystemsTest, EqualSystemsFromTheirStartingPoints) {
  auto s = SlotAt(123.4, 51.5, 0.0);
  s->Longitude[3] = 47.0;   // Sun
  s->Longitude[1] = 200.0;  // Moon
  s->Longitude[20] = 10.0;  // North Node
  s->Longitude[21] = 99.0;  // a South Node that is not opposite: the system must not use it
  s->Longitude[26] = 75.0;  // Part of Fortune
  struct Case { int code; double cusp1; };
  const Case cases[] = {{11, 30.0}, {12, 47.0}, {13, 200.0}, {22, 10.0}, {29, 75.0}, {31, 60.0}, {32, 190.0},
                        {23, calc_math::Norm360(s->Longitude[24] + 180.0)}, {24, s->Longitude[25]},
                        {30, calc_math::Norm360(s->Longitude[22] - 15.0)}};
  for (const Case& c : cases) {
    CalcHouses(*s, 123.4, kObliquity, 51.5, c.code, 0.0);
    EXPECT_NEAR(s->Cusps[1], c.cusp1, 1e-9) << c.code;
    EXPECT_NEAR(s->Cusps[4], calc_math::Norm360(c.cusp1 + 90.0), 1e-9) << c.code;
    EXPECT_FALSE(s->CuspOneIsAscendant);
  }
  CalcHouses(*s, 123.4, kObliquity, 51.5, 23, 0.0);
  EXPECT_NEAR(s->Cusps[7], s->Longitude[24], 1e-9);

  // A starting point that was not calculated falls back to Equal houses.
  s->Longitude[3] = -1.0;
  CalcHouses(*s, 123.4, kObliquity, 51.5, 12, 0.0);
  EXPECT_NEAR(s->Cusps[1], s->Longitude[22], 1e-9);
}

TEST_F(HouseSystemsTest, UnknownCodeKeepsTheCuspsAndSaysSo) {
  auto s = SlotAt(123.4, 51.5, 0.0);
  CalcHouses(*s, 123.4, kObliquity, 51.5, 10, 0.0);
  CalcHouses(*s, 123.4, kObliquity, 51.5, 33, 0.0);
  EXPECT_EQ(s->Cusps[2], 30.0);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].prompt, "Unrecognised house system");
  EXPECT_EQ(messages().shown[0].title, "Sub CalcHouses");
}

TEST_F(HouseSystemsTest, NonFiniteCuspsFallBackToEqual) {
  auto s = SlotAt(123.4, 51.5, 0.0);
  s->Longitude[22] = std::nan("");
  CalcHouses(*s, 123.4, kObliquity, 51.5, 5, 0.0);
  for (int i = 1; i <= 12; ++i) EXPECT_TRUE(std::isfinite(s->Cusps[i]));
}

TEST_F(HouseSystemsTest, HouseOfLongitude) {
  HouseArray<double> c{};
  for (int i = 1; i <= 12; ++i) c[i] = calc_math::Norm360(100.0 + 30.0 * (i - 1) + (i % 3) * 4.0);
  EXPECT_EQ(HouseOfLongitude(c[7], c), 7);
  EXPECT_EQ(HouseOfLongitude(c[1] - 1.0, c), 12);
  EXPECT_EQ(HouseOfLongitude(c[1], c), 1);
  EXPECT_EQ(HouseOfLongitude(c[3] + 0.5, c), 3);
  // Cusps out of order and degenerate cusps still give a house and the walk ends.
  HouseArray<double> bad{};
  for (int i = 1; i <= 12; ++i) bad[i] = (i * 137) % 360;
  for (double lon = 0; lon < 360; lon += 7.3) {
    int h = HouseOfLongitude(lon, bad);
    EXPECT_GE(h, 1);
    EXPECT_LE(h, 12);
  }
  HouseArray<double> same{};
  same.fill(42.0);
  EXPECT_GE(HouseOfLongitude(10.0, same), 1);
  EXPECT_GE(HouseOfLongitude(std::nan(""), c), 1);

  ChartSlot slot;
  slot.Cusps = c;
  EXPECT_TRUE(CuspsInOrder(slot));
  slot.Cusps = bad;
  EXPECT_FALSE(CuspsInOrder(slot));
}

TEST_F(HouseSystemsTest, PlacidusHelpersAndVanDamSolver) {
  // One Placidus cusp (11) by the iteration agrees with the library.
  const double ramc = 123.4, lat = 51.5;
  double h = ramc + 30.0;
  double cusp11 = PlacidusCusp(0, h, 3.0, ramc, kObliquity, lat);
  double cusps[37], ascmc[10];
  swe::HousesArmc(ramc, lat, kObliquity, 'P', cusps, ascmc);
  EXPECT_LT(AngleDiff(calc_math::Norm360(cusp11 + 180.0), cusps[5]), 1e-4);

  double x = SolveVanDamArc(10.0, 0.3, 5.0, 0.5);
  EXPECT_NEAR(x, (calc_math::RadToDeg(calc_math::ArcSin(calc_math::SinD(x) * 0.3)) + 90.0) * 0.5 + 5.0, 1e-9);
}

}  // namespace
}  // namespace hy
