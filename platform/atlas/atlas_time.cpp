/*
 * Packs a local date and time into one 32-bit number and splits such a number back into its
 * fields.
 */
#include "platform/atlas/atlas_time.h"

#include <cmath>
#include <limits>

namespace hy::atlas {

std::optional<std::int32_t> PackLocalTime(int year, int month, int day, int hour, int minute) {
  // Summed in 64 bits so the range test sees the true value: 3441-06-07 19:06 still packs, while
  // 19:07 comes to exactly 2147483647 and is refused.
  const std::int64_t v = static_cast<std::int64_t>(year) * 624000 + static_cast<std::int64_t>(month) * 48000 +
                         static_cast<std::int64_t>(day) * 1500 + static_cast<std::int64_t>(hour) * 60 + minute;
  // kOpenEnd itself is reserved for "no end".
  if (v >= kOpenEnd || v < std::numeric_limits<std::int32_t>::min()) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

UnpackedTime UnpackLocalTime(std::int32_t value) {
  UnpackedTime t;
  if (value == kOpenEnd) {
    t.year = 9999;
    return t;
  }
  // Plain division truncates toward zero, which would leave a negative rest for years before 0.
  // Rounding down keeps it non-negative: -576000 gives year -1, rest 48000, so month 1.
  auto floor_div = [](std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
  };
  std::int64_t rest = value;
  t.year = static_cast<int>(floor_div(rest, 624000));
  rest -= static_cast<std::int64_t>(t.year) * 624000;
  t.month = static_cast<int>(rest / 48000);
  rest -= static_cast<std::int64_t>(t.month) * 48000;
  t.day = static_cast<int>(rest / 1500);
  rest -= static_cast<std::int64_t>(t.day) * 1500;
  t.hour = static_cast<int>(rest / 60);
  t.minute = static_cast<int>(rest - static_cast<std::int64_t>(t.hour) * 60);
  if (t.year == 0) t.year = 1;
  if (t.month == 0) t.month = 1;
  if (t.day == 0) t.day = 1;
  return t;
}

}  // namespace hy::atlas
