/*
 * Splits full names and writes moments in one fixed text form. A typed date and time are parsed
 * first and then go through the same formatter as numeric values, so both routes give identical
 * texts.
 */
#include "halcyra/practice/practice_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {

void SplitName(const std::string& full_name, std::string& firstname, std::string& lastname, bool overwrite_existing) {
  const std::string name = TrimNull(full_name);
  const std::size_t space = name.rfind(' ');
  if (space != std::string::npos) {
    if (firstname.empty() || overwrite_existing) firstname = TrimBlanks(name.substr(0, space));
    if (lastname.empty() || overwrite_existing) lastname = TrimBlanks(name.substr(space + 1));
  } else if (firstname.empty() || overwrite_existing) {
    firstname = name;
  }
}

std::string FormatDateString(int year, int month, int day, int hour, int minute, int second) {
  // Hours 0 and 12 both show as 12, and 13 as 1; AM or PM tells them apart.
  const int twelve = hour % 12 == 0 ? 12 : hour % 12;
  char buffer[64];
  // The sign is written apart from the digits because a minus would use up one of the four places:
  // -44 gives "-0044".
  std::snprintf(buffer, sizeof buffer, "%s%04d/%02d/%d %02d:%02d:%02d %s", year < 0 ? "-" : "", std::abs(year),
                month, day, twelve, minute, second, hour < 12 ? "AM" : "PM");
  return buffer;
}

std::string ComposeDateTimeString(const std::string& date_text, const std::string& time_text) {
  std::int16_t day = 0, month = 0, year = 0, calendar = 0;
  bool failed = false;
  ParseDate(date_text, day, month, year, failed, calendar, false, 0, 0);
  if (failed) return {};
  std::int16_t hour = 0, minute = 0, second = 0;
  if (!TrimBlanks(time_text).empty()) {
    bool time_failed = false;
    ParseTime(time_text, hour, minute, second, time_failed, false);
    // An unreadable time does not reject the date; the result is midnight of that day.
    if (time_failed) hour = minute = second = 0;
  }
  return FormatDateString(year, month, day, hour, minute, second);
}

}  // namespace hy
