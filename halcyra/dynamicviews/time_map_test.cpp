// The time map's parts: the date scale's units and ticks, moving and deleting lines, the hit
// annotations, the row drawing's guard and height, the printed title and the colours.
#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
#include <QPainter>

#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamicviews/time_map_drawing.h"
#include "halcyra/dynamicviews/time_map_lines.h"
#include "halcyra/dynamicviews/time_map_output.h"
#include "halcyra/dynamicviews/time_map_print.h"
#include "halcyra/dynamicviews/time_map_scale.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class TimeMapTest : public test::TempHomeTest {
 protected:
  void TearDown() override {
    DynamicReport(0).Clear();
    ClearTimeMapModel();
    TempHomeTest::TearDown();
  }
  // A report period in local time (zone offset 0).
  static DynamicReportClass& Period(double jd_start, double days) {
    DynamicReportClass& r = DynamicReport(0);
    r.Clear();
    r.SetPeriod(jd_start, jd_start + days, 2025);
    r.ApplyTimeZone(0);
    return r;
  }
  struct Scale {
    int days = 0, count = 0;
    std::vector<float> fractions;
    std::vector<MapOutput::PrintedText> texts;
    // The labels that stand on the picture (those of intervals left of it fall outside).
    std::vector<QString> Labels(bool bold) const {
      std::vector<QString> out;
      for (const auto& t : texts)
        if (t.Bold == bold && t.X >= 0) out.push_back(t.Text);
      return out;
    }
  };
  static Scale DrawScale(DynamicReportClass& r, int width = 600) {
    QImage image(width, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    MapOutput out(painter, false, GlyphFont(9), 0xFFFFFF);
    Scale s;
    out.PrintLog = &s.texts;
    DrawTimemapScale(r, false, 0, out, QRectF(0, 0, width, 40), s.days, s.fractions, s.count);
    return s;
  }
};

TEST_F(TimeMapTest, ScaleUnitFollowsThePeriodLength) {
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
    EXPECT_EQ(s.count + 1, static_cast<int>(s.fractions.size())) << c.days;
  }
  // Shorter than half a day: the hours of one day, never a division by zero.
  EXPECT_EQ(DrawScale(Period(JulianDayAt0h(1, 1, 2025), 0.3)).days, 1);
}

TEST_F(TimeMapTest, ScaleTicksFallOnWholeUnits) {
  // One day from 15:00: hours counted from midnight, ticks left of the scale kept.
  Scale s = DrawScale(Period(JulianDayAt0h(10, 3, 2025) + 15.0 / 24, 1));
  EXPECT_EQ(s.count, 38);  // 1:00 .. 14:00 of the next day (f < 0.99)
  EXPECT_NEAR(s.fractions[1], -14.0 / 24, 1e-6);
  EXPECT_NEAR(s.fractions[15], 0.0, 1e-6);
  EXPECT_LT(s.fractions[38], 0.99);

  // A year from 1 January: the first of each month from February, not the first of the next year.
  s = DrawScale(Period(JulianDayAt0h(1, 1, 2025), 365));
  ASSERT_EQ(s.count, 11);
  EXPECT_NEAR(s.fractions[1], 31.0 / 365, 1e-6);
  EXPECT_NEAR(s.fractions[11], 334.0 / 365, 1e-6);

  // Ten days inside one month: a tick at every midnight.
  s = DrawScale(Period(JulianDayAt0h(5, 6, 2025), 10));
  EXPECT_EQ(s.count, 9);
  EXPECT_NEAR(s.fractions[3], 0.3, 1e-6);

  // Quarters and years.
  s = DrawScale(Period(JulianDayAt0h(15, 2, 2020), 1000));
  EXPECT_NEAR(s.fractions[1], (JulianDayAt0h(1, 4, 2020) - JulianDayAt0h(15, 2, 2020)) / 1000, 1e-6);
  s = DrawScale(Period(JulianDayAt0h(1, 1, 2000), 7305));
  EXPECT_EQ(s.count, 19);
  EXPECT_NEAR(s.fractions[1], 366.0 / 7305, 1e-6);
}

