#pragma once
// The calendar of a radix chart shown, printed and exported as a day, a week (seven days centred
// on the date) or a month. Each view fills the calendar's request for its period and runs the
// dynamic report engine unless the events held already cover it, then draws its grid of day boxes
// on the output's painter or writes the period's events into the output's text.
#include <functional>
#include <string>
#include <vector>

#include <QFont>
#include <QRect>
#include <QString>

#include "halcyra/calendar/calendar_export.h"
#include "halcyra/foundation/date_time_record.h"

class QPainter;

namespace hy {

struct ChartRecord;

enum CalendarViewKind : int { kCalMonthView = 0, kCalWeekView = 1, kCalDayView = 2 };

// Where a view goes. Drawing modes (0, 5, 6, 7) draw with `Painter` into `Area`; event modes
// (1..4) append to `Text`, which holds the file's head (CalendarFileHead) from the start.
struct CalendarOutput {
  int Mode = kCalScreen;
  QPainter* Painter = nullptr;
  QRect Area;
  std::string Text;
  bool Calculated = false;  // set when the view ran the engine
  bool Cancelled = false;   // set when the user stopped that run
};

void ShowCalendarDay(int radix_slot, const DateTimeRecord& date, CalendarOutput& out);
void ShowCalendarWeek(int radix_slot, const DateTimeRecord& date, CalendarOutput& out);
void ShowCalendarMonth(int radix_slot, const DateTimeRecord& date, CalendarOutput& out);
// By view kind: 0 month, 1 week, 2 day. Gathers the view (below), then draws or writes it.
void ShowCalendarView(int view, int radix_slot, const DateTimeRecord& date, CalendarOutput& out);
// A view in two halves, for a window that draws it. The first runs the engine unless the held
// events cover the period (setting `out.Calculated` and `out.Cancelled`) and, for a drawing mode,
// finds each shown day's zone, Moon and phase and holds them. Its searches let events pass, so it
// runs before a painter is begun. The second draws or writes the view from what was gathered: no
// painter waits on a search.
void GatherCalendarView(int view, int radix_slot, const DateTimeRecord& date, CalendarOutput& out);
void DrawCalendarView(int view, int radix_slot, const DateTimeRecord& date, CalendarOutput& out);

// One day box: `kind` 0 a day, 1 the caption cell of the month grid, -1 an empty cell. `box`'s
// bottom is rewritten to its top + the whole part of `row_height`.
void DrawCalendarDayBox(QPainter& painter, int radix_slot, bool screen, QRect& box, double row_height,
                        const DateTimeRecord& date, bool draw_border, int kind);

// The pixel size of the event lines of a day box whose size measure is `box_font_size` (the smaller
// of its height and 0.8 of its width), by the settings' font size (0 small, 1 medium, 2 large).
// On screen never below what can be read.
double CalendarEventPixels(double box_font_size, int font_size_index, bool screen);
// The caption cell's lines about the radix: "Radix Chart:", its name, and its kind in brackets
// when it is not a birth chart ("(Solar Return)").
std::vector<std::string> CalendarRadixLines(const ChartRecord& radix);

// A day box's phase line on a day no quarter is crossed: "In " phase " phase (" and the mean
// elongation's degrees in three digits with the degree mark ("In Crescent phase (081°)").
std::string LunarPhaseInPhaseText(const std::string& phase_name, double angle);
// The font of a day box's phase line and, on an eclipse day, of the eclipse line above it: the
// glyph font at `pixels`, made smaller only as far as the texts must to fit `width` and a line
// `height` high.
QFont LunarPhaseLineFont(double pixels, const QString& line1, const QString& line2, int width, int height);

// The progress of a calendar calculation (shown by the calendar window's progress panel): begin,
// a fraction 0..1 (the panel may set CancelRequested), end. Unset: nothing is shown.
struct CalendarProgressHooks {
  std::function<void()> Begin;
  std::function<void(double fraction)> Step;
  std::function<void()> End;
};
void SetCalendarProgressHooks(CalendarProgressHooks hooks);

// Dates a number of days from `date` (months and years carried).
DateTimeRecord AddCalendarDays(const DateTimeRecord& date, int days);
int CalendarDaysInMonth(int year, int month);
// 0 Sunday .. 6 Saturday.
int CalendarDayOfWeek(const DateTimeRecord& date);

}  // namespace hy
