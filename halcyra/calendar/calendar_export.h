#pragma once
// The events of a calendar period written as calendar-file events (iCalendar 2.0 ".ics",
// vCalendar 1.0 ".vcs") or as lines of the interpretations report: the Moon's sign and its
// changes, the start of each void-of-course period, the lunar phases, eclipses and the day's
// dynamic events.
#include <functional>
#include <string>

#include "halcyra/calendar/lunar_days.h"
#include "halcyra/foundation/date_time_record.h"

namespace hy {

// Output modes of a calendar view: 0 the window's picture, 1 the desktop calendar (an iCalendar
// file handed to the desktop's calendar program), 2 vCalendar file, 3 iCalendar file,
// 4 interpretations report, 5 printer, 6 and 7 picture file (SVG).
enum CalendarOutputMode : int {
  kCalScreen = 0,
  kCalDesktop = 1,
  kCalVCalendar = 2,
  kCalICalendar = 3,
  kCalReport = 4,
  kCalPrinter = 5,
  kCalMetafile = 6,
  kCalSvg = 7,
};
inline bool IsCalendarEventMode(int mode) { return mode >= 1 && mode <= 4; }

struct CalendarEvent {
  DateTimeRecord When;
  bool IsUniversal = false;  // false: When is local time in `ZoneHours`
  float ZoneHours = 0;       // the zone of the calendar run's place on that day (west positive)
  bool AllDay = false;
  std::string Summary, Description, Category;
  std::string Key;  // what makes the event itself: its UID stays the same from export to export
};

// The text heads and tail of the calendar files and of the report. The report (rich text, or plain
// text when rich text is off) names the radix chart when the chosen events are made against it.
std::string CalendarFileHead(int mode, int radix_slot = 0);
std::string CalendarFileTail(int mode);
// Appends one event to `out` in the mode's form.
void WriteCalendarEvent(int mode, const CalendarEvent& event, std::string& out);
// The events of one day: the Moon's, then the day's lines of the calendar's report.
void WriteCalendarDayEvents(const DateTimeRecord& date, int slot, bool with_interps, int mode, std::string& out);

// An iCalendar content line folded at 75 octets (every continuation begins with one blank; no
// character is lost and no UTF-8 sequence is split), ended by CR LF.
std::string FoldICalendarLine(const std::string& line);
// A vCalendar text line folded at its blanks: line breaks become the two characters "\n"; a first
// line of at most 73 characters, then continuation lines of at most 75 that each begin with the
// blank the text had there (a reader that removes the line breaks reads the text unchanged). A
// word longer than a line is not cut. No line end after the last line.
std::string FoldCalendarText(const std::string& text);
// A text value with "\", ";", "," and line breaks escaped.
std::string EscapeCalendarText(const std::string& text);

// Test hook: the moment taken as "now" for DTSTAMP (universal time); unset, the clock.
void SetCalendarStampClock(std::function<DateTimeRecord()> clock);

}  // namespace hy
