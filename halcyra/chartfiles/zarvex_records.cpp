/*
 * Translates charts to and from a fixed 384-byte binary record, addressed by byte offsets. Reading
 * unpacks names, date, clock time, zone and coordinates into a V34ChartRecord, undoing the 12-hour
 * clock, the 3-byte numbers and the calendar shift of 1582 to 1599. Writing first turns the
 * ChartRecord into the same V34 form, fills a zeroed buffer from it, then runs a calculator up to
 * twice for the position blocks. That calculator is the one piece of shared mutable state here; a
 * writer call takes its own copy of it before use.
 */
#include "halcyra/chartfiles/zarvex_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <swephexp.h>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/record_io.h"

namespace hy {
namespace {

// A function-local static is built on first use, so registering a calculator works even during
// static initialisation. An empty function means that none is registered.
ChartCalculatorForFiles& Registered() {
  static ChartCalculatorForFiles calc;
  return calc;
}

// The engine's own calculation of a record into a free-standing slot, unless another is registered.
ChartCalculatorForFiles Calculator() {
  if (Registered()) return Registered();
  // The engine refuses a moment it cannot calculate (30 February, the edges of the files): the
  // record is then written without positions rather than with its "not computed" marks.
  return [](const ChartRecord& r, ChartSlot& slot) { return CalcChartForListing(r, slot); };
}

// Reading past the end gives 0, so the number parsers accept fewer than three bytes and treat the
// absent ones as zero.
std::uint8_t Byte(std::string_view s, std::size_t i) { return i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0; }

// Int() of the original: rounds down; values beyond 16 bits are clamped rather than wrapped.
std::int16_t IntTo16(double x) {
  if (!std::isfinite(x)) return 0;
  const double f = std::floor(x);
  // The clamp has to come before the cast, because converting an out-of-range double to an integer
  // is undefined behaviour.
  return static_cast<std::int16_t>(std::clamp(f, -32768.0, 32767.0));
}
// Int() into a small range; NaN gives the lower bound (damaged records may hold anything).
int FloorInt(double x, int lo, int hi) {
  // Written as a negated comparison so that NaN, which fails every comparison, also takes this
  // exit; x < lo would let it reach the cast.
  if (!(x >= lo)) return lo;
  if (x >= hi) return hi;
  return static_cast<int>(std::floor(x));
}
// CLng(): nearest, halves to even.
std::int32_t CLng(double x) {
  if (!std::isfinite(x)) return 0;
  const double r = std::nearbyint(x);
  return static_cast<std::int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

void PutBytes(std::string& z, std::size_t at, std::string_view bytes) {
  // Bytes that would run past the end of z are dropped. The offset itself must not exceed
  // z.size(), or the unsigned subtraction wraps round to a huge length.
  std::memcpy(z.data() + at, bytes.data(), std::min(bytes.size(), z.size() - at));
}
void PutText(std::string& z, std::size_t at, std::string_view utf8, std::size_t width) {
  RecordWriter w;
  w.FixedText(utf8, width);
  PutBytes(z, at, w.data());
}
void PutI16(std::string& z, std::size_t at, std::int16_t v) {
  RecordWriter w;
  w.I16(v);
  PutBytes(z, at, w.data());
}
void PutByte(std::string& z, std::size_t at, int v) { z[at] = static_cast<char>(v & 0xFF); }

double JulianDay(int y, int m, int d, double hours, bool gregorian) {
  return swe::JulDay(y, m, d, hours, gregorian ? SE_GREG_CAL : SE_JUL_CAL);
}

constexpr double kCalendarSwitchJD = 2299160.5;  // 1582-10-15 Gregorian, 0h

// Whether a record's moment and place can be handed to the engine: a damaged record may hold any
// date, and the ephemeris library must never see one far outside its range.
bool IsCalculable(const ChartRecord& r) {
  // The day is checked only against 31, whatever the month, so 30 February passes here and is left
  // for the calculator to refuse.
  const auto& d = r.Details;
  const auto& m = d.Moment;
  return m.Year >= -5400 && m.Year <= 5400 && m.Month >= 1 && m.Month <= 12 && m.Day >= 1 && m.Day <= 31 &&
         m.Hour <= 23 && m.Minute <= 59 && m.Second <= 59 && std::isfinite(d.Zone.ZoneHours) &&
         std::fabs(d.Zone.ZoneHours) <= 24.0f && std::isfinite(d.Longitude) && std::fabs(d.Longitude) <= 180.0f &&
         std::isfinite(d.Latitude) && std::fabs(d.Latitude) <= 90.0f;
}

}  // namespace

// Entry 0 is only a filler that makes positions count from 1; the writer's loops start at 1 or
// later.
const std::array<int, 17> kZarvexPointTable = {0, 3, 1, 5, 6, 7, 8, 9, 10, 11, 12, 20, 22, 23, 24, 25, 26};

// High byte first, with the top bit as the sign. Bytes 128, 195, 80 give -(195 * 256 + 80) =
// -50000, which as a zone in ten-thousandths of an hour is -5.0. A 23-bit magnitude fits a float
// exactly.
float ZarvexParseNumber(std::string_view t) {
  const int b1 = Byte(t, 0), b2 = Byte(t, 1), b3 = Byte(t, 2);
  const float v = static_cast<float>((b1 & 127) * 65536 + b2 * 256 + b3);
  return (b1 & 128) ? -v : v;
}

// All 24 bits are magnitude. An angle of 300 degrees is stored as 10800000, above 8388607, so its
// top bit is set and ZarvexParseNumber would return a negative value.
float ZarvexParseAngle(std::string_view t) {
  return static_cast<float>(Byte(t, 0) * 65536 + Byte(t, 1) * 256 + Byte(t, 2));
}

// Splits the magnitude into base-256 digits, high byte first: -50000 gives 0, 195, 80, and the
// sign then makes the first byte 128. The magnitude is taken in 64 bits because negating the
// lowest 32-bit value would overflow. A positive result above 0x7FFFFF has to be read with
// ZarvexParseAngle.
std::string ZarvexEncodeNumber(std::int32_t n) {
  const bool negative = n < 0;
  // A positive value may use all 24 bits (angles up to 360 x 36000); a negative one 23.
  std::int64_t a = negative ? -static_cast<std::int64_t>(n) : n;
  a = std::min<std::int64_t>(a, negative ? 0x7FFFFF : 0xFFFFFF);
  int b1 = static_cast<int>(a / 65536);
  const int b2 = static_cast<int>((a - b1 * 65536LL) / 256);
  const int b3 = static_cast<int>(a - b1 * 65536LL - b2 * 256LL);
  if (negative) b1 += 128;
  return std::string{static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3)};
}

int ZarvexHouseToCode(int h) {
  static constexpr int kTable[] = {9, 2, 5, 7, 1, 3, 8, 6, 4, 9, 9, 10, 11, 9, 12,
                                   13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 9, 24, 9, 25};
  if (h < 0 || h >= static_cast<int>(std::size(kTable))) return HouseSystemCode::kEqual;
  return kTable[h];
}

// Different systems can share one code, so a round trip may change the system: 6 and 27 are both
// written as 7, which ZarvexHouseToCode reads back as 6.
int HouseCodeToZarvex(int house_system) {
  static constexpr int kTable[] = {0, 4, 1, 5, 8, 2, 7, 3, 6, 13, 12, 10, 14, 15, 16, 17, 18,
                                   19, 20, 21, 22, 23, 24, 25, 26, 28, 11, 7, 9, 27, 13};
  if (house_system < 1 || house_system > 30) return kTable[HouseSystemCode::kEqual];
  return kTable[house_system];
}

void SetChartCalculatorForFiles(ChartCalculatorForFiles calculator) { Registered() = std::move(calculator); }

// Takes the stored date as Julian and re-expresses the same day as Gregorian if it falls on or
// after the switch: 1582-10-05 becomes 1582-10-15, while 1582-10-04 stays. Noon keeps the day
// number well away from a date boundary. Dates outside these years, or with an impossible month or
// day, are left untouched.
void ZarvexStoredDateToChartDate(int& year, int& month, int& day) {
  if (year < 1582 || year >= 1600) return;
  if (month < 1 || month > 12 || day < 1 || day > 31) return;
  const double jd = JulianDay(year, month, day, 12.0, false);
  if (jd < kCalendarSwitchJD) return;
  double hours = 0;
  swe::RevJul(jd, SE_GREG_CAL, &year, &month, &day, &hours);
}

// The inverse step: 1582-10-15 becomes 1582-10-05. The month and even the year can move back, as
// 1590-01-05 becomes 1589-12-26, so all three values must be stored from the result.
void ChartDateToZarvexStoredDate(int& year, int& month, int& day) {
  if (year < 1582 || year >= 1600) return;
  if (month < 1 || month > 12 || day < 1 || day > 31) return;
  if (year == 1582 && month * 100 + day < 1015) return;  // before the switch: already Julian
  const double jd = JulianDay(year, month, day, 12.0, true);
  double hours = 0;
  swe::RevJul(jd, SE_JUL_CAL, &year, &month, &day, &hours);
}

void ZarvexToV34Record(std::string_view zin, V34ChartRecord& v) {
  // Short input is padded with zeros and long input cut, so the fixed offsets and substr calls
  // below stay in range.
  std::string z(zin.substr(0, std::min(zin.size(), kZarvexRecordSize)));
  z.resize(kZarvexRecordSize, '\0');
  v = V34ChartRecord{};
  RecordReader in(z);
  v.ChartType = Byte(z, 0);
  v.Method = 1;
  in.Seek(2);
  v.Name = in.FixedText(24);
  in.Seek(65);
  v.Place = Utf8Left(in.FixedText(24), 20);
  while (!v.Place.empty() && v.Place.back() == ' ') v.Place.pop_back();
  // The record has no separate country field. The writer appends the country to the place, so its
  // text comes back as part of Place.
  v.Country.clear();
  in.Seek(42);
  v.ZoneAbbrev = in.FixedText(4);
  v.ZoneHours = ZarvexParseNumber(std::string_view(z).substr(39, 3)) / 10000.0f;

  int day = Byte(z, 27), month = Byte(z, 26);
  in.Seek(28);
  int year = in.I16();
  ZarvexStoredDateToChartDate(year, month, day);
  v.Day = static_cast<std::uint8_t>(day);
  v.Month = static_cast<std::uint8_t>(month);
  v.Year = static_cast<std::int16_t>(year);

  // Converts the 12-hour clock: 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. With any
  // other marker the hour is kept as it stands.
  int hour = Byte(z, 30);
  const std::string ampm = AsciiUpper(z.substr(48, 2));
  if (ampm == "AM" && hour == 12) hour = 0;
  else if (ampm == "PM" && hour != 12) hour += 12;
  v.Hour = static_cast<std::uint8_t>(hour);
  v.Minute = Byte(z, 31);
  v.Second = Byte(z, 32);

  // The small addition stops a float just below a whole second from being floored to the one
  // before. With the caller's own nudge it adds 0.0002 degrees, or 0.72 seconds, so 10°20'30"
  // yields 30.72 and still floors to 30.
  auto split = [](float value, std::uint8_t& d, std::uint8_t& m, std::uint8_t& s) {
    const float a = std::fabs(value) + 0.0001f;
    const int deg = FloorInt(a, 0, 255);
    const float rest = a - deg;
    const int min = FloorInt(rest * 60, 0, 59);
    const int sec = FloorInt((rest - min / 60.0f) * 3600, 0, 59);
    d = static_cast<std::uint8_t>(deg);
    m = static_cast<std::uint8_t>(min);
    s = static_cast<std::uint8_t>(sec);
  };
  auto sgn = [](float x) { return x > 0 ? 1.0f : (x < 0 ? -1.0f : 0.0f); };
  // Stored longitude runs east from 0 to 360, while the V34 form wants a west flag and a
  // magnitude. For 74° west the stored 286 becomes -74, then about +74.0001, giving LonSign 1 and
  // 74 degrees.
  float lon = ZarvexParseAngle(std::string_view(z).substr(56, 3)) / 36000.0f;
  if (lon > 180) lon -= 360;
  lon = -(lon + sgn(lon) * 0.0001f);  // east negative, nudged away from zero
  v.LonSign = lon >= 0 ? 1 : 0;
  split(lon, v.LonDegrees, v.LonMinutes, v.LonSeconds);
  float lat = ZarvexParseNumber(std::string_view(z).substr(59, 3)) / 36000.0f;
  lat = lat + sgn(lat) * 0.0001f;
  v.LatSign = lat >= 0 ? 1 : 0;
  split(lat, v.LatDegrees, v.LatMinutes, v.LatSeconds);

  v.HouseSystem = static_cast<std::uint8_t>(ZarvexHouseToCode(Byte(z, 120)));
  // Zodiac, coordinates and comment link are not taken from the record; every chart read gets
  // these fixed values.
  v.Zodiac = ZodiacCode::kTropical;
  v.Coordinates = CoordinateCode::kGeocentric;
  v.CommentRecord = 0;
}

// Adds half an arcminute to the magnitude before reducing it by whole turns, because callers floor
// the result in minutes. For 10.995 degrees, 659.7 minutes becomes 660.2 and is stored as 660, the
// nearest minute.
float ZarvexNormaliseAngle(float x) {
  if (x >= 0) return static_cast<float>(calc_math::FMod(x + 0.00833333333, 360.0));
  return static_cast<float>(-calc_math::FMod(-x + 0.00833333333, 360.0));
}

// The argument t is in centuries of 36525 days from JD 2415020, as the writer computes it. The two
// sine terms add at most 18.5 / 3600, about 0.005 degrees, to the polynomial.
double CalcZarvexSvp(double t) {
  const double omega = calc_math::FMod((933060.0 - 6962911.0 * t + 7.5 * t * t) / 3600.0, 360.0);
  const double d = (259205536.0 * t + 2013816.0) / 3600.0;
  const double n = (17.23 * calc_math::SinD(omega) + 1.27 * calc_math::SinD(d)) / 3600.0;
  return 336.656064 - 1.39611 * t - 0.000308736 * t * t + n;
}

ZarvexChartRecord ChartRecordToZarvex(const ChartRecord& record) {
  // A working copy is needed because the house system and coordinates are altered further down for
  // the calculations.
  ChartRecord r = record;
  std::string z(kZarvexRecordSize, '\0');
  V34ChartRecord v;
  ChartRecordToV34(r, v);

  // Each chart keeps its own kind: a file rewritten after a delete must not turn every chart natal.
  PutByte(z, 0, r.ChartType >= 1 && r.ChartType <= 18 ? r.ChartType : 1);
  PutByte(z, 1, 0);
  PutText(z, 2, Utf8Left(v.Name, 24), 24);

  // A damaged zone must not carry NaN into the calendar routines.
  const double zone = std::isfinite(v.ZoneHours) ? std::clamp(static_cast<double>(v.ZoneHours), -48.0, 48.0) : 0.0;
  // The zone is added to local time, so zones west of Greenwich are positive: 20:00 with zone 5
  // gives 25.0. Such a value needs no date change, since the hours simply carry into the next
  // Julian day.
  const double ut = v.Hour + zone + v.Minute / 60.0 + v.Second / 3600.0;
  const bool gregorian = IsGregorian(v.Year, v.Month, v.Day);
  const double jd0 = JulianDay(v.Year, v.Month, v.Day, 0.0, gregorian);
  // Converted from days to hours so that it can be added to ut. The value jd includes it, whereas
  // sidereal time is taken from universal time alone.
  const double delta_t = swe::DeltaT(jd0) * 24.0;
  const double jd = JulianDay(v.Year, v.Month, v.Day, ut + delta_t, gregorian);
  const double gst = swe::SidTime(jd0 + ut / 24.0);
  const double t = (jd - 2415020.0) / 36525.0;

  int year = v.Year, month = v.Month, day = v.Day;
  ChartDateToZarvexStoredDate(year, month, day);
  PutByte(z, 26, month);
  PutByte(z, 27, day);
  PutI16(z, 28, static_cast<std::int16_t>(year));
  const bool pm = v.Hour > 11;
  PutByte(z, 30, v.Hour > 12 ? v.Hour - 12 : v.Hour);
  PutByte(z, 31, v.Minute);
  PutByte(z, 32, v.Second);

  // The Julian day is split because a 3-byte number cannot hold it with its fraction: 2451545.25
  // is stored as 2451545 and 250000 millionths.
  PutBytes(z, 33, ZarvexEncodeNumber(CLng(std::floor(jd))));
  PutBytes(z, 36, ZarvexEncodeNumber(CLng((jd - std::floor(jd)) * 1000000.0)));
  // Uses the zone as given, not the clamped copy; CLng turns a non-finite one into 0.
  PutBytes(z, 39, ZarvexEncodeNumber(CLng(v.ZoneHours * 10000.0)));
  PutText(z, 42, Utf8Left(v.ZoneAbbrev, 4), 4);
  PutI16(z, 46, IntTo16(delta_t * 3600.0));
  PutBytes(z, 48, pm ? "PM" : "AM");

  const double sun_mean = calc_math::FMod(279.6966778 + 36000.76982 * t + 0.0003025 * t * t, 360.0);
  PutBytes(z, 53, ZarvexEncodeNumber(CLng(sun_mean * 2400.0)));

  // Rebuilds east longitude, the inverse of the reader's step: 74° west becomes 286 and is stored
  // as 10296000. The local sidereal time below needs the same east-positive value.
  double lon = v.LonDegrees + v.LonMinutes / 60.0 + v.LonSeconds / 3600.0;
  if (v.LonSign != 0) lon = 360.0 - lon;  // west: east longitude 0..360
  PutBytes(z, 56, ZarvexEncodeNumber(CLng(lon * 36000.0)));
  double lat = v.LatDegrees + v.LatMinutes / 60.0 + v.LatSeconds / 3600.0;
  if (v.LatSign == 0) lat = -lat;
  PutBytes(z, 59, ZarvexEncodeNumber(CLng(lat * 36000.0)));

  const double lst = calc_math::FMod(gst + lon / 15.0, 24.0);
  const int lh = FloorInt(lst, 0, 23);
  const int lm = FloorInt((lst - lh) * 60.0, 0, 59);
  const int ls = FloorInt((lst - lh - lm / 60.0) * 3600.0, 0, 59);
  PutByte(z, 50, lh);
  PutByte(z, 51, lm);
  PutByte(z, 52, ls);

  PutBytes(z, 62, ZarvexEncodeNumber(CLng(CalcZarvexSvp(t) * 36000.0)));

  // Place and country share one 24-character field, so a long place name pushes the country partly
  // or wholly out.
  std::string place = TrimBlanks(v.Place) + " ";
  {
    RecordWriter w;
    w.FixedText(v.Country, 20);
    place += Cp1252ToUtf8(w.data()) + "    ";
  }
  PutText(z, 65, Utf8Left(place, 24), 24);

  PutByte(z, 120, HouseCodeToZarvex(r.HouseSystem));
  PutByte(z, 127, 1);

  // The calculated blocks, for the distributor's programs only.
  if (const auto calculate = Calculator(); calculate && IsCalculable(r)) {
    // Only the calculation uses the substitute; the house code at byte 120 was written before this
    // and keeps the chart's own system.
    if (r.HouseSystem == HouseSystemCode::kHinduBhava) r.HouseSystem = HouseSystemCode::kPorphyry;
    auto slot = std::make_unique<ChartSlot>();
    if (calculate(r, *slot)) {
      // The blocks are packed closely: 16 three-byte longitudes from 166 end at 214, where the
      // latitudes begin. Raising a loop bound would overwrite the next block. If the calculation
      // fails, all of them stay zero and the record is still returned.
      for (int k = 1; k <= 16; ++k) {
        const int p = kZarvexPointTable[k];
        const double l = slot->Longitude[p];
        // Whole minutes go into two bytes and the remaining seconds into a third: 123.5125 degrees
        // gives 7410 minutes and 45 seconds.
        const std::int16_t minutes = IntTo16(l * 60.0);
        PutI16(z, 166 + 3 * (k - 1), minutes);
        PutByte(z, 166 + 3 * (k - 1) + 2, std::clamp(CLng((l - minutes / 60.0) * 3600.0), 0, 255));
        PutI16(z, 256 + 2 * (k - 1), IntTo16(ZarvexNormaliseAngle(static_cast<float>(slot->RightAscension[p])) * 60.0));
        PutI16(z, 288 + 2 * (k - 1), IntTo16(slot->Declination[p] * 60.0));
        if (k >= 2 && k <= 10) PutI16(z, 214 + 2 * (k - 2), IntTo16(slot->Latitude[p] * 60.0));
        // This speed can exceed a signed 16-bit value, so 65536 is subtracted to keep the bit
        // pattern of the unsigned number: 13 degrees is 46800 seconds, stored as -18736. IntTo16
        // alone would clamp it to 32767.
        if (k == 2) PutI16(z, 234, IntTo16(slot->LongitudeSpeed[p] * 3600.0 - 65536.0));
        else if (k <= 11) PutI16(z, 232 + 2 * (k - 1), IntTo16(slot->LongitudeSpeed[p] * 3600.0));
      }
      for (int j = 1; j <= 6; ++j) {
        PutI16(z, 320 + 2 * (j - 1), IntTo16(ZarvexNormaliseAngle(static_cast<float>(slot->Cusps[j])) * 60.0));
      }
      r.Coordinates = CoordinateCode::kHeliocentric;
      // The second run reuses the slot, so the geocentric values must already have been written.
      // If it fails, they remain and the heliocentric blocks stay zero.
      if (calculate(r, *slot)) {
        for (int k = 3; k <= 10; ++k) {
          const int p = kZarvexPointTable[k];
          PutI16(z, 332 + 2 * (k - 3), IntTo16(ZarvexNormaliseAngle(static_cast<float>(slot->Longitude[p])) * 60.0));
          PutI16(z, 348 + 2 * (k - 3), IntTo16(ZarvexNormaliseAngle(static_cast<float>(slot->Latitude[p])) * 60.0));
          PutI16(z, 364 + 2 * (k - 3), IntTo16(slot->LongitudeSpeed[p] * 3600.0));
        }
      }
    }
  }
  PutI16(z, 380, 0);
  PutI16(z, 382, 0);
  return z;
}

}  // namespace hy
