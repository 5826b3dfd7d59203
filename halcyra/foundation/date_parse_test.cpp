/*
 * Checks how typed dates, times and zones are read, and how they are written back, against fixed
 * tables and against Qt's calendars as an outside reference. The parsers hand results back through
 * reference arguments plus a failed flag, and the boxes they raise are collected in
 * messages().shown, which a test clears before it counts. Order of date fields, clock style,
 * century window and the named zone table are shared settings reached through accessor functions,
 * so the fixture resets them around the tests. Years are astronomical throughout: 44 BC is -43.
 * Several tests send formatted text back through the parser, which ties the two halves together.
 */
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/entered_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QCalendar>
#include <QDate>
#include <QLocale>

#include <random>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Both example dates are in day-first order. With DateOrderMonthFirst() set, the parser gives
// month-first examples instead, so these constants fit only tests that leave the order at its
// default.
const char* const kFormatMessage =
    "The format of the date is not recognised.\r\nPlease re-enter a valid date e.g.\r\n31 Dec 1992  or  31/12/2009";
const char* const kInvalidMessage =
    "This date is not a valid calendar date.\r\nPlease re-enter a valid date e.g.\r\n31 Dec 1992  or  31/12/2009";
const char* const kEraMessage =
    "The format of the date is not recognised.\r\nSpecify BC for years prior to year one, and AD (or nothing) for "
    "years one and after.";

// The settings outlive a single test, so they are reset on both sides: before, so that a test
// starts from known values, and after, so that a changed order, clock or zone table does not reach
// the next one.
class DateParseTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetDateSettings();
    ResetAngleFormatSettings();
    // Pins the hundred-year window for short years to 1934 through 2033: 34 reads as 1934, 33 as
    // 2033. The reset value follows the current year, so without this line the expected years
    // would shift as time passes.
    DefCentury() = 1934;
    // Month-name and weekday expectations need English, whatever the machine's own locale is.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override {
    ResetDateSettings();
    ResetAngleFormatSettings();
    QLocale::setDefault(QLocale::system());
    TempHomeTest::TearDown();
  }
};

// Independent calendar: Qt's Julian calendar and its proleptic Gregorian QDate share one day count.
QDate JulianCalendarDate(int year, int month, int day) { return QDate(year, month, day, QCalendar(QCalendar::System::Julian)); }

TEST_F(DateParseTest, CalendarArithmeticAgreesWithQt) {
  // The changeover: 4 October 1582 is followed directly by 15 October, so the two day counts
  // differ by exactly one although the dates are eleven apart.
  EXPECT_EQ(datecalc::JulianDayAt0h(15, 10, 1582), 2299160.5);
  EXPECT_EQ(datecalc::JulianDayAt0h(4, 10, 1582), 2299159.5);
  // The day argument carries the time as a fraction, so 1.5 is noon on the 1st. Julian days begin
  // at noon, hence the whole number 2451545.
  EXPECT_EQ(datecalc::JulianDayEx(1.5, 1, 2000, false), 2451545.0);
  // Day zero of the count: noon on 1 January of astronomical year -4712, which is 4713 BC.
  EXPECT_EQ(datecalc::JulianDayEx(1.5, 1, -4712, false), 0.0);
  double day = 0;
  int month = 0, year = 0;
  // The last argument forces the Julian calendar, 13 days behind at this date: 1.5 January 2000
  // becomes 19.5 December 1999.
  datecalc::JulianDayToDate(2451545.0, day, month, year, true);
  EXPECT_EQ(day, 19.5);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(year, 1999);

  // A fixed seed gives the same sequence on each run with the same library, so a failing date can
  // be found again.
  std::mt19937 rng(11);
  std::uniform_int_distribution<long> days(QDate(-3000, 1, 1).toJulianDay(), QDate(3000, 12, 31).toJulianDay());
  for (int k = 0; k < 2000; ++k) {
    const QDate g = QDate::fromJulianDay(days(rng));
    const QCalendar julian(QCalendar::System::Julian);
    const QCalendar::YearMonthDay j = julian.partsFromDate(g);
    // Astronomical years: Qt has no year 0.
    const int gy = g.year() < 0 ? g.year() + 1 : g.year();
    // Shifts BC years by one: Qt's -44 becomes -43, and its -1 becomes 0.
    const int jy = j.year < 0 ? j.year + 1 : j.year;
    // Qt numbers a whole civil day, while the code under test counts from noon, so 0h lies half a
    // day lower: 1 January 2000 is 2451545 in Qt and 2451544.5 here.
    const double want = static_cast<double>(g.toJulianDay()) - 0.5;
    // With the last argument false, JulianDayEx takes the calendar in force on that date; with
    // true it reads the fields as Julian. After the changeover both readings of one day must give
    // the same count, before it the plain reading must already be Julian.
    const bool default_gregorian = IsGregorian(gy, g.month(), g.day());
    if (default_gregorian) {
      EXPECT_EQ(datecalc::JulianDayEx(g.day(), g.month(), gy, false), want) << g.toString().toStdString();
      EXPECT_EQ(datecalc::JulianDayEx(j.day, j.month, jy, true), want) << g.toString().toStdString();
    } else {
      EXPECT_EQ(datecalc::JulianDayEx(j.day, j.month, jy, false), want) << g.toString().toStdString();
    }
    datecalc::JulianDayToDate(want, day, month, year, false);
    // 2299161 is Qt's number for 15 October 1582, the first Gregorian day. Adding 0.5 undoes the
    // shift made for want.
    const bool gregorian_day = want + 0.5 >= 2299161;
    EXPECT_EQ(static_cast<int>(day), gregorian_day ? g.day() : j.day) << g.toString().toStdString();
    EXPECT_EQ(year, gregorian_day ? gy : jy) << g.toString().toStdString();
    // Qt counts Monday 1 to Sunday 7, and the remainder turns Sunday into 0. The month used here
    // comes from the conversion above, so a wrong month tends to show up as a wrong weekday.
    EXPECT_EQ(datecalc::DayOfWeek(gregorian_day ? gy : jy, month, static_cast<int>(day)), g.dayOfWeek() % 7)
        << g.toString().toStdString();
  }
}

