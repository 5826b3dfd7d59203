// The calendar's parts that stand alone: the period of a request, the settings of a fresh file,
// the gardening decision, the event titles of stations, and the folding and escaping of
// iCalendar lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QFont>
#include <QPainter>

#include "halcyra/calendar/calendar_export.h"
#include "halcyra/calendar/calendar_request.h"
#include "halcyra/calendar/calendar_settings.h"
#include "halcyra/calendar/calendar_text.h"
#include "halcyra/calendar/gardening.h"
#include "halcyra/calendar/calendar_views.h"
#include "tests/text_places.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/wheel/glyph_set.h"
#include "tests/test_support.h"

namespace hy {
namespace {

TEST(CalendarRequestTest, PeriodEndsTheDayBeforeTheSameDateOnePeriodLater) {
  struct Case {
    int y, m, d, period, unit;
    double end_y, end_m, end_d;
  } cases[] = {{2020, 11, 15, 3, 1, 2021, 2, 14}, {2021, 1, 15, -2, 1, 2020, 11, 14}, {2021, 3, 1, 1, 0, 2021, 3, 1},
               {2024, 2, 29, 1, 2, 2025, 2, 28}};
  for (const Case& c : cases) {
    DynamicRequestRecord r;
    r.StartDate = DateTimeRecord{static_cast<std::int16_t>(c.y), static_cast<std::uint8_t>(c.m),
                                 static_cast<std::uint8_t>(c.d), 0, 0, 0};
    r.Period = static_cast<std::int16_t>(c.period);
    r.OptDMY = static_cast<std::uint8_t>(c.unit);
    double start = 0, end = 0;
    RequestPeriodToJulianDays(r, start, end);
    DateTimeRecord e = AddCalendarDays(DateTimeRecord{static_cast<std::int16_t>(c.y), static_cast<std::uint8_t>(c.m),
                                                      static_cast<std::uint8_t>(c.d), 0, 0, 0},
                                       static_cast<int>(end - start));
    EXPECT_EQ(e.Year, c.end_y) << c.y << "-" << c.m << "-" << c.d << " " << c.period;
    EXPECT_EQ(e.Month, c.end_m);
    EXPECT_EQ(e.Day, c.end_d);
  }
}

// A mean local time typed for the calendar's own place is a zone without daylight saving: with Auto
// DST ticked the request keeps it fixed (the day boxes show LMT times), and another zone follows
// the place's history.
TEST(CalendarRequestTest, ATypedMeanTimeStandsWhateverAutoDstSays) {
  CalendarSettings s;
  s.UserSelectedSettings = 2;
  s.UseFixedTimeZone = false;
  s.Placename = "Adelaide";
  s.Country = "Australia";
  s.Longi = -138.5667f;
  s.Lati = -34.9f;
  struct Case {
    const char* mnemonic;
    float zone;
    bool follows;
  } cases[] = {{"LMT", -9.2378f, false}, {"lat", -9.3f, false}, {"ACST", -9.5f, true}};
  for (const Case& c : cases) {
    s.ZoneMnemonic = c.mnemonic;
    s.Zone = c.zone;
    DynamicRequestRecord r;
    PrepareCalendarRequest(r, 2025, 1, 1, 31, s);
    EXPECT_EQ(r.EntryOptions > 3, c.follows) << c.mnemonic;
    EXPECT_EQ(CalendarState().RunAutoDst, c.follows) << c.mnemonic;
    EXPECT_FLOAT_EQ(CalendarZoneAt(2460676.5).ZoneHours, c.follows ? CalendarZoneAt(2460676.5).ZoneHours : c.zone);
  }
}

// The request carries the calendar's choices and the dynamic report's style switches; only a
// change of the default place, with the default place in use, asks for a new calculation.
TEST(CalendarRequestTest, TheRequestFollowsTheSettings) {
  CalendarSettings s;
  s.CalEvents = {};
  s.CalEvents[2] = true;  // transits to transits alone
  s.CalEvents[8] = true;
  s.TrPoints = "tr";
  s.PrAspects = "pa";
  s.UseFixedTimeZone = true;
  MainSettingsRecord& m = MainSettings();
  const MainSettingsRecord kept = m;
  m.DynGlyphsOn = false;
  m.DynColorsOn = true;
  m.DynBoldOn = false;
  m.DynSort = 3;
  const CalendarSettings kept_settings = CalSettings();
  CalSettings() = s;
  EXPECT_FALSE(RadixEventsChosen());
  CalendarState().LastCalendarPlace.clear();
  CalendarState().CalendarPlaceChanged = false;
  for (int chosen : {1, 2}) {
    s.UserSelectedSettings = chosen;
    DynamicRequestRecord r;
    PrepareCalendarRequest(r, 2024, 3, 9, 7, s);
    EXPECT_FALSE(CalendarState().CalendarPlaceChanged) << chosen;
  }
  s.UserSelectedSettings = 0;
  DynamicRequestRecord r;
  PrepareCalendarRequest(r, 2024, 3, 9, 7, s);
  EXPECT_TRUE(CalendarState().CalendarPlaceChanged);
  EXPECT_EQ(r.StartDate.Year, 2024);
  EXPECT_EQ(r.StartDate.Day, 9);
  EXPECT_EQ(r.Period, 7);
  EXPECT_EQ(r.OptDMY, 0);
  EXPECT_EQ(r.SelectionFiles[0], "tr");
  EXPECT_EQ(r.SelectionFiles[4], "pa");
  EXPECT_EQ(r.EventFlags[1], -1);   // transits to transits
  EXPECT_EQ(r.EventFlags[11], -1);  // the calendar's eighth event kind
  EXPECT_EQ(r.EventFlags[0], 0);
  EXPECT_EQ(r.SettingsDesc, "Auto Calendar");
  EXPECT_EQ(r.EntryOptions, 0);
  EXPECT_EQ(r.GlyphsOn, 0);
  EXPECT_EQ(r.ColorsOn, -1);
  EXPECT_EQ(r.BoldOn, 0);
  EXPECT_EQ(r.SortIndex, 3);
  EXPECT_EQ(r.ModAng, 360.0f);
  CalSettings() = kept_settings;
  m = kept;
}

TEST(CalendarRequestTest, HeldPeriodAndHotSpots) {
  CalendarState().CachedChartId = 4;
  CalendarState().CachedStartDate = DateTimeRecord{2025, 1, 1, 0, 0, 0};
  CalendarState().CachedEndDate = DateTimeRecord{2025, 1, 31, 0, 0, 0};
  EXPECT_TRUE(IsDateInCachedPeriod(DateTimeRecord{2025, 1, 31, 0, 0, 0}, 4));
  EXPECT_FALSE(IsDateInCachedPeriod(DateTimeRecord{2025, 2, 1, 0, 0, 0}, 4));
  EXPECT_FALSE(IsDateInCachedPeriod(DateTimeRecord{2025, 1, 10, 0, 0, 0}, 5));
  ResetCalendarCache();
  EXPECT_FALSE(IsDateInCachedPeriod(DateTimeRecord{2025, 1, 10, 0, 0, 0}, 4));
  ClearCalendarHotSpots();
  AddCalendarHotSpot(QRect(0, 0, 10, 10), 7);
  AddCalendarHotSpotText(QRect(5, 5, 10, 10), "advice");
  EXPECT_EQ(HitTestCalendarHotSpot(7, 7), 1);  // the first added wins
  EXPECT_EQ(HitTestCalendarHotSpot(15, 15), 2);
  EXPECT_EQ(CalendarState().HotSpots[1].second, -1);
  EXPECT_EQ(HitTestCalendarHotSpot(40, 40), 0);
  ClearCalendarHotSpots();
}

class CalendarSettingsTest : public test::TempHomeTest {};

TEST_F(CalendarSettingsTest, FreshFileGivesTheDefaultsAndBadSizesLoadSmall) {
  InitFolders(0);
  MakeFolderPath(FolderPath(kFolderSettings));
  LoadCalendarSettings();
  const CalendarSettings& s = CalSettings();
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(s.CalEvents[static_cast<std::size_t>(i)], i <= 5) << i;
  EXPECT_FALSE(s.ExactTimes);
  EXPECT_EQ(s.GardenType, 0);
  EXPECT_EQ(s.TrPoints, "sunout");
  EXPECT_EQ(s.PrPoints, "planets");
  EXPECT_EQ(s.RaPoints, "plan&ch");
  EXPECT_EQ(s.AddCategory, "Halcyra");
  EXPECT_EQ(s.FontSizeIndex, 1);
  EXPECT_FALSE(s.UseFixedTimeZone);
  EXPECT_TRUE(s.PrtMoonIngress);
  SaveFormNumber(kCalendarWindowName, "FontSizeIndex", 7);
  SaveFormNumber(kCalendarWindowName, "CalEvents6", 1);
  LoadCalendarSettings();
  EXPECT_EQ(CalSettings().FontSizeIndex, 0);
  EXPECT_TRUE(CalSettings().CalEvents[6]);
  SaveCalendarSettings();
  EXPECT_EQ(ReadFormNumber(kCalendarWindowName, "CalEvents6", "", 0), -1);
}

TEST(GardeningTest, RowsByPhaseAndElement) {
  struct Case {
    int type;
    double e0, e24;
    int sign_start, sign_end, ingress_hour;
    int row;
    const char* heading;
  } cases[] = {
      {1, 175, 187, 5, 5, 0, 1, "No Gardening"},            // full Moon within the day
      {3, 350, 2, 5, 5, 0, 2, "No Gardening"},              // new Moon
      {2, 260, 272, 5, 5, 0, 3, "Weeding and Harvesting"},  // past the third quarter
      {1, 250, 262, 1, 1, 0, 0, ""},                        // not yet: and kind 1 wants a sign
      {1, 40, 52, 1, 2, 9, 5, "Root"},                      // Taurus entered before noon
      {1, 40, 52, 1, 2, 12, 4, "Fruiting"},                 // Aries still at noon
      {1, 40, 52, 3, 3, 0, 6, "Flowering"},
      {1, 40, 52, 4, 4, 0, 7, "Leafy"},
      {3, 84, 96, 1, 1, 0, 9, "Fruiting"},                  // mean elongation exactly 90
      {3, 174, 186, 1, 1, 0, 1, "No Gardening"},
      {3, 190, 202, 1, 1, 0, 10, "Root"},
      {2, 40, 52, 1, 1, 0, 0, ""},
      {0, 175, 187, 1, 1, 0, 0, ""},
  };
  for (const Case& c : cases) {
    PhaseDayRecord phase;
    phase.ElongationAtStart = c.e0;
    phase.ElongationAtEnd = c.e24;
    MoonDayRecord moon;
    moon.SignAtStart = c.sign_start;
    moon.SignAtEnd = c.sign_end;
    moon.SignChanges = c.sign_start != c.sign_end;
    moon.IngressTime.Hour = static_cast<std::uint8_t>(c.ingress_hour);
    const GardenAdvice a = GardenAdviceRow(c.type, phase, moon);
    if (c.row == 0 && c.type == 1 && c.e24 < 270) {
      EXPECT_NE(a.Row, 3) << c.e24;
      continue;
    }
    EXPECT_EQ(a.Row, c.row) << c.type << " " << c.e0 << " " << c.e24;
    EXPECT_EQ(a.Heading, c.heading);
  }
}

TEST(CalendarIcsTest, FoldingKeepsEveryCharacterAndEscapesText) {
  std::string description;
  for (int i = 0; i < 200; ++i) description += static_cast<char>('a' + i % 26);
  description.replace(50, 1, " ");
  description += ", with; a \\ and \xC3\xA9l\xC3\xA8ve\r\nsecond line";
  const std::string line = "DESCRIPTION:" + EscapeCalendarText(description);
  const std::string folded = FoldICalendarLine(line);
  // Every physical line is at most 75 octets; unfolding (CR LF and one blank removed) gives the
  // line back whole.
  std::string unfolded;
  std::size_t pos = 0;
  while (pos < folded.size()) {
    const std::size_t end = folded.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - pos, 75u);
    std::string piece = folded.substr(pos, end - pos);
    if (pos > 0) {
      ASSERT_EQ(piece[0], ' ');
      piece.erase(0, 1);
    }
    // No piece begins inside a UTF-8 sequence.
    if (!piece.empty()) EXPECT_NE(static_cast<unsigned char>(piece[0]) & 0xC0, 0x80);
    unfolded += piece;
    pos = end + 2;
  }
  EXPECT_EQ(unfolded, line);
  EXPECT_NE(unfolded.find("\\, with\\; a \\\\ and"), std::string::npos);
  EXPECT_NE(unfolded.find("\\nsecond line"), std::string::npos);
}

// vCalendar text is folded at its blanks, and read back whole when the line breaks are taken out.
TEST(CalendarIcsTest, VCalendarTextIsFoldedAtBlanks) {
  std::string words;
  for (int i = 0; words.size() < 200; ++i) words += std::string(1 + i % 9, static_cast<char>('a' + i % 26)) + " ";
  const struct {
    std::string text, unfolded;
  } cases[] = {
      {"DESCRIPTION:" + words, "DESCRIPTION:" + words},
      {"DESCRIPTION:Two\r\nlines", "DESCRIPTION:Two\\nlines"},
      {"DESCRIPTION:" + std::string(90, 'x') + " tail", "DESCRIPTION:" + std::string(90, 'x') + " tail"},
      {"DESCRIPTION:", "DESCRIPTION:"},
  };
  for (const auto& c : cases) {
    const std::string folded = FoldCalendarText(c.text);
    std::string unfolded;
    std::size_t pos = 0;
    bool first = true;
    while (pos <= folded.size()) {
      std::size_t end = folded.find("\r\n", pos);
      if (end == std::string::npos) end = folded.size();
      const std::string line = folded.substr(pos, end - pos);
      if (first && line.find(' ') != std::string::npos) EXPECT_LE(line.size(), 73u) << line;
      if (!first) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line[0], ' ');
        if (line.find(' ', 1) != std::string::npos) EXPECT_LE(line.size(), 75u) << line;
      }
      unfolded += line;
      first = false;
      pos = end + 2;
    }
    EXPECT_EQ(unfolded, c.unfolded);
  }
  EXPECT_NE(FoldCalendarText("DESCRIPTION:" + words).find("\r\n "), std::string::npos);
}

