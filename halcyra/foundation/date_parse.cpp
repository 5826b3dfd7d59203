/*
 * Turns typed dates, times and zone offsets into numbers, and turns such numbers back into text.
 * Both directions read one shared settings record (field order, clock, month names, calendar
 * marks, zones) through accessors that return references, so a change by one caller affects later
 * calls. Typed dates are checked by a round trip through the Julian day, and the same arithmetic
 * gives weekdays, calendar conversion and day stepping. The locale flags and the zone table have
 * to be set before parsing, because they decide how 3/4/2000 or a zone mnemonic is read. Stepping
 * a date box chains it all: parse, move one field, format, select.
 */
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/entered_date.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"

namespace hy {
namespace {

const std::array<std::string, 12> kMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
const std::array<std::string, 12> kMonthAbbrevs = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The member initialisers are the defaults: ResetDateSettings assigns a freshly built record, so a
// new setting needs only an initialiser here to be reset as well.
struct DateSettings {
  bool month_first = false;
  bool clock24 = false;
  std::array<std::string, 12> month_names = kMonthNames;
  std::array<std::string, 12> month_abbrevs = kMonthAbbrevs;
  bool use_default = false;
  std::int16_t year_range0 = 1500;
  std::int16_t year_range1 = 1900;
  bool show_override = true;
  // Worked out when the record is built. In 2024 it gives 1932, so 32 to 99 read as 1932 to 1999
  // and 00 to 31 as 2000 to 2031.
  std::int16_t def_century = static_cast<std::int16_t>(QDate::currentDate().year() - 92);
  std::int16_t last_month = 0;
  std::int16_t last_year = 0;
  NamedZoneList zones;
  // The text whose number the last "Date Error" box said cannot be held.
  std::string overflow_told;
};

// Built on the first call. A reset assigns into this same object, so references handed out by the
// accessors stay valid, though pointers to zone entries do not.
DateSettings& Settings() {
  static DateSettings settings;
  return settings;
}

const QString kCrLf = QStringLiteral("\r\n");

// Strips only the plain space, at both ends; tabs and other white space stay, unlike with
// QString::trimmed.
QString TrimSpaces(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b] == u' ') ++b;
  while (e > b && s[e - 1] == u' ') --e;
  return s.mid(b, e - b);
}

// ASCII digits only. QChar::isDigit also accepts the digits of other scripts, for which the
// subtraction of '0' in ReadNumber16 would give a wrong value.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool AllDigits(const QString& s) {
  // Empty text is not a number, so a blank entry does not take the plain-year path of ParseDate.
  if (s.isEmpty()) return false;
  for (const QChar c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// Text made only of what a zone offset is written with (digits, signs, colons, blanks), with a digit.
bool IsOffsetText(const QString& s) {
  bool digit = false;
  for (const QChar c : s) {
    if (IsDigit(c)) digit = true;
    else if (c != u'+' && c != u'-' && c != u':' && c != u' ') return false;
  }
  // Without this a lone "+" or ":" would pass as an offset.
  return digit;
}

// A sign counts as a non-digit here, and empty text gives false.
bool HasNonDigit(const QString& s) {
  for (const QChar c : s) {
    if (!IsDigit(c)) return true;
  }
  return false;
}

// A whole number that must fit a 16-bit field: optional sign and digits.
enum class Number16 { kOk, kNotANumber, kOverflow };
// Writes value only on kOk. Empty text and a lone sign are kNotANumber; -32768 still fits, while
// 32768 is kOverflow.
Number16 ReadNumber16(const QString& s, int& value) {
  qsizetype i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    negative = s[i] == u'-';
    ++i;
  }
  if (i >= s.size()) return Number16::kNotANumber;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return Number16::kNotANumber;
    v = v * 10 + (s[i].unicode() - u'0');
    // Holding v here keeps a long run of digits from overflowing the long long, while the loop
    // goes on so that a later letter still gives kNotANumber rather than kOverflow.
    if (v > 100000) v = 100000;  // enough to know it does not fit
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max()) {
    return Number16::kOverflow;
  }
  value = static_cast<int>(v);
  return Number16::kOk;
}

void Show(bool show, const QStringList& lines, int style, const char* title) {
  if (show) ShowMessage(lines.join(kCrLf).toStdString(), style, title);
}

// The example follows the current field order. ParseDate replaces the first line for a date that
// does not exist, so that line has to stay the statement of what is wrong.
QStringList DateFormatLines() {
  return {QStringLiteral("The format of the date is not recognised."),
          QStringLiteral("Please re-enter a valid date e.g."),
          DateOrderMonthFirst() ? QStringLiteral("Dec 31 1992  or  12/31/2009")
                                : QStringLiteral("31 Dec 1992  or  31/12/2009")};
}

// Blanks out the first occurrence of a keyword; true when it was there.
bool BlankFirst(QString& t, const QString& keyword) {
  const qsizetype at = t.indexOf(keyword);
  if (at < 0) return false;
  // Blanks of the same length keep the words on both sides apart, so the later split into fields
  // still works.
  t.replace(at, keyword.size(), QString(keyword.size(), u' '));
  return true;
}