TEST_F(TimeMapTest, ScaleLabelsNameTheIntervalsAndTheLargerUnits) {
  // One day from 15:00: the first hour shown is 15, the hours run past 23, the date is written once,
  // centred between the left edge and midnight.
  Scale s = DrawScale(Period(JulianDayAt0h(10, 3, 2025) + 15.0 / 24, 1));
  std::vector<QString> small = s.Labels(false);
  ASSERT_FALSE(small.empty());
  EXPECT_EQ(small.front(), "15");
  for (const char* hour : {"23", "24", "25"}) EXPECT_NE(std::find(small.begin(), small.end(), hour), small.end()) << hour;
  std::vector<QString> large = s.Labels(true);
  ASSERT_EQ(large.size(), 1u);
  EXPECT_EQ(large[0].toStdString(), FormatDate(10, 3, 2025, 0, false));
  const auto& date = s.texts[static_cast<std::size_t>(
      std::find_if(s.texts.begin(), s.texts.end(), [](const auto& t) { return t.Bold; }) - s.texts.begin())];
  EXPECT_NEAR(date.X + date.Width / 2, 600 * 9.0 / 24 / 2, 1.0);

  // Ten days in June: the days, and "Jun 2025" once, after the period, centred over the scale.
  s = DrawScale(Period(JulianDayAt0h(5, 6, 2025), 10));
  small = s.Labels(false);
  EXPECT_EQ(small.front(), "5");
  EXPECT_EQ(small.back(), "14");
  large = s.Labels(true);
  ASSERT_EQ(large.size(), 1u);
  EXPECT_EQ(large[0], "Jun 2025");
  EXPECT_NEAR(s.texts.back().X + s.texts.back().Width / 2, 300, 1.0);

  // A year from 1 July: month names, the year that ends at January and once more at the end.
  s = DrawScale(Period(JulianDayAt0h(1, 7, 2024), 365));
  small = s.Labels(false);
  ASSERT_EQ(small.size(), 12u);
  EXPECT_EQ(small.front(), "Jul");
  EXPECT_EQ(small.back(), "Jun");
  EXPECT_EQ(s.Labels(true), (std::vector<QString>{"2024", "2025"}));
  // On a narrow picture names that do not fit their month are left out; the ticks stay.
  const Scale narrow = DrawScale(Period(JulianDayAt0h(1, 7, 2024), 365), 150);
  EXPECT_LT(narrow.Labels(false).size(), 12u);
  EXPECT_EQ(narrow.count, s.count);

  // Quarters and decades.
  s = DrawScale(Period(JulianDayAt0h(1, 1, 2020), 1096));
  small = s.Labels(false);
  EXPECT_EQ(small.front(), "Q1");
  EXPECT_EQ(small[1], "Q2");
  EXPECT_EQ(s.Labels(true).front(), "2020");
  s = DrawScale(Period(JulianDayAt0h(1, 1, 2000), 7305), 1200);
  small = s.Labels(false);
  EXPECT_EQ(small.front(), "00");
  EXPECT_EQ(small.back(), "19");
  EXPECT_EQ(s.Labels(true), (std::vector<QString>{"2000s", "2010s"}));
}

