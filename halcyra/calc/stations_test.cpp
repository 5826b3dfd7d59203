#include "halcyra/calc/stations.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>
#include <limits>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/zodiac.h"

namespace hy {
namespace {

class StationTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    StationFolderOverride().clear();
    StationOptions() = StationSettings{};
  }
  void TearDown() override {
    StationFolderOverride().clear();
    CalcTest::TearDown();
  }
};

TEST_F(StationTest, FileNamesByCentury) {
  StationFolderOverride() = "/data/";
  EXPECT_EQ(StationFileName(20, 5), "/data/Mer20AD.STA");
  EXPECT_EQ(StationFileName(-1, 13), "/data/Chi01BC.STA");
  EXPECT_EQ(StationFileName(0, 17), "/data/Cer00AD.STA");
}

TEST_F(StationTest, FileReadersOnAFixture) {
  // Century 20 (T in [1, 2)): 30 stations 20 days apart from JD 2451545 - 200.
  const std::string folder = home() + "/";
  StationFolderOverride() = folder;
  std::vector<double> jds, lons;
  for (int i = 0; i < 30; ++i) {
    jds.push_back(2451545.0 - 200 + 20.0 * i);
    lons.push_back((i % 2 ? 1 : -1) * (100.0 + i + 0.5));
  }
  ASSERT_TRUE(WriteStationFile(StationFileName(20, 8), jds.data(), lons.data(), 30));
  double bj = 0, aj = 0, bl = 0, al = 0;
  // A moment exactly on a station: that station is the one after.
  FindStationInFile(8, 1, jds[12], bj, aj, bl, al);
  EXPECT_DOUBLE_EQ(bj, jds[11]);
  EXPECT_DOUBLE_EQ(aj, jds[12]);
  EXPECT_DOUBLE_EQ(bl, 111.5);  // stored -111.5: the sign only marks the kind
  EXPECT_DOUBLE_EQ(al, 112.5);
  double wl[13] = {}, wj[13] = {};
  int first = -1, last = -1;
  ReadStationFile(jds[12] + 1, 8, 50.0, wl, wj, first, last);
  EXPECT_GT(last, 0);
  EXPECT_DOUBLE_EQ(wj[6], jds[12]);  // the station before the moment sits in the middle
  EXPECT_DOUBLE_EQ(wl[6], -112.5);  // signed as stored
  // No file for the century: nothing found.
  FindStationInFile(8, 1, 2415020.0 + 10, bj, aj, bl, al);
  EXPECT_EQ(bj, 0);
  EXPECT_EQ(aj, 0);
}

