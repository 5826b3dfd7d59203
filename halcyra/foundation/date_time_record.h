#pragma once
// The two small records in which the program passes a moment and a time zone.
#include <cstdint>
#include <string>

namespace hy {

class RecordReader;
class RecordWriter;

// A moment in local civil time. The date is always in the default calendar: Julian before
// 15 October 1582, Gregorian from that day on. Year is astronomical (0 = 1 BC).
struct DateTimeRecord {
  std::int16_t Year = 0;
  std::uint8_t Month = 1;
  std::uint8_t Day = 1;
  std::uint8_t Hour = 0;
  std::uint8_t Minute = 0;
  std::uint8_t Second = 0;
  bool operator==(const DateTimeRecord&) const = default;
};

// A time zone: universal time = local time + ZoneHours (west positive).
struct ZoneRecord {
  float ZoneHours = 0.0f;
  std::string ZoneAbbrev;  // up to 5 characters; blank-padded in files
  bool operator==(const ZoneRecord&) const = default;
};

constexpr std::size_t kDateTimeRecordSize = 7;
constexpr std::size_t kZoneRecordSize = 9;

void ReadDateTimeRecord(RecordReader& in, DateTimeRecord& out);
void WriteDateTimeRecord(RecordWriter& out, const DateTimeRecord& value);
void ReadZoneRecord(RecordReader& in, ZoneRecord& out);
void WriteZoneRecord(RecordWriter& out, const ZoneRecord& value);

// Out-of-range fields take the lower bound of their range (month and day 1, time fields 0).
void SetDate(int year, int month, int day, DateTimeRecord& record);
void SetTime(int hour, int minute, int second, DateTimeRecord& record);
void GetDate(const DateTimeRecord& record, std::int16_t& year, std::int16_t& month, std::int16_t& day);
void GetTime(const DateTimeRecord& record, std::int16_t& hour, std::int16_t& minute, std::int16_t& second);

// The time of day of a day count's fraction, rounded to the nearest second (a fraction that rounds
// up to 24:00:00 gives 0:00:00 of the next day).
void SplitDayFraction(double days, std::int16_t& hour, std::int16_t& minute, std::int16_t& second);

DateTimeRecord GetNowDateTime();
// The computer's current zone offset in hours, west positive (0 when it cannot be told).
float GetLocalZoneOffset();
// The current universal time as a date value: days since 1899-12-30 with the time as fraction.
double NowInUniversalTime();

// True from 15 October 1582 on.
bool IsGregorian(int year, int month, int day);

// The zone of the default place (owned by the main settings).
ZoneRecord& DefaultPlaceZone();
// True when the default place's zone lies 7 to 14 hours east of Greenwich.
bool DefaultZoneIsEast7To14();

}  // namespace hy