TEST_F(TimeMapTest, MovedLinesCloseUpAndKeepTheirMarks) {
  TimeMapOrder order;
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
  EXPECT_EQ(DeleteMarkedMapLines(order), 0);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Cannot Delete");
  EXPECT_EQ(MapLineCount(), 5);

  order.LineMarked[2] = order.LineMarked[4] = true;
  messages().QueueAnswer(kIdCancel);
  EXPECT_EQ(DeleteMarkedMapLines(order), 0);
  EXPECT_EQ(messages().shown.back().title, "Confirm Deletion");
  EXPECT_EQ(messages().shown.back().prompt.rfind("2 lines have been selected for deletion.", 0), 0u);
  EXPECT_EQ(MapLineCount(), 5);
  EXPECT_TRUE(order.LineMarked[2]);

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
  EXPECT_EQ(MapHitDateText(r, 1, 7, false), "7:05");
  EXPECT_EQ(MapHitDateText(r, 1, 8, false), "25/12");
  EXPECT_EQ(MapHitDateText(r, 1, 3650, true), "12/25");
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
  TransitGroupTables& t = TransitGroups();
  t = TransitGroupTables{};
  t.TransitGroupCount = 1;
  t.TransitGroupLineCount = 1;
  t.TransitGroupStart = {0, 1, 2};
  t.TransitGroupLines = {0, 1};

  TimeMapView view;
  ResetMapLineOrder(view.Order, 1);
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
  const int x = static_cast<int>(150 + 450 * (JulianDayAt0h(1, 6, 2025) - JulianDayAt0h(1, 1, 2025)) / 365);
  bool ink = false;
  for (int dx = -4; dx <= 4; ++dx)
    for (int y = 12; y < 26; ++y) ink |= image.pixelColor(x + dx, y).lightness() < 100;
  EXPECT_TRUE(ink);
}

TEST_F(TimeMapTest, StationRowShowsTheRetrogradeStretchInItsColour) {
  DynamicReportClass& r = Period(JulianDayAt0h(1, 1, 2025), 365);
  r.PointSet().DynAlloc(2, false);
  r.PointSet().AddDynamicUserPoint(0, 5, 0, 0, 0, 0, 0, "Mercury", "Mer", "");
  const double start = JulianDayAt0h(1, 1, 2025);
  r.StoreTransits(1, 0, 0, "R", 10, true, false, 0, false, false, 1, 0, start + 100, 1);
  r.StoreTransits(1, 0, 0, "D", 0, false, false, 0, false, false, 1, 0, start + 200, 1);
  TransitGroupTables& t = TransitGroups();
  t = TransitGroupTables{};
  t.TransitGroupCount = 1;
  t.TransitGroupLineCount = 2;
  t.TransitGroupStart = {0, 1, 3};
  t.TransitGroupLines = {0, 1, 2};
  const std::uint32_t saved = ColourTables().SignColours[13];
  ColourTables().SignColours[13] = Rgb(255, 0, 0);

  TimeMapView view;
  ResetMapLineOrder(view.Order, 1);
  view.TextHeightX = 16;
  view.LinePitch = 32;
  view.MapWidth = 515;
  view.TimeLeft = 150;
  view.TimeWidth = 365;
  view.TimeRight = 515;
  view.PeriodDays = 365;
  QImage image(515, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    MapOutput out(painter, false, GlyphFont(9, true), 0xFFFFFF);
    double top = 0;
    DrawMapLine(r, view, out, false, 1, top, false, 0);
    EXPECT_EQ(top, 32);
  }
  ColourTables().SignColours[13] = saved;
  // No numbered exact hit: the glyphs sit half a line lower, the lines through their middle.
  const int y = 16;
  EXPECT_EQ(image.pixelColor(170, y), QColor(Qt::black));     // direct before the station
  EXPECT_EQ(image.pixelColor(400, y), QColor(Qt::black));     // direct again after it
  EXPECT_EQ(image.pixelColor(150 + 150, y), QColor(Qt::red));  // retrograde between the two
}

