#include "halcyra/calc/element_bodies.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/folder_table.h"

namespace hy {
namespace {

class ElementTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    ResetElementState();
    ResetAsteroids();
  }
};

TEST_F(ElementTest, KeplerSolverRefusesOpenOrbitsAndSolvesCircles) {
  StateVector s{};
  EXPECT_FALSE(TwoBodyState(1.0, 0, 0, 0, 1.0, 0.01, 1.0, s));
  EXPECT_FALSE(TwoBodyState(1.0, 0, 0, 0, 1.5, 0.01, 1.0, s));
  ASSERT_TRUE(TwoBodyState(0.5, 0, 0, 0, 0.0, 0.01, 2.0, s));
  EXPECT_NEAR(std::atan2(s[1], s[0]), 0.5, 1e-12);  // E = M on a circle
  EXPECT_NEAR(std::hypot(s[0], s[1]), 2.0, 1e-12);
  // A high eccentricity still settles, and satisfies Kepler's equation.
  ASSERT_TRUE(TwoBodyState(0.1, 0, 0, 0, 0.97, 0.01, 1.0, s));
  const double E = std::atan2(s[1] / std::sqrt(1 - 0.97 * 0.97), s[0] + 0.97);
  EXPECT_NEAR(E - 0.97 * std::sin(E), 0.1, 1e-9);
}

TEST_F(ElementTest, DateCodesBecomeDecimalYears) {
  double x = 20000101.5;
  DateCodeToYear(x);
  EXPECT_NEAR(x, 2000.0, 1e-9);
}

TEST_F(ElementTest, GaussianMotionWhenNoRateIsGiven) {
  ExtraBodyRecord body;
  body.Epoch = body.Equinox = 2000;
  body.C0[1] = 4.0;  // a = 4 AU, circular, in the ecliptic
  std::vector<ExtraBodyRecord> bodies{ExtraBodyRecord{}, body};
  std::vector<BodyPosition> positions;
  CalcExtraBodyPositions(1.0, 0.0, 2, 1, bodies, positions, 1);
  const double l0 = positions[1].Longitude;
  CalcExtraBodyPositions(1.0 + 10.0 / 36525.0, 0.0, 2, 1, bodies, positions, 1);
  EXPECT_NEAR(positions[1].Longitude - l0, 10 * 0.9856076686 / 8.0, 1e-6);
  EXPECT_NEAR(positions[1].LongitudeSpeed, 0.9856076686 / 8.0, 1e-5);
}

TEST_F(ElementTest, GeocentricAfterHeliocentricUsesTheSunOfTheMoment) {
  // An element file of kind "E" for asteroid 433, written for the test.
  std::string bytes(56 + 28, '\0');
  auto put32 = [&bytes](std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  };
  bytes.replace(4, 4, "Eros");
  bytes[22] = static_cast<char>(100);  // step 100 days
  put32(24, 24515450);                 // record 0 at JD 2451545.0
  bytes[32] = 'E';
  put32(56 + 16, 20000000);   // e 0.2
  put32(56 + 20, 55987000);   // n 0.55987 deg/day
  put32(56 + 24, 14580000);   // a 1.458 AU
  WriteFile("ast/N0043319.ELM", bytes);
  SetFolderPath(kFolderAsteroids, home() + "/ast/");
  auto slot = NewSlot();
  ChartTable(1) = *slot;
  std::vector<std::string> numbers{"", "433"}, names{"", ""};
  std::vector<BodyPosition> helio(2), geo(2);
  const double jd = 2451545.0 + 20;
  ElementAsteroidPosition(1, jd, 0.0, 2, numbers, names, helio, 1);
  ASSERT_GE(helio[1].Longitude, 0);
  EXPECT_EQ(names[1], "Eros");
  ElementAsteroidPosition(1, jd, 0.0, 1, numbers, names, geo, 1);
  ASSERT_GE(geo[1].Longitude, 0);
  // Geocentric = heliocentric + the Sun's geocentric vector at jd (the library's Sun).
  double sun[6];
  Library(jd, SE_SUN, SEFLG_SWIEPH | SEFLG_SPEED, sun);
  StateVector hs = SphericalToRectangular(helio[1]);
  BodyPosition sp{sun[0], sun[1], sun[2], sun[3], sun[4], sun[5]};
  StateVector ss = SphericalToRectangular(sp);
  const double x = hs[0] + ss[0], y = hs[1] + ss[1];
  double expected = std::atan2(y, x) * 180 / M_PI;
  if (expected < 0) expected += 360;
  EXPECT_NEAR(geo[1].Longitude, expected, 0.05);  // light time shifts it a little
}

