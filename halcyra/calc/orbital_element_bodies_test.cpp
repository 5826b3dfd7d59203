#include "halcyra/calc/orbital_element_bodies.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdio>
#include <random>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/planet_positions.h"

namespace hy {
namespace {

using test::CalcTest;

class OrbitalElementBodiesTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetElementBodies();
  }
  void TearDown() override {
    ResetElementBodies();
    CalcTest::TearDown();
  }
};

double AngleDifference(double a, double b) {
  double d = std::fmod(a - b + 540.0, 360.0) - 180.0;
  return std::fabs(d);
}

// Vulcan, inside Mercury's orbit, is left to the library.
TEST_F(OrbitalElementBodiesTest, BodiesInsideTheEarthsOrbitAreLeftToTheLibrary) {
  double xx[6];
  EXPECT_FALSE(ElementBodyPosition(2451545.0, 55, xx));
  EXPECT_TRUE(ElementBodyPosition(2451545.0, 40, xx));
}

// Every body of the standard file, at 1,000 moments spread at random over 1800-2200, against the
// library's own call: positions within 2e-8 degree, speeds within 1e-7 degree a day and 2e-7 AU a
// day. (The library finds the deflection's share of a speed as a difference over 5e-7 day of
// positions rounded to a double, which leaves it a rounding of about 2e-8 degree a day for these
// distant bodies; the largest differences found are 3e-10 degree in position, 4e-8 degree and 6e-8
// AU a day in speed.)
TEST_F(OrbitalElementBodiesTest, PositionsAreTheLibrarysOwn) {
  static const int kBodies[] = {40, 41, 42, 43, 44, 45, 46, 47, 48, 56};
  std::mt19937_64 random(20260437);
  std::uniform_real_distribution<double> moment(2378496.5, 2524593.5);  // 1800-01-01 .. 2200-01-01
  double worst[6] = {0, 0, 0, 0, 0, 0};
  int left_to_library = 0;
  for (int n = 0; n < 1000; ++n) {
    const double jd = moment(random);
    for (int body : kBodies) {
      double own[6], library[6];
      Library(jd, body, SEFLG_SPEED, library);
      if (!ElementBodyPosition(jd, body, own)) {
        // Left to the library only behind the Sun's neighbourhood.
        double sun[6];
        Library(jd, SE_SUN, SEFLG_SPEED, sun);
        EXPECT_LT(AngleDifference(sun[0], library[0]), 2.5) << body << " at " << jd;
        ++left_to_library;
        continue;
      }
      const double d[6] = {AngleDifference(own[0], library[0]), std::fabs(own[1] - library[1]),
                           std::fabs(own[2] - library[2]) / library[2], std::fabs(own[3] - library[3]),
                           std::fabs(own[4] - library[4]), std::fabs(own[5] - library[5])};
      for (int i = 0; i < 6; ++i) worst[i] = std::max(worst[i], d[i]);
      ASSERT_LT(d[0], 2e-8) << body << " at " << jd;
      ASSERT_LT(d[1], 2e-8) << body << " at " << jd;
      ASSERT_LT(d[2], 1e-9) << body << " at " << jd;
      ASSERT_LT(d[3], 1e-7) << body << " at " << jd;
      ASSERT_LT(d[4], 1e-7) << body << " at " << jd;
      ASSERT_LT(d[5], 2e-7) << body << " at " << jd;
    }
  }
  EXPECT_LT(left_to_library, 10 * 1000 / 40);
  std::printf("%d of 10,000 left to the library; largest differences: longitude %.3g, latitude %.3g deg, distance %.3g (relative), "
              "speeds %.3g %.3g deg/day %.3g AU/day\n",
              left_to_library, worst[0], worst[1], worst[2], worst[3], worst[4], worst[5]);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// A damaged or foreign line is kept as an unusable set, so that the sets after it keep their
// numbers; rates per century, named epochs and the geocentric mark are read.
TEST(OrbitalElementTextTest, SetsKeepTheirNumbersAndReadTheirTerms) {
  const std::string text =
      "# comment\n"
      "J1900, J1900, 163.7409, 40.99837, 0.00460, 171.4333, 129.8325, 1.0833, Cupido   # 1\n"
      "\n"
      "J2000, J2000, not a number, 1, 0, 0, 0, 0, Broken\n"
      "J2000,JDATE, 242.2205555 + 5143.5418158 * T, 0.05280098949, 0.0, 0.0, 0.0, 0.0, Selena/White Moon, geo\n"
      "2368547.66, 2431456.5, 0.0, 77.775, 1.3, 0.7, 0, 0, Hyperbolic\n"
      "J2000, J2000, 1 * T2, 1, 0, 0, 0, 0, Squared\n";
  const std::vector<OrbitalElementSet> sets = ParseOrbitalElementText(text);
  ASSERT_EQ(sets.size(), 5u);
  EXPECT_TRUE(sets[0].Usable);
  EXPECT_DOUBLE_EQ(sets[0].Epoch, 2415020.0);
  EXPECT_DOUBLE_EQ(sets[0].Value[1], 40.99837);
  EXPECT_FALSE(sets[1].Usable);
  EXPECT_TRUE(sets[2].Usable);
  EXPECT_TRUE(sets[2].Geocentric);
  EXPECT_TRUE(sets[2].EquinoxOfDate);
  EXPECT_DOUBLE_EQ(sets[2].Value[0], 242.2205555);
  EXPECT_DOUBLE_EQ(sets[2].Rate[0], 5143.5418158);
  EXPECT_FALSE(sets[3].Usable);  // not an ellipse
  EXPECT_FALSE(sets[4].Usable);  // a power of T the library's own call must read
}

// A set the calculation cannot read goes to the library, which gives its own answer or message.
TEST_F(OrbitalElementBodiesTest, AnElementsFileWithADamagedSetLeavesThatBodyToTheLibrary) {
  const std::string folder = home() + "ephe";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  for (const char* name : {"sepl_18.se1", "semo_18.se1"})
    ASSERT_TRUE(QFile::link(QString("/usr/share/libswe/ephe/") + name, QString::fromStdString(folder + "/" + name)));
  QFile file(QString::fromStdString(folder + "/seorbel.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("J1900, J1900, 163.7409, 40.99837, 0.00460, 171.4333, 129.8325, 1.0833, Cupido\n"
             "J1900, J1900, damaged\n");
  file.close();
  SetSwissEphPath(folder, 3);
  double xx[6];
  EXPECT_TRUE(ElementBodyPosition(2451545.0, 40, xx));
  EXPECT_FALSE(ElementBodyPosition(2451545.0, 41, xx));
  EXPECT_FALSE(ElementBodyPosition(2451545.0, 42, xx));  // no such set
}

}  // namespace
}  // namespace hy
