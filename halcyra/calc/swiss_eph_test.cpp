#include "halcyra/calc/swiss_eph.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

using test::CalcTest;

constexpr double kJ2000 = 2451545.0;
constexpr double kTJ2000 = 1.0;  // (2451545 - 2415020) / 36525

class SwissEphTest : public CalcTest {};

TEST_F(SwissEphTest, J2000BodiesAgreeWithTheLibrary) {
  auto slot = NewSlot();
  CalcPlanetPositions(*slot, 0, 0, kTJ2000, 0.0);
  struct Case { int point, body; };
  const Case cases[] = {{1, SE_MOON}, {3, SE_SUN}, {5, SE_MERCURY}, {6, SE_VENUS}, {12, SE_PLUTO},
                        {13, SE_CHIRON}, {14, SE_VESTA}, {17, SE_CERES}, {20, SE_MEAN_NODE},
                        {27, SE_CUPIDO}, {35, 48}, {36, SE_MEAN_APOG}, {48, 56}, {4, 55}};
  for (const Case& c : cases) {
    double xx[6];
    Library(kJ2000, c.body, SEFLG_SPEED, xx);
    EXPECT_NEAR(slot->Longitude[c.point], xx[0], 1e-6) << c.point;
    EXPECT_NEAR(slot->Latitude[c.point], xx[1], 1e-6) << c.point;
    EXPECT_NEAR(slot->LongitudeSpeed[c.point], xx[3], 1e-6) << c.point;
    EXPECT_NEAR(slot->Distance[c.point], xx[2], 1e-9) << c.point;
  }
  EXPECT_NEAR(slot->Longitude[2], std::fmod(slot->Longitude[3] + 180.0, 360.0), 1e-12);
  EXPECT_DOUBLE_EQ(slot->Latitude[2], -slot->Latitude[3]);
  EXPECT_NEAR(slot->Longitude[21], std::fmod(slot->Longitude[20] + 180.0, 360.0), 1e-12);
  EXPECT_EQ(slot->LongitudeSpeed[21], slot->LongitudeSpeed[20]);
}

TEST_F(SwissEphTest, MissingAsteroidFilesLeaveOnlyThosePointsOutWithOneMessagePerRun) {
  auto slot = NewSlot();
  slot->Longitude.fill(123.0);  // stale values of a previous chart
  CalcBodiesSwiss(*slot, 0, 0, kTJ2000, 0.0);
  for (int p : {18, 19, 49, 50}) EXPECT_EQ(slot->Longitude[p], -1.0) << p;
  for (int p : {1, 2, 3, 5, 12, 13, 14, 15, 16, 17, 20, 21, 27, 34, 35, 36, 48})
    EXPECT_GE(slot->Longitude[p], 0.0) << p;
  // Bodies after the failed ones are computed afresh, not left stale.
  double xx[6];
  Library(kJ2000, 56, SEFLG_SPEED, xx);
  EXPECT_NEAR(slot->Longitude[48], xx[0], 1e-9);

  ASSERT_EQ(messages().shown.size(), 1u);
  const std::string& text = messages().shown[0].prompt;
  for (const char* file : {"se00010s.se1", "se00005s.se1", "se90377s.se1", "s136199s.se1"})
    EXPECT_NE(text.find(file), std::string::npos) << file;
  EXPECT_NE(text.find("/usr/share/libswe/ephe"), std::string::npos);
  // It names the points left out, and says the installation is sound.
  EXPECT_NE(text.find("Hygiea"), std::string::npos) << text;
  EXPECT_NE(text.find("Nothing is wrong with the installation"), std::string::npos);
  EXPECT_EQ(text.find("incorrectly installed"), std::string::npos);
  EXPECT_EQ(messages().shown[0].title, "Halcyra");

  CalcBodiesSwiss(*slot, 0, 0, kTJ2000 + 0.01, 0.0);
  EXPECT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(slot->Longitude[18], -1.0);
}