TEST_F(StationTest, RecordsThatHoldNoNumbersAreNeverStations) {
  const std::string folder = home() + "/";
  StationFolderOverride() = folder;
  std::vector<double> jds, lons;
  for (int i = 0; i < 30; ++i) {
    jds.push_back(2451545.0 - 200 + 20.0 * i);
    lons.push_back((i % 2 ? 1 : -1) * (100.0 + i + 0.5));
  }
  jds[11] = std::nan("");
  lons[12] = std::numeric_limits<double>::infinity();
  ASSERT_TRUE(WriteStationFile(StationFileName(20, 8), jds.data(), lons.data(), 30));
  double bj = 0, aj = 0, bl = 0, al = 0;
  FindStationInFile(8, 1, jds[13] - 1, bj, aj, bl, al);
  EXPECT_TRUE(std::isfinite(bj) && std::isfinite(aj) && std::isfinite(bl) && std::isfinite(al));
  double wl[13] = {}, wj[13] = {};
  int first = -1, last = -1;
  ReadStationFile(jds[13] + 1, 8, 50.0, wl, wj, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  for (int i = 1; i <= 12; ++i) EXPECT_TRUE(std::isfinite(wl[i]) && std::isfinite(wj[i]));
  ASSERT_EQ(messages().shown.size(), 1u);  // one message a file
  EXPECT_NE(messages().shown[0].prompt.find("is damaged"), std::string::npos);
}

TEST_F(StationTest, WindowSizesZodiacAndCenturyOfTheFile) {
  StationFolderOverride() = home() + "/";
  // Centuries 19 and 20, each with a margin into the other; longitudes tell the files apart.
  for (int century : {19, 20}) {
    std::vector<double> jds, lons;
    for (int i = 0; i < 30; ++i) {
      jds.push_back(2451545.0 + (century == 20 ? -200.0 : -500.0) + 20.0 * i);
      lons.push_back((i % 2 ? 1 : -1) * (century * 10.0 + i + 0.5));
    }
    for (int point : {5, 14, 13})
      ASSERT_TRUE(WriteStationFile(StationFileName(century, point), jds.data(), lons.data(), 30));
  }
  double bj = 0, aj = 0, bl = 0, al = 0;
  FindStationInFile(5, 1, 2451545.0, bj, aj, bl, al);  // T = 1: century 20
  EXPECT_DOUBLE_EQ(bl, 209.5);
  FindStationInFile(5, 1, 2451545.0 - 0.1, bj, aj, bl, al);  // just before: century 19
  EXPECT_DOUBLE_EQ(bl, 214.5);
  // The sign only marks the kind; the zodiac offset of the station's moment is added.
  FindStationInFile(5, 2, 2451545.0, bj, aj, bl, al);
  EXPECT_NEAR(bl, calc_math::Norm360(209.5 + CalcZodiacOffset(2, bj, false)), 1e-9);

  struct Row { int point, filled; };
  for (const Row& row : {Row{5, 6}, Row{14, 6}, Row{13, 12}}) {
    double wl[13] = {}, wj[13] = {};
    int first = -1, last = -1;
    ReadStationFile(2451545.0 + 1, row.point, 0.0, wl, wj, first, last);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(wj[i] != 0, i <= row.filled) << row.point << " " << i;
    EXPECT_DOUBLE_EQ(wj[row.filled / 2], 2451545.0) << row.point;  // the station before jd
    EXPECT_DOUBLE_EQ(wl[row.filled / 2], -210.5) << row.point;
  }
}

TEST_F(StationTest, InterpolateThreePointEnds) {
  EXPECT_DOUBLE_EQ(InterpolateThreePoint(1, 4, 9, 0), 4);
  EXPECT_DOUBLE_EQ(InterpolateThreePoint(1, 4, 9, 1), 9);
  EXPECT_DOUBLE_EQ(InterpolateThreePoint(1, 4, 9, -1), 1);
}

TEST_F(StationTest, MercuryStationOfApril2024BySteppingAndByBuiltFile) {
  // Published: Mercury stationary retrograde 2024 April 1, 22:14 UT.
  const double expected_ut = JulianDayAtTime(1, 4, 2024, 22 + 14 / 60.0);
  const double jd = JulianDayAtTime(10, 4, 2024, 0);
  double sjd = 0, slon = 0;
  FindStationByStepping(5, false, 1, jd, -1, sjd, slon);
  EXPECT_NEAR(sjd - GetDeltaT(sjd), expected_ut, 3.0 / 1440.0);
  EXPECT_NEAR(slon, 27 + 13 / 60.0, 0.05);
  double bj = 0, aj = 0, bl = 0, al = 0;
  FindStationInFile(5, 1, jd, bj, aj, bl, al);  // the files the build generated
  ASSERT_NE(bj, 0) << StationFileName(20, 5);
  EXPECT_NEAR(bj, sjd, 1e-4);
  EXPECT_NEAR(bl, slon, 1e-4);
  EXPECT_GT(aj, jd);
}

// Every station file the build generated lists each station once: the kinds alternate and no two
// stations of a body lie within a day of each other (slow bodies stand still for weeks, so a search
// resumed just after a station must not find it again).
TEST_F(StationTest, BuiltFilesListEachStationOnce) {
  for (int point : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 27, 28, 29, 30, 31, 32, 33, 34, 35}) {
    for (int century = 19; century <= 21; ++century) {
      const std::string path = StationFileName(century, point);
      std::ifstream in(path, std::ios::binary);
      ASSERT_TRUE(in) << path;
      std::vector<std::array<double, 2>> records;
      std::array<double, 2> r{};
      while (in.read(reinterpret_cast<char*>(r.data()), sizeof r)) records.push_back(r);
      ASSERT_GT(records.size(), 12u) << path;
      for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_GT(records[i][0] - records[i - 1][0], 1.0) << path << " record " << i + 1;
        EXPECT_NE(records[i][1] < 0, records[i - 1][1] < 0) << path << " record " << i + 1;
      }
    }
  }
}