// Appends `value` in at least `width` characters, zeros after any sign (as printf's "%0*ld").
// Written out by hand: dates are formatted for every row of a long chart list.
void AppendPadded(std::string& out, long value, int width) {
  char digits[24];
  int n = 0;
  // Negating in unsigned arithmetic also covers the smallest long, whose positive counterpart does
  // not fit in a long.
  unsigned long u = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  // Digits come out lowest first and are copied out backwards below. The do-while gives 0 its one
  // digit.
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (value < 0) out.push_back('-');
  // The sign counts towards the width: -5 in width 3 gives "-05".
  for (int k = n + (value < 0 ? 1 : 0); k < width; ++k) out.push_back('0');
  while (n > 0) out.push_back(digits[--n]);
}

std::string Pad(long value, int width) {
  std::string text;
  AppendPadded(text, value, width);
  return text;
}

QString WeekdayName(const DateTimeRecord& record, QLocale::FormatType format) {
  // The weekday of the day itself: the shown date may be in the other calendar or BC numbering.
  const int dow = datecalc::DayOfWeek(record.Year, record.Month, record.Day);
  // Qt numbers the days from 1 for Monday to 7 for Sunday, while DayOfWeek gives Sunday as 0.
  return QLocale().dayName(dow == 0 ? 7 : dow, format);
}

// The whole part of a day or year count as an int: a count beyond int's range, infinite or not a
// number (a Julian day of 1e300 typed in) gives the nearest limit or 0, never an undefined cast.
int WholeNumber(double v) {
  // A NaN fails both limit comparisons below and would otherwise reach the cast.
  if (std::isnan(v)) return 0;
  const double whole = std::floor(v);
  if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(whole);
}

}  // namespace

// --- Program-wide values ---

bool& DateOrderMonthFirst() { return Settings().month_first; }
bool& Clock24Hour() { return Settings().clock24; }
std::array<std::string, 12>& MonthNames() { return Settings().month_names; }
std::array<std::string, 12>& MonthAbbrevs() { return Settings().month_abbrevs; }
bool& UseDefault() { return Settings().use_default; }
std::int16_t& YearRange0() { return Settings().year_range0; }
std::int16_t& YearRange1() { return Settings().year_range1; }
bool& ShowOverride() { return Settings().show_override; }
std::int16_t& DefCentury() { return Settings().def_century; }
std::int16_t& LastDateMonth() { return Settings().last_month; }
std::int16_t& LastDateYear() { return Settings().last_year; }
NamedZoneList& NamedZoneTable() { return Settings().zones; }

bool NamedZoneList::Add(const std::string& mnemonic, const std::string& zone_time) {
  // Duplicates are not looked for. ParseZone takes the first match, so of two entries with the
  // same mnemonic the earlier one counts.
  if (Count() >= kMaxEntries) return false;
  Entries.push_back({mnemonic, zone_time});
  return true;
}

// This also drops the locale's field order and clock, so InitLocaleDateFlags has to run again if
// they are wanted. The remembered overflow text goes too, and the century window is worked out
// afresh from today.
void ResetDateSettings() { Settings() = DateSettings{}; }

void InitLocaleDateFlags() {
  const QLocale locale;
  const QString date_format = locale.dateFormat(QLocale::ShortFormat);
  const qsizetype m = date_format.indexOf(u'M');
  const qsizetype d = date_format.indexOf(u'd');
  // Only the order of the two letters matters: "M/d/yy" has M at 0 and d at 2, so month first;
  // "dd/MM/yyyy" has them at 3 and 0. "yyyy-MM-dd" counts as month first too.
  DateOrderMonthFirst() = m >= 0 && d >= 0 && m < d;
  // Qt writes the am/pm marker of a time format with an A, so "h:mm AP" means a 12-hour clock and
  // "HH:mm" a 24-hour one.
  Clock24Hour() = !locale.timeFormat(QLocale::ShortFormat).contains(u'a', Qt::CaseInsensitive);
}

// --- Calendar arithmetic ---

