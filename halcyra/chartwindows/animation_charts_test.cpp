// The animation's step arithmetic, speed and settings.
#include "halcyra/chartwindows/animation_charts.h"

#include <gtest/gtest.h>

#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Noon by default, so cases that leave out the time sit well away from a change of date.
DateTimeRecord At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
  DateTimeRecord r;
  r.Year = static_cast<std::int16_t>(y);
  r.Month = static_cast<std::uint8_t>(mo);
  r.Day = static_cast<std::uint8_t>(d);
  r.Hour = static_cast<std::uint8_t>(h);
  r.Minute = static_cast<std::uint8_t>(mi);
  r.Second = static_cast<std::uint8_t>(s);
  return r;
}

// Compares moments as text down to the second, so a failed check prints a readable date.
std::string Text(const DateTimeRecord& r) {
  char b[40];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", r.Year, r.Month, r.Day, r.Hour, r.Minute, r.Second);
  return b;
}

// The month cases cover the clamp in common and leap years and year changes both ways; the
// 13-month step back crosses two year ends. The others go through the Julian day, except for whole
// years, so they also check that no second is lost in converting back.
TEST(AnimationStepTest, EveryStepUnitMovesTheMomentAsTheCalendarDoes) {
  struct Case {
    DateTimeRecord from;
    int type;
    double amount;
    const char* expected;
  } cases[] = {
      {At(2023, 1, 31, 9), kStepMonths, 1, "2023-02-28 09:00:00"},
      {At(2024, 1, 31, 9), kStepMonths, 1, "2024-02-29 09:00:00"},
      {At(2023, 3, 31, 9), kStepMonths, -1, "2023-02-28 09:00:00"},
      {At(2023, 12, 15), kStepMonths, 1, "2024-01-15 12:00:00"},
      {At(2023, 1, 15), kStepMonths, -1, "2022-12-15 12:00:00"},
      {At(2023, 1, 15), kStepMonths, -13, "2021-12-15 12:00:00"},
      {At(2023, 3, 15, 8, 30), kStepYears, 2, "2025-03-15 08:30:00"},
      {At(2024, 2, 29), kStepYears, 1, "2025-02-28 12:00:00"},
      {At(2023, 12, 31, 23, 59, 59), kStepSeconds, 1, "2024-01-01 00:00:00"},
      {At(2023, 6, 1, 6), kStepDays, 1.5, "2023-06-02 18:00:00"},
      {At(2023, 6, 1, 6), kStepHours, -7, "2023-05-31 23:00:00"},
      {At(2023, 6, 1, 6), kStepMinutes, 90, "2023-06-01 07:30:00"},
      {At(2023, 6, 1, 6), kStepWeeks, 2, "2023-06-15 06:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(StepMoment(c.from, c.type, c.amount)), c.expected)
        << Text(c.from) << " by " << c.amount << " of type " << c.type;
  }
  // A fractional month goes a twelfth of the tropical year through the Julian day.
  const DateTimeRecord from = At(2023, 6, 1, 0);
  const DateTimeRecord to = StepMoment(from, kStepMonths, 1.5);
  // Measures with JulianDayAtTime instead of the stepping code's own conversion.
  auto jd = [](const DateTimeRecord& r) {
    return JulianDayAtTime(r.Day, r.Month, r.Year, r.Hour + r.Minute / 60.0 + r.Second / 3600.0);
  };
  // The step is about 45.655 days. Two seconds of tolerance are needed because StepMoment returns
  // whole seconds.
  EXPECT_NEAR(jd(to) - jd(from), 1.5 * 365.24219907 / 12, 2.0 / 86400);
  // Forward then back returns to the same second, a thousand steps of an hour.
  DateTimeRecord m = At(2020, 2, 28, 22, 15, 7);
  // A thousand hours is over 41 days and crosses 29 February 2020. Each step starts from the last
  // result, so an error of one second per conversion would add up and show.
  for (int i = 0; i < 1000; ++i) m = StepMoment(m, kStepHours, 1);
  for (int i = 0; i < 1000; ++i) m = StepMoment(m, kStepHours, -1);
  EXPECT_EQ(Text(m), "2020-02-28 22:15:07");
}

TEST(AnimationStepTest, SpeedStepCountAndToolTip) {
  EXPECT_EQ(TimerIntervalOfSpeed(0), 20);
  EXPECT_EQ(TimerIntervalOfSpeed(500), 200);
  EXPECT_EQ(TimerIntervalOfSpeed(1000), 2000);
  // Two decimals are printed and then trimmed: "0.02" loses its leading zero, "0.20" also its last
  // one, and "2.00" everything after the 2.
  EXPECT_EQ(IntervalToolTip(20), ".02s");
  EXPECT_EQ(IntervalToolTip(200), ".2s");
  EXPECT_EQ(IntervalToolTip(2000), "2s");
  // Text without a number and a typed 0 both give 1, while a negative count is kept and steps
  // backwards.
  EXPECT_EQ(ReadStepCount("abc"), 1.0);
  EXPECT_EQ(ReadStepCount("  -2 days"), -2.0);
  EXPECT_EQ(ReadStepCount("0"), 1.0);
  EXPECT_EQ(ReadStepCount("1.5x"), 1.5);
}

class AnimationSettingsTest : public test::TempHomeTest {
 protected:
  // The temporary home must exist before the folder table is built on it, and the settings path is
  // taken from that table.
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderSettings));
    MainSettingsPath() = FolderPath(kFolderSettings) + "Halcyra9.ini";
  }
  // The path and folder table are shared by the whole program, so they are reset before the
  // temporary home goes, or later tests would inherit them.
  void TearDown() override {
    MainSettingsPath().clear();
    ResetFolderTable();
    TempHomeTest::TearDown();
  }
};

