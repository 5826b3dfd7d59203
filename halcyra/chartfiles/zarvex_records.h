#pragma once
// The distributor's Zarvex chart record (three 128-byte blocks a chart) and its conversion. The
// record also carries calculated positions for the distributor's own programs; this system writes
// them but never reads them back.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "halcyra/calc/chart_record.h"
#include "halcyra/chartfiles/legacy_chart_records.h"

namespace hy {

constexpr std::size_t kZarvexBlockSize = 128;
constexpr std::size_t kZarvexRecordSize = 384;

// Byte offset of chart n (from 1) in a Zarvex file, and the number of charts a file of that size holds.
constexpr std::int64_t ZarvexChartOffset(std::int64_t n) { return 384 * n - 256; }
constexpr std::int64_t ZarvexChartCount(std::int64_t file_size) {
  return file_size < 0 ? 0 : ((file_size / 128) - 1 < 0 ? 0 : ((file_size / 128) - 1) / 3);
}

// The 3-byte number forms.
float ZarvexParseNumber(std::string_view three);  // sign and magnitude
float ZarvexParseAngle(std::string_view three);   // unsigned
std::string ZarvexEncodeNumber(std::int32_t n);   // values beyond 23 bits are clamped

// Chart points of the 16 Zarvex point positions (1-based).
extern const std::array<int, 17> kZarvexPointTable;
// Zarvex house code -> HouseSystemCode (any unknown code gives Equal).
int ZarvexHouseToCode(int zarvex_code);
// HouseSystemCode -> Zarvex house code; systems without one (0, 31, 32) are written as Equal.
int HouseCodeToZarvex(int house_system);

// The record is kept as its 384 raw bytes.
using ZarvexChartRecord = std::string;

// Reading: the Zarvex record into the format-1 record that the reader then converts.
void ZarvexToV34Record(std::string_view zarvex, V34ChartRecord& v34);

// Calculates a chart record into a slot for the positions the Zarvex record carries. The engine's
// own work-slot calculation is used unless another is registered (tests); an empty one restores it.
using ChartCalculatorForFiles = std::function<bool(const ChartRecord&, ChartSlot&)>;
void SetChartCalculatorForFiles(ChartCalculatorForFiles calculator);

// Writing: the record works on a copy, so `record` is not changed.
ZarvexChartRecord ChartRecordToZarvex(const ChartRecord& record);

// Parts of the writer.
float ZarvexNormaliseAngle(float x);
double CalcZarvexSvp(double t);

// The calendar rule shared by the reader and the writer: in 1582..1599 a Zarvex record holds dates
// from the calendar switch (Gregorian 1582-10-15 = Julian 1582-10-05) on in the Julian calendar.
void ZarvexStoredDateToChartDate(int& year, int& month, int& day);
void ChartDateToZarvexStoredDate(int& year, int& month, int& day);

}  // namespace hy