namespace datecalc {

// Counts in the Julian calendar, then adds the Gregorian correction where it applies. For 1
// January 2000, y is 1999 and m is 13: 730134 + 428 + 1 + 1720994.5 = 2451557.5, and the
// correction 2 - 19 + 4 = -13 gives 2451544.5.
double JulianDayEx(double day, int month, int year, bool invert) {
  double y = year, m = month;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (month < 3) {
    y = year - 1;
    m = month + 12;
  }
  // The floors have to stay floors: a cast to int rounds towards zero and would shift dates in
  // negative years.
  double jd = std::floor(365.25 * y) + std::floor(30.6001 * (m + 1)) + day + 1720994.5;
  bool gregorian = IsGregorian(year, month, WholeNumber(day));
  if (invert) gregorian = !gregorian;
  if (gregorian) {
    const double a = std::floor(y / 100.0);
    jd += 2.0 - a + std::floor(a / 4.0);
  }
  return jd;
}

double JulianDayAt0h(int day, int month, int year) { return JulianDayEx(day, month, year, false); }

// The inverse of JulianDayEx for the same invert value. All inputs are taken by value, so a caller
// may pass variables as outputs that it also used to build the Julian day.
void JulianDayToDate(double julian_day, double& day, int& month, int& year, bool invert) {
  // Julian days begin at noon; adding a half makes z the number of the civil day and f the part of
  // it gone since midnight.
  const double z = std::floor(julian_day + 0.5);
  const double f = julian_day + 0.5 - z;
  // The civil day of 15 October 1582 has z = 2299161, so the reform date is tested on the day
  // number, before any date is known.
  bool gregorian = z >= 2299161.0;
  if (invert) gregorian = !gregorian;
  double a = z;
  if (gregorian) {
    const double alpha = std::floor((z - 1867216.25) / 36524.25);
    a = z + 1.0 + alpha - std::floor(alpha / 4.0);
  }
  // For 2451544.5, z is 2451545 and a is 2451558, so b = 2453082, c = 6715, d = 2452653 and e =
  // 14. That leaves day 429 - 428 = 1, month 1 and year 6715 - 4715 = 2000.
  const double b = a + 1524.0;
  const double c = std::floor((b - 122.1) / 365.25);
  const double d = std::floor(365.25 * c);
  const double e = std::floor((b - d) / 30.6001);
  day = b - d - std::floor(30.6001 * e) + f;
  // e runs from 4 for March to 13 for December, then 14 and 15 for January and February, which
  // belong to the next calendar year; hence the two constants for the year.
  month = WholeNumber(e < 13.5 ? e - 1.0 : e - 13.0);
  year = WholeNumber(month > 2 ? c - 4716.0 : c - 4715.0);
}

void JulianDayToDateTime(double julian_day, DateTimeRecord& record) {
  double noon_based = julian_day + 0.5;
  double z = std::floor(noon_based);
  double fraction = noon_based - z;
  // A time that rounds up to 24:00:00 belongs to the next day.
  if (std::lround(fraction * 86400.0) >= 86400) {
    // 23:59:59.6 is 86399.6 seconds and rounds to 86400. The day has to move before the date is
    // worked out, or the result would be midnight of the wrong day.
    z += 1.0;
    fraction = 0.0;
  }
  double day = 0;
  int month = 1, year = 0;
  // z - 0.5 is the midnight that starts the day, so the day comes back whole and the time is taken
  // from fraction alone.
  JulianDayToDate(z - 0.5, day, month, year, false);
  SetDate(year, month, WholeNumber(day), record);
  std::int16_t h = 0, m = 0, s = 0;
  SplitDayFraction(fraction, h, m, s);
  SetTime(h, m, s, record);
}

int DayOfWeek(int year, int month, int day) {
  // 1 January 2000 gives 2451544.5 + 1.5 = 2451546, which leaves 6 on division by 7: a Saturday.
  const long n = static_cast<long>(std::floor(JulianDayAt0h(day, month, year) + 1.5));
  // In C++ the remainder of a negative number is negative or zero, so adding 7 keeps the result in
  // 0 to 6 for dates before Julian day 0.
  return static_cast<int>(((n % 7) + 7) % 7);
}

}  // namespace datecalc

// --- Validators ---

namespace {
// Set while a date field parses its text on entry: nothing is shown then.
bool g_entered_date_parse = false;
}  // namespace

// Runs ParseDate silently and copies month and year out only on success, so the caller's values
// survive a bad entry. The day and the named calendar are dropped.
bool ParseEnteredDate(const std::string& text, std::int16_t& month, std::int16_t& year, int second_value,
                      int year_value) {
  std::int16_t d = 1, m = 1, y = 0, calendar = 0;
  bool failed = false;
  g_entered_date_parse = true;
  ParseDate(text, d, m, y, failed, calendar, false, second_value, year_value);
  // Cleared before the result is tested, so both exits leave the boxes of later ParseDate calls
  // enabled.
  g_entered_date_parse = false;
  if (failed) return false;
  month = m;
  year = y;
  return true;
}