// One typed text with its expected outcome. For a rejected text the four numbers are placeholders
// that are not compared; only the message counts.
struct DateCase {
  const char* text;
  // The date expected after any calendar conversion, not as typed. The calendar is 0 when the text
  // has no mark, 1 for NS and 2 for OS; BC years are astronomical, so 44 BC is -43.
  int day, month, year, calendar;  // year 9999 = this year
  const char* message;             // nullptr = accepted
};

// Covers the default order, day before month, with messages on. A text with a month name may have
// the day on either side of it.
TEST_F(DateParseTest, ParseDateDayFirst) {
  const int this_year = QDate::currentDate().year();
  // Cases worth tracing: 1 Jan 1700 OS is ten days behind and becomes 11 January; 1 Jan 1500 NS is
  // stored in the calendar of its time, nine days earlier, as 23 December 1499. 10/10/1582 falls
  // in the dropped days, is read as Julian and becomes 20 October. 29/2/1500 exists because 1500
  // was a Julian leap year, 29/2/1900 does not. A year written 0005 stays year 5, while a bare 0
  // after day and month becomes 2000.
  const DateCase cases[] = {
      {"31 Dec 1992", 31, 12, 1992, 0, nullptr},
      {"Dec 31 1992", 31, 12, 1992, 0, nullptr},
      {"December 31st, 1992", 31, 12, 1992, 0, nullptr},
      {"31/12/2009", 31, 12, 2009, 0, nullptr},
      {"31.12.09", 31, 12, 2009, 0, nullptr},
      {"31-12-2009", 31, 12, 2009, 0, nullptr},
      {"31DEC1992", 31, 12, 1992, 0, nullptr},
      {"  31 decem 1992 ", 31, 12, 1992, 0, nullptr},
      {"August 1st 1990", 1, 8, 1990, 0, nullptr},
      {"1st August 1990", 1, 8, 1990, 0, nullptr},
      {"Aug 1st 1990", 1, 8, 1990, 0, nullptr},
      {"2nd Augu 1990", 2, 8, 1990, 0, nullptr},
      {"1 Jan 1700 OS", 11, 1, 1700, 2, nullptr},
      {"1 Jan 1700 O.S.", 11, 1, 1700, 2, nullptr},
      {"1 Jan 2000 NS", 1, 1, 2000, 1, nullptr},
      {"1 Jan 1500 NS", 23, 12, 1499, 1, nullptr},
      {"15 Mar 44 BC", 15, 3, -43, 0, nullptr},
      {"15 Mar 44 BCE", 15, 3, -43, 0, nullptr},
      {"1 Jan 500 B.C.", 1, 1, -499, 0, nullptr},
      {"1 Jan 0005", 1, 1, 5, 0, nullptr},
      {"1 Jan 500", 1, 1, 500, 0, nullptr},
      {"31 DECEMBER 1999 CE", 31, 12, 1999, 0, nullptr},
      {"31 Dec 1999 A.D.", 31, 12, 1999, 0, nullptr},
      {"1 Feb 2020", 1, 2, 2020, 0, nullptr},
      {"29/2/1500", 29, 2, 1500, 0, nullptr},
      {"10/10/1582", 20, 10, 1582, 0, nullptr},
      {"1/1/34", 1, 1, 1934, 0, nullptr},
      {"1/1/33", 1, 1, 2033, 0, nullptr},
      {"1/1/0", 1, 1, 2000, 0, nullptr},
      {"1/1/1933", 1, 1, 1933, 0, nullptr},
      {"1992", 1, 1, 1992, 0, nullptr},
      {"92", 1, 1, 92, 0, nullptr},
      {"15 Mar", 15, 3, 9999, 0, nullptr},
      {"1 Jan 1 BC AD", 0, 0, 0, 0, kEraMessage},
      {"1 Feb", 0, 0, 0, 0, kFormatMessage},  // the final B reads as BC
      {"29/2/1900", 0, 0, 0, 0, kInvalidMessage},
      {"31 Feb 2001", 0, 0, 0, 0, kInvalidMessage},
      {"0 Jan 2001", 0, 0, 0, 0, kInvalidMessage},
      {"1/13/2001", 0, 0, 0, 0, kInvalidMessage},
      {"", 0, 0, 0, 0, kFormatMessage},
      {" / - ", 0, 0, 0, 0, kFormatMessage},
      {"1 2 3 4", 0, 0, 0, 0, kFormatMessage},
      {"1 Xyz 2000", 0, 0, 0, 0, kFormatMessage},
      {"Ma 5 2000", 0, 0, 0, 0, kFormatMessage},
      {"1/0/2000", 0, 0, 0, 0, kFormatMessage},
      {"Jan Feb 2000", 0, 0, 0, 0, kFormatMessage},
  };
  for (const auto& c : cases) {
    messages().shown.clear();
    // No case expects -1, so an output the parser forgot to set fails the comparison.
    std::int16_t day = -1, month = -1, year = -1, calendar = -1;
    bool failed = false;
    // The 6 is the fallback month and the 0 the fallback year; with 0, a missing year becomes the
    // current one, as for 15 Mar. A lone year such as 1992 does not use the fallback month and
    // gives 1 January.
    ParseDate(c.text, day, month, year, failed, calendar, true, 6, 0);
    if (c.message == nullptr) {
      ASSERT_FALSE(failed) << c.text;
      EXPECT_EQ(day, c.day) << c.text;
      EXPECT_EQ(month, c.month) << c.text;
      EXPECT_EQ(year, c.year == 9999 ? this_year : c.year) << c.text;
      EXPECT_EQ(calendar, c.calendar) << c.text;
      EXPECT_TRUE(messages().shown.empty()) << c.text;
    } else {
      EXPECT_TRUE(failed) << c.text;
      // Has to stop the test if it fails, because the next lines index the first box.
      ASSERT_EQ(messages().shown.size(), 1u) << c.text;
      EXPECT_EQ(messages().shown[0].prompt, c.message) << c.text;
      EXPECT_EQ(messages().shown[0].title, "Error in Date");
      EXPECT_EQ(messages().shown[0].style, 16);
    }
  }
}