TEST_F(ElementTest, TimeArgumentAndGeocentricOrbits) {
  // A circular orbit of 1 AU in the ecliptic: the heliocentric longitude is the mean anomaly,
  // 30 degrees at the epoch plus 100 degrees a time unit (centuries from the epoch up to 2000,
  // millennia from 2000 after it).
  ExtraBodyRecord body;
  body.C0[1] = 1.0;
  body.C0[6] = 30.0;
  body.C1[6] = 100.0;
  struct Row { double epoch, T; int coordinates, geocentric_orbit; double longitude; };
  const Row rows[] = {
      {2010, 1.0, 2, 0, 30.0},  // millennia from 2000, not from the epoch
      {2010, 1.1, 2, 0, 31.0},
      {2000, 1.0, 2, 0, 30.0},
      {1990, 1.0, 2, 0, 40.0},  // a tenth of a century after its epoch
      {2000, 1.0, 1, 1, 30.0},  // an orbit about the Earth: the two-body position itself
      {2000, 1.0, 2, 1, -5.0},  // ... which a heliocentric chart leaves untouched
  };
  for (const Row& row : rows) {
    body.Epoch = body.Equinox = row.epoch;
    body.GeocentricOrbit = row.geocentric_orbit;
    std::vector<ExtraBodyRecord> bodies{ExtraBodyRecord{}, body};
    std::vector<BodyPosition> positions(2);
    positions[1].Longitude = -5.0;
    CalcExtraBodyPositions(row.T, 0.0, row.coordinates, 1, bodies, positions, 1);
    EXPECT_NEAR(positions[1].Longitude, row.longitude, 1e-6) << row.epoch << " " << row.T << " " << row.coordinates;
  }
}

TEST_F(ElementTest, CenturyCodesAndTheBlockSubfolder) {
  EXPECT_EQ(ElementCenturyCode(JulianCenturies1900(JulianDayAt0h(1, 7, 1850))), "17");
  EXPECT_EQ(ElementCenturyCode(JulianCenturies1900(JulianDayAt0h(1, 7, 2020))), "19");
  // Asteroid 1234 not in the asteroid folder: found in the century folder's block of 500.
  std::string bytes(56 + 28, '\0');
  bytes.replace(4, 5, "Block");
  bytes[22] = static_cast<char>(100);
  bytes[24] = static_cast<char>(0x7A);  // record 0 at JD 2451545.0 (24515450 = 0x0176137A)
  bytes[25] = static_cast<char>(0x13);
  bytes[26] = static_cast<char>(0x76);
  bytes[27] = static_cast<char>(0x01);
  bytes[32] = 'E';
  bytes[56 + 24 + 1] = 1;  // a: 256e-7 AU, enough for a position
  WriteFile("ast/C19/N01000/N0123419.ELM", bytes);
  SetFolderPath(kFolderAsteroids, home() + "/ast/");
  ChartTable(1) = ChartSlot{};
  std::vector<std::string> numbers{"", "1234"}, names{"", ""};
  std::vector<BodyPosition> positions(2);
  ElementAsteroidPosition(1, 2451545.0 + 20, 0.0, 2, numbers, names, positions, 1);
  EXPECT_GE(positions[1].Longitude, 0.0);
  EXPECT_EQ(names[1], "Block");
}

TEST_F(ElementTest, ExtraBodiesFileIsReadOrRejected) {
  const std::string good =
      "Name,Vulcanus,Vlc,VU\r\nEpoch,1900,0,0,0\r\n"
      "a,1,0,0,0\r\ne,0,0,0,0\r\ni,0,0,0,0\r\nperi,0,0,0,0\r\nnode,0,0,0,0\r\nM,0,36000,0,0\r\n";
  std::vector<ExtraBodyRecord> bodies;
  int count = 0;
  ASSERT_TRUE(ParseExtraBodiesText(WriteFile("good.dat", good), bodies, count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(bodies[1].Name, "Vulcanus            ");
  EXPECT_DOUBLE_EQ(bodies[1].Equinox, 1900);
  std::string bad = good;
  bad.replace(bad.find("a,1"), 3, "a,x");
  count = 7;
  EXPECT_FALSE(ParseExtraBodiesText(WriteFile("bad.dat", bad), bodies, count));
  EXPECT_EQ(count, 7);
  EXPECT_FALSE(messages().shown.empty());

  // Values that are no numbers to compute with are damage too, wherever they stand.
  const struct {
    const char* from;
    const char* to;
  } kDamaged[] = {{"Epoch,1900", "Epoch,inf"}, {"Epoch,1900", "Epoch,1e300"}, {"Epoch,1900,0", "Epoch,1900,nan"},
                  {"Epoch,1900,0,0", "Epoch,1900,0,1e300"}, {"0,0,0,0\r\nM,0,36000", "0,0,0,0\r\nM,0,-inf"},
                  {"a,1", "a,1e300"}};
  for (const auto& c : kDamaged) {
    std::string text = good;
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    messages().shown.clear();
    count = 7;
    EXPECT_FALSE(ParseExtraBodiesText(WriteFile("bad.dat", text), bodies, count)) << c.to;
    EXPECT_EQ(count, 7);
    ASSERT_EQ(messages().shown.size(), 1u) << c.to;
    EXPECT_NE(messages().shown[0].prompt.find("is damaged"), std::string::npos);
  }
}

}  // namespace
}  // namespace hy