// Blanks out ordinal suffixes, calendar marks and era marks in turn, splits the rest into at most
// three fields, settles which is the month, then reads the numbers. On failure day, month and year
// keep the caller's values, but calendar may already hold the mark that was found.
void ParseDate(const std::string& text, std::int16_t& day, std::int16_t& month, std::int16_t& year, bool& failed,
               std::int16_t& calendar, bool show, int second_value, int year_value) {
  failed = false;
  calendar = 0;
  auto fail = [&](const QStringList& lines) {
    failed = true;
    Show(show, lines, kMbIconStop, "Error in Date");
  };
  auto overflow = [&] {
    // Shown even when the caller asked for silence: the typed number cannot be held at all. A
    // silent parse of the text a box has just been about says nothing more: one box for one bad
    // entry. A field being entered says nothing at all (ParseEnteredDate).
    failed = true;
    if (g_entered_date_parse) return;
    if (!show && Settings().overflow_told == text) return;
    Settings().overflow_told = text;
    ShowMessage(DateFormatLines().join(kCrLf).toStdString(), kMbIconExclamation, "Date Error");
  };

  // A plain number above 31 is a year.
  const QString plain = TrimSpaces(QString::fromStdString(text));
  if (AllDigits(plain)) {
    int v = 0;
    if (ReadNumber16(plain, v) == Number16::kOverflow) return overflow();
    // "1066" becomes 1 January 1066 and "45" becomes year 45, since this path skips the century
    // window. "12" goes on as a day or month to be completed.
    if (std::abs(v) > 31) {
      day = 1;
      month = 1;
      year = static_cast<std::int16_t>(v);
      return;
    }
  }

  QString t = TrimSpaces(plain.toUpper());

  // 1ST reads as 1.
  for (const char* suffix : {"ST", "ND", "RD", "TH"}) {
    const QString s = QString::fromLatin1(suffix);
    // Only a suffix straight after a digit goes. In "AUGUST 1ST" the first ST follows a U, so the
    // search moves on to the second.
    for (qsizetype at = t.indexOf(s); at >= 0; at = t.indexOf(s, at + 1)) {
      if (at > 0 && IsDigit(t[at - 1])) {
        t.replace(at, 2, QStringLiteral("  "));
        break;
      }
    }
  }

  // The marks have to go while their full stops are still there, before punctuation is turned into
  // blanks.
  for (const char* mark : {"OS", "O.S.", "NS", "N.S."}) {
    if (BlankFirst(t, QString::fromLatin1(mark))) {
      calendar = mark[0] == 'O' ? 2 : 1;
      break;
    }
  }

  bool bc = false;
  // Longer forms come before shorter ones: blanking BC out of "44 BCE" would leave an E behind as
  // a field of its own. BCE must also be gone before CE is looked for.
  for (const char* mark : {"BCE", "B.C.E.", "BC", "B.C."}) {
    if (BlankFirst(t, QString::fromLatin1(mark))) {
      bc = true;
      break;
    }
  }
  if (t.endsWith(u'B')) {
    t.chop(1);
    bc = true;
  }
  bool ad = false;
  for (const char* mark : {"AD", "A.D.", "CE", "C.E."}) {
    const QString m = QString::fromLatin1(mark);
    // Looked for at the end of the text only, unlike the BC marks, which may stand anywhere.
    if (t.endsWith(m)) {
      t.replace(t.size() - m.size(), m.size(), QString(m.size(), u' '));
      ad = true;
      break;
    }
  }
  if (bc && ad) {
    return fail({QStringLiteral("The format of the date is not recognised."),
                 QStringLiteral("Specify BC for years prior to year one, and AD (or nothing) for years one and "
                                "after.")});
  }

  // 31DEC1992 reads as 31 DEC 1992.
  QString spaced;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (i > 0 && IsDigit(t[i]) != IsDigit(t[i - 1])) spaced += u' ';
    const QChar c = t[i];
    // The minus is a separator like the others, so 1-1-44 has three fields, and a year before 1
    // has to be typed with a BC mark.
    spaced += QStringView(u"/.,;:'-").contains(c) ? QChar(u' ') : c;
  }
  QStringList fields = spaced.split(u' ', Qt::SkipEmptyParts);
  if (fields.isEmpty() || fields.size() > 3) return fail(DateFormatLines());
  // second_value stands in for whichever of day and month is missing: for "12" it is the month
  // when days come first and the day when months do. For "DEC" it is the day.
  if (fields.size() == 1) fields << QString::number(second_value);
  if (fields.size() == 2) fields << QString::number(year_value != 0 ? year_value : QDate::currentDate().year());

  int month_index = DateOrderMonthFirst() ? 0 : 1;
  // Letters outrank the setting: "DEC 31 1992" takes its first field as the month even when days
  // come first. The year is the third field either way, so 1992-12-31 is refused.
  if (HasNonDigit(fields[1])) month_index = 1;
  else if (HasNonDigit(fields[0])) month_index = 0;
  const QString& day_field = fields[1 - month_index];
  const QString& month_field = fields[month_index];
  const QString& year_field = fields[2];

  int d = 0, m = 0, y = 0;
  switch (ReadNumber16(day_field, d)) {
    case Number16::kOverflow: return overflow();
    case Number16::kNotANumber: return fail(DateFormatLines());
    case Number16::kOk: break;
  }

  // Three or more characters are matched as the start of a full month name, so DEC and DECEM both
  // give 12. Shorter fields have to be numbers.
  if (month_field.size() > 2) {
    for (int k = 0; k < 12 && m == 0; ++k) {
      if (QString::fromStdString(MonthNames()[k]).toUpper().startsWith(month_field)) m = k + 1;
    }
  } else {
    switch (ReadNumber16(month_field, m)) {
      case Number16::kOverflow: return overflow();
      case Number16::kNotANumber: return fail(DateFormatLines());
      case Number16::kOk: break;
    }
  }
  // Catches both an unmatched name and a typed 0. Months above 12 are left to the round trip
  // below.
  if (m == 0) return fail(DateFormatLines());

  switch (ReadNumber16(year_field, y)) {
    case Number16::kOverflow: return overflow();
    case Number16::kNotANumber: return fail(DateFormatLines());
    case Number16::kOk: break;
  }
  // Typed minus signs are gone by now, so a negative year can only come from year_value. It is
  // already in astronomical numbering and passes unchanged.
  if (y >= 0) {
    if (bc) {
      y = 1 - y;  // astronomical numbering: 44 BC is -43
    } else if (year_field.size() <= 2) {
      const int century_start = LimitToRange(DefCentury(), 1, 9999);
      const int c = century_start / 100;
      // With a window starting at 1932, c is 19: 45 gives 1945 and 31 gives 2031. A field of three
      // or more characters, such as 0045, is taken as written.
      y = y >= century_start % 100 ? c * 100 + y : (c + 1) * 100 + y;
    }
  }

  // The date must survive a round trip through its Julian day.
  const bool g = IsGregorian(y, m, d);
  // True when the mark names the calendar that is not the default one for that date. "1 JAN 1700
  // OS" is then read as Julian, and the conversion back yields 11 January 1700.
  const bool swapped = (calendar == 2 && g) || (calendar == 1 && !g);
  const double jd = datecalc::JulianDayEx(d, m, y, swapped);
  double d2 = 0;
  int m2 = 0, y2 = 0;
  datecalc::JulianDayToDate(jd, d2, m2, y2, false);
  const int whole_d2 = WholeNumber(d2);
  // 10 October 1582 counts as Julian and comes back as 20 October. Taking over that day lets the
  // comparison below accept it.
  if (y2 == 1582 && y == 1582 && m == 10 && d >= 5 && d <= 14) d = whole_d2;  // the days the reform dropped

  // An impossible date comes back changed: 30 February 2001 returns as 2 March and is refused.
  if (whole_d2 == d && m2 == m && y2 == y) {
    day = static_cast<std::int16_t>(d);
    month = static_cast<std::int16_t>(m);
    year = static_cast<std::int16_t>(y);
  } else if (swapped) {
    // Here the changed date is the wanted result, the typed one moved into the default calendar.
    // The calendar flag lets SplitDateParts turn it back for display.
    day = static_cast<std::int16_t>(whole_d2);
    month = static_cast<std::int16_t>(m2);
    year = static_cast<std::int16_t>(y2);
  } else {
    QStringList lines = DateFormatLines();
    lines[0] = QStringLiteral("This date is not a valid calendar date.");
    fail(lines);
  }
}