// Shows how the two fallback values, the field order and the message switch change the result for
// similar texts.
TEST_F(DateParseTest, ParseDateMissingFieldsOrderAndSilence) {
  std::int16_t day, month, year, calendar;
  bool failed = false;
  // A lone small number is taken as the day, and the rest comes from the fallbacks: 15 June 2001.
  ParseDate("15", day, month, year, failed, calendar, true, 6, 2001);
  ASSERT_FALSE(failed);
  EXPECT_EQ(day, 15);
  EXPECT_EQ(month, 6);
  EXPECT_EQ(year, 2001);
  ParseDate("500 BC", day, month, year, failed, calendar, true, 6, 2001);  // one field: day 500
  EXPECT_TRUE(failed);

  // From here to the end of the test numeric dates are month first, including the examples in the
  // message.
  DateOrderMonthFirst() = true;
  ParseDate("12/31/2009", day, month, year, failed, calendar, false, 1, 0);
  ASSERT_FALSE(failed);
  EXPECT_EQ(day, 31);
  EXPECT_EQ(month, 12);
  ParseDate("31 Dec 1992", day, month, year, failed, calendar, false, 1, 0);  // a name decides the order
  ASSERT_FALSE(failed);
  EXPECT_EQ(day, 31);
  // An earlier call in this test asked for messages, so the list is emptied before one box is
  // counted.
  messages().shown.clear();
  ParseDate("", day, month, year, failed, calendar, true, 1, 0);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].prompt,
            "The format of the date is not recognised.\r\nPlease re-enter a valid date e.g.\r\n"
            "Dec 31 1992  or  12/31/2009");

  messages().shown.clear();
  ParseDate("31 Feb 2001", day, month, year, failed, calendar, false, 1, 0);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(messages().shown.empty());  // silent when asked

  // A number that no date field can hold is reported even then.
  ParseDate("1/1/40000", day, month, year, failed, calendar, false, 1, 0);
  // 40000 is beyond 32767, the largest value the 16-bit year can hold. This report differs from
  // the ordinary date fault in both title and style, and the message switch does not silence it.
  EXPECT_TRUE(failed);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Date Error");
  EXPECT_EQ(messages().shown[0].style, 48);
  ParseDate("99999", day, month, year, failed, calendar, false, 1, 0);
  EXPECT_TRUE(failed);
}

// A field parses its text silently each time it gets the focus, and a box's closing gives it the
// focus back: the text a box was about is told once, not at every return of the focus. A leave
// (with messages) tells it each time, and another text is told at once.
TEST_F(DateParseTest, AnOverflowIsToldOnceForOneText) {
  std::int16_t day = 0, month = 0, year = 0, calendar = 0;
  bool failed = false;
  // Empties the recorded boxes before each parse, so the return value counts the boxes of that
  // call alone. What the parser remembers about earlier texts is left in place, which makes the
  // order of the calls below part of the test.
  auto boxes_after = [&](const char* text, bool show) {
    messages().shown.clear();
    ParseDate(text, day, month, year, failed, calendar, show, 1, 0);
    EXPECT_TRUE(failed) << text;
    return messages().shown.size();
  };
  EXPECT_EQ(boxes_after("1/1/40000", true), 1u);   // the leave
  EXPECT_EQ(boxes_after("1/1/40000", false), 0u);  // the focus back, again and again
  EXPECT_EQ(boxes_after("1/1/40000", false), 0u);
  EXPECT_EQ(boxes_after("1/1/40000", true), 1u);   // the next leave
  EXPECT_EQ(boxes_after("1/1/50000", false), 1u);  // a text no box was about yet
  EXPECT_EQ(boxes_after("1/1/50000", false), 0u);
  // Only the latest reported text is remembered: 50000 has taken the place of 40000, so 40000
  // counts as new and is told once more, even in a silent parse.
  EXPECT_EQ(boxes_after("1/1/40000", false), 1u);
  // Other faults stay silent when asked, and are told at each leave.
  EXPECT_EQ(boxes_after("31 Feb 2001", false), 0u);
  // An impossible date has no such memory: it follows the switch alone, one box for each call with
  // messages.
  EXPECT_EQ(boxes_after("31 Feb 2001", true), 1u);
  EXPECT_EQ(boxes_after("31 Feb 2001", true), 1u);
}

