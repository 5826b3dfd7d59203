#pragma once
// The packed local time of the zone-change tables: year * 624000 + month * 48000 + day * 1500 +
// hour * 60 + minute, a 32-bit signed number (624000 = 13 * 48000, 48000 = 32 * 1500, 1500 = 25 * 60).
#include <cstdint>
#include <optional>

namespace hy::atlas {

// An open end of a table.
constexpr std::int32_t kOpenEnd = 2147483647;
// The last and first years whose times still fit in 32 bits.
constexpr int kLastPackableYear = 3440;
constexpr int kFirstPackableYear = -3440;

// Empty when the moment does not fit in 32 bits (a late or very early year): a wrapped value would
// silently stand for a wrong moment.
std::optional<std::int32_t> PackLocalTime(int year, int month, int day, int hour, int minute);

struct UnpackedTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
// kOpenEnd gives year 9999 with month, day, hour and minute 0; a year, month or day of 0 becomes 1.
UnpackedTime UnpackLocalTime(std::int32_t value);

}  // namespace hy::atlas