// Each field is stored as soon as it passes, so a fault in the seconds leaves hour and minute
// already written. Empty text succeeds as 0:00:00.
void ParseTime(const std::string& text, std::int16_t& hour, std::int16_t& minute, std::int16_t& second,
               bool& failed, bool show) {
  failed = false;
  hour = minute = second = 0;
  // The first fault found is the one told: one box for one time.
  auto fail = [&](const char* detail, const char* example) {
    failed = true;
    QStringList lines{QStringLiteral("The format of the time is not recognised.")};
    if (detail != nullptr) lines << QString::fromLatin1(detail);
    lines << QString::fromLatin1(example);
    Show(show, lines, kMbIconStop, "Error in Time");
  };
  const char* kExampleAm = "Please use a valid format e.g. 11:59:59 AM";
  const char* kExamplePm = "Please use a valid format e.g. 11:59:59 PM";

  QString t = TrimSpaces(QString::fromStdString(text).toUpper());
  // The words are replaced before the marker search, because the A in MIDDAY would otherwise be
  // taken for an AM mark.
  if (t == u"NOON" || t == u"MIDDAY") t = QStringLiteral("12 PM");
  else if (t == u"MIDNIGHT") t = QStringLiteral("0 AM");

  // AM is tried before A; blanking only the A would leave an M that fails as a non-digit field.
  const bool am = BlankFirst(t, QStringLiteral("AM")) || BlankFirst(t, QStringLiteral("A"));
  const bool pm = BlankFirst(t, QStringLiteral("PM")) || BlankFirst(t, QStringLiteral("P"));
  if (am && pm) {
    return fail("Specify AM for morning, PM for afternoon, or neither for the 24 hour clock.", kExampleAm);
  }
  for (QChar& c : t) {
    if (QStringView(u"./,;:'-").contains(c)) c = u' ';
  }
  const QStringList fields = t.split(u' ', Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < fields.size(); ++i) {
    // A plus sign is refused here and a minus has become a blank, so the numbers below are not
    // negative.
    if (HasNonDigit(fields[i])) return fail(nullptr, "Please use numbers separated by colons e.g. 11:45 PM");
    int v = 0;
    if (ReadNumber16(fields[i], v) != Number16::kOk) return fail(nullptr, "Please use a valid format e.g. 9:45 PM");
    if (i == 0) {
      if (am) {
        // 12 AM is midnight: 12 % 12 gives 0, and 1 to 11 stay.
        if (v >= 0 && v <= 12) v %= 12;
        else return fail("Hours must be in the range 0 to 12 if AM is specified.", kExampleAm);
      } else if (pm) {
        // 12 PM stays 12, 1 to 11 become 13 to 23, and 0 PM also gives 12.
        if (v >= 0 && v <= 12) v = v == 12 ? 12 : (v + 12) % 24;
        else return fail("Hours must be in the range 0 to 12 if PM is specified.", kExamplePm);
      } else if (v < 0 || v > 23) {
        return fail("Hours must be in the range 0 to 23.", "Please use a valid format e.g. 23:59:59");
      }
      hour = static_cast<std::int16_t>(v);
    } else if (i == 1) {
      if (v > 59) return fail("Minutes must be in the range 0 to 59.", kExamplePm);
      minute = static_cast<std::int16_t>(v);
    } else if (i == 2) {
      if (v > 59) return fail("Seconds must be in the range 0 to 59.", kExamplePm);
      second = static_cast<std::int16_t>(v);
    } else if (i == 3) {
      return fail(nullptr, "Please use a valid format e.g. 10:45 PM");
    }
  }
}