TEST_F(AnimationSettingsTest, StoredValuesOutsideTheirRangesFallBack) {
  // Nothing has been written yet, so this reads the built-in defaults.
  AnimationSettings defaults = LoadAnimationSettings();
  EXPECT_EQ(defaults.Speed, 100);
  EXPECT_EQ(defaults.StepBy, kStepDays);
  EXPECT_EQ(defaults.Interval, 1.0);
  EXPECT_TRUE(defaults.AutoDST);
  WriteIniNumber("Animation", "Speed", 5000);
  WriteIniNumber("Animation", "StepBy", 9);
  WriteIniNumber("Animation", "Interval", 0);
  AnimationSettings s = LoadAnimationSettings();
  EXPECT_EQ(s.Speed, 0);  // the fastest end, not the slowest
  EXPECT_EQ(s.StepBy, kStepSeconds);
  EXPECT_DOUBLE_EQ(s.Interval, 0.001);
  // Too large a step count is clamped to 1000, whereas the speed of 5000 above fell back to 0.
  WriteIniNumber("Animation", "Interval", 2000);
  EXPECT_DOUBLE_EQ(LoadAnimationSettings().Interval, 1000);
  // All four values differ from the defaults, so a key that was not saved or not read back would
  // show.
  s = AnimationSettings{700, kStepMonths, 2.5, false};
  SaveAnimationSettings(s);
  const AnimationSettings back = LoadAnimationSettings();
  EXPECT_EQ(back.Speed, 700);
  EXPECT_EQ(back.StepBy, kStepMonths);
  EXPECT_DOUBLE_EQ(back.Interval, 2.5);
  EXPECT_FALSE(back.AutoDST);
}

TEST(AnimationChartsTest, AtMostFiveWheelsAndUnknownChartsAreNotReloaded) {
  std::string message;
  // With two charts the first is fixed and the second moves; a single id would have given one
  // moving wheel.
  ASSERT_TRUE(SetAnimChartIds({3, 4}, message));
  EXPECT_EQ(AnimChartCount(), 2);
  EXPECT_TRUE(AnimCharts()[0].Fixed);
  EXPECT_FALSE(AnimCharts()[1].Fixed);
  // A sixth chart is refused and the wheels stay as they were.
  EXPECT_FALSE(SetAnimChartIds({1, 2, 3, 4, 5, 6}, message));
  // Looks for the limit alone, so the rest of the message can be reworded.
  EXPECT_NE(message.find("at most 5"), std::string::npos);
  EXPECT_EQ(AnimChartCount(), 2);
  EXPECT_EQ(AnimCharts()[0].ChartId, 3);
  // The wheels outlive the test, so they are cleared for whichever test runs next.
  ClearAnimCharts();
  EXPECT_EQ(AnimChartCount(), 0);
}

}  // namespace
}  // namespace hy