TEST_F(StationTest, ProximityByTimeAndSpeed) {
  auto slot = NewSlot();
  slot->Record.Coordinates = 1;
  slot->Record.Zodiac = 1;
  double sjd = 0, slon = 0;
  FindStationByStepping(5, false, 1, JulianDayAtTime(10, 4, 2024, 0), -1, sjd, slon);
  for (double offset : {0.9, 1.1}) {
    ChartSlot s = *slot;
    s.JulianDayET = sjd + offset;
    s.Centuries = JulianCenturies1900(s.JulianDayET);
    CalcPlanetPositions(s, 5, 5, s.Centuries, 0.0);
    int which = -1;
    double days = 0;
    const bool near = StationProximity(s, 5, which, days);
    EXPECT_EQ(near, offset < 1.0);
    if (near) {
      EXPECT_EQ(which, 0);
      EXPECT_NEAR(days, -offset, 1e-4);  // file and stepping agree within a second
    }
  }
  ChartSlot helio = *slot;
  helio.Record.Coordinates = 2;
  int which = 0;
  double days = 0;
  EXPECT_FALSE(StationProximity(helio, 5, which, days));
  EXPECT_EQ(helio.StationData[5].Flags, 0);
  // Method 3: ratio 0.03 of an average motion of 0.1 degree a day.
  StationOptions().Method = 3;
  ChartSlot s = *slot;
  s.StationData[9].Flags = 7;
  s.StationData[9].HasStations = true;
  s.StationData[9].AverageMotion = 0.1;
  for (double speed : {0.0029, -0.0029, 0.0031}) {
    s.LongitudeSpeed[9] = speed;
    EXPECT_EQ(StationProximity(s, 9, which, days), std::fabs(speed) < 0.003) << speed;
  }
}

TEST_F(StationTest, NodesOnlyWithTrueNodeAndVulcanNever) {
  auto slot = NewSlot();
  EXPECT_FALSE(PointHasStations(*slot, 20));
  slot->TrueNode = true;
  EXPECT_TRUE(PointHasStations(*slot, 21));
  StationRecord record;
  FindStationNear(*slot, 4, record, true);
  EXPECT_EQ(record.Flags, 0);

  // True node: its stations are where the library's node turns; the South Node's are opposite.
  slot->Record.Zodiac = 1;
  slot->Record.Coordinates = 1;
  slot->JulianDayET = 2451545.0;
  FindStationNear(*slot, 20, slot->StationData[20], false);
  const StationRecord& north = slot->StationData[20];
  ASSERT_NE(north.BeforeJD, 0);
  ASSERT_NE(north.AfterJD, 0);
  EXPECT_LT(north.BeforeJD, 2451545.0);
  EXPECT_GE(north.AfterJD, 2451545.0);
  for (double jd : {north.BeforeJD, north.AfterJD}) {
    double before[6], after[6];
    Library(jd - 0.01, SE_TRUE_NODE, SEFLG_SWIEPH | SEFLG_SPEED, before);
    Library(jd + 0.01, SE_TRUE_NODE, SEFLG_SWIEPH | SEFLG_SPEED, after);
    EXPECT_LT(before[3] * after[3], 0.0) << jd;
  }
  EXPECT_NEAR(slot->StationData[21].BeforeLon, calc_math::Norm360(north.BeforeLon + 180.0), 1e-9);
  EXPECT_NEAR(slot->StationData[21].AfterLon, calc_math::Norm360(north.AfterLon + 180.0), 1e-9);
}

TEST_F(StationTest, StationTexts) {
  StationSettings s;
  s.Method = 3;
  EXPECT_EQ(StationText(s), "Speed less than 3.00% of average speed");
  s.Method = 2;
  EXPECT_EQ(StationText(s).rfind("Speed less than ", 0), 0u);
  s.Method = 9;
  EXPECT_EQ(StationText(s), "");
}

}  // namespace
}  // namespace hy
