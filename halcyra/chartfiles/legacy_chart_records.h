#pragma once
// The records of the two older record formats ("HYv1/2" and "HYv3/4") and their conversion to and
// from ChartRecord. Format 0 is only read; format 1 is read and written.
#include <cstdint>
#include <string>
#include <string_view>

#include "halcyra/calc/chart_record.h"

namespace hy {

constexpr std::size_t kV12RecordSize = 115;
constexpr std::size_t kV34RecordSize = 110;

// Record of format 0: date, time and coordinates as 16-bit numbers.
struct V12ChartRecord {
  std::string Name;  // 30 characters
  std::int16_t ChartType = 0;
  std::int16_t Method = 0;
  std::string Place;    // 20
  std::string Country;  // 20
  float ZoneHours = 0.0f;
  std::string ZoneAbbrev;  // 5
  std::int16_t Day = 0, Month = 0, Year = 0, Hour = 0, Minute = 0, Second = 0;
  std::int16_t LonDegrees = 0, LonMinutes = 0, EastFlag = 0;
  std::int16_t LatDegrees = 0, LatMinutes = 0, NorthFlag = 0;
  std::int16_t HouseSystem = 0, Zodiac = 0, Unused = 0, Coordinates = 0;
};

// Record of format 1: most numbers as one-byte codes.
struct V34ChartRecord {
  std::uint8_t ChartType = 0, Method = 0, Options = 0, Param2 = 0, Harmonic = 0;
  std::string Name;     // 30
  std::string Place;    // 20
  std::string Country;  // 20
  float ZoneHours = 0.0f;
  std::string ZoneAbbrev;  // 5
  std::uint8_t Day = 0, Month = 0;
  std::int16_t Year = 0;
  std::uint8_t Hour = 0, Minute = 0, Second = 0;
  std::uint8_t LonSign = 1, LonDegrees = 0, LonMinutes = 0, LonSeconds = 0;  // sign 1 west, 0 east
  std::uint8_t LatSign = 1, LatDegrees = 0, LatMinutes = 0, LatSeconds = 0;  // sign 1 north, 0 south
  std::uint8_t HouseSystem = 0, Zodiac = 0;
  float SVP = 0.0f;
  std::uint8_t Coordinates = 0;
  std::int32_t CommentRecord = 0;
};

// Stored forms. The decoders return false when fewer bytes than one record are given.
bool DecodeV12Record(std::string_view bytes, V12ChartRecord& out);
std::string EncodeV12Record(const V12ChartRecord& value);  // for tests and tools only
bool DecodeV34Record(std::string_view bytes, V34ChartRecord& out);
std::string EncodeV34Record(const V34ChartRecord& value);

// `user_svp` is the program's user SVP at the time of reading (format-0 records hold none).
void V12RecordToChartRecord(const V12ChartRecord& v12, ChartRecord& record, float user_svp);
void V34RecordToChartRecord(const V34ChartRecord& v34, ChartRecord& record);
void ChartRecordToV34(const ChartRecord& record, V34ChartRecord& v34);

// Whole degrees, minutes and seconds of a non-negative angle (each rounded down).
void SplitDegrees(double angle, int& degrees, int& minutes, int& seconds);

}  // namespace hy