// The files Debian does not ship are missing run after run: the box offers "Do not show this
// again", which holds for the ephemeris folder it was given in.
TEST_F(SwissEphTest, MissingFilesBoxCanBeSilencedUntilTheFolderChanges) {
  const std::string saved_settings = MainSettingsPath();
  MainSettingsPath() = home() + "Halcyra9.ini";
  auto slot = NewSlot();
  messages().QueueAnswer(kIdOk, true);
  CalcBodiesSwiss(*slot, 0, 0, kTJ2000, 0.0);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].check_text, "Do not show this again");
  EXPECT_NE(messages().shown[0].prompt.find("se00010s.se1"), std::string::npos);

  // The next run, same folder: no box, and the points are still left out.
  ResetSwissEphState();
  CalcBodiesSwiss(*slot, 0, 0, kTJ2000, 0.0);
  EXPECT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(slot->Longitude[18], -1.0);

  // Another ephemeris folder: the box is back.
  ResetSwissEphState();
  const std::string other = home() + "ephe";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(other)));
  for (const QString& name : QDir("/usr/share/libswe/ephe").entryList({"se*.se1"}, QDir::Files))
    ASSERT_TRUE(QFile::link("/usr/share/libswe/ephe/" + name, QString::fromStdString(other + "/") + name));
  SetSwissEphPath(other);
  ASSERT_EQ(messages().shown.size(), 2u);
  EXPECT_NE(messages().shown[1].prompt.find(other), std::string::npos);

  // Without the tick the box comes with the next run again.
  ResetSwissEphState();
  SetSwissEphPath(other);
  EXPECT_EQ(messages().shown.size(), 3u);
  MainSettingsPath() = saved_settings;
  ResetSwissEphState();
}

TEST_F(SwissEphTest, AnalyticFallBackIsFlaggedAndReportedOnce) {
  const std::string empty = home() + "no_ephemeris";
  QDir().mkpath(QString::fromStdString(empty));
  SetSwissEphPath(empty + "/");
  EXPECT_EQ(SwissEphState().Path, empty);
  auto slot = NewSlot();
  CalcBodiesSwiss(*slot, 0, 0, kTJ2000, 0.0);
  EXPECT_TRUE(SwissEphState().AnalyticUsed);
  // The planets still come from the analytic theory, close to the file positions.
  double xx[6];
  char serr[AS_MAXCH];
  int flags = swe::Calc(kJ2000, SE_MERCURY, SEFLG_SPEED, xx, serr);
  EXPECT_TRUE(flags & SEFLG_MOSEPH);
  EXPECT_NEAR(slot->Longitude[5], xx[0], 1e-9);
  EXPECT_EQ(slot->Longitude[13], -1.0);  // Chiron needs its file
  int analytic_messages = 0;
  for (const auto& m : messages().shown)
    if (m.prompt.find("built-in theory") != std::string::npos) ++analytic_messages;
  EXPECT_EQ(analytic_messages, 1);
  const std::size_t shown = messages().shown.size();
  CalcBodiesSwiss(*slot, 0, 0, kTJ2000, 0.0);
  EXPECT_EQ(messages().shown.size(), shown);
}

// The Moon's file cut short, the planets' file copied, no orbital elements: the library computes
// none of the ten planets (as swetest says, "Ephemeris file ... is damaged"). The test pass fails
// with the ephemeris's own message, every planet is "not computed", and no later box calls the
// installation sound. The system's folder passes the test.
TEST_F(SwissEphTest, FullLookFaultDamagedFilesFailTheTestAndAreNeverCalledSound) {
  const QString system = "/usr/share/libswe/ephe/";
  const QString folder = QString::fromStdString(home()) + "damaged";
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::copy(system + "sepl_18.se1", folder + "/sepl_18.se1"));
  QFile moon(system + "semo_18.se1");
  ASSERT_TRUE(moon.open(QIODevice::ReadOnly));
  QFile cut(folder + "/semo_18.se1");
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  cut.write(moon.read(100000));
  cut.close();

  EXPECT_FALSE(SetSwissEphPath(folder.toStdString()));
  ASSERT_GE(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Halcyra");
  EXPECT_EQ(messages().shown[0].prompt.rfind("Swiss Ephemeris file/s missing or incorrectly installed.\n\n", 0), 0u)
      << messages().shown[0].prompt;
  EXPECT_NE(messages().shown[0].prompt.find("damaged"), std::string::npos);
  for (double T : {kTJ2000, kTJ2000 + 0.27}) {
    auto slot = NewSlot();
    CalcBodiesSwiss(*slot, 0, 0, T, 0.0);
    for (int p : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}) EXPECT_EQ(slot->Longitude[p], -1.0) << p;
  }
  for (const auto& m : messages().shown) EXPECT_EQ(m.prompt.find("Nothing is wrong"), std::string::npos) << m.prompt;

  ResetSwissEphState();
  EXPECT_TRUE(SetSwissEphPath("/usr/share/libswe/ephe/", 13));
}

