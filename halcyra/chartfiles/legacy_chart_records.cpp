/*
 * Converts the fixed-size records of two older chart formats to and from plain structs, and those
 * structs to ChartRecord. Reading takes two steps: a Decode function fills the struct field by
 * field, then a second function turns its codes, signs and split angles into a chart. The way back
 * from a chart exists here only for V34, through ChartRecordToV34 and EncodeV34Record. The order
 * of the reads and writes is the record layout itself, so a Decode function and its Encode partner
 * have to change together.
 */
#include "halcyra/chartfiles/legacy_chart_records.h"

#include <cmath>

#include "platform/cp1252.h"
#include "platform/record_io.h"

namespace hy {
namespace {

// Keeps the low eight bits: -1 becomes 255 and 300 becomes 44.
std::uint8_t CodeByte(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

// Record texts keep their blanks inside; only the padding at the end goes.
ChartDetails BlankDetails() { return ChartDetails{}; }

// Both readers call this last, so these fields end up the same whatever the record held or
// ChartRecord's defaults are.
void ResetMethodFields(ChartRecord& r) {
  r.BaseDetails = BlankDetails();
  r.TypeValue = 0;
  r.TypeParam1 = r.TypeParam2 = r.TypeParam3 = 0;
  r.Options = 0;
  r.Harmonic = 0;
  r.Rate = 0.0;
}

}  // namespace

// Cuts down at each step and never rounds up: 10.265625 gives 10 degrees, 15 minutes (from
// 15.9375) and 56 seconds (from 56.25). Negative angles become 0, so callers pass the magnitude
// and keep the sign themselves.
void SplitDegrees(double angle, int& degrees, int& minutes, int& seconds) {
  // Written as a negated >= because NaN fails every comparison; `angle < 0.0` would let it through
  // to the cast. The upper limit keeps the value within an int.
  if (!(angle >= 0.0) || angle > 1e6) angle = 0.0;  // NaN and nonsense from a damaged record
  degrees = static_cast<int>(std::floor(angle));
  const double rest = (angle - degrees) * 60.0;
  minutes = static_cast<int>(std::floor(rest));
  seconds = static_cast<int>(std::floor((rest - minutes) * 60.0));
  if (minutes > 59) minutes = 59;
  if (seconds > 59) seconds = 59;
}

// Bytes beyond the record size are ignored. `out` is assigned only after every field was read, so
// a failed decode leaves it unchanged.
bool DecodeV12Record(std::string_view bytes, V12ChartRecord& out) {
  if (bytes.size() < kV12RecordSize) return false;
  RecordReader in(bytes.substr(0, kV12RecordSize));
  V12ChartRecord v;
  v.Name = in.FixedText(30);
  v.ChartType = in.I16();
  v.Method = in.I16();
  v.Place = in.FixedText(20);
  v.Country = in.FixedText(20);
  v.ZoneHours = in.Single();
  v.ZoneAbbrev = in.FixedText(5);
  v.Day = in.I16();
  v.Month = in.I16();
  v.Year = in.I16();
  v.Hour = in.I16();
  v.Minute = in.I16();
  v.Second = in.I16();
  v.LonDegrees = in.I16();
  v.LonMinutes = in.I16();
  v.EastFlag = in.I16();
  v.LatDegrees = in.I16();
  v.LatMinutes = in.I16();
  v.NorthFlag = in.I16();
  v.HouseSystem = in.I16();
  v.Zodiac = in.I16();
  v.Unused = in.I16();
  v.Coordinates = in.I16();
  if (!in.ok()) return false;
  out = std::move(v);
  return true;
}

std::string EncodeV12Record(const V12ChartRecord& v) {
  RecordWriter w;
  w.FixedText(v.Name, 30);
  w.I16(v.ChartType);
  w.I16(v.Method);
  w.FixedText(v.Place, 20);
  w.FixedText(v.Country, 20);
  w.Single(v.ZoneHours);
  w.FixedText(v.ZoneAbbrev, 5);
  // Sixteen 2-byte numbers in the order DecodeV12Record reads them; with the 83 bytes before them
  // the record is 115 bytes long.
  for (std::int16_t x : {v.Day, v.Month, v.Year, v.Hour, v.Minute, v.Second, v.LonDegrees, v.LonMinutes,
                         v.EastFlag, v.LatDegrees, v.LatMinutes, v.NorthFlag, v.HouseSystem, v.Zodiac, v.Unused,
                         v.Coordinates}) {
    w.I16(x);
  }
  return w.Take();
}

// Same contract as DecodeV12Record: false and an untouched `out` when the bytes are too few. Most
// numbers here take one byte, while the year keeps two.
bool DecodeV34Record(std::string_view bytes, V34ChartRecord& out) {
  if (bytes.size() < kV34RecordSize) return false;
  RecordReader in(bytes.substr(0, kV34RecordSize));
  V34ChartRecord v;
  v.ChartType = in.U8();
  v.Method = in.U8();
  v.Options = in.U8();
  v.Param2 = in.U8();
  v.Harmonic = in.U8();
  v.Name = in.FixedText(30);
  v.Place = in.FixedText(20);
  v.Country = in.FixedText(20);
  v.ZoneHours = in.Single();
  v.ZoneAbbrev = in.FixedText(5);
  v.Day = in.U8();
  v.Month = in.U8();
  v.Year = in.I16();
  v.Hour = in.U8();
  v.Minute = in.U8();
  v.Second = in.U8();
  v.LonSign = in.U8();
  v.LonDegrees = in.U8();
  v.LonMinutes = in.U8();
  v.LonSeconds = in.U8();
  v.LatSign = in.U8();
  v.LatDegrees = in.U8();
  v.LatMinutes = in.U8();
  v.LatSeconds = in.U8();
  v.HouseSystem = in.U8();
  v.Zodiac = in.U8();
  v.SVP = in.Single();
  v.Coordinates = in.U8();
  v.CommentRecord = in.I32();
  if (!in.ok()) return false;
  out = std::move(v);
  return true;
}

std::string EncodeV34Record(const V34ChartRecord& v) {
  RecordWriter w;
  w.U8(v.ChartType);
  w.U8(v.Method);
  w.U8(v.Options);
  w.U8(v.Param2);
  w.U8(v.Harmonic);
  w.FixedText(v.Name, 30);
  w.FixedText(v.Place, 20);
  w.FixedText(v.Country, 20);
  w.Single(v.ZoneHours);
  w.FixedText(v.ZoneAbbrev, 5);
  w.U8(v.Day);
  w.U8(v.Month);
  w.I16(v.Year);
  w.U8(v.Hour);
  w.U8(v.Minute);
  w.U8(v.Second);
  // The list order is the file order: longitude, latitude, then the two codes. The whole record
  // comes to 110 bytes.
  for (std::uint8_t b : {v.LonSign, v.LonDegrees, v.LonMinutes, v.LonSeconds, v.LatSign, v.LatDegrees,
                         v.LatMinutes, v.LatSeconds, v.HouseSystem, v.Zodiac}) {
    w.U8(b);
  }
  w.Single(v.SVP);
  w.U8(v.Coordinates);
  w.I32(v.CommentRecord);
  return w.Take();
}

// This format stores no SVP and no comment link, so the caller supplies the first and the second
// is set to 0.
void V12RecordToChartRecord(const V12ChartRecord& v, ChartRecord& r, float user_svp) {
  r = ChartRecord{};
  r.ChartType = CodeByte(v.ChartType);
  r.Method = CodeByte(v.Method);
  r.Details.Name = v.Name;
  r.Details.Place = v.Place;
  r.Details.Country = v.Country;
  double lon, lat;
  // With 10 degrees and a minutes field of 1530, the integer division gives 15 minutes and the
  // remainder 30 seconds: 10 + 0.25 + 0.00833 = 10.25833. Dividing by 100.0 instead would count
  // the seconds twice.
  if (v.Coordinates >= 1) {
    // The minutes field holds minutes x 100 + seconds.
    lon = v.LonDegrees + (v.LonMinutes / 100) / 60.0 + (v.LonMinutes % 100) / 3600.0;
    lat = v.LatDegrees + (v.LatMinutes / 100) / 60.0 + (v.LatMinutes % 100) / 3600.0;
    r.Coordinates = CodeByte(v.Coordinates);
  } else {
    // Here the field holds plain minutes, so 10 and 30 give 10.5. A code of 0 or below is replaced
    // by the geocentric one.
    lon = v.LonDegrees + v.LonMinutes / 60.0;
    lat = v.LatDegrees + v.LatMinutes / 60.0;
    r.Coordinates = CoordinateCode::kGeocentric;
  }
  // The two flags are tested differently: any non-zero EastFlag makes the longitude negative,
  // while the latitude stays positive only for exactly -1. With -1 in both, longitude is negative
  // and latitude positive.
  if (v.EastFlag != 0) lon = -lon;
  if (v.NorthFlag != -1) lat = -lat;
  r.Details.Longitude = static_cast<float>(lon);
  r.Details.Latitude = static_cast<float>(lat);
  r.Details.Moment.Year = v.Year;
  r.Details.Moment.Month = CodeByte(v.Month);
  r.Details.Moment.Day = CodeByte(v.Day);
  r.Details.Moment.Hour = CodeByte(v.Hour);
  r.Details.Moment.Minute = CodeByte(v.Minute);
  r.Details.Moment.Second = CodeByte(v.Second);
  r.Details.CalendarFlag = 0;
  r.Details.Zone.ZoneAbbrev = v.ZoneAbbrev;
  r.Details.Zone.ZoneHours = v.ZoneHours;
  r.EventType = 0;
  r.Reserved = 0;
  r.HouseSystem = CodeByte(v.HouseSystem);
  r.Zodiac = CodeByte(v.Zodiac);
  r.SVP = user_svp;
  r.CommentRecord = 0;
  ResetMethodFields(r);
}

void V34RecordToChartRecord(const V34ChartRecord& v, ChartRecord& r) {
  r = ChartRecord{};
  r.ChartType = v.ChartType;
  r.Method = v.Method;
  r.Details.Name = v.Name;
  r.Details.Place = v.Place;
  r.Details.Country = v.Country;
  // Seconds are folded into minutes, then minutes into degrees: 10, 15 and 36 give 15.6 minutes
  // and so 10.26. A sign byte of 0 means negative and any other value positive, matching what
  // ChartRecordToV34 writes.
  double lon = v.LonDegrees + (v.LonMinutes + v.LonSeconds / 60.0) / 60.0;
  if (v.LonSign == 0) lon = -lon;
  double lat = v.LatDegrees + (v.LatMinutes + v.LatSeconds / 60.0) / 60.0;
  if (v.LatSign == 0) lat = -lat;
  r.Details.Longitude = static_cast<float>(lon);
  r.Details.Latitude = static_cast<float>(lat);
  r.Details.Moment.Year = v.Year;
  r.Details.Moment.Month = v.Month;
  r.Details.Moment.Day = v.Day;
  r.Details.Moment.Hour = v.Hour;
  r.Details.Moment.Minute = v.Minute;
  r.Details.Moment.Second = v.Second;
  r.Details.CalendarFlag = 0;
  r.Details.Zone.ZoneAbbrev = v.ZoneAbbrev;
  r.Details.Zone.ZoneHours = v.ZoneHours;
  r.HouseSystem = v.HouseSystem;
  r.Zodiac = v.Zodiac;
  r.Coordinates = v.Coordinates;
  r.SVP = v.SVP;
  r.CommentRecord = v.CommentRecord;
  // The option bytes of the record were never read back; the reader keeps that.
  ResetMethodFields(r);
}

void ChartRecordToV34(const ChartRecord& r, V34ChartRecord& v) {
  v = V34ChartRecord{};
  v.ChartType = r.ChartType;
  v.Method = r.Method;
  // These three are written, but V34RecordToChartRecord resets them, so a chart that goes through
  // this format and back has them at 0.
  v.Options = r.Options;
  v.Param2 = r.TypeParam2;
  v.Harmonic = r.Harmonic;
  v.Name = Utf8Left(r.Details.Name, 30);
  v.Place = r.Details.Place;
  v.Country = r.Details.Country;
  v.ZoneHours = r.Details.Zone.ZoneHours;
  v.ZoneAbbrev = r.Details.Zone.ZoneAbbrev;
  v.Day = r.Details.Moment.Day;
  v.Month = r.Details.Moment.Month;
  v.Year = r.Details.Moment.Year;
  v.Hour = r.Details.Moment.Hour;
  v.Minute = r.Details.Moment.Minute;
  v.Second = r.Details.Moment.Second;
  int d, m, s;
  // The small addition, about 0.036 seconds of arc, offsets float error before SplitDegrees cuts
  // down. 10.2 is stored as roughly 10.1999998, which alone would give 10 degrees 11 minutes 59
  // seconds; with it the result is 10, 12 and 0.
  SplitDegrees(std::fabs(static_cast<double>(r.Details.Longitude)) + 0.00001, d, m, s);
  v.LonSign = r.Details.Longitude >= 0 ? 1 : 0;
  v.LonDegrees = CodeByte(d);
  v.LonMinutes = CodeByte(m);
  v.LonSeconds = CodeByte(s);
  SplitDegrees(std::fabs(static_cast<double>(r.Details.Latitude)) + 0.00001, d, m, s);
  // The sign comes from the original value, since the split saw only the magnitude; zero counts as
  // positive.
  v.LatSign = r.Details.Latitude >= 0 ? 1 : 0;
  v.LatDegrees = CodeByte(d);
  v.LatMinutes = CodeByte(m);
  v.LatSeconds = CodeByte(s);
  v.HouseSystem = r.HouseSystem;
  v.Zodiac = r.Zodiac;
  v.Coordinates = r.Coordinates;
  v.SVP = r.SVP;
  v.CommentRecord = r.CommentRecord;
}

}  // namespace hy