// Reads "MNEMONIC" (the zone table's time), "LABEL offset" and "offset LABEL" (as the zone fields
// show a zone); an offset written beside a mnemonic of the table stands.
void ParseZone(const std::string& text, float& zone_hours, std::string& abbreviation, bool& failed, bool show) {
  failed = false;
  const QString t = TrimSpaces(QString::fromStdString(text).toUpper());
  const qsizetype blank = t.indexOf(u' ');
  const QString first_word = blank < 0 ? t : t.left(blank);

  const NamedZone* named = nullptr;
  // The first entry equal to the first word wins. Trailing blanks in the table's mnemonic are
  // ignored, as is case.
  for (const NamedZone& zone : NamedZoneTable().Entries) {
    QString mnemonic = QString::fromStdString(zone.Mnemonic).toUpper();
    while (mnemonic.endsWith(u' ')) mnemonic.chop(1);
    if (!first_word.isEmpty() && mnemonic == first_word) {
      named = &zone;
      break;
    }
  }
  const QString after_first = blank < 0 ? QString() : t.mid(blank + 1);
  const qsizetype last_blank = t.lastIndexOf(u' ');
  QString to_read;
  bool reading_table = false;
  if (named != nullptr) {
    abbreviation = first_word.toStdString();
    // An offset written beside a mnemonic stands and the mnemonic only labels it: the atlas writes
    // "IST -5:30" for India, where the table's IST is Irish summer time.
    reading_table = !IsOffsetText(after_first);
    // With a known mnemonic, following text that is not an offset is ignored and the table's time
    // is used.
    to_read = reading_table ? QString::fromStdString(named->ZoneTime) : after_first;
  } else if (blank >= 0 && (t.startsWith(u'+') || t.startsWith(u'-')) && IsOffsetText(t.left(last_blank)) &&
             !IsOffsetText(t.mid(last_blank + 1))) {
    // "+5:00 EST": the offset first and its label after it, as some zone fields show a zone; always
    // with its sign there. A clock time ("12:00 PM") is no zone.
    abbreviation = t.mid(last_blank + 1).toStdString();
    to_read = t.left(last_blank);
  } else {
    // A lone word or a bare "-10:30" gets no abbreviation and is read whole. "XYZ 5:00" keeps XYZ
    // as the label and reads 5:00.
    abbreviation = blank < 0 ? std::string() : first_word.toStdString();
    to_read = blank < 0 ? t : after_first;
  }

  auto fail = [&] {
    failed = true;
    // Tells a typing fault from a bad entry in the zone table. named is not null whenever
    // reading_table is true, so the second message may use it.
    if (!reading_table) {
      Show(show,
           {QStringLiteral("The format of the Time Zone is not recognised."),
            QStringLiteral("Please use a valid mnemonic (e.g. GMT) or a time."),
            QStringLiteral("This may be selected from a list by clicking on the Zone button."),
            QStringLiteral("If entering time, please use hours minutes and seconds separated by colons e.g. -10:30")},
           kMbIconStop, "Error in Time Zone");
    } else {
      Show(show,
           {QStringLiteral("The format of the Time Zone mnemonic has been recognised as valid,"),
            QStringLiteral("but the corresponding time value is not valid: ") + QString::fromStdString(named->ZoneTime),
            QStringLiteral("You must edit the time zone file after exiting from this program."),
            QStringLiteral("Ensure that you use hours, minutes and seconds separated by colons e.g. -10:30")},
           kMbIconStop, "Error in Time Zone");
    }
  };

  to_read = TrimSpaces(to_read);
  if (to_read.isEmpty()) return fail();
  to_read.replace(u':', u' ');
  const QStringList fields = to_read.split(u' ', Qt::SkipEmptyParts);
  if (fields.isEmpty() || fields.size() > 3) return fail();
  // The sign is kept apart from the numbers: in "-0:30" the hours read as 0, which cannot carry
  // it.
  bool negative = false;
  int parts[3] = {0, 0, 0};
  for (qsizetype i = 0; i < fields.size(); ++i) {
    for (const QChar c : fields[i]) {
      if (!IsDigit(c) && c != u'+' && c != u'-') return fail();
      if (c == u'-') negative = true;
    }
    if (ReadNumber16(fields[i], parts[i]) != Number16::kOk) return fail();
  }
  // Only the hours are limited to 13, so 13:59:59 still passes.
  if (parts[0] < -13 || parts[0] > 13) return fail();
  if (parts[1] < 0 || parts[1] > 59 || parts[2] < 0 || parts[2] > 59) return fail();
  // The sign goes on after adding up: -10:30 is 10 + 0.5 = 10.5, then -10.5. Adding the minutes to
  // -10 would give -9.5.
  const double magnitude = std::abs(parts[0]) + parts[1] / 60.0 + parts[2] / 3600.0;
  zone_hours = static_cast<float>(negative ? -magnitude : parts[0] + parts[1] / 60.0 + parts[2] / 3600.0);
}

// --- Formatters ---

std::string FormatZoneOffset(float zone_hours) {
  const double h = zone_hours;
  // Whole seconds, rounded: the stored single rarely holds a second exactly.
  const long total = std::lround(std::fabs(h) * 3600.0);
  // Splitting after rounding keeps 60 out of the minutes and seconds: 17762 seconds give 4, 56 and
  // 2, shown as +4:56:02.
  const long hours = total / 3600, minutes = (total / 60) % 60, seconds = total % 60;
  // The sign is taken from h because the whole hours of -0.5 are 0; this gives -0:30.
  std::string text = (h >= 0.0 ? "+" : "-") + std::to_string(hours) + ":" + Pad(minutes, 2);
  if (seconds != 0) text += ":" + Pad(seconds, 2);
  return text;
}

