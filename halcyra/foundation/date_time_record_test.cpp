/*
 * Pins the record functions at their edges: out-of-range fields, rounding at midnight, the
 * calendar change, the limits of the east-zone range and the stored size.
 */
#include "halcyra/foundation/date_time_record.h"

#include <gtest/gtest.h>

#include "platform/record_io.h"

namespace hy {
namespace {

TEST(DateTimeRecordTest, SetDateAndTimeClampToLowerBound) {
  DateTimeRecord r;
  // Month 13 and day 40 both become 1, not the nearest valid 12 and 31.
  SetDate(2000, 13, 40, r);
  EXPECT_EQ(r.Month, 1);
  EXPECT_EQ(r.Day, 1);
  SetDate(2001, 2, 30, r);
  EXPECT_EQ(r.Month, 2);
  EXPECT_EQ(r.Day, 30);
  SetTime(24, 60, -1, r);
  EXPECT_EQ(r.Hour, 0);
  EXPECT_EQ(r.Minute, 0);
  EXPECT_EQ(r.Second, 0);
}

TEST(DateTimeRecordTest, SplitDayFractionRoundsToNearestSecond) {
  struct Case { double days; int h, m, s; } cases[] = {
      {23.0 / 24 + 2.0 / 24, 1, 0, 0},  // 23:00 plus two hours wraps to 01:00:00, not 00:59:59
      {0.5, 12, 0, 0},
      {10.0 + 13.0 / 24 + 7.0 / 1440, 13, 7, 0},
      {(12 * 3600 + 34 * 60 + 56) / 86400.0, 12, 34, 56},
      {1.0 - 0.1 / 86400, 0, 0, 0},  // rounds up to midnight
  };
  for (const auto& c : cases) {
    // The function cannot produce -1, so an output it failed to set would show up.
    std::int16_t h = -1, m = -1, s = -1;
    SplitDayFraction(c.days, h, m, s);
    EXPECT_EQ(h, c.h) << c.days;
    EXPECT_EQ(m, c.m) << c.days;
    EXPECT_EQ(s, c.s) << c.days;
  }
  // Every whole minute of the day survives.
  for (int minute = 0; minute < 1440; ++minute) {
    std::int16_t h, m, s;
    SplitDayFraction(minute / 1440.0, h, m, s);
    // ASSERT ends the test at the first wrong minute instead of repeating the failure for the rest
    // of the day.
    ASSERT_EQ(h * 60 + m, minute);
    ASSERT_EQ(s, 0);
  }
}

TEST(DateTimeRecordTest, GregorianFrom15October1582) {
  EXPECT_TRUE(IsGregorian(1582, 10, 15));
  EXPECT_FALSE(IsGregorian(1582, 10, 14));
  EXPECT_FALSE(IsGregorian(1582, 10, 4));
  EXPECT_FALSE(IsGregorian(1500, 12, 31));
  EXPECT_TRUE(IsGregorian(1583, 1, 1));
}

TEST(DateTimeRecordTest, DefaultZoneEast7To14) {
  const ZoneRecord saved = DefaultPlaceZone();
  for (float h : {-7.0f, -10.0f, -14.0f}) {
    DefaultPlaceZone().ZoneHours = h;
    EXPECT_TRUE(DefaultZoneIsEast7To14()) << h;
  }
  for (float h : {-6.5f, -14.5f}) {
    DefaultPlaceZone().ZoneHours = h;
    EXPECT_FALSE(DefaultZoneIsEast7To14()) << h;
  }
  // The zone is shared by the whole process. A failed EXPECT does not leave the test, so this
  // restore is still reached.
  DefaultPlaceZone() = saved;
}

TEST(DateTimeRecordTest, FileFormIs7And9Bytes) {
  // The negative year exercises the sign of the 16-bit field, and -1.5 is exact in binary, so the
  // records can be compared for equality.
  DateTimeRecord d{-44, 3, 15, 12, 30, 5};
  ZoneRecord z{-1.5f, "CET"};
  RecordWriter w;
  WriteDateTimeRecord(w, d);
  WriteZoneRecord(w, z);
  ASSERT_EQ(w.size(), kDateTimeRecordSize + kZoneRecordSize);
  RecordReader r(w.data());
  DateTimeRecord d2;
  ZoneRecord z2;
  ReadDateTimeRecord(r, d2);
  ReadZoneRecord(r, z2);
  EXPECT_EQ(d2, d);
  EXPECT_EQ(z2, z);
}

}  // namespace
}  // namespace hy