TEST_F(TimeMapTest, EnteringAndLeavingBoundTheLine) {
  DynamicReportClass& r = Period(JulianDayAt0h(1, 1, 2025), 365);
  r.EnterLeave = true;
  r.PointSet().DynAlloc(2, false);
  r.PointSet().AddDynamicUserPoint(0, 8, 0, 0, 0, 0, 0, "Saturn", "Sat", "");
  r.PointSet().RadixAlloc(2, false);
  r.PointSet().AddRadixUserPoint(0, 1, 0, 0, 0, 0, 0, "Sun", "Sun", "");
  const double start = JulianDayAt0h(1, 1, 2025);
  // Line 1: entering, exact, leaving inside the period. Line 2: in orb at the start, exact, still
  // in orb at the end.
  for (auto [sym, day] : {std::pair{"E", 50}, {"X", 100}, {"L", 150}, {"X", 300}})
    r.StoreTransits(1, 1, 1, sym, 10, false, false, 10, false, false, 1, 1, start + day, 1);
  r.SetTrHitNo(2, 11);
  r.SetTrHitNo(4, 11);
  TransitGroupTables& t = TransitGroups();
  t = TransitGroupTables{};
  t.TransitGroupCount = 2;
  t.TransitGroupLineCount = 4;
  t.TransitGroupStart = {0, 1, 4, 5};
  t.TransitGroupLines = {0, 1, 2, 3, 4};

  TimeMapView view;
  ResetMapLineOrder(view.Order, 2);
  view.TextHeightX = 16;
  view.LinePitch = 32;
  view.MapWidth = 515;
  view.TimeLeft = 150;
  view.TimeWidth = 365;
  view.TimeRight = 515;
  view.PeriodDays = 365;
  view.AnnotationType = 1;  // dates: exact hits get theirs, entering and leaving only when asked
  QImage image(515, 70, QImage::Format_RGB32);
  image.fill(Qt::white);
  std::vector<MapOutput::PrintedText> texts;
  {
    QPainter painter(&image);
    MapOutput out(painter, false, GlyphFont(9, true), 0xFFFFFF);
    out.PrintLog = &texts;
    double top = 0;
    DrawMapLine(r, view, out, false, 1, top, false, 0);
    DrawMapLine(r, view, out, false, 2, top, false, 0);
  }
  auto ink = [&](int x, int y) { return image.pixelColor(x, y) != QColor(Qt::white); };
  const int y1 = 8, y2 = 32 + 8;
  EXPECT_FALSE(ink(175, y1));  // before entering
  EXPECT_TRUE(ink(225, y1));   // entering to exact
  EXPECT_TRUE(ink(275, y1));   // exact to leaving
  EXPECT_FALSE(ink(330, y1));  // after leaving
  EXPECT_TRUE(ink(160, y2));   // in orb from the start
  EXPECT_TRUE(ink(500, y2));   // to the end
  int dates = 0;
  for (const auto& p : texts) dates += p.Text.contains('/');
  EXPECT_EQ(dates, 2);  // the two exact hits
}

TEST_F(TimeMapTest, PrintedTitleTakesTheHeadersSecondAndThirdLines) {
  EXPECT_EQ(TimeMapTitle("one line"), "Time Map for");
  EXPECT_EQ(TimeMapTitle("Report\r\nAnna\r\nTransits"), "Time Map forAnna; ");
  EXPECT_EQ(TimeMapTitle("Report\r\nAnna\r\nTransits\r\nmore\r\n"), "Time Map forAnna; Transits");
}

TEST_F(TimeMapTest, DeviceColoursContrastWithTheBackground) {
  const std::uint32_t white = Rgb(255, 255, 255), black = 0, navy = Rgb(0, 0, 128);
  EXPECT_EQ(MapDeviceColor(black, white), black);
  EXPECT_EQ(MapDeviceColor(black, navy), white);
  EXPECT_EQ(MapDeviceColor(white, navy), navy);
  EXPECT_EQ(MapDeviceColor(Rgb(0, 0, 100), Rgb(20, 20, 20)), InverseBrightnessColour(Rgb(0, 0, 100)));
  EXPECT_EQ(MapDeviceColor(Rgb(255, 0, 0), white), Rgb(255, 0, 0));
  EXPECT_EQ(MapDeviceColor(Rgb(255, 0, 0), white, false), black);
}

}  // namespace
}  // namespace hy
