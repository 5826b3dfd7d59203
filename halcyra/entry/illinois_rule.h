#pragma once
// Births in Illinois whose certificates give standard time while the clocks showed daylight time.
#include <string>

#include "halcyra/foundation/date_time_record.h"

namespace hy {

// True for a birth in Illinois from the state's birth registry (1916) until 1 July 1959 at a moment
// when clocks were advanced (daylight or war time: less than six hours west): the certificates of
// that time give standard time, not the clock time.
bool IllinoisRecordedStandardTime(const std::string& region, const DateTimeRecord& moment, float zone_hours);
// Shows the Illinois warning when the place and moment call for it.
void WarnIfIllinoisStandardTime(const std::string& region, const DateTimeRecord& moment, float zone_hours);

}  // namespace hy