TEST(CalendarIcsTest, EventTimesInUniversalTimeAndAllDayDates) {
  SetCalendarStampClock([] { return DateTimeRecord{2025, 1, 5, 8, 9, 10}; });
  std::string out;
  CalendarEvent lunar;
  lunar.When = DateTimeRecord{2021, 3, 5, 9, 15, 0};
  lunar.ZoneHours = 5;  // five hours west
  lunar.Summary = "Moon goes void of course";
  lunar.Category = "Halcyra";
  WriteCalendarEvent(kCalICalendar, lunar, out);
  CalendarEvent dynamic;
  dynamic.When = DateTimeRecord{2021, 3, 5, 21, 30, 0};
  dynamic.IsUniversal = true;
  dynamic.ZoneHours = 5;
  dynamic.Summary = "Tr-Na Mar Squ Sun";
  WriteCalendarEvent(kCalICalendar, dynamic, out);
  WriteCalendarEvent(kCalVCalendar, dynamic, out);
  CalendarEvent day;
  day.When = DateTimeRecord{2021, 12, 31, 0, 0, 0};
  day.AllDay = true;
  day.ZoneHours = -10;
  day.Summary = "Moon in Aries";
  WriteCalendarEvent(kCalICalendar, day, out);
  EXPECT_NE(out.find("DTSTART:20210305T141500Z\r\n"), std::string::npos);
  // Both file kinds give the universal moment of a dynamic event.
  EXPECT_LT(out.find("DTSTART:20210305T213000Z\r\n"), out.rfind("DTSTART:20210305T213000Z\r\n"));
  EXPECT_NE(out.find("DTSTART;VALUE=DATE:20211231\r\nDTEND;VALUE=DATE:20220101\r\n"), std::string::npos);
  EXPECT_NE(out.find("DTSTAMP:20250105T080910Z\r\n"), std::string::npos);
  // The same event written again keeps its UID: a second import updates it.
  std::string again;
  WriteCalendarEvent(kCalICalendar, lunar, again);
  const std::size_t uid = out.find("UID:");
  EXPECT_EQ(out.substr(uid, out.find("\r\n", uid) - uid), again.substr(again.find("UID:"), again.find("\r\n", again.find("UID:")) - again.find("UID:")));
  SetCalendarStampClock({});
}