void SplitDateParts(int day, int month, int year, int calendar, bool suppress, std::int16_t& shown_day,
                    std::int16_t& shown_month, std::int16_t& shown_year, std::string& era_mark,
                    std::string& calendar_mark) {
  day = LimitToRange(day, 1, 31);
  month = LimitToRange(month, 1, 12);
  era_mark.clear();
  calendar_mark.clear();
  // Suppressing leaves out marks and conversion only; the limits above and the BC numbering below
  // still apply.
  if (!suppress && !UseDefault()) {
    const bool g = IsGregorian(year, month, day);
    // The range is tested on the year before conversion. By default 1600 gets a mark and 1950 does
    // not.
    if (YearRange0() <= year && year <= YearRange1()) calendar_mark = g ? " NS" : " OS";
    if (ShowOverride()) {
      const bool convert = (g && calendar == 2) || (!g && calendar == 1);
      if (convert) {
        double d = 0;
        int m = 0, y = 0;
        // Undoes the conversion of ParseDate: 11 January 1700 with calendar 2 goes to its Julian
        // day and is read back in the other calendar as 1 January 1700.
        datecalc::JulianDayToDate(datecalc::JulianDayEx(day, month, year, false), d, m, y, true);
        day = WholeNumber(d);
        month = m;
        year = y;
      }
      // A calendar named by the user replaces the mark of the year range and appears outside that
      // range too.
      if (calendar == 2) calendar_mark = " OS";
      else if (calendar == 1) calendar_mark = " NS";
    }
  }
  // Done after the conversion, which needs astronomical years: 0 becomes 1 BC and -43 becomes 44
  // BC.
  if (year < 1) {
    year = 1 - year;
    era_mark = " BC";
  }
  shown_day = static_cast<std::int16_t>(day);
  shown_month = static_cast<std::int16_t>(month);
  shown_year = static_cast<std::int16_t>(year);
}

std::string FormatDate(int day, int month, int year, int calendar, bool suppress) {
  std::int16_t d, m, y;
  std::string era, mark;
  SplitDateParts(day, month, year, calendar, suppress, d, m, y, era, mark);
  // m is 1 to 12 after SplitDateParts, so the index holds. Cutting the full name, not using the
  // abbreviation list, gives text that ParseDate can match as the start of a month name.
  const std::string month_text = Utf8Left(MonthNames()[m - 1], 3);
  std::string text;  // short enough to need no memory of its own
  if (DateOrderMonthFirst()) {
    text += month_text;
    text += ' ';
    AppendPadded(text, d, 0);
  } else {
    AppendPadded(text, d, 0);
    text += ' ';
    text += month_text;
  }
  text += ' ';
  // Four digits matter when the text is parsed again: year 45 is written 0045, which ParseDate
  // takes as written instead of moving it into the century window.
  AppendPadded(text, y, 4);
  text += era;
  text += mark;
  return text;
}

std::string FormatTime(int hour, int minute, int second, bool two_digit_hours, bool always_seconds,
                       bool short_am_pm) {
  // Out-of-range parts become 0 one by one; nothing is reported and nothing carries over.
  if (hour < 0 || hour > 23) hour = 0;
  if (minute < 0 || minute > 59) minute = 0;
  if (second < 0 || second > 59) second = 0;
  std::string suffix;
  std::string hour_text;
  if (Clock24Hour()) {
    hour_text = Pad(hour, 2);
  } else {
    suffix = short_am_pm ? (hour < 12 ? "a" : "p") : (hour < 12 ? " am" : " pm");
    // Hour 0 is shown as 0 am, not 12 am, and hour 13 as 1 pm. ParseTime reads both back to the
    // same hour.
    const int shown = hour > 12 ? hour - 12 : hour;
    hour_text = two_digit_hours ? Pad(shown, 2) : std::to_string(shown);
  }
  std::string text = hour_text + ":" + Pad(minute, 2);
  if (second >= 1 || always_seconds) text += ":" + Pad(second, 2);
  return text + suffix;
}

std::string DateText(const DateTimeRecord& record, int calendar) {
  return FormatDate(record.Day, record.Month, record.Year, calendar, false);
}

std::string TimeText(const DateTimeRecord& record) {
  return FormatTime(record.Hour, record.Minute, record.Second, false, false, false);
}

std::string TimeTextHM(const DateTimeRecord& record, bool short_am_pm) {
  // Seconds are cut off, not rounded: 10:45:50 gives 10:45.
  return FormatTime(record.Hour, record.Minute, 0, false, false, short_am_pm);
}

std::string JulianDayText(double julian_day) {
  DateTimeRecord record;
  datecalc::JulianDayToDateTime(julian_day, record);
  return DateText(record, 0) + " " + TimeText(record);
}

std::string ZoneTextOf(const std::string& abbreviation, float zone_hours) {
  std::string abbrev = abbreviation;
  while (!abbrev.empty() && abbrev.back() == ' ') abbrev.pop_back();
  std::string text = abbrev + " " + FormatZoneOffset(zone_hours);
  // An empty abbreviation leaves a leading blank, which is cut here. The offset guarantees a
  // non-blank character to find.
  return text.substr(text.find_first_not_of(' '));
}

std::string ZoneText(const ZoneRecord& zone) { return ZoneTextOf(zone.ZoneAbbrev, zone.ZoneHours); }

std::string ZoneAbbrevText(ZoneRecord& zone) {
  zone.ZoneAbbrev = TrimBlanks(zone.ZoneAbbrev);
  return zone.ZoneAbbrev.empty() ? FormatZoneOffset(zone.ZoneHours) : zone.ZoneAbbrev;
}

