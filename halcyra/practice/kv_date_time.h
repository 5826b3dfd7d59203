#pragma once
// A wall-clock moment of six fields (no time zone, no calendar arithmetic) as the client and
// appointment records keep it: display texts in the user's date and time forms, one storage text
// that reads back in any locale, and field-by-field comparisons.
#include <cstdint>
#include <string>

namespace hy {

class KVDateTimeClass {
 public:
  std::int16_t Year = 2000;  // negative before the common era
  std::uint8_t Month = 1;
  std::uint8_t Day = 1;
  std::uint8_t Hour = 0;
  std::uint8_t Minute = 0;
  std::uint8_t Second = 0;

  std::string LocalDateString() const;
  std::string LocalTimeString(bool show_seconds) const;
  // " 9:05" (a blank before a one-digit hour), "13:05:07".
  std::string TimeString24(bool show_seconds) const;
  std::string LocalDateTimeString(bool show_seconds) const;
  std::string WeekdayString() const;
  // "1990-12-25 08:05:00" and "1990-12-25": the stored forms, ordered as text like the moments.
  std::string UniformDateTimeString() const;
  std::string UniformDateString() const;

  void InitTo(int year, int month, int day, int hour, int minute, int second);
  void SetDate(int year, int month, int day);
  void SetTime(int hour, int minute, int second);
  // The empty text is the clock's present moment; a leading "-" is a year before the common era.
  // False (fields unchanged) for a text that is no date.
  bool SetDateTime(const std::string& text);
  void SetMidnight() { SetTime(0, 0, 0); }

  int Compare(const KVDateTimeClass& other) const;  // -1, 0, +1
  // A negative argument matches any value of its field.
  bool Matches(int year, int month, int day, int hour, int minute, int second) const;
  // Not before the given moment; negative arguments are skipped.
  bool IsOnOrAfter(int year, int month, int day, int hour, int minute, int second) const;
};

// The date test: true when SetDateTime reads the text.
bool IsDateText(const std::string& text);

}  // namespace hy
