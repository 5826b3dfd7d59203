#pragma once
// The time zone the system runs in, as a tz database id ("Europe/London"); the program's first
// start takes its default place from it. Tests set the zone they need.
#include <string>

namespace hy {

std::string SystemTimeZoneId();
// Replaces the system's zone for this run ("" gives the system's own back).
void SetSystemTimeZoneId(const std::string& id);

}  // namespace hy
