#pragma once
// The validators that turn typed dates, times and time zones into values, and the formatters that
// show them again in the user's order, clock and calendar marks.
//
// Dates are returned in the default calendar (Julian before 15 October 1582, Gregorian from then
// on). The calendar flag records how a date was typed: 0 no calendar named, 1 New Style
// (Gregorian, "NS"), 2 Old Style (Julian, "OS"); the formatters use it to show the date as typed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "halcyra/foundation/date_time_record.h"

namespace hy {

// --- Program-wide values read here (set at start-up from the locale and the main settings) ---

bool& DateOrderMonthFirst();  // numeric dates are month first (the locale's short-date order)
bool& Clock24Hour();          // the locale uses the 24-hour clock
// Full month names and their abbreviations, January at element 0 (a language file may replace
// them).
std::array<std::string, 12>& MonthNames();
std::array<std::string, 12>& MonthAbbrevs();
bool& UseDefault();           // "UseDefault" of "CalendarStyle": no calendar marks or conversions
std::int16_t& YearRange0();   // "YearRange0": years from here ...
std::int16_t& YearRange1();   // ... to "YearRange1" are shown with " OS" or " NS"
bool& ShowOverride();         // "ShowOverride": a date typed in the other calendar is shown as typed
std::int16_t& DefCentury();   // "DefCentury": first year of the window for two-digit years
// Month and year of the date last stepped by CheckDateTimeBox.
std::int16_t& LastDateMonth();
std::int16_t& LastDateYear();

// The named time zones of the time-zone file: a mnemonic of up to 5 characters and a zone time
// text ("-10:30") each. Filled at start-up by the time-zone subsystem.
struct NamedZone {
  std::string Mnemonic;
  std::string ZoneTime;
};
struct NamedZoneList {
  static constexpr int kMaxEntries = 65;
  std::vector<NamedZone> Entries;
  // False (and nothing added) when the table is full.
  bool Add(const std::string& mnemonic, const std::string& zone_time);
  int Count() const { return static_cast<int>(Entries.size()); }
};
NamedZoneList& NamedZoneTable();

// Every value above back to its default (day first, 12-hour clock, English month names, settings
// defaults, an empty zone table).
void ResetDateSettings();
// Sets DateOrderMonthFirst and Clock24Hour from the user's locale.
void InitLocaleDateFlags();

// --- Validators: on bad input they set failed and, when show is set, show their titled message;
// the other outputs are not to be used then ---

// second_value and year_value complete a date typed with fewer fields (year_value 0 = this year).
void ParseDate(const std::string& text, std::int16_t& day, std::int16_t& month, std::int16_t& year, bool& failed,
               std::int16_t& calendar, bool show, int second_value, int year_value);
void ParseTime(const std::string& text, std::int16_t& hour, std::int16_t& minute, std::int16_t& second,
               bool& failed, bool show);
// zone_hours (west positive) is written only on success; abbreviation always.
void ParseZone(const std::string& text, float& zone_hours, std::string& abbreviation, bool& failed, bool show);

// --- Formatters ---

// +5:00, -9:30, +4:56:02 (to the nearest second).
std::string FormatZoneOffset(float zone_hours);
// The parts of a date as shown: day and month limited to their ranges, converted back to the
// calendar it was typed in, with era mark (" BC") and calendar mark (" OS" / " NS").
void SplitDateParts(int day, int month, int year, int calendar, bool suppress, std::int16_t& shown_day,
                    std::int16_t& shown_month, std::int16_t& shown_year, std::string& era_mark,
                    std::string& calendar_mark);
std::string FormatDate(int day, int month, int year, int calendar, bool suppress);
std::string FormatTime(int hour, int minute, int second, bool two_digit_hours, bool always_seconds,
                       bool short_am_pm);
std::string DateText(const DateTimeRecord& record, int calendar);
std::string TimeText(const DateTimeRecord& record);
std::string TimeTextHM(const DateTimeRecord& record, bool short_am_pm);
std::string JulianDayText(double julian_day);
std::string ZoneText(const ZoneRecord& zone);
std::string ZoneTextOf(const std::string& abbreviation, float zone_hours);
// Trims the record's abbreviation in place.
std::string ZoneAbbrevText(ZoneRecord& zone);
// Tokens MMMM, MMM, MM, M, DDD, DD, D, WW, W, Y (the first of each); "D MMM Y, W" is DateText and
// the weekday.
std::string FormatDateCustom(const DateTimeRecord& record, int calendar, const std::string& pattern);
// 12.5 with ":" gives 12:30.
std::string FormatAngleHM(double value, const std::string& separator);
std::string TwoDigits(int value);

// The date field of an entry window with its up and down buttons. The window copies its text in,
// calls CheckDateTimeBox and applies the text, focus and selection back.
struct DateBoxState {
  std::string text;
  bool focus = false;          // the box is to take the focus
  int selection_start = 0;     // characters
  int selection_length = 0;
};
// A title that begins with "Transits" or "Event of" (in any case) follows a changed date: the word
// and the new date text; any other title comes back unchanged.
std::string EventChartTitle(const std::string& title, const std::string& date_text);
// Steps the day, month or year (field 0, 1, 2 in the order shown) by step (+1 or -1); the chart
// name follows through EventChartTitle.
void CheckDateTimeBox(DateBoxState& date_box, std::string& chart_name, int field, int step);

// Calendar arithmetic that the validators need. The chart engine has its own; these are kept
// apart so that the two never collide.
namespace datecalc {
// JD of a date with day fraction; invert selects the calendar other than the default one.
double JulianDayEx(double day, int month, int year, bool invert);
double JulianDayAt0h(int day, int month, int year);
// The date of a JD, day with its fraction; invert selects the calendar other than the default one.
void JulianDayToDate(double julian_day, double& day, int& month, int& year, bool invert);
// The date and time of a JD (universal time), the time rounded to the nearest second.
void JulianDayToDateTime(double julian_day, DateTimeRecord& record);
// 0 Sunday .. 6 Saturday.
int DayOfWeek(int year, int month, int day);
}  // namespace datecalc

}  // namespace hy
