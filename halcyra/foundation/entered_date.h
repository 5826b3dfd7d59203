#pragma once
// The silent parse of a date field's text as the field is entered.
#include <cstdint>
#include <string>

namespace hy {

// The parse a date field makes of its text when it is entered: no box of any kind, not even the
// one for a number that cannot be held (the text was told about when it was typed, and a box here
// would come at each entry). The month and year found become `month` and `year`, for a date then
// typed without them; on failure both stay as they are and false comes back. second_value and
// year_value complete a short text as ParseDate's do.
bool ParseEnteredDate(const std::string& text, std::int16_t& month, std::int16_t& year, int second_value = 1,
                      int year_value = 0);

}  // namespace hy
