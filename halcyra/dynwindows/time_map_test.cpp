// The time map's parts: the date scale's units and ticks, moving and deleting lines, the hit
// annotations, the row drawing's guard and height, the printed title and the colours.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynwindows/time_map_drawing.h"
#include "halcyra/dynwindows/time_map_lines.h"
#include "halcyra/dynwindows/time_map_output.h"
#include "halcyra/dynwindows/time_map_print.h"
#include "halcyra/dynwindows/time_map_scale.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Fixture whose tests work on program-wide data, report slot 0 and the time map model, so TearDown
// empties both before the base class takes the temporary home away. A test that left lines or hits
// behind would change the counts seen by the next one.
class TimeMapTest : public test::TempHomeTest {
 protected:
  void TearDown() override {
    DynamicReport(0).Clear();
    ClearTimeMapModel();
    TempHomeTest::TearDown();
  }
  // A report period in local time (zone offset 0).
  static DynamicReportClass& Period(double jd_start, double days) {
    // Slot 0 is reused by every call, so a second Period in one test replaces the first, and a
    // reference kept from the earlier call sees the new dates.
    DynamicReportClass& r = DynamicReport(0);
    r.Clear();
    r.SetPeriod(jd_start, jd_start + days, 2025);
    r.ApplyTimeZone(0);
    return r;
  }
  struct Scale {
    int days = 0, count = 0;
    std::vector<float> fractions;
  };
  // Paints the scale into a throwaway image only to collect what DrawTimemapScale reports through
  // its last three arguments; the pixels themselves are not examined.
  static Scale DrawScale(DynamicReportClass& r, int width = 600) {
    QImage image(width, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    MapOutput out(painter, false, GlyphFont(9), 0xFFFFFF);
    Scale s;
    DrawTimemapScale(r, false, 0, out, QRectF(0, 0, width, 40), s.days, s.fractions, s.count);
    return s;
  }
};

TEST_F(TimeMapTest, ScaleUnitFollowsThePeriodLength) {
  // The cases sit on both sides of each limit: unit 0 for one day, 1 up to 31 days, 2 up to 731, 3
  // up to 3653, then 4. The halves show rounding to the even day, since 1.5 and 2.5 both give 2.
  struct Case {
    double days;
    int whole;
    int unit;
  } cases[] = {{1, 1, 0}, {1.5, 2, 1}, {2.5, 2, 1}, {31, 31, 1}, {32, 32, 2}, {731, 731, 2},
               {732, 732, 3}, {3653, 3653, 3}, {3654, 3654, 4}};
  for (const Case& c : cases) {
    DynamicReportClass& r = Period(JulianDayAt0h(1, 1, 2025), c.days);
    const Scale s = DrawScale(r);
    EXPECT_EQ(s.days, c.whole) << c.days;
    EXPECT_EQ(TimemapScaleUnit(s.days), c.unit) << c.days;
    // Ticks are numbered from 1, so the list has one more entry than there are ticks, and entry 0
    // is not a tick.
    EXPECT_EQ(s.count + 1, static_cast<int>(s.fractions.size())) << c.days;
  }
  // Shorter than half a day: the hours of one day, never a division by zero.
  EXPECT_EQ(DrawScale(Period(JulianDayAt0h(1, 1, 2025), 0.3)).days, 1);
}

TEST_F(TimeMapTest, ScaleTicksFallOnWholeUnits) {
  // One day from 15:00: hours counted from midnight, ticks left of the scale kept.
  Scale s = DrawScale(Period(JulianDayAt0h(10, 3, 2025) + 15.0 / 24, 1));
  // Tick k stands at (k - 15) / 24 of the width. Tick 38 lies at 23/24 = 0.958 and is kept, while
  // tick 39 would lie at 1.0, past the 0.99 limit.
  EXPECT_EQ(s.count, 38);  // 1:00 .. 14:00 of the next day (f < 0.99)
  EXPECT_NEAR(s.fractions[1], -14.0 / 24, 1e-6);
  EXPECT_NEAR(s.fractions[15], 0.0, 1e-6);
  EXPECT_LT(s.fractions[38], 0.99);

  // A year from 1 January: the first of each month from February, not the first of the next year.
  s = DrawScale(Period(JulianDayAt0h(1, 1, 2025), 365));
  // The start itself gets no tick, and 1 January 2026 would fall at 1.0, which leaves February to
  // December. The last is 1 December, 334 days in.
  ASSERT_EQ(s.count, 11);
  EXPECT_NEAR(s.fractions[1], 31.0 / 365, 1e-6);
  EXPECT_NEAR(s.fractions[11], 334.0 / 365, 1e-6);

  // Ten days inside one month: a tick at every midnight.
  s = DrawScale(Period(JulianDayAt0h(5, 6, 2025), 10));
  EXPECT_EQ(s.count, 9);
  EXPECT_NEAR(s.fractions[3], 0.3, 1e-6);

  // Quarters and years.
  s = DrawScale(Period(JulianDayAt0h(15, 2, 2020), 1000));
  // The first quarter to begin after 15 February 2020 starts on 1 April, 46 days later in that
  // leap year, so the tick lies at 0.046.
  EXPECT_NEAR(s.fractions[1], (JulianDayAt0h(1, 4, 2020) - JulianDayAt0h(15, 2, 2020)) / 1000, 1e-6);
  s = DrawScale(Period(JulianDayAt0h(1, 1, 2000), 7305));
  // 7305 days are the twenty years 2000 to 2019 with their five leap days. Ticks fall on the New
  // Years of 2001 to 2019, the first after the 366 days of 2000.
  EXPECT_EQ(s.count, 19);
  EXPECT_NEAR(s.fractions[1], 366.0 / 7305, 1e-6);
}

TEST_F(TimeMapTest, MovedLinesCloseUpAndKeepTheirMarks) {
  TimeMapOrder order;
  // Seven lines give eight entries, because position 0 is kept for row zero and the lines count
  // from 1.
  ResetMapLineOrder(order, 7);
  order.LineMarked[5] = true;
  MoveMapLine(order, 5, 2);
  EXPECT_EQ(order.LineOrder, (std::vector<int>{0, 1, 5, 2, 3, 4, 6, 7}));
  EXPECT_TRUE(order.LineMarked[2]);
  EXPECT_FALSE(order.LineMarked[5]);
  MoveMapLine(order, 2, 5);
  EXPECT_EQ(order.LineOrder, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(order.LineMarked[5]);
  MoveMapLine(order, 3, 3);
  MoveMapLine(order, 0, 9);  // outside: nothing
  EXPECT_EQ(order.LineOrder, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(TimeMapTest, DeletingAsksAndCompactsTheOrder) {
  MapLineCount() = 5;
  TimeMapOrder order;
  ResetMapLineOrder(order, 5);
  // With nothing marked the user gets a message instead of a question, and the count stays as it
  // was.
  EXPECT_EQ(DeleteMarkedMapLines(order), 0);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Cannot Delete");
  EXPECT_EQ(MapLineCount(), 5);

  order.LineMarked[2] = order.LineMarked[4] = true;
  // The answer has to be queued before the call that opens the box. Cancelling must leave both the
  // count and the marks, so the user can try again with the same selection.
  messages().QueueAnswer(kIdCancel);
  EXPECT_EQ(DeleteMarkedMapLines(order), 0);
  EXPECT_EQ(messages().shown.back().title, "Confirm Deletion");
  EXPECT_EQ(messages().shown.back().prompt.rfind("2 lines have been selected for deletion.", 0), 0u);
  EXPECT_EQ(MapLineCount(), 5);
  EXPECT_TRUE(order.LineMarked[2]);

  // The move carries the marks along, so positions 3 and 5 are the marked ones now. After deletion
  // the survivors close up as 5, 1, 3 under their old line numbers, so a number in the order can
  // exceed the new count.
  MoveMapLine(order, 5, 1);  // 5, 1, 2*, 3, 4*
  EXPECT_EQ(DeleteMarkedMapLines(order), 2);
  EXPECT_EQ(MapLineCount(), 3);
  EXPECT_EQ(order.LineOrder[1], 5);
  EXPECT_EQ(order.LineOrder[2], 1);
  EXPECT_EQ(order.LineOrder[3], 3);
  for (bool m : order.LineMarked) EXPECT_FALSE(m);
}

TEST_F(TimeMapTest, HitDatesFollowThePeriodLength) {
  DynamicReportClass& r = Period(JulianDayAt0h(1, 1, 2025), 365);
  // 25 December 2025, 07:05:30 UT; the zone of the run is 0.
  const double jd = JulianDayAt0h(25, 12, 2025) + (7 + 5.5 / 60) / 24;
  r.StoreTransits(1, 1, 1, "X", 10, false, false, 10, false, false, 1, 1, jd, 1);
  // Up to 7 days the text is the clock time, with the 30 seconds dropped rather than rounded up.
  EXPECT_EQ(MapHitDateText(r, 1, 7, false), "7:05");
  EXPECT_EQ(MapHitDateText(r, 1, 8, false), "25/12");
  EXPECT_EQ(MapHitDateText(r, 1, 3650, true), "12/25");
  // Although it reads like the line above, this is month and year: the flag is false, which gave
  // day before month for 8 days, so 12/25 here means December 2025.
  EXPECT_EQ(MapHitDateText(r, 1, 3651, false), "12/25");
}

TEST_F(TimeMapTest, RowZeroDrawsNothingAndARowIsTwoTextLinesHigh) {
  DynamicReportClass& r = Period(JulianDayAt0h(1, 1, 2025), 365);
  r.PointSet().DynAlloc(2, false);
  r.PointSet().AddDynamicUserPoint(0, 6, 0, 0, 0, 0, 0, "Jupiter", "Jup", "");
  r.PointSet().RadixAlloc(2, false);
  r.PointSet().AddRadixUserPoint(0, 1, 0, 0, 0, 0, 0, "Sun", "Sun", "");
  r.StoreTransits(1, 1, 1, "X", 10, false, false, 10, false, false, 1, 1, JulianDayAt0h(1, 6, 2025), 1);
  r.SetTrHitNo(1, 11);
  // The group tables are program-wide, so they are reset as a whole before being filled. Their
  // lists count from 1 behind a leading 0; the start list holds 1 for the only group and 2 as the
  // bound after it.
  TransitGroupTables& t = TransitGroups();
  t = TransitGroupTables{};
  t.TransitGroupCount = 1;
  t.TransitGroupLineCount = 1;
  t.TransitGroupStart = {0, 1, 2};
  t.TransitGroupLines = {0, 1};

  TimeMapView view;
  ResetMapLineOrder(view.Order, 1);
  // These sizes must agree with each other: the time area runs from 150 for 450 pixels to the
  // right edge at 600, and the pitch is two text heights of 16.
  view.TextHeightX = 16;
  view.LinePitch = 32;
  view.MapWidth = 600;
  view.TimeLeft = 150;
  view.TimeWidth = 450;
  view.TimeRight = 600;
  view.PeriodDays = 365;
  QImage image(600, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  MapOutput out(painter, false, GlyphFont(9, true), 0xFFFFFF);
  double top = 10;
  DrawMapLine(r, view, out, false, 0, top, false, 0);
  EXPECT_EQ(top, 10);
  DrawMapLine(r, view, out, false, 1, top, true, 0);
  EXPECT_EQ(top, 10 + 2 * 16);
  painter.end();
  // The marked row is light cyan; the exact hit's marker stands at 1 June on the bar.
  EXPECT_EQ(image.pixelColor(5, 14), QColor(128, 255, 255));
  // 1 June is 151 days after 1 January, so the marker belongs at 150 + 450 * 151 / 365, which
  // truncates to 336.
  const int x = static_cast<int>(150 + 450 * (JulianDayAt0h(1, 6, 2025) - JulianDayAt0h(1, 1, 2025)) / 365);
  // Looks for a dark pixel within four columns of that place, so the test doesn't depend on the
  // marker's exact shape. The light cyan row has a lightness of 191 and can't pass for ink.
  bool ink = false;
  for (int dx = -4; dx <= 4; ++dx)
    for (int y = 12; y < 26; ++y) ink |= image.pixelColor(x + dx, y).lightness() < 100;
  EXPECT_TRUE(ink);
}

TEST_F(TimeMapTest, PrintedTitleTakesTheHeadersSecondAndThirdLines) {
  EXPECT_EQ(TimeMapTitle("one line"), "Time Map for");
  // The third line is taken only when a line break closes it, so here the title ends after the
  // separator.
  EXPECT_EQ(TimeMapTitle("Report\r\nAnna\r\nTransits"), "Time Map forAnna; ");
  EXPECT_EQ(TimeMapTitle("Report\r\nAnna\r\nTransits\r\nmore\r\n"), "Time Map forAnna; Transits");
}

TEST_F(TimeMapTest, DeviceColoursContrastWithTheBackground) {
  const std::uint32_t white = Rgb(255, 255, 255), black = 0, navy = Rgb(0, 0, 128);
  EXPECT_EQ(MapDeviceColor(black, white), black);
  // Black acts as ink and white as paper: on navy, black turns white, while white turns into the
  // navy background itself.
  EXPECT_EQ(MapDeviceColor(black, navy), white);
  EXPECT_EQ(MapDeviceColor(white, navy), navy);
  EXPECT_EQ(MapDeviceColor(Rgb(0, 0, 100), Rgb(20, 20, 20)), InverseBrightnessColour(Rgb(0, 0, 100)));
  EXPECT_EQ(MapDeviceColor(Rgb(255, 0, 0), white), Rgb(255, 0, 0));
  // With the last argument false, a colour that was kept on white above comes out as plain black.
  EXPECT_EQ(MapDeviceColor(Rgb(255, 0, 0), white, false), black);
}

}  // namespace
}  // namespace hy
