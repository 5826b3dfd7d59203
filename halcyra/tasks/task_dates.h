#pragma once
// Task date rules: the moment a recorded step works at, found at replay from the rule (the date as
// recorded, the current date and time, or a chart's date; moved to the start of a period and
// shifted by days, months or years).
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/tasks/task_list.h"

namespace hy {

// The moment a rule gives; `chart_date` is used by Kind 3 only. `now` is the computer's clock
// (passed in so that a caller resolves several rules against one moment).
DateTimeRecord ResolveTaskDate(const TaskDateRule& rule, const DateTimeRecord& chart_date,
                               const DateTimeRecord& now = GetNowDateTime());
// The moment of a Kind 2 or Kind 3 rule whose BaseDate already holds the base moment.
DateTimeRecord ShiftDateByPeriod(const TaskDateRule& rule, const DateTimeRecord& now = GetNowDateTime());

}  // namespace hy