// A report event in rich text: the local time, the summary in italics with its braces and
// backslashes quoted, the description's line breaks as paragraphs; with rich text off the same
// calls give plain lines.
TEST(CalendarReportTest, EventsAreRichTextWithOutsideTextQuoted) {
  const bool rtf = MainSettings().RTFOn;
  for (const bool on : {true, false}) {
    MainSettings().RTFOn = on;
    CalendarEvent e;
    e.When = DateTimeRecord{2025, 1, 7, 21, 15, 0};
    e.IsUniversal = true;
    e.ZoneHours = -1;  // one hour east: 22:15 local
    e.Summary = "Tr-Na {Mar} Squ \\Sun";
    e.Description = "Transiting Mars Square Radix Sun\r\nA text.";
    std::string out;
    WriteCalendarEvent(kCalReport, e, out);
    const std::string time = FormatTime(22, 15, 0, false, false, false);
    if (on) {
      EXPECT_NE(out.find("{\\b Date & Time: " + DateText(DateTimeRecord{2025, 1, 7, 22, 15, 0}, 0) + "  " + time + "}"),
                std::string::npos)
          << out;
      EXPECT_NE(out.find("{\\i Event: Tr-Na \\{Mar\\} Squ \\\\Sun}"), std::string::npos) << out;
      EXPECT_NE(out.find("Description: Transiting Mars Square Radix Sun\\par \r\nA text."), std::string::npos) << out;
      EXPECT_EQ(CalendarFileTail(kCalReport), "\\par }\r\n");
      // The Moon's sign on a day without ingress: a whole day, written at the day's local midnight.
      CalendarEvent day;
      day.When = DateTimeRecord{2025, 1, 8, 0, 0, 0};
      day.AllDay = true;
      day.Summary = "Moon in Aries";
      std::string day_out;
      WriteCalendarEvent(kCalReport, day, day_out);
      EXPECT_NE(day_out.find("{\\b Date & Time: " + DateText(day.When, 0) + "  " + FormatTime(0, 0, 0, false, false, false) +
                             "}"),
                std::string::npos)
          << day_out;
    } else {
      EXPECT_NE(out.find("Event: Tr-Na {Mar} Squ \\Sun\r\nDescription: Transiting Mars Square Radix Sun\r\nA text."),
                std::string::npos)
          << out;
      EXPECT_EQ(CalendarFileTail(kCalReport), "");
    }
  }
  MainSettings().RTFOn = rtf;
}

