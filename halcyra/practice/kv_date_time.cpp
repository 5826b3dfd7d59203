/*
 * Reads date texts into calendar fields, writes them out in local and fixed forms, and compares
 * moments. SetDateTime and IsDateText share ReadDateTime, which takes off a leading minus, tries
 * the fixed year-first pattern and only then the user's regional forms. The fields pass through a
 * plain struct and are narrowed into the object only after the whole text has been accepted.
 */
#include "halcyra/practice/kv_date_time.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include "halcyra/foundation/date_parse.h"

namespace hy {
namespace {

struct Fields {
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Rejects days the month does not have, such as 31 April. The fixed form passes the year without
// its sign, so the leap rule goes by the number alone.
bool ValidDay(int year, int month, int day) {
  // Year 0 does not exist in QDate's proleptic calendar; its leap rule is that of year 4.
  return QDate(year == 0 ? 4 : year, month, day).isValid();
}

// The stored forms and the forms the program writes for the date test ("1990/03/4 08:30:00 AM"):
// read by fixed patterns so that they come back the same whatever the user's locale is.
bool ReadFixedForm(const QString& text, Fields& f) {
  // The year must come first, separators may be mixed, and an AM or PM marker is possible only
  // after a time. Being static, the pattern is built once.
  static const QRegularExpression form(
      R"(^\s*(\d{1,5})[-/.](\d{1,2})[-/.](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*(AM|PM|A|P)?)?\s*$)",
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return false;
  f.year = m.captured(1).toInt();
  f.month = m.captured(2).toInt();
  f.day = m.captured(3).toInt();
  f.hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
  f.minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
  f.second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
  const QString marker = m.captured(7).toUpper();
  if (!marker.isEmpty()) {
    // A marker demands a 12-hour value. Twelve is turned into 0 before the afternoon's 12 is
    // added: 12 AM gives 0, 12 PM gives 12, 1 PM gives 13, while 13 PM is refused.
    if (f.hour < 1 || f.hour > 12) return false;
    const bool pm = marker.startsWith('P');
    if (f.hour == 12) f.hour = 0;
    if (pm) f.hour += 12;
  }
  if (f.hour > 23 || f.minute > 59 || f.second > 59) return false;
  return ValidDay(f.year, f.month, f.day);
}

// Texts typed in the user's own regional forms.
bool ReadLocaleForm(const QString& text, Fields& f) {
  const QLocale locale = QLocale::system();
  // The first form that reads wins, short before long. Within each, date with time is tried before
  // the date alone, which counts as midnight.
  for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
    QDateTime moment = locale.toDateTime(text.trimmed(), type);
    if (moment.isValid()) {
      f = {moment.date().year(), moment.date().month(), moment.date().day(),
           moment.time().hour(), moment.time().minute(), moment.time().second()};
      return true;
    }
    const QDate date = locale.toDate(text.trimmed(), type);
    if (date.isValid()) {
      f = {date.year(), date.month(), date.day(), 0, 0, 0};
      return true;
    }
  }
  return false;
}

bool ReadDateTime(const std::string& text, Fields& f) {
  // An empty text means the current moment, not a failure; IsDateText has to rule it out
  // beforehand.
  if (text.empty()) {
    const QDateTime now = QDateTime::currentDateTime();
    f = {now.date().year(), now.date().month(), now.date().day(), now.time().hour(), now.time().minute(),
         now.time().second()};
    return true;
  }
  int sign = 1;
  QString body = QString::fromStdString(text);
  // The minus marks a negative year and would not fit the pattern: "-44-03-15" is read as 44-03-15
  // and the year then becomes -44.
  if (body.startsWith('-')) {
    sign = -1;
    body.remove(0, 1);
  }
  if (!ReadFixedForm(body, f) && !ReadLocaleForm(body, f)) return false;
  // Keeps the year within 16 bits, as SetDate would otherwise wrap it.
  if (f.year < -32768 || f.year > 32767) return false;
  f.year *= sign;
  return true;
}

std::string Two(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", value % 100);
  return buffer;
}

}  // namespace

std::string KVDateTimeClass::LocalDateString() const { return FormatDate(Day, Month, Year, 0, false); }

std::string KVDateTimeClass::LocalTimeString(bool show_seconds) const {
  // Hidden seconds are passed as 0, so the formatter does not see them.
  return FormatTime(Hour, Minute, show_seconds ? Second : 0, false, show_seconds, false);
}

std::string KVDateTimeClass::TimeString24(bool show_seconds) const {
  // A one-digit hour gets a blank, not a zero, so times keep their width: " 8:05" beside "12:05".
  std::string hour = std::to_string(Hour);
  if (hour.size() == 1) hour = " " + hour;
  std::string text = hour + ":" + Two(Minute);
  if (show_seconds) text += ":" + Two(Second);
  return text;
}

std::string KVDateTimeClass::LocalDateTimeString(bool show_seconds) const {
  return LocalDateString() + " " + LocalTimeString(show_seconds);
}

std::string KVDateTimeClass::WeekdayString() const {
  const int weekday = datecalc::DayOfWeek(Year, Month, Day);  // 0 = Sunday
  // QLocale counts Monday as 1 and Sunday as 7, so only Sunday needs changing.
  return QLocale::system().dayName(weekday == 0 ? 7 : weekday, QLocale::LongFormat).toStdString();
}

// The year is not padded. ReadFixedForm takes this layout, so the text does not depend on the
// locale.
std::string KVDateTimeClass::UniformDateString() const {
  return std::to_string(Year) + "-" + Two(Month) + "-" + Two(Day);
}

std::string KVDateTimeClass::UniformDateTimeString() const {
  return UniformDateString() + " " + Two(Hour) + ":" + Two(Minute) + ":" + Two(Second);
}

// Nothing is checked here or in the two setters, and values are cut to the field sizes;
// SetDateTime passes only fields that ReadDateTime accepted.
void KVDateTimeClass::InitTo(int year, int month, int day, int hour, int minute, int second) {
  SetDate(year, month, day);
  SetTime(hour, minute, second);
}

void KVDateTimeClass::SetDate(int year, int month, int day) {
  Year = static_cast<std::int16_t>(year);
  Month = static_cast<std::uint8_t>(month);
  Day = static_cast<std::uint8_t>(day);
}

void KVDateTimeClass::SetTime(int hour, int minute, int second) {
  Hour = static_cast<std::uint8_t>(hour);
  Minute = static_cast<std::uint8_t>(minute);
  Second = static_cast<std::uint8_t>(second);
}

// On failure the object keeps its old value; an empty text sets it to now.
bool KVDateTimeClass::SetDateTime(const std::string& text) {
  Fields f;
  if (!ReadDateTime(text, f)) return false;
  InitTo(f.year, f.month, f.day, f.hour, f.minute, f.second);
  return true;
}

// The first differing field, from year down to second, decides; the result is -1, 0 or 1.
int KVDateTimeClass::Compare(const KVDateTimeClass& other) const {
  const int mine[] = {Year, Month, Day, Hour, Minute, Second};
  const int theirs[] = {other.Year, other.Month, other.Day, other.Hour, other.Minute, other.Second};
  for (int i = 0; i < 6; ++i) {
    if (mine[i] != theirs[i]) return mine[i] < theirs[i] ? -1 : 1;
  }
  return 0;
}

// A negative argument leaves its field open: (-1, 3, 4, -1, -1, -1) matches 4 March in every year.
bool KVDateTimeClass::Matches(int year, int month, int day, int hour, int minute, int second) const {
  const int mine[] = {Year, Month, Day, Hour, Minute, Second};
  const int given[] = {year, month, day, hour, minute, second};
  for (int i = 0; i < 6; ++i) {
    if (given[i] >= 0 && mine[i] != given[i]) return false;
  }
  return true;
}

// Negative fields are skipped and the first unequal one decides: 10:00 on 4 March is on or after
// (-1, 3, 4, 9, -1, -1) because 10 is greater than 9.
bool KVDateTimeClass::IsOnOrAfter(int year, int month, int day, int hour, int minute, int second) const {
  const int mine[] = {Year, Month, Day, Hour, Minute};
  const int given[] = {year, month, day, hour, minute};
  for (int i = 0; i < 5; ++i) {
    if (given[i] < 0) continue;
    if (mine[i] > given[i]) return true;
    if (mine[i] < given[i]) return false;
  }
  // Reached only when no given field differed. A negative second needs no skip, since the stored
  // one is not below 0.
  return Second >= second;
}

bool IsDateText(const std::string& text) {
  if (text.empty()) return false;
  Fields f;
  return ReadDateTime(text, f);
}

}  // namespace hy