// Entering a date field parses its text without a box of any kind, a number no field can hold
// included, whatever box came before; the month and year of a readable date are kept for a date
// then typed short, and a text that cannot be read leaves them as they were.
TEST_F(DateParseTest, AnEnteredDateIsParsedWithoutABox) {
  // The month and year are those expected after the call. 7 and 1999 are the values the loop
  // starts with, so the rejected texts prove that both were left alone.
  struct Case {
    const char* text;
    bool read;
    std::int16_t month, year;
  };
  const Case cases[] = {
      {"15 Mar 2024", true, 3, 2024}, {"1/1/60000", false, 7, 1999}, {"99999", false, 7, 1999},
      {"31 Feb 2001", false, 7, 1999}, {"", false, 7, 1999},
  };
  for (const Case& c : cases) {
    messages().shown.clear();
    // These are passed in and out: overwritten by a readable date, kept otherwise.
    std::int16_t month = 7, year = 1999;
    EXPECT_EQ(ParseEnteredDate(c.text, month, year), c.read) << c.text;
    EXPECT_TRUE(messages().shown.empty()) << c.text;
    EXPECT_EQ(month, c.month) << c.text;
    EXPECT_EQ(year, c.year) << c.text;
  }
  // The parse that follows, with messages asked for or not, tells the number again.
  std::int16_t day = 0, month = 0, year = 0, calendar = 0;
  bool failed = false;
  messages().shown.clear();
  // A silent parse right after an already reported overflow would show nothing. One box here
  // proves that the boxless parse did not mark this text as told.
  ParseDate("1/1/60000", day, month, year, failed, calendar, false, 1, 0);
  EXPECT_EQ(messages().shown.size(), 1u);
}

// A round trip through FormatDate and ParseDate in both field orders. It depends on years being
// written with at least four digits: year 5 goes out as 0005 and so is not moved into the century
// window.
TEST_F(DateParseTest, FormattedDatesReadBack) {
  std::mt19937 rng(5);
  // Days stop at 28 so that each drawn day exists in each month, February included.
  std::uniform_int_distribution<int> years(-2000, 2500), months(1, 12), days(1, 28);
  for (bool month_first : {false, true}) {
    DateOrderMonthFirst() = month_first;
    for (int k = 0; k < 300; ++k) {
      const int y = years(rng), m = months(rng), d = days(rng);
      // These ten dates were dropped at the changeover. The parser reads them as Julian and moves
      // them ten days on, so they cannot come back unchanged.
      if (y == 1582 && m == 10 && d >= 5 && d <= 14) continue;
      const std::string text = FormatDate(d, m, y, 0, false);
      std::int16_t day, month, year, calendar;
      // Starts as true, so the parser has to clear the flag itself on success.
      bool failed = true;
      ParseDate(text, day, month, year, failed, calendar, false, 1, 0);
      ASSERT_FALSE(failed) << text;
      EXPECT_EQ(day, d) << text;
      EXPECT_EQ(month, m) << text;
      EXPECT_EQ(year, y) << text;
    }
  }
}

TEST_F(DateParseTest, ParseTimeCases) {
  // An empty message list means the text is accepted. 12 AM is hour 0, 12 PM and 0 PM are both
  // hour 12, and a single P is enough to turn 9 into 21. Unlike an empty date, an empty time is no
  // fault and reads as midnight.
  struct Case { const char* text; int h, m, s; std::vector<std::string> messages; } cases[] = {
      {"12 AM", 0, 0, 0, {}},
      {"12 PM", 12, 0, 0, {}},
      {"0 PM", 12, 0, 0, {}},
      {"9P", 21, 0, 0, {}},
      {"9:05 am", 9, 5, 0, {}},
      {"NOON", 12, 0, 0, {}},
      {" midday ", 12, 0, 0, {}},
      {"Midnight", 0, 0, 0, {}},
      {"23.59.59", 23, 59, 59, {}},
      {"14-30", 14, 30, 0, {}},
      {"", 0, 0, 0, {}},
      {"24:00", 0, 0, 0,
       {"The format of the time is not recognised.\r\nHours must be in the range 0 to 23.\r\n"
        "Please use a valid format e.g. 23:59:59"}},
      {"13 AM", 0, 0, 0,
       {"The format of the time is not recognised.\r\nHours must be in the range 0 to 12 if AM is specified.\r\n"
        "Please use a valid format e.g. 11:59:59 AM"}},
      {"13 PM", 0, 0, 0,
       {"The format of the time is not recognised.\r\nHours must be in the range 0 to 12 if PM is specified.\r\n"
        "Please use a valid format e.g. 11:59:59 PM"}},
      {"10:30X", 0, 0, 0,
       {"The format of the time is not recognised.\r\nPlease use numbers separated by colons e.g. 11:45 PM"}},
      // Three faults, one box: the first.
      {"25:61:62", 0, 0, 0,
       {"The format of the time is not recognised.\r\nHours must be in the range 0 to 23.\r\n"
        "Please use a valid format e.g. 23:59:59"}},
      {"10:61:62", 0, 0, 0,
       {"The format of the time is not recognised.\r\nMinutes must be in the range 0 to 59.\r\n"
        "Please use a valid format e.g. 11:59:59 PM"}},
      {"1:2:3:4", 0, 0, 0,
       {"The format of the time is not recognised.\r\nPlease use a valid format e.g. 10:45 PM"}},
      {"9 AM PM", 0, 0, 0,
       {"The format of the time is not recognised.\r\nSpecify AM for morning, PM for afternoon, or neither for the "
        "24 hour clock.\r\nPlease use a valid format e.g. 11:59:59 AM"}},
      {"99999", 0, 0, 0, {"The format of the time is not recognised.\r\nPlease use a valid format e.g. 9:45 PM"}},
  };
  for (const auto& c : cases) {
    messages().shown.clear();
    std::int16_t h = -1, m = -1, s = -1;
    bool failed = false;
    ParseTime(c.text, h, m, s, failed, true);
    // The flag and the box have to agree: a fault is both flagged and told, an accepted text
    // neither.
    EXPECT_EQ(failed, !c.messages.empty()) << c.text;
    ASSERT_EQ(messages().shown.size(), c.messages.size()) << c.text;
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(messages().shown[i].prompt, c.messages[i]) << c.text;
      EXPECT_EQ(messages().shown[i].title, "Error in Time");
      EXPECT_EQ(messages().shown[i].style, 16);
    }
    // On a fault the three outputs are not compared, so nothing here fixes what a caller finds in
    // them.
    if (c.messages.empty()) {
      EXPECT_EQ(h, c.h) << c.text;
      EXPECT_EQ(m, c.m) << c.text;
      EXPECT_EQ(s, c.s) << c.text;
    }
  }
  std::int16_t h, m, s;
  bool failed = false;
  messages().shown.clear();
  // The same bad hour with messages off still fails, but without a box. The caller has to look at
  // the flag.
  ParseTime("24:00", h, m, s, failed, false);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(messages().shown.empty());
}

