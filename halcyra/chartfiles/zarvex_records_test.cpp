// The Zarvex record: number forms, the 12-hour clock, longitudes, house codes and the calendar rule.
#include <gtest/gtest.h>

#include <swephexp.h>

#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/zarvex_records.h"
#include "platform/message_backend.h"
#include "platform/record_io.h"
#include "tests/test_support.h"

namespace hy {
namespace {

std::string Codes(int a, int b, int c) { return {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)}; }

ChartRecord ReadBack(const std::string& z) {
  V34ChartRecord v;
  ZarvexToV34Record(z, v);
  ChartRecord r;
  V34RecordToChartRecord(v, r);
  return r;
}

TEST(ZarvexNumbers, SignAndMagnitudeForms) {
  EXPECT_EQ(Codes(128, 0, 1), ZarvexEncodeNumber(-1));
  EXPECT_EQ(-1.0f, ZarvexParseNumber(Codes(128, 0, 1)));
  EXPECT_EQ(128.0f * 65536 + 1, ZarvexParseAngle(Codes(128, 0, 1)));
  // An east longitude near 360 degrees needs all 24 bits.
  EXPECT_EQ(359.5f * 36000, ZarvexParseAngle(ZarvexEncodeNumber(359.5 * 36000)));
  EXPECT_EQ(-8388607.0f, ZarvexParseNumber(ZarvexEncodeNumber(-2000000000)));  // clamped, not wrapped
}

TEST(ZarvexRecord, TwelveHourClockBothWays) {
  struct Case {
    int stored_hour;
    const char* ampm;
    int hour;
  } cases[] = {{12, "AM", 0}, {12, "PM", 12}, {5, "PM", 17}, {5, "am", 5}, {17, "  ", 17}};
  std::string z = ChartRecordToZarvex(test::MakeChart("x", 2000, 1, 1, 0, 30, 0, 0, 0, 0));
  EXPECT_EQ(0, z[30]);
  EXPECT_EQ("AM", z.substr(48, 2));
  for (const auto& c : cases) {
    z[30] = static_cast<char>(c.stored_hour);
    z.replace(48, 2, c.ampm);
    EXPECT_EQ(c.hour, ReadBack(z).Details.Moment.Hour) << c.stored_hour << c.ampm;
  }
  z = ChartRecordToZarvex(test::MakeChart("x", 2000, 1, 1, 12, 0, 0, 0, 0, 0));
  EXPECT_EQ(12, z[30]);
  EXPECT_EQ("PM", z.substr(48, 2));
}

TEST(ZarvexRecord, EastLongitudeNearFullCircleReadsAsSmallWest) {
  std::string z = ChartRecordToZarvex(test::MakeChart("x", 2000, 1, 1, 0, 0, 0, 0, 0, 0));
  z.replace(56, 3, ZarvexEncodeNumber(static_cast<std::int32_t>(359.5 * 36000)));
  V34ChartRecord v;
  ZarvexToV34Record(z, v);
  EXPECT_EQ(1, v.LonSign);
  EXPECT_EQ(0, v.LonDegrees);
  EXPECT_EQ(30, v.LonMinutes);
  EXPECT_EQ(0, v.LonSeconds);
}

TEST(ZarvexRecord, HouseCodes) {
  EXPECT_EQ(10, ZarvexHouseToCode(11));
  EXPECT_EQ(12, HouseCodeToZarvex(10));
  EXPECT_EQ(10, HouseCodeToZarvex(11));
  EXPECT_EQ(7, HouseCodeToZarvex(27));
  EXPECT_EQ(9, ZarvexHouseToCode(200));
  // Systems without a Zarvex code are written as Equal rather than failing the save.
  for (int h : {0, 31, 32}) EXPECT_EQ(ZarvexHouseToCode(HouseCodeToZarvex(h)), HouseSystemCode::kEqual) << h;
  for (int h : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 20, 22, 24, 25}) EXPECT_EQ(h, ZarvexHouseToCode(HouseCodeToZarvex(h))) << h;
}