TEST_F(SwissEphTest, RangesHeliocentricAndVulcan) {
  auto slot = NewSlot();
  CalcBodiesSwiss(*slot, 1, 1, kTJ2000, 0.0);
  EXPECT_GT(slot->Longitude[1], 0.0);
  EXPECT_EQ(slot->Longitude[3], 0.0);
  slot = NewSlot();
  CalcBodiesSwiss(*slot, 3, 3, kTJ2000, 0.0);
  EXPECT_EQ(slot->Longitude[1], 0.0);
  EXPECT_GT(slot->Longitude[3], 0.0);
  EXPECT_GT(slot->Longitude[2], 0.0);
  EXPECT_EQ(slot->Longitude[5], 0.0);

  slot = NewSlot();
  slot->Record.Coordinates = 2;
  CalcBodiesSwiss(*slot, 0, 0, kTJ2000, 0.0);
  double xx[6];
  Library(kJ2000, SE_MARS, SEFLG_SPEED | SEFLG_HELCTR, xx);
  EXPECT_NEAR(slot->Longitude[7], xx[0], 1e-9);
  Library(kJ2000, SE_MOON, SEFLG_SPEED, xx);
  EXPECT_NEAR(slot->Longitude[1], xx[0], 1e-9);  // Moon stays geocentric

  CalcOptions().VulcanCalc = 2;
  // J2000: Mercury 8.5 degrees west of the Sun; 11 April 2024: Mercury in inferior conjunction.
  struct Case { double jd; bool near_sun; };
  for (const Case c : {Case{kJ2000, false}, Case{2460412.0, true}}) {
    slot = NewSlot();
    CalcBodiesSwiss(*slot, 0, 0, (c.jd - 2415020.0) / 36525.0, 0.0);
    Library(c.jd, SE_MERCURY, SEFLG_SPEED, xx);
    double sun[6];
    Library(c.jd, SE_SUN, SEFLG_SPEED, sun);
    double e = std::remainder(xx[0] - sun[0], 360.0);
    ASSERT_EQ(std::fabs(e) < 3, c.near_sun);
    if (c.near_sun)
      EXPECT_NEAR(slot->Longitude[4], sun[0], 1e-9);
    else
      EXPECT_NEAR(std::remainder(slot->Longitude[4] - xx[0], 360.0), e > 0 ? -3.0 : 3.0, 1e-9);
    EXPECT_EQ(slot->LongitudeSpeed[4], slot->LongitudeSpeed[5]);
  }
}

TEST_F(SwissEphTest, TrueNodeTopocentricMoonAndOffset) {
  auto slot = NewSlot();
  slot->TrueNode = true;
  CalcBodiesSwiss(*slot, 0, 0, kTJ2000, -10.0);
  double xx[6];
  Library(kJ2000, SE_TRUE_NODE, SEFLG_SPEED, xx);
  EXPECT_NEAR(slot->Longitude[20], std::fmod(xx[0] - 10.0 + 360.0, 360.0), 1e-9);
  EXPECT_NEAR(slot->Longitude[21], std::fmod(xx[0] + 170.0, 360.0), 1e-9);
  EXPECT_EQ(slot->LongitudeSpeed[21], slot->LongitudeSpeed[20]);

  CalcTopocentric(*slot, kTJ2000, 0.0, 51.5, 0.1167);
  char serr[AS_MAXCH];
  swe::SetTopo(-0.1167, 51.5, 0);
  swe::Calc(kJ2000, SE_MOON, SEFLG_SPEED | SEFLG_TOPOCTR, xx, serr);
  EXPECT_NEAR(slot->Longitude[1], xx[0], 1e-9);
}