// Offsets count positive west of Greenwich, so EST is +5. A text may hold a label, an offset or
// both; the table is needed only when the label stands alone.
TEST_F(DateParseTest, ParseZoneCases) {
  // Label and value are padded with blanks on purpose, and a lookup of EST in upper or lower case
  // must still find them.
  NamedZoneTable().Add("EST  ", " 5:00");
  NamedZoneTable().Add("GMT", "0:00");
  // An entry with a broken value does no harm until its label is looked up alone. BAD then gives
  // its own message quoting the value, while BAD +1:00 uses the typed offset.
  NamedZoneTable().Add("BAD", "5:xx");
  NamedZoneTable().Add("IST", "-1:00");
  const std::string unknown =
      "The format of the Time Zone is not recognised.\r\nPlease use a valid mnemonic (e.g. GMT) or a time.\r\n"
      "This may be selected from a list by clicking on the Zone button.\r\nIf entering time, please use hours "
      "minutes and seconds separated by colons e.g. -10:30";
  const std::string bad_entry =
      "The format of the Time Zone mnemonic has been recognised as valid,\r\nbut the corresponding time value is "
      "not valid: 5:xx\r\nYou must edit the time zone file after exiting from this program.\r\nEnsure that you use "
      "hours, minutes and seconds separated by colons e.g. -10:30";
  // A null message means accepted. The label is expected even for some rejected texts, such as ABC
  // 5x. Hours up to 13 pass and 14 fails. In -0:30 the sign must survive a zero hour, giving -0.5,
  // and 5:30:15 adds 30/60 and 15/3600 to 5.
  struct Case { const char* text; float hours; const char* abbrev; const std::string* message; } cases[] = {
      {"-10:30", -10.5f, "", nullptr},
      {"5", 5.0f, "", nullptr},
      {"+5", 5.0f, "", nullptr},
      {"XYZ 5:00", 5.0f, "XYZ", nullptr},
      {"EST", 5.0f, "EST", nullptr},
      {"est", 5.0f, "EST", nullptr},
      {"GMT ignored words", 0.0f, "GMT", nullptr},
      {"-0:30", -0.5f, "", nullptr},
      {"5:30:15", 5.0f + 30 / 60.0f + 15 / 3600.0f, "", nullptr},
      {"13", 13.0f, "", nullptr},
      {"14", 0, "", &unknown},
      {"5:-30", 0, "", &unknown},
      {"5:60", 0, "", &unknown},
      {"1:2:3:4", 0, "", &unknown},
      {"5-", 0, "", &unknown},
      {"", 0, "", &unknown},
      {"XYZ", 0, "", &unknown},
      {"ABC 5x", 0, "ABC", &unknown},
      {"BAD", 0, "BAD", &bad_entry},
      // A mnemonic alone reads the table; an offset beside it stands, in either order.
      {"IST", -1.0f, "IST", nullptr},
      {"IST -5:30", -5.5f, "IST", nullptr},
      {"ist  -5:30", -5.5f, "IST", nullptr},
      {"-5:30 IST", -5.5f, "IST", nullptr},
      {"+5:00 EST", 5.0f, "EST", nullptr},
      {"-2:00 CEST", -2.0f, "CEST", nullptr},
      {"BAD +1:00", 1.0f, "BAD", nullptr},
      {"IST -5:75", 0, "IST", &unknown},
      {"-5:75 IST", 0, "IST", &unknown},
      {"5 XYZ ABC", 0, "5", &unknown},
      // A clock time is no zone: the offset goes first only with its sign, as a zone field shows it.
      {"12:00 pm", 0, "12:00", &unknown},
      {"5:00 EST", 0, "5:00", &unknown},
  };
  for (const auto& c : cases) {
    messages().shown.clear();
    // 99 is outside the accepted range, so an untouched value can be told from a parsed one.
    float hours = 99.0f;
    // Many cases expect an empty label, which shows that the parser replaces the old one even when
    // it finds none or fails.
    std::string abbrev = "old";
    bool failed = false;
    ParseZone(c.text, hours, abbrev, failed, true);
    EXPECT_EQ(abbrev, c.abbrev) << c.text;
    EXPECT_EQ(failed, c.message != nullptr) << c.text;
    if (c.message == nullptr) {
      EXPECT_FLOAT_EQ(hours, c.hours) << c.text;
      EXPECT_TRUE(messages().shown.empty()) << c.text;
    } else {
      EXPECT_EQ(hours, 99.0f) << c.text;  // left alone on failure
      ASSERT_EQ(messages().shown.size(), 1u) << c.text;
      EXPECT_EQ(messages().shown[0].prompt, *c.message) << c.text;
      EXPECT_EQ(messages().shown[0].title, "Error in Time Zone");
      EXPECT_EQ(messages().shown[0].style, 16);
    }
  }
  // Fills the places left after the four entries above, so that the next Add has to be refused.
  // ResetDateSettings empties the table again afterwards.
  for (int i = NamedZoneTable().Count(); i < NamedZoneList::kMaxEntries; ++i) {
    EXPECT_TRUE(NamedZoneTable().Add("Z" + std::to_string(i), "1"));
  }
  EXPECT_FALSE(NamedZoneTable().Add("FULL", "1"));
}