TEST(ZarvexCalendar, StoredDatesOfTheSwitchYears) {
  // A Gregorian chart date of 1590 is stored in the Julian calendar, and read back.
  std::string z = ChartRecordToZarvex(test::MakeChart("x", 1590, 3, 11, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(3, z[26]);
  EXPECT_EQ(1, z[27]);
  EXPECT_EQ(1590, ReadBack(z).Details.Moment.Year);
  EXPECT_EQ(11, ReadBack(z).Details.Moment.Day);
  // Before the switch nothing changes; from 1600 on nothing changes.
  for (int y : {1582, 1600}) {
    const int m = y == 1582 ? 10 : 1, d = y == 1582 ? 4 : 5;
    z = ChartRecordToZarvex(test::MakeChart("x", y, m, d, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(m, z[26]);
    EXPECT_EQ(d, z[27]);
  }
}

// One rule both ways: every valid date of the switch years comes back as it was written.
TEST(ZarvexCalendar, RoundTripAcrossTheCalendarSwitch) {
  // The stored positions do not matter here; leaving them out keeps thousands of records quick.
  SetChartCalculatorForFiles([](const ChartRecord&, ChartSlot&) { return false; });
  double jd = swe::JulDay(1582, 9, 1, 12, SE_JUL_CAL);
  const double end = swe::JulDay(1600, 2, 1, 12, SE_GREG_CAL);
  int checked = 0;
  for (; jd <= end; jd += 1.0) {
    int y, m, d;
    double h;
    swe::RevJul(jd, jd >= 2299160.5 ? SE_GREG_CAL : SE_JUL_CAL, &y, &m, &d, &h);
    const ChartRecord r = ReadBack(ChartRecordToZarvex(test::MakeChart("x", y, m, d, 9, 0, 0, 0, 0, 0)));
    ASSERT_EQ(y, r.Details.Moment.Year) << y << "-" << m << "-" << d;
    ASSERT_EQ(m, r.Details.Moment.Month) << y << "-" << m << "-" << d;
    ASSERT_EQ(d, r.Details.Moment.Day) << y << "-" << m << "-" << d;
    ++checked;
  }
  EXPECT_GT(checked, 6300);
  SetChartCalculatorForFiles(nullptr);
}

TEST(ZarvexCalendar, BcYearsAreStoredAsTheyStand) {
  const ChartRecord r = ReadBack(ChartRecordToZarvex(test::MakeChart("x", -500, 2, 29, 1, 2, 3, 0, 0, 0)));
  EXPECT_EQ(-500, r.Details.Moment.Year);
  EXPECT_EQ(2, r.Details.Moment.Month);
  EXPECT_EQ(29, r.Details.Moment.Day);
}

TEST(ZarvexRecord, WriterUsesRegisteredCalculatorAndLeavesRecordUnchanged) {
  ChartRecord chart = test::MakeChart("x", 2000, 1, 1, 12, 0, 0, 0, 51.5f, 0);
  chart.HouseSystem = HouseSystemCode::kHinduBhava;
  const ChartRecord before = chart;
  std::vector<ChartRecord> calculated;
  SetChartCalculatorForFiles([&](const ChartRecord& r, ChartSlot& slot) {
    calculated.push_back(r);
    slot.Longitude[3] = 280.5;  // the Sun
    slot.LongitudeSpeed[1] = 13.0;  // the Moon
    return true;
  });
  const std::string z = ChartRecordToZarvex(chart);
  SetChartCalculatorForFiles(nullptr);
  EXPECT_EQ(before, chart);
  ASSERT_EQ(2u, calculated.size());
  EXPECT_EQ(HouseSystemCode::kPorphyry, calculated[0].HouseSystem);
  EXPECT_EQ(CoordinateCode::kHeliocentric, calculated[1].Coordinates);
  EXPECT_EQ(7, z[120]);  // Hindu Bhava's own code is still stored
  EXPECT_EQ(static_cast<char>(280 * 60 + 30 & 0xFF), z[166]);
  EXPECT_EQ(kZarvexRecordSize, z.size());
}

// A damaged record's moment never reaches the engine; the record is still written whole.
TEST(ZarvexRecord, UncalculableMomentsAreWrittenWithoutPositions) {
  int calls = 0;
  SetChartCalculatorForFiles([&](const ChartRecord&, ChartSlot&) { return ++calls > 0; });
  ChartRecord r = test::MakeChart("x", 32767, 255, 0, 99, 99, 99, 1e30f, -1e30f, 1e9f);
  EXPECT_EQ(kZarvexRecordSize, ChartRecordToZarvex(r).size());
  EXPECT_EQ(0, calls);
  ChartRecordToZarvex(test::MakeChart("x", -5400, 1, 1, 0, 0, 0, -180.0f, 90.0f, -24.0f));
  EXPECT_EQ(2, calls);
  SetChartCalculatorForFiles(nullptr);
}

// A moment the writer's own check lets through but the engine refuses: no positions, one message.
using ZarvexEngineTest = test::TempHomeTest;
TEST_F(ZarvexEngineTest, AMomentTheEngineRefusesIsWrittenWithoutPositions) {
  ResetSwissEphState();  // the message is shown once a run
  const std::string z = ChartRecordToZarvex(test::MakeChart("x", 2001, 2, 30, 12, 0, 0, 0, 51.5f, 0));
  ASSERT_EQ(kZarvexRecordSize, z.size());
  EXPECT_EQ(std::string(380 - 166, '\0'), z.substr(166, 380 - 166));
  EXPECT_EQ(1u, messages().shown.size());
  ResetSwissEphState();
}

// The stored positions come from the engine; checked against the library directly.
TEST(ZarvexRecord, StoredSunLongitudeMatchesTheEphemeris) {
  const std::string z = ChartRecordToZarvex(test::MakeChart("J2000", 2000, 1, 1, 12, 0, 0, 0, 51.5f, 0));
  RecordReader in(z);
  in.Seek(166);
  const int minutes = in.I16();
  const int seconds = in.U8();
  double xx[6];
  char err[256];
  ASSERT_GE(swe::CalcUt(swe::JulDay(2000, 1, 1, 12.0, SE_GREG_CAL), SE_SUN, 0, xx, err), 0) << err;
  EXPECT_NEAR(xx[0], minutes / 60.0 + seconds / 3600.0, 2.0 / 3600.0);
}

}  // namespace
}  // namespace hy