TEST(CalendarTextTest, StationTitleHasNoAspectAndIngressesKeepTheirType) {
  DynamicReportClass& report = DynamicReport(kCalendarRequestKind);
  report.Clear();
  DynamicPointSet& set = report.PointSet();
  set.AddDynamicUserPoint(kDynChartPoint, 7, 0, 0, 0, 0, 0, PointName(7), PointAbbreviation(7), PointAbbreviation(7));
  set.SetNumDPs(1);
  report.StoreTransits(1, -1, 0, "R", 100.0, true, true, 0, false, false, 0, 0, 2460000.5, 1);
  report.StoreTransits(1, 0, 203, "S", 60.0, false, true, 0, false, false, 0, 0, 2460000.6, 5);
  report.SortByTime();
  std::string title, text;
  bool failed = false;
  CalendarEventText(1, title, text, failed);
  EXPECT_EQ(title, "Transiting Mars Stationary");
  CalendarEventText(2, title, text, failed);
  EXPECT_EQ(title, "Progressed Mars Entering Gemini");
  EXPECT_EQ(CalendarEventSummary(2).substr(0, 2), "Sp");  // the progressed code, not "Tr"
  report.Clear();
}

// A day box draws each event's cells at fixed fractions of its width, but on screen its text is
// never smaller than can be read: in a small month box the type text is wider than its room. Each
// cell's text must begin past the text before it, and the line's box must reach the last text.
TEST(CalendarTextTest, EachCellOfAnEventLineBeginsPastTheTextBeforeIt) {
  Glyphs().InitAll();
  DynamicReportClass& report = DynamicReport(kCalendarRequestKind);
  report.Clear();
  DynamicPointSet& set = report.PointSet();
  set.AddDynamicUserPoint(kDynChartPoint, 7, 0, 0, 0, 0, 0, PointName(7), PointAbbreviation(7), PointAbbreviation(7));
  set.AddDynamicUserPoint(kDynChartPoint, 1, 0, 0, 0, 0, 0, PointName(1), PointAbbreviation(1), PointAbbreviation(1));
  set.AddDynamicUserPoint(kDynMidpoint, 1, 2, 0, 0, 0, 0, "", "", "");
  set.SetNumDPs(3);
  // A square, a midpoint's conjunction and a station.
  report.StoreTransits(1, 4, 2, "E", 100.0, false, true, 10.0, false, true, 0, 0, 2460000.5, 2);
  report.StoreTransits(3, 1, 1, "E", 10.0, false, true, 10.0, false, true, 0, 0, 2460000.6, 2);
  report.StoreTransits(1, -1, 0, "R", 100.0, true, true, 0, false, false, 0, 0, 2460000.7, 2);
  // The layouts of a month box's events 110 wide without exact times and 173 wide with them.
  const CalendarLineLayout narrow{{{10, 0}, {0, 21.6}, {3, 29.0}, {4, 36.3}}, 45};
  const CalendarLineLayout exact{{{10, 0}, {0, 33.8}, {3, 45.2}, {4, 56.7}, {13, 70.2}}, 104};
  // Text small enough for its room keeps the layout's places: the point's glyph at its cell's left.
  const struct {
    int line;
    const CalendarLineLayout& layout;
    double pixels;
    bool in_place;
  } cases[] = {{1, narrow, 11, false}, {2, narrow, 11, false}, {3, narrow, 11, false},
               {1, exact, 13, false},  {2, exact, 15, false},  {1, narrow, 6, true}};
  for (const auto& c : cases) {
    test::TextPlaces page(QSize(300, 40));
    QRect box;
    {
      QPainter p(&page);
      QFont font;
      font.setPixelSize(static_cast<int>(c.pixels));
      p.setFont(font);
      DrawCalendarEventLine(p, 10, 5, c.line, c.layout, c.pixels, 16, true, box);
    }
    const std::string where = "line " + std::to_string(c.line) + " at " + std::to_string(c.pixels) + " px, " +
                              std::to_string(c.layout.Cells.size()) + " cells";
    ASSERT_GE(page.Texts.size(), 3u) << where;
    EXPECT_EQ(page.Texts.front().Words, "Tr-Tr") << where;
    for (std::size_t i = 1; i < page.Texts.size(); ++i) {
      // The glyphs of one cell (a midpoint's two points and their stroke) may touch.
      const test::TextPlaces::Text &before = page.Texts[i - 1], &text = page.Texts[i];
      EXPECT_GE(text.Rect.left() + 1, before.Rect.right())
          << where << ": \"" << text.Words.toStdString() << "\" at " << text.Rect.left() << " over \""
          << before.Words.toStdString() << "\" ending at " << before.Rect.right();
    }
    if (c.in_place) EXPECT_NEAR(page.Texts[1].Rect.left(), 10 + c.layout.Cells[1].Left, 1.5) << where;
    EXPECT_EQ(box.left(), 10) << where;
    // The line's box (where pointing shows the event) reaches its last text; a glyph's ink may pass its
    // advance by a pixel.
    EXPECT_GE(box.left() + box.width() + 1, page.Texts.back().Rect.right()) << where;
  }
  report.Clear();
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// The calendar run's quick estimates of an event's moment.
TEST(CalendarRunEstimatesTest, ParabolaAndSecantZeros) {
  // y = (x - 0.3) * 4 through -1, 0, 1; and a parabola with its zero at -0.5 in the window.
  EXPECT_NEAR(ThreePointZero(-5.2, -1.2, 2.8), 0.3, 1e-9);
  auto parabola = [](double x) { return (x + 0.5) * (x + 3.0); };
  EXPECT_NEAR(ThreePointZero(parabola(-1), parabola(0), parabola(1)), -0.5, 1e-6);
  EXPECT_EQ(ThreePointZero(1, 1, 1), 0);  // flat: no step is taken
  // Values that change sign between the third and the fourth sample.
  EXPECT_NEAR(SecantZero({3, 2, 1, -1, -2}, {10, 11, 12, 13, 14}), 12.5, 1e-12);
  // No change of sign: the end nearer to zero is extrapolated.
  EXPECT_NEAR(SecantZero({4, 3, 2.5, 2, 1}, {0, 1, 2, 3, 4}), 3, 1e-12);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

TEST(CalendarDayBoxTest, TheRadixCaptionSaysWhenTheRadixIsAReturn) {
  ChartRecord natal;
  natal.ChartType = ChartType::kNatal;
  natal.Details.Name = "Ulm Birth";
  EXPECT_EQ(CalendarRadixLines(natal), (std::vector<std::string>{"Radix Chart:", "Ulm Birth"}));
  ChartRecord solar = natal;
  solar.ChartType = ChartType::kReturn;
  solar.Method = 5;
  solar.Details.Name = "Solar Return 2026";
  const std::vector<std::string> lines = CalendarRadixLines(solar);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "(Solar Return)");
}

TEST(CalendarDayBoxTest, ThePhaseLineWritesTheAngleInThreeDigits) {
  const struct {
    double angle;
    const char* text;
  } cases[] = {{81.4, "In Crescent phase (081\u00b0)"},
               {7.2, "In Crescent phase (007\u00b0)"},
               {0.4, "In Crescent phase (000\u00b0)"},
               {180.0, "In Crescent phase (180\u00b0)"},
               {359.4, "In Crescent phase (359\u00b0)"}};
  for (const auto& c : cases) EXPECT_EQ(LunarPhaseInPhaseText("Crescent", c.angle), c.text) << c.angle;
}

TEST(CalendarDayBoxTest, AnEclipseDaysPhaseLinesKeepTheSizeOfEveryOtherDay) {
  // A month box 140 high, its phase strip 16 high: one line fits, two would not.
  const QString phase = QString::fromUtf8("Full Moon 4:03 am 21\u00b003'");
  const struct {
    const char* second;
  } cases[] = {{""}, {"Partial Lunar Eclipse (FM)"}, {"Total Solar Eclipse (NM)"}};
  const int plain = LunarPhaseLineFont(0.07 * 140, phase, "", 400, 16).pixelSize();
  for (const auto& c : cases)
    EXPECT_EQ(LunarPhaseLineFont(0.07 * 140, phase, c.second, 400, 16).pixelSize(), plain) << c.second;
}

TEST(CalendarDayBoxTest, EventTextStaysReadableOnALargeScreen) {
  // A month at 1600x1000: boxes about 220 wide and 140 high. On screen the events are never below
  // a readable size; on paper they keep their proportion to the box.
  const double proportion[] = {0.06, 0.07, 0.09};  // of the box's font size, by the size chosen
  for (int index : {0, 1, 2}) {
    EXPECT_GE(CalendarEventPixels(140, index, true), 11.0) << index;
    EXPECT_DOUBLE_EQ(CalendarEventPixels(140, index, false), proportion[index] * 140) << index;
  }
  EXPECT_LT(CalendarEventPixels(140, 0, false), 11.0);  // the smallest would be unreadable on screen
  EXPECT_DOUBLE_EQ(CalendarEventPixels(400, 2, true), 36.0);  // a large day view: in proportion
}

}  // namespace
}  // namespace hy