// Every way a zone field shows a zone (label first, offset first, offset alone) reads back to the
// same offset and label, and so shows the same text again.
TEST_F(DateParseTest, ShownZoneTextsReadBackToThemselves) {
  // The table gives IST one hour while the first record below has five and a half. The offset in
  // the shown text must win over the table, or that zone would change just by being read back.
  NamedZoneTable().Add("IST", "-1:00");
  NamedZoneTable().Add("EST", "+5:00");
  const ZoneRecord zones[] = {{-5.5f, "IST"},  {5.0f, "EST"},  {-1.0f, "IST"}, {6.0f, "CST"},
                              {-9.5f, "ACST"}, {4.93389f, ""}, {-0.5f, "LMT"}, {0.0f, "GMT"}};
  for (const ZoneRecord& zone : zones) {
    const std::string label_first = ZoneText(zone);
    // For a record without a label the trim removes the trailing blank, and both forms become the
    // same text.
    const std::string offset_first = TrimBlanks(FormatZoneOffset(zone.ZoneHours) + " " + zone.ZoneAbbrev);
    for (const std::string& shown : {label_first, offset_first}) {
      float hours = 99.0f;
      std::string abbrev;
      bool failed = true;
      ParseZone(shown, hours, abbrev, failed, true);
      ASSERT_FALSE(failed) << shown;
      EXPECT_EQ(abbrev, zone.ZoneAbbrev) << shown;
      // Compares the text and not the float: 4.93389 is shown as +4:56:02, which reads back as
      // about 4.933889.
      EXPECT_EQ(ZoneTextOf(abbrev, hours), label_first) << shown;
    }
  }
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(DateParseTest, ZoneTexts) {
  // The sign is written even for zero, and seconds only when they are not zero. Rounding to the
  // second comes before the split into fields: 0.4 seconds short of one hour gives +1:00, not
  // 0:59:60.
  struct Case { float hours; const char* want; } offsets[] = {
      {0.0f, "+0:00"}, {-0.5f, "-0:30"}, {4.93389f, "+4:56:02"}, {5.0f, "+5:00"}, {-9.5f, "-9:30"},
      {-10.0f - 30 / 60.0f - 15 / 3600.0f, "-10:30:15"}, {1.0f - 0.4f / 3600.0f, "+1:00"}};
  for (const auto& c : offsets) EXPECT_EQ(FormatZoneOffset(c.hours), c.want) << c.hours;
  ZoneRecord zone{5.0f, "EST  "};
  EXPECT_EQ(ZoneText(zone), "EST +5:00");
  zone.ZoneAbbrev = "     ";
  EXPECT_EQ(ZoneText(zone), "+5:00");
  // A label of blanks counts as none, so the offset stands in for it.
  EXPECT_EQ(ZoneAbbrevText(zone), "+5:00");
  EXPECT_EQ(zone.ZoneAbbrev, "");
  zone = {-9.5f, " AC "};
  // This call also trims the label inside the record, so the record passed in is changed, not just
  // read.
  EXPECT_EQ(ZoneAbbrevText(zone), "AC");
  EXPECT_EQ(zone.ZoneAbbrev, "AC");
  EXPECT_EQ(ZoneTextOf("", -9.5f), "-9:30");
}

TEST_F(DateParseTest, FormatDateCases) {
  // Calendar 2 shows the Julian date, so 11 January 1700 becomes 1 Jan 1700 OS; calendar 1 shows
  // the Gregorian one, so 1 January 1400 becomes 9 Jan 1400 NS. The override is ignored when
  // show_override is off, and use_default or suppress gives the plain date with no mark. An
  // impossible day or month falls back to 1: 40 and 13 give 1 Jan.
  struct Case {
    int day, month, year, calendar; bool suppress, month_first, use_default, show_override; const char* want;
  } cases[] = {
      {5, 3, -43, 0, false, false, false, true, "5 Mar 0044 BC"},
      {11, 1, 1700, 2, false, false, false, true, "1 Jan 1700 OS"},
      {12, 1, 1700, 0, false, false, false, true, "12 Jan 1700 NS"},
      {12, 1, 1700, 1, false, false, false, true, "12 Jan 1700 NS"},
      {12, 1, 1700, 2, false, false, false, false, "12 Jan 1700 NS"},
      {12, 1, 1700, 2, false, false, true, true, "12 Jan 1700"},
      {12, 1, 1700, 2, true, false, false, true, "12 Jan 1700"},
      {1, 1, 1400, 1, false, false, false, true, "9 Jan 1400 NS"},
      {1, 1, 1400, 0, false, false, false, true, "1 Jan 1400"},
      {1, 1, 2020, 2, false, false, false, true, "19 Dec 2019 OS"},
      {31, 12, 1992, 0, false, false, false, true, "31 Dec 1992"},
      {31, 12, 1992, 0, false, true, false, true, "Dec 31 1992"},
      {40, 13, 1992, 0, false, false, false, true, "1 Jan 1992"},
      {1, 1, 5, 0, false, false, false, true, "1 Jan 0005"},
  };
  for (const auto& c : cases) {
    // All three settings keep their value between calls, so they are set afresh for each case.
    DateOrderMonthFirst() = c.month_first;
    UseDefault() = c.use_default;
    ShowOverride() = c.show_override;
    EXPECT_EQ(FormatDate(c.day, c.month, c.year, c.calendar, c.suppress), c.want)
        << c.day << "/" << c.month << "/" << c.year << " flag " << c.calendar;
  }
  // The shown Gregorian date of a Julian-typed one agrees with Qt's calendars.
  const QDate typed = JulianCalendarDate(1400, 1, 1);
  EXPECT_EQ(typed, QDate(1400, 1, 9));
}

TEST_F(DateParseTest, FormatTimeCases) {
  // In the 12-hour style midnight is hour 0, not 12, and the hour is padded only on request. The
  // 24-hour style pads the hour regardless and drops the am or pm. Seconds appear when they are
  // not zero or when always is set. Values out of range become zero, so 25, 70 and -1 give 00:00.
  struct Case { bool clock24; int h, m, s; bool two_digit, always, short_am_pm; const char* want; } cases[] = {
      {false, 0, 30, 0, false, false, false, "0:30 am"},
      {false, 12, 0, 0, false, false, false, "12:00 pm"},
      {false, 13, 5, 9, false, false, false, "1:05:09 pm"},
      {false, 13, 5, 0, false, false, true, "1:05p"},
      {false, 9, 5, 0, true, false, false, "09:05 am"},
      {false, 23, 59, 0, false, true, false, "11:59:00 pm"},
      {true, 9, 5, 30, false, false, false, "09:05:30"},
      {true, 21, 5, 0, false, false, false, "21:05"},
      {true, 21, 5, 0, false, true, true, "21:05:00"},
      {true, 25, 70, -1, false, false, false, "00:00"},
  };
  for (const auto& c : cases) {
    Clock24Hour() = c.clock24;
    EXPECT_EQ(FormatTime(c.h, c.m, c.s, c.two_digit, c.always, c.short_am_pm), c.want) << c.h << ":" << c.m;
  }
  Clock24Hour() = false;
  DateTimeRecord r;
  // SetDate takes year, month, day, the reverse of FormatDate's day, month, year.
  SetDate(2000, 1, 1, r);
  SetTime(21, 5, 30, r);
  EXPECT_EQ(TimeText(r), "9:05:30 pm");
  // The 30 seconds are dropped here, and the flag picks the short p.
  EXPECT_EQ(TimeTextHM(r, true), "9:05p");
  EXPECT_EQ(DateText(r, 0), "1 Jan 2000");
}

TEST_F(DateParseTest, JulianDayTextRoundsToTheSecond) {
  EXPECT_EQ(JulianDayText(2451545.0), "1 Jan 2000 12:00 pm");
  // Half a second before midnight: the next day at 0:00, not 23:59:59 of the day before.
  EXPECT_EQ(JulianDayText(2451544.5 - 0.4 / 86400.0), "1 Jan 2000 0:00 am");
  // One hour and 59.6 seconds after noon rounds to 13:01:00, and the zero seconds are then left
  // out.
  EXPECT_EQ(JulianDayText(2451545.0 + (3600.0 + 59.6) / 86400.0), "1 Jan 2000 1:01 pm");
  EXPECT_EQ(JulianDayText(2299160.5), "15 Oct 1582 NS 0:00 am");
}

TEST_F(DateParseTest, FormatDateCustomPatterns) {
  DateTimeRecord r;
  SetDate(1992, 12, 31, r);  // a Thursday
  // The length of a run of letters picks the form: D is the number, DDD the ordinal, MM the
  // two-digit month, MMM the short name, MMMM the full one, W and WW the weekday. Letters brought
  // in by a name are not tokens, so the D of December stays.
  struct Case { const char* pattern; const char* want; } cases[] = {
      {"D MMM Y, W", "31 Dec 1992, Thu"},
      {"DDD MMMM Y", "31st December 1992"},
      {"WW, MM/DD/Y", "Thursday, 12/31/1992"},
      {"M-D", "12-31"},
      {"D D", "31 D"},  // only the first occurrence of a token
      {"[Y]", "[1992]"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateCustom(r, 0, c.pattern), c.want) << c.pattern;
  // A date shown in the Julian calendar keeps the weekday of the day itself.
  SetDate(1700, 1, 11, r);
  ASSERT_EQ(QDate(1700, 1, 11).dayOfWeek(), Qt::Monday);
  // The text says 1 January, but the weekday is that of 11 January Gregorian, the same day.
  // Working it out from the shown numbers as if they were Gregorian would give another weekday.
  EXPECT_EQ(FormatDateCustom(r, 2, "WW D MMMM Y"), "Monday 1 January 1700 OS");
  // The record's year -43 is Qt's -44, since Qt has no year 0; both mean 44 BC.
  SetDate(-43, 3, 15, r);
  EXPECT_EQ(FormatDateCustom(r, 0, "W D MMM Y"),
            QLocale().dayName(JulianCalendarDate(-44, 3, 15).dayOfWeek(), QLocale::ShortFormat).toStdString() +
                " 15 Mar 0044 BC");
}

TEST_F(DateParseTest, DateSpinnerStepsFields) {
  // The field is a position in the text, not a kind: with month first, 0 is the month and 1 the
  // day. The selection is the place of the stepped field in the new text, so 31 Dec 2000 selects
  // two characters where 1 Jan had one. A day step follows the real calendar, from 4 to 15 October
  // 1582, while a month step keeps the day and cuts it to the month's length.
  struct Case { const char* text; int field, step; bool month_first; const char* want; int sel_start, sel_len; } cases[] = {
      {"31 Jan 2001", 0, 1, false, "1 Feb 2001", 0, 1},
      {"1 Jan 2001", 0, -1, false, "31 Dec 2000", 0, 2},
      {"31 Jan 2001", 1, 1, false, "29 Feb 2001", 3, 3},  // cut to 29, even in a common year
      {"15 Dec 2001", 1, 1, false, "15 Jan 2002", 3, 3},
      {"31 Mar 2001", 1, 1, false, "30 Apr 2001", 3, 3},
      {"15 Jan 2001", 1, -1, false, "15 Dec 2000", 3, 3},
      {"1 Jan 2001", 2, -1, false, "1 Jan 2000", 6, 4},
      {"4 Oct 1582", 0, 1, false, "15 Oct 1582 NS", 0, 2},
      {"Jan 31 2001", 1, 1, true, "Feb 1 2001", 4, 1},
      {"Jan 31 2001", 0, 1, true, "Feb 29 2001", 0, 3},
      {"1 Jan 1700 OS", 0, 1, false, "2 Jan 1700 OS", 0, 1},
  };
  for (const auto& c : cases) {
    DateOrderMonthFirst() = c.month_first;
    DateBoxState box{c.text};
    // The name ends in the old date, which lets the test see that the name follows the box.
    std::string name = std::string("Transits ") + c.text;
    CheckDateTimeBox(box, name, c.field, c.step);
    EXPECT_EQ(box.text, c.want) << c.text;
    EXPECT_EQ(name, std::string("Transits ") + c.want);
    EXPECT_TRUE(box.focus);
    EXPECT_EQ(box.selection_start, c.sel_start) << c.text;
    EXPECT_EQ(box.selection_length, c.sel_len) << c.text;
  }
  DateOrderMonthFirst() = false;
  DateBoxState box{"15 Mar 2010"};
  std::string name = "Event of 15 Mar 2010";
  CheckDateTimeBox(box, name, 1, 1);
  EXPECT_EQ(name, "Event of 15 Apr 2010");
  // A successful step also stores the new month and year in these shared values.
  EXPECT_EQ(LastDateMonth(), 4);
  EXPECT_EQ(LastDateYear(), 2010);
  name = "Mary";
  // The box still holds the result of the step before, so it moves on to 16 April, while a name
  // without the leading words stays as it is.
  CheckDateTimeBox(box, name, 0, 1);
  EXPECT_EQ(name, "Mary");
  // The word that names a chart after its moment is found in any case; later in the name it is not.
  struct Named { const char* before; const char* after; } names[] = {
      {"transits xyz", "Transits 16 Apr 2011"},
      {"EVENT OF zz", "Event of 16 Apr 2011"},
      {"My transits", "My transits"},
  };
  for (const Named& n : names) {
    box = DateBoxState{"16 Apr 2010"};
    name = n.before;
    CheckDateTimeBox(box, name, 2, 1);
    // Whatever follows the leading words is replaced, even if it was no date, and the words
    // themselves come out in their standard case.
    EXPECT_EQ(name, n.after) << n.before;
  }

  messages().shown.clear();
  box = DateBoxState{"31 Feb 2001"};
  // An unreadable date is not stepped: the text stays, one box is shown, and the focus returns
  // with nothing selected.
  CheckDateTimeBox(box, name, 0, 1);
  EXPECT_EQ(box.text, "31 Feb 2001");
  EXPECT_TRUE(box.focus);
  EXPECT_EQ(box.selection_length, 0);
  EXPECT_EQ(messages().shown.size(), 1u);
}

TEST_F(DateParseTest, AngleHoursAndTwoDigits) {
  // The minutes are cut, not rounded, unless Rounding() is set, and the sign is dropped. 12.9999
  // has 59.994 minutes: cut to 12:59, or rounded to 60 and carried into the hour as 13:00.
  EXPECT_EQ(FormatAngleHM(12.5, ":"), "12:30");
  EXPECT_EQ(FormatAngleHM(-3.25, "h"), "3h15");
  EXPECT_EQ(FormatAngleHM(12.9999, ":"), "12:59");
  Rounding() = true;
  EXPECT_EQ(FormatAngleHM(12.9999, ":"), "13:00");
  EXPECT_EQ(TwoDigits(7), "07");
  // Pads to two digits but does not shorten a longer number.
  EXPECT_EQ(TwoDigits(123), "123");
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

TEST_F(DateParseTest, LocaleFlagsFollowTheLocale) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // The flags are taken from the default locale at the time of this call, so the locale has to be
  // set first and the call repeated after a change.
  InitLocaleDateFlags();
  EXPECT_TRUE(DateOrderMonthFirst());
  EXPECT_FALSE(Clock24Hour());
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  InitLocaleDateFlags();
  EXPECT_FALSE(DateOrderMonthFirst());
  EXPECT_TRUE(Clock24Hour());
  ResetDateSettings();
  EXPECT_FALSE(DateOrderMonthFirst());
  EXPECT_EQ(YearRange0(), 1500);
  EXPECT_EQ(YearRange1(), 1900);
  EXPECT_TRUE(ShowOverride());
  // The default window moves with the calendar: in 2026 it would start at 1934, the value the
  // fixture pins.
  EXPECT_EQ(DefCentury(), QDate::currentDate().year() - 92);
  EXPECT_EQ(NamedZoneTable().Count(), 0);
}

TEST(DateCalcTest, JulianDaysNoCalendarHoldsGiveADateWithoutAnUndefinedCast) {
  // Typed into the developer window; the sanitizer run checks that no cast overflows.
  for (const double jd : {1e300, -1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
    DateTimeRecord r;
    datecalc::JulianDayToDateTime(jd, r);
    double day = 0;
    int month = 0, year = 0;
    datecalc::JulianDayToDate(jd, day, month, year, false);
    // The same value now goes in as the day number, so the way back from date to day count has to
    // bear it too. The result is not used; making the call is the point.
    datecalc::JulianDayEx(jd, 1, 2000, false);
    EXPECT_GE(year, std::numeric_limits<int>::min()) << jd;
  }
}

}  // namespace
}  // namespace hy
