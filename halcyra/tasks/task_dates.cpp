/*
 * Turns a date rule into a moment. ResolveTaskDate picks the base moment by Kind, and
 * ShiftDateByPeriod first moves it to the start of a period and then applies the day, month or
 * year shift.
 */
#include "halcyra/tasks/task_dates.h"

#include <cmath>

#include "halcyra/calc/time_scales.h"

namespace hy {

DateTimeRecord ResolveTaskDate(const TaskDateRule& rule, const DateTimeRecord& chart_date, const DateTimeRecord& now) {
  switch (rule.Kind) {
    case 0:
    case 1:
      return rule.BaseDate;
    case 2:
      return ShiftDateByPeriod(rule, now);
    case 3: {
      // The chart's date goes into a copy, so the caller's rule keeps its recorded BaseDate.
      TaskDateRule from_chart = rule;
      from_chart.BaseDate = chart_date;
      return ShiftDateByPeriod(from_chart, now);
    }
    default: {
      // An unknown Kind gives a date with month and day 0, which no real date has.
      DateTimeRecord zero;
      zero.Month = 0;
      zero.Day = 0;
      return zero;
    }
  }
}

DateTimeRecord ShiftDateByPeriod(const TaskDateRule& rule, const DateTimeRecord& now) {
  const DateTimeRecord& base = rule.BaseDate;
  const DateTimeRecord& date_source = rule.Kind == 3 ? base : now;
  int day = date_source.Day, month = date_source.Month, year = date_source.Year;
  const DateTimeRecord& time_source = rule.Kind == 2 ? now : base;
  int hour = time_source.Hour, minute = time_source.Minute, second = time_source.Second;
  if (rule.GoToPeriod != 0) {
    hour = minute = second = 0;
    switch (rule.GoToPeriod) {
      case 1:
        break;
      case 2:
        day = 1;
        break;
      case 3:
        day = 1;
        // Integer division finds the first month of the quarter: month 8 gives 7 / 3 * 3 + 1 = 7.
        month = (month - 1) / 3 * 3 + 1;
        break;
      case 4:
        day = 1;
        month = (month - 1) / 6 * 6 + 1;
        break;
      case 5:
        day = 1;
        month = 1;
        break;
      // Keeps the date but takes the time of day from BaseDate, even when the date came from the
      // clock.
      case 6:
        hour = base.Hour;
        minute = base.Minute;
        second = base.Second;
        break;
      default:
        break;
    }
  }
  if (rule.AdjustCount != 0) {
    if (rule.AdjustUnit == 0) day += rule.AdjustCount;
    else if (rule.AdjustUnit == 1) month += rule.AdjustCount;
    else if (rule.AdjustUnit == 2) year += rule.AdjustCount;
    // The month goes into 1..12 first, carrying whole years: the Julian-day routine folds only
    // months below 3 and would turn month 15 into the wrong date.
    const int months_from_zero = year * 12 + (month - 1);
    year = static_cast<int>(std::floor(months_from_zero / 12.0));
    month = months_from_zero - year * 12 + 1;
    // Going through the Julian day carries days past the month's end: January 30 plus 5 days
    // enters as day 35 and comes out as February 4.
    const double jd = JulianDayEx(day, month, year, false);
    double day_out = 0;
    JulianDayToDate(jd, day_out, month, year, false);
    day = static_cast<int>(std::floor(day_out));
  }
  DateTimeRecord result;
  SetDate(year, month, day, result);
  SetTime(hour, minute, second, result);
  return result;
}

}  // namespace hy