std::string FormatDateCustom(const DateTimeRecord& record, int calendar, const std::string& pattern) {
  // This pattern goes through FormatDate, so it follows the user's field order and may begin with
  // the month; other patterns keep their own order.
  if (pattern == "D MMM Y, W") {
    return DateText(record, calendar) + ", " + WeekdayName(record, QLocale::ShortFormat).toStdString();
  }
  // Tokens become control characters first, so that a later token never matches inside an
  // earlier token's replacement.
  static const char* const kTokens[] = {"MMMM", "MMM", "MM", "M", "DDD", "DD", "D", "WW", "W", "Y"};
  std::string prepared = pattern;
  // Longest tokens first, or M would match inside MMMM. Token k becomes character k + 1, so table,
  // loop limit and switch must change together. A pattern must not itself hold characters 1 to 10;
  // a line feed would print as the year.
  for (int k = 0; k < 10; ++k) {
    const std::size_t at = prepared.find(kTokens[k]);
    if (at != std::string::npos) prepared.replace(at, std::strlen(kTokens[k]), std::string(1, static_cast<char>(k + 1)));
  }
  std::int16_t d, m, y;
  std::string era, mark;
  SplitDateParts(record.Day, record.Month, record.Year, calendar, false, d, m, y, era, mark);
  std::string out;
  for (const char c : prepared) {
    switch (c) {
      case 1: out += MonthNames()[m - 1]; break;
      case 2: out += MonthAbbrevs()[m - 1]; break;
      case 3: out += Pad(m, 2); break;
      case 4: out += std::to_string(m); break;
      case 5: out += OrdinalText(static_cast<double>(d)); break;
      case 6: out += Pad(d, 2); break;
      case 7: out += std::to_string(d); break;
      case 8: out += WeekdayName(record, QLocale::LongFormat).toStdString(); break;
      case 9: out += WeekdayName(record, QLocale::ShortFormat).toStdString(); break;
      case 10: out += Pad(y, 4) + era + mark; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string FormatAngleHM(double value, const std::string& separator) {
  double a = std::fabs(value);
  // Half a minute as a fraction of a unit, so cutting off below rounds to the nearest minute.
  // Added before the split, it turns 12.995 into 13:00 and not 12:60.
  if (Rounding()) a += 0.00833333;
  const double whole = std::floor(a);
  return std::to_string(static_cast<long>(whole)) + separator + Pad(static_cast<long>(std::floor(60.0 * (a - whole))), 2);
}

std::string TwoDigits(int value) { return Pad(value, 2); }

std::string EventChartTitle(const std::string& title, const std::string& date_text) {
  // Only the comparison uses the lower-case copy. rfind from position 0 tests the start of the
  // title and nothing further along.
  const std::string lower = AsciiLower(title);
  if (lower.rfind("transits", 0) == 0) return "Transits " + date_text;
  if (lower.rfind("event of", 0) == 0) return "Event of " + date_text;
  return title;
}

void CheckDateTimeBox(DateBoxState& date_box, std::string& chart_name, int field, int step) {
  std::int16_t day = 0, month = 0, year = 0, calendar = 0;
  bool failed = false;
  // Missing parts are completed with 1 and the current year. On failure the text and the chart
  // name stay as they are, and only the focus is asked for.
  ParseDate(date_box.text, day, month, year, failed, calendar, true, 1, 0);
  if (failed) {
    date_box.focus = true;
    return;
  }
  int d = day, m = month, y = year;
  const bool day_field = (field == 0 && !DateOrderMonthFirst()) || (field == 1 && DateOrderMonthFirst());
  if (field == 2) {
    // y is in astronomical numbering, so stepping down from year 1 gives 0, shown as 1 BC.
    y += step;
  } else if (day_field) {
    double nd = 0;
    // Going through the Julian day carries over month and year ends and the 1582 gap: 4 October
    // plus one day is 15 October. The 0.1 puts the value inside the new day, and the floor below
    // drops it.
    datecalc::JulianDayToDate(datecalc::JulianDayAt0h(d, m, y) + step + 0.1, nd, m, y, false);
    d = static_cast<int>(std::floor(nd));
  } else if (field == 0 || field == 1) {
    m += step;
    // The wrap tests exact values, so it relies on step being +1 or -1.
    if (m == 13) {
      m = 1;
      ++y;
    } else if (m == 0) {
      m = 12;
      --y;
    }
  }
  if (m == 2 && d > 29) d = 29;
  // A month step keeps the day where it can: 31 March goes to 30 April.
  if ((m == 4 || m == 6 || m == 9 || m == 11) && d > 30) d = 30;

  date_box.text = FormatDate(d, m, y, calendar, false);
  LastDateMonth() = static_cast<std::int16_t>(m);
  LastDateYear() = static_cast<std::int16_t>(y);
  // Has to follow the new text, which goes into the title.
  chart_name = EventChartTitle(chart_name, date_box.text);

  date_box.focus = true;
  // Positions are counted in the QString, not in UTF-8 bytes, so an accented month name does not
  // shift the selection.
  const QString shown = QString::fromStdString(date_box.text);
  const qsizetype first_blank = shown.indexOf(u' ');
  const qsizetype last_blank = shown.lastIndexOf(u' ');
  if (first_blank < 0) {
    date_box.selection_start = 0;
    date_box.selection_length = static_cast<int>(shown.size());
  } else if (field == 0) {
    date_box.selection_start = 0;
    date_box.selection_length = static_cast<int>(first_blank);
  } else if (field == 1) {
    // In "31 Dec 1992" the blanks are at 2 and 6, so field 1 selects 3 characters from 3 and field
    // 2 selects 4 from 7. With a single blank the length would be -1 and is held at 0.
    date_box.selection_start = static_cast<int>(first_blank + 1);
    date_box.selection_length = static_cast<int>(std::max<qsizetype>(0, last_blank - first_blank - 1));
  } else {
    date_box.selection_start = static_cast<int>(last_blank + 1);
    date_box.selection_length = static_cast<int>(shown.size() - last_blank - 1);
  }
}

}  // namespace hy