TEST_F(SwissEphTest, SingleCalls) {
  BodyPosition ceres = CalcBodySwiss(kJ2000, 0.0, 1, "1");
  double xx[6];
  Library(kJ2000, SE_CERES, SEFLG_SPEED, xx);
  EXPECT_NEAR(ceres.Longitude, xx[0], 1e-9);
  EXPECT_EQ(CalcBodySwiss(kJ2000, 0.0, 1, "10").Longitude, -1.0);  // Hygeia: file not shipped
  EXPECT_EQ(CalcBodySwiss(kJ2000, 0.0, 1, "0").Longitude, -1.0);
  EXPECT_EQ(CalcBodySwiss(kJ2000, 0.0, 1, "x").Longitude, -1.0);
  EXPECT_TRUE(messages().shown.empty());  // single asteroid look-ups are silent

  double lon = 0, dist = 0, lat = 0;
  CalcSunLongDist(kTJ2000, 0.0, lon, dist);
  Library(kJ2000, SE_SUN, SEFLG_SPEED, xx);
  EXPECT_NEAR(lon, xx[0], 1e-9);
  EXPECT_NEAR(dist, xx[2], 1e-12);
  CalcMoonLongLat(kTJ2000, 0.0, lon, lat);
  Library(kJ2000, SE_MOON, SEFLG_SPEED, xx);
  EXPECT_NEAR(lat, xx[1], 1e-9);

  double asc = 0, dsc = 0, s1 = 0, s2 = 0;
  bool done = false;
  CalcNodesApsides(7, 1, kTJ2000, 0.0, asc, dsc, s1, s2, done);
  EXPECT_TRUE(done);
  CalcNodesApsides(1, 1, kTJ2000, 0.0, asc, dsc, s1, s2, done);
  EXPECT_FALSE(done);

  // Pluto's and Chiron's nodes are the library's method 5 (mean, with the barycentric osculating
  // orbit where no mean elements exist), whose osculating bodies differ most from other methods.
  for (const auto& [point, body] : {std::pair{12, SE_PLUTO}, std::pair{13, SE_CHIRON}}) {
    double nasc[6], ndsc[6], peri[6], aphe[6];
    char serr[AS_MAXCH] = {0};
    ASSERT_GE(swe::NodAps(kJ2000, body, SEFLG_SPEED, 5, nasc, ndsc, peri, aphe, serr), 0) << serr;
    CalcNodesApsides(point, 1, kTJ2000, 10.0, asc, dsc, s1, s2, done);
    ASSERT_TRUE(done) << point;
    EXPECT_NEAR(asc, std::fmod(nasc[0] + 10.0, 360.0), 1e-6) << point;
    EXPECT_NEAR(dsc, std::fmod(ndsc[0] + 10.0, 360.0), 1e-6) << point;
    EXPECT_NEAR(s1, nasc[3], 1e-9) << point;
  }

  EXPECT_NEAR(GetDeltaT(kJ2000) * 86400.0, swe::DeltaT(kJ2000) * 86400.0, 1e-9);
  Library(kJ2000, SE_ECL_NUT, 0, xx);
  EXPECT_DOUBLE_EQ(ObliquityOfCenturies(kTJ2000, false), xx[1]);
  EXPECT_DOUBLE_EQ(ObliquityOfCenturies(kTJ2000, true), xx[0]);

  EXPECT_EQ(AsteroidPointNumber(2060), 13);
  EXPECT_EQ(AsteroidPointNumber(10), 18);
  EXPECT_EQ(AsteroidPointNumber(7), 0);
  std::string name = GetSwissBodyName(433);
  EXPECT_EQ(name, "Eros");
  EXPECT_LE(GetSwissBodyName(136199).size(), 20u);
}

}  // namespace
}  // namespace hy
