/*
 * Draws the date scale as two rows around a middle axis, with small units below and the larger
 * period above. The period's length picks the unit, and a loop then steps from one calendar
 * boundary to the next, labelling the stretch that ends there. Boundaries inside the period are
 * also returned as fractions of it, so the caller can place the same marks elsewhere.
 */
#include "halcyra/dynamicviews/time_map_scale.h"

#include <cmath>
#include <string>

#include <QString>

#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamicviews/time_map_output.h"
#include "halcyra/foundation/date_parse.h"

namespace hy {

// Chooses hours, days, months, quarters or years, numbered 0 to 4; 45 days, for example, gives
// months.
int TimemapScaleUnit(int d) {
  if (d <= 1) return 0;
  if (d <= 31) return 1;
  if (d <= 731) return 2;
  if (d <= 3653) return 3;
  return 4;
}

namespace {
QString MonthAbbrev(int month) {
  // Adding 11 before the modulo maps month 1 to index 0 and 12 to 11 without a negative index.
  return QString::fromStdString(MonthNames()[static_cast<std::size_t>((month + 11) % 12)]).left(3);
}
}  // namespace

void DrawTimemapScale(DynamicReportClass& report, bool printing, double print_width, MapOutput& out,
                      const QRectF& picture, int& duration_days, std::vector<float>& tick_fractions,
                      int& tick_count) {
  long left, right, top, bottom;
  if (printing) {
    const double h = out.TextHeight("X");
    // Leaves the first 12 % of the width free for the row labels.
    left = std::lround(0.12 * print_width);
    right = std::lround(print_width);
    top = std::lround(out.CurrentY);
    bottom = std::lround(2 * h + static_cast<double>(top));
    out.Box(left, top, right - 1 - left, bottom - 1 - top, MapDeviceColor(0, out.BackColor()));
  } else {
    left = std::lround(picture.left());
    right = std::lround(picture.left() + picture.width());
    top = std::lround(picture.top());
    bottom = std::lround(picture.top() + picture.height());
  }
  const double w = static_cast<double>(right - left);
  const double h = static_cast<double>(bottom - top);
  const float half = static_cast<float>(h / 2);
  const double axis = top + half;

  out.CurrentX = 0;
  out.Line(left, axis, right, axis);

  tick_count = 0;
  // Element 0 is a placeholder, so the marks run from 1 to tick_count.
  tick_fractions.assign(1, 0.0f);
  duration_days = static_cast<int>(std::nearbyint(report.Duration()));
  // A period shorter than half a day has no whole day: the scale then shows the hours of one day.
  const double d = duration_days > 0 ? duration_days : 1;
  if (duration_days <= 0) duration_days = 1;
  const double origin = report.JulDayStart() - report.JulDayTrOffSet();
  double day_fraction = 0;
  int month = 1, year = 2000;
  // The small addition, under a tenth of a second, keeps a start at midnight from falling on the
  // day before through rounding.
  JulianDayToDate(origin + 0.000001, day_fraction, month, year, false);
  int day = static_cast<int>(std::floor(day_fraction));
  int quarter = (month - 1) / 3 + 1;
  int hours = 0;
  const int unit = TimemapScaleUnit(duration_days);
  const double start_day_jd = JulianDayAt0h(day, month, year);
  const QString start_text = QString::fromStdString(FormatDate(day, month, year, 0, false));

  double prev_x = left, prev_large_x = left;
  double f = 0;
  bool passed_labelled = false;
  // Going on beyond the end lets the last, unfinished stretch get its labels; `passed` then asks
  // for the larger label even without a change of period.
  while (f <= 1.1) {
    const bool passed = f > 0.99;
    QString small, large;
    double tick_jd = 0;
    switch (unit) {
      case 0:
        small = QString::number(hours);
        ++hours;
        if (hours == 24) large = start_text;
        tick_jd = start_day_jd + hours / 24.0;
        break;
      case 1: {
        small = QString::number(day);
        const int old_month = month, old_year = year;
        double df = 0;
        // Converting day + 1 through the Julian day carries over month and year ends: 32 January
        // becomes 1 February. The old month is kept for the label, which names the month just
        // ended.
        JulianDayToDate(JulianDayAt0h(day + 1, month, year), df, month, year, false);
        day = static_cast<int>(std::floor(df + 1e-6));
        if (month != old_month || (passed && !passed_labelled))
          large = MonthAbbrev(old_month) + " " + QString::number(old_year);
        tick_jd = JulianDayAt0h(day, month, year);
        break;
      }
      case 2:
        small = MonthAbbrev(month);
        month = month % 12 + 1;
        day = 1;
        if (month == 1 || (passed && !passed_labelled)) large = QString::number(year);  // the year that ends
        if (month == 1) ++year;
        tick_jd = JulianDayAt0h(day, month, year);
        break;
      case 3:
        small = "Q" + QString::number(quarter);
        // Quarter 4 wraps to 1, since 4 & 3 is 0; the next line gives its first month, 1, 4, 7 or
        // 10.
        quarter = (quarter & 3) + 1;
        day = 1;
        month = 3 * quarter - 2;
        if (quarter == 1 || (passed && !passed_labelled)) large = QString::number(year);
        if (quarter == 1) ++year;
        tick_jd = JulianDayAt0h(day, month, year);
        break;
      default:
        // The double modulo keeps years below zero in 0..99: -5 becomes 95.
        small = QString("%1").arg(((year % 100) + 100) % 100, 2, 10, QChar('0'));
        // The last year of a decade ends in 9, or leaves a remainder of -1 below zero. Year 2009
        // yields "2000s".
        if (year % 10 == 9 || year % 10 == -1 || (passed && !passed_labelled))
          large = QString::number(static_cast<int>(std::floor(year / 10.0)) * 10) + "s";
        month = 1;
        day = 1;
        ++year;
        tick_jd = JulianDayAt0h(day, month, year);
        break;
    }
    if (passed && !large.isEmpty()) passed_labelled = true;

    f = (tick_jd - origin) / d;
    double x = static_cast<float>(left + w * f);
    // Marks at 0.99 or later are dropped, as they would run into the right edge.
    if (f < 0.99) {
      out.Line(x, axis, x, top + h);
      ++tick_count;
      tick_fractions.push_back(static_cast<float>(f));
    }
    // The last stretch is cut at the edge, so its label is centred in the visible part.
    if (x > right) x = static_cast<double>(right);

    out.SetBold(false);
    out.CurrentY = axis;
    double gap = x - prev_x;
    double width = out.TextWidth(small);
    // A label is printed only where it fits: a gap of 30 and a width of 20 leave 5 on each side.
    // prev_x advances either way, so a skipped label does not widen the next gap.
    if (gap > width) {
      out.CurrentX = prev_x + (gap - width) / 2;
      out.Print(small);
    }
    if (!large.isEmpty()) {
      if (f < 0.99) out.Line(x, top, x, axis);
      out.SetBold(true);
      out.CurrentY = top;
      gap = x - prev_large_x;
      width = out.TextWidth(large);
      if (gap > width) {
        out.CurrentX = prev_large_x + (gap - width) / 2;
        out.Print(large);
      }
      prev_large_x = x;
    }
    prev_x = x;
  }
  out.SetBold(true);
  // On paper the caller continues below the scale from this position.
  if (printing) out.CurrentY = top + h;
}

}  // namespace hy
