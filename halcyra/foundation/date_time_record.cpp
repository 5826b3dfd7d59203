/*
 * Fills, unpacks and serialises the date-time and zone records, and supplies the clock readings
 * and calendar test that go with them. Plain integers enter a record through SetDate and SetTime,
 * which GetNowDateTime also uses, while the Read functions store what the reader returns with no
 * range check here. Zone offsets are west positive throughout, and DefaultZoneIsEast7To14 tests
 * the single zone object that DefaultPlaceZone hands out.
 */
#include "halcyra/foundation/date_time_record.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

#include "platform/record_io.h"

namespace hy {

// The field order is the stored layout, a two-byte year and then five single bytes, so it must
// stay the mirror of WriteDateTimeRecord.
void ReadDateTimeRecord(RecordReader& in, DateTimeRecord& out) {
  out.Year = in.I16();
  out.Month = in.U8();
  out.Day = in.U8();
  out.Hour = in.U8();
  out.Minute = in.U8();
  out.Second = in.U8();
}

void WriteDateTimeRecord(RecordWriter& out, const DateTimeRecord& value) {
  out.I16(value.Year);
  out.U8(value.Month);
  out.U8(value.Day);
  out.U8(value.Hour);
  out.U8(value.Minute);
  out.U8(value.Second);
}

void ReadZoneRecord(RecordReader& in, ZoneRecord& out) {
  out.ZoneHours = in.Single();
  in.FixedTextInto(5, out.ZoneAbbrev);
}

void WriteZoneRecord(RecordWriter& out, const ZoneRecord& value) {
  out.Single(value.ZoneHours);
  out.FixedText(value.ZoneAbbrev, 5);
}

void SetDate(int year, int month, int day, DateTimeRecord& record) {
  record.Year = static_cast<std::int16_t>(year);
  record.Month = static_cast<std::uint8_t>(month >= 1 && month <= 12 ? month : 1);
  // The day is tested against 31 whatever the month, so 30 February is kept as given.
  record.Day = static_cast<std::uint8_t>(day >= 1 && day <= 31 ? day : 1);
}

void SetTime(int hour, int minute, int second, DateTimeRecord& record) {
  record.Hour = static_cast<std::uint8_t>(hour >= 0 && hour <= 23 ? hour : 0);
  record.Minute = static_cast<std::uint8_t>(minute >= 0 && minute <= 59 ? minute : 0);
  record.Second = static_cast<std::uint8_t>(second >= 0 && second <= 59 ? second : 0);
}

void GetDate(const DateTimeRecord& record, std::int16_t& year, std::int16_t& month, std::int16_t& day) {
  year = record.Year;
  month = record.Month;
  day = record.Day;
}

void GetTime(const DateTimeRecord& record, std::int16_t& hour, std::int16_t& minute, std::int16_t& second) {
  hour = record.Hour;
  minute = record.Minute;
  second = record.Second;
}

void SplitDayFraction(double days, std::int16_t& hour, std::int16_t& minute, std::int16_t& second) {
  // floor, unlike truncation, also gives a forward fraction for negative counts: -0.25 becomes
  // 0.75, which is 18:00.
  double fraction = days - std::floor(days);
  // An infinite or NaN count leaves NaN here, for which lround has no defined result, so it
  // becomes midnight.
  if (!std::isfinite(fraction)) fraction = 0.0;
  // Whole seconds, rounded: truncating each part separately loses a second on half of all times.
  long total = std::lround(fraction * 86400.0);
  if (total >= 86400) total -= 86400;
  if (total < 0) total = 0;
  hour = static_cast<std::int16_t>(total / 3600);
  minute = static_cast<std::int16_t>((total / 60) % 60);
  second = static_cast<std::int16_t>(total % 60);
}

DateTimeRecord GetNowDateTime() {
  const QDateTime now = QDateTime::currentDateTime();
  DateTimeRecord r;
  SetDate(now.date().year(), now.date().month(), now.date().day(), r);
  SetTime(now.time().hour(), now.time().minute(), now.time().second(), r);
  return r;
}

float GetLocalZoneOffset() {
  const QDateTime now = QDateTime::currentDateTime();
  // Qt gives seconds east of UTC, daylight saving included.
  return static_cast<float>(-now.offsetFromUtc() / 3600.0);
}

double NowInUniversalTime() {
  const QDateTime utc = QDateTime::currentDateTimeUtc();
  const QDate epoch(1899, 12, 30);
  const double days = static_cast<double>(epoch.daysTo(utc.date()));
  return days + utc.time().msecsSinceStartOfDay() / 86400000.0;
}

// The date is packed into decimal digits: 14 October 1582 gives 15821014, one below the limit.
bool IsGregorian(int year, int month, int day) {
  // Compared as integers: the decimal form year + month/100 + day/10000 is not exact in binary.
  return year * 10000L + month * 100L + day >= 15821015L;
}

ZoneRecord& DefaultPlaceZone() {
  static ZoneRecord zone;
  return zone;
}

bool DefaultZoneIsEast7To14() {
  const float h = DefaultPlaceZone().ZoneHours;
  // West is positive, so 7 to 14 hours east is -7 to -14, both ends included.
  return h >= -14.0f && h <= -7.0f;
}

}  // namespace hy
