#pragma once
// Names and date texts that the client windows and the imports build client records with.
#include <string>

namespace hy {

// The last blank divides the name: the part before is the first name, the part after the last
// name; a name without a blank is a first name. A part is set only when its output is empty or
// `overwrite_existing` is on.
void SplitName(const std::string& full_name, std::string& firstname, std::string& lastname, bool overwrite_existing);
// "1990/03/4 08:30:00 AM": a text the date test reads back to the same moment in any locale.
std::string FormatDateString(int year, int month, int day, int hour, int minute, int second);
// The same from a typed date and time (the program's date and time forms); empty when the date
// cannot be read. An empty time is midnight ("12:00:00 AM").
std::string ComposeDateTimeString(const std::string& date_text, const std::string& time_text);

}  // namespace hy
