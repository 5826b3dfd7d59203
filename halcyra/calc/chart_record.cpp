/*
 * Converts chart records and chart slots to a fixed binary layout and back, and looks up the names
 * of the codes they hold. The layout carries no field tags, so a Write function and its Read twin
 * must go through the same fields in the same order and widths. The forms nest: a slot starts with
 * a record, and a record holds two sets of chart details. The ToBytes and FromBytes functions wrap
 * this for whole buffers, and the FromBytes pair reports failure without touching the caller's
 * object. Names come back as views, empty for codes out of range.
 */
#include "halcyra/calc/chart_record.h"

#include <mutex>
#include <set>
#include <string>

#include "halcyra/foundation/resource_strings.h"
#include "platform/record_io.h"

namespace hy {
namespace {

// The position in the table is the zodiac code, with a blank for code 0. Codes are stored in chart
// records, so add new names at the end: an insertion would rename the zodiac of charts already
// saved.
constexpr std::string_view kZodiacTexts[] = {
    "",        "Tropical",      "Fagan-Allen", "Lahiri",     "DeLuce",  "Raman",
    "Usha-Shashi", "Krishnamurti", "Djwhal Khul", "Draconic", "User",   "Sri Yukteswar",
    "JN Bhasin", "Larry Ely",   "Takra I",     "Takra II",   "Sundara Rajan", "Shill Pond",
};
// Catches a dropped or added entry at compile time, but not two entries that changed places.
static_assert(std::size(kZodiacTexts) == 18);

// The chart type, method, event type, house system and data-rating names are the string table's
// (471.., 491.., 201.., 631.., 207..). A name of the string table is kept for the run: callers hold views of the names, and a language
// file loaded later adds its names beside the earlier ones.
std::string_view TableText(int base, int id) {
  // Guards the set, which is shared by all callers and changed by lookups that otherwise look
  // read-only.
  static std::mutex lock;
  // A set keeps each string in a node of its own, so later insertions never move it and earlier
  // views stay valid. A vector of strings would break them when it grows.
  static std::set<std::string, std::less<>> texts;
  std::string text = GetResString(base, id);
  // Taken only after the text is fetched, so the lock covers the set and not the string table
  // lookup.
  const std::lock_guard<std::mutex> guard(lock);
  // Inserting a text that is already present returns the existing element, so repeated lookups do
  // not make the set grow.
  return *texts.insert(std::move(text)).first;
}

// The table size N is deduced from the array, so the upper bound follows the table. For the
// zodiacs, code 17 gives the last name and code 18 an empty view.
template <std::size_t N>
std::string_view Lookup(const std::string_view (&table)[N], int code, int first) {
  if (code < first || code >= static_cast<int>(N)) return {};
  return table[code];
}

}  // namespace

// The base is one below the first entry because codes start at 1: 470 + 1 = 471. A code outside
// the range yields "" without asking the string table.
std::string_view ChartTypeName(int code) { return code >= 1 && code <= 18 ? TableText(470, code) : ""; }
std::string_view ChartMethodName(int code) { return code >= 1 && code <= 80 ? TableText(490, code) : ""; }
// Code 0 is a valid event type, so here the base is the first entry itself, 201 + 0.
std::string_view EventTypeName(int code) { return code >= 0 && code <= 4 ? TableText(201, code) : ""; }
std::string_view HouseSystemName(int code) { return code >= 1 && code <= 32 ? TableText(630, code) : ""; }
std::string_view ZodiacName(int code) { return Lookup(kZodiacTexts, code, 1); }
std::string_view RatingEntry(int index) { return index >= 1 && index <= kRatingCount ? TableText(206, index) : ""; }

// ---------------------------------------------------------------------------------------------

void WriteChartDetails(RecordWriter& out, const ChartDetails& value) {
  out.FixedText(value.Name, kChartNameWidth);
  out.FixedText(value.Place, kPlaceWidth);
  out.FixedText(value.Country, kCountryWidth);
  out.Single(value.Longitude);
  out.Single(value.Latitude);
  WriteDateTimeRecord(out, value.Moment);
  WriteZoneRecord(out, value.Zone);
  out.U8(value.CalendarFlag);
}

// Does not check for a short input itself; the FromBytes functions test the reader once at the
// end.
void ReadChartDetails(RecordReader& in, ChartDetails& out) {
  in.FixedTextInto(kChartNameWidth, out.Name);
  in.FixedTextInto(kPlaceWidth, out.Place);
  in.FixedTextInto(kCountryWidth, out.Country);
  out.Longitude = in.Single();
  out.Latitude = in.Single();
  ReadDateTimeRecord(in, out.Moment);
  ReadZoneRecord(in, out.Zone);
  out.CalendarFlag = in.U8();
}

void WriteChartRecord(RecordWriter& out, const ChartRecord& value) {
  out.U8(value.ChartType);
  out.U8(value.Method);
  WriteChartDetails(out, value.Details);
  out.U8(value.EventType);
  out.FixedText(value.Rating, kRatingWidth);
  out.FixedText(value.Source, kSourceWidth);
  // Writes 0 whatever the record holds, so a nonzero byte taken in by ReadChartRecord does not
  // survive being written again.
  out.U8(0);  // Reserved
  out.U8(value.HouseSystem);
  out.U8(value.Zodiac);
  out.Single(value.SVP);
  out.U8(value.Coordinates);
  out.I32(value.CommentRecord);
  WriteChartDetails(out, value.BaseDetails);
  out.I16(value.TypeValue);
  out.U8(value.TypeParam1);
  out.U8(value.TypeParam2);
  out.U8(value.TypeParam3);
  out.U8(value.Options);
  out.U8(value.Harmonic);
  out.Double(value.Rate);
}

void ReadChartRecord(RecordReader& in, ChartRecord& out) {
  out.ChartType = in.U8();
  out.Method = in.U8();
  ReadChartDetails(in, out.Details);
  out.EventType = in.U8();
  in.FixedTextInto(kRatingWidth, out.Rating);
  in.FixedTextInto(kSourceWidth, out.Source);
  // Must be read even though the writer ignores the field: leaving it out would shift HouseSystem
  // and everything after it by one byte.
  out.Reserved = in.U8();
  out.HouseSystem = in.U8();
  out.Zodiac = in.U8();
  out.SVP = in.Single();
  out.Coordinates = in.U8();
  out.CommentRecord = in.I32();
  ReadChartDetails(in, out.BaseDetails);
  out.TypeValue = in.I16();
  out.TypeParam1 = in.U8();
  out.TypeParam2 = in.U8();
  out.TypeParam3 = in.U8();
  out.Options = in.U8();
  out.Harmonic = in.U8();
  out.Rate = in.Double();
}

// Stored once per point inside a chart slot, so a field added here lengthens the slot by that
// field's size times kMaxPoints.
void WriteStationRecord(RecordWriter& out, const StationRecord& value) {
  out.I16(value.Flags);
  out.Bool16(value.HasStations);
  out.Double(value.BeforeJD);
  out.Double(value.AfterJD);
  out.Double(value.BeforeLon);
  out.Double(value.AfterLon);
  out.Double(value.AverageMotion);
}

void ReadStationRecord(RecordReader& in, StationRecord& out) {
  out.Flags = in.I16();
  out.HasStations = in.Bool16();
  out.BeforeJD = in.Double();
  out.AfterJD = in.Double();
  out.BeforeLon = in.Double();
  out.AfterLon = in.Double();
  out.AverageMotion = in.Double();
}

namespace {

// Points are numbered from 1; element 0 of the arrays is not stored, here or in the integer
// version.
void WritePointDoubles(RecordWriter& out, const PointArray<double>& values) {
  for (int p = 1; p <= kMaxPoints; ++p) out.Double(values[p]);
}
void ReadPointDoubles(RecordReader& in, PointArray<double>& values) {
  // Since element 0 is not in the stored form, it is set by hand, so an array that was in use
  // before keeps no stale value there.
  values[0] = 0.0;
  for (int p = 1; p <= kMaxPoints; ++p) values[p] = in.Double();
}
void WritePointIntegers(RecordWriter& out, const PointArray<std::int16_t>& values) {
  for (int p = 1; p <= kMaxPoints; ++p) out.I16(values[p]);
}
void ReadPointIntegers(RecordReader& in, PointArray<std::int16_t>& values) {
  values[0] = 0;
  for (int p = 1; p <= kMaxPoints; ++p) values[p] = in.I16();
}

// Two point arrays that nothing uses any more; kept in the stored form as zeros.
constexpr std::size_t kSpareArraysSize = 2 * kMaxPoints * 8;

}  // namespace

// The order of these calls is the stored format. Inserting, removing or reordering a field makes
// existing data unreadable, and has to be matched in ReadChartSlot and in kChartSlotStoredSize.
void WriteChartSlot(RecordWriter& out, const ChartSlot& value) {
  WriteChartRecord(out, value.Record);
  out.Bool16(value.TrueNode);
  out.Bool16(value.ParallaxMoon);
  out.Bool16(value.GeocentricLat);
  out.Double(value.JulianDayET);
  out.Bool16(value.CuspOneIsAscendant);
  out.Bool16(value.CuspTenIsMidheaven);
  for (int h = 1; h <= kHouseCount; ++h) out.Double(value.Cusps[h]);
  out.I16(value.DisplayedCount);
  out.FixedText(value.SelectionName, kSelectionNameWidth);
  WritePointDoubles(out, value.Longitude);
  WritePointDoubles(out, value.Latitude);
  WritePointDoubles(out, value.LongitudeSpeed);
  WritePointDoubles(out, value.LatitudeSpeed);
  WritePointDoubles(out, value.Declination);
  WritePointDoubles(out, value.RightAscension);
  for (int p = 1; p <= kMaxPoints; ++p) out.Bool16(value.RetroFlag[p]);
  WritePointDoubles(out, value.DisplayLongitude);
  WritePointIntegers(out, value.DisplayList);
  WritePointIntegers(out, value.House);
  // These angles are stored in single precision, unlike the cusps above, so the reader must use
  // Single() for them as well.
  for (int h = 1; h <= kHouseCount; ++h) out.Single(value.CuspDisplayAngle[h]);
  WritePointDoubles(out, value.Distance);
  WritePointDoubles(out, value.DistanceSpeed);
  // Takes up exactly the bytes that ReadChartSlot skips; changing the amount on one side only
  // would misplace the station data and all later fields.
  out.Zeros(kSpareArraysSize);
  for (int p = 1; p <= kMaxPoints; ++p) WriteStationRecord(out, value.StationData[p]);
  WritePointIntegers(out, value.SortedPoints);
  out.I16(value.HouseSourceSlot);
  out.Double(value.LatitudeUsed);
  out.Double(value.Centuries);
  out.Double(value.RAMC);
  out.Double(value.Obliquity);
  out.Double(value.ZodiacOffset);
  out.Double(value.DeltaTHours);
  out.Double(value.SiderealTime);
  out.I16(value.ChartId);
  out.Bool16(value.Saved);
  out.I32(value.TextPosition);
  out.I32(value.TextLength);
  out.Bool16(value.Retained);
  out.FixedText(value.FileName, kSlotFileNameWidth);
  out.I32(value.RecordNumber);
}

// Besides the stored fields it resets element 0 of the 1-based arrays, so that a slot being reused
// ends up the same as a fresh one.
void ReadChartSlot(RecordReader& in, ChartSlot& out) {
  ReadChartRecord(in, out.Record);
  out.TrueNode = in.Bool16();
  out.ParallaxMoon = in.Bool16();
  out.GeocentricLat = in.Bool16();
  out.JulianDayET = in.Double();
  out.CuspOneIsAscendant = in.Bool16();
  out.CuspTenIsMidheaven = in.Bool16();
  out.Cusps[0] = 0.0;
  for (int h = 1; h <= kHouseCount; ++h) out.Cusps[h] = in.Double();
  out.DisplayedCount = in.I16();
  out.SelectionName = in.FixedText(kSelectionNameWidth);
  ReadPointDoubles(in, out.Longitude);
  ReadPointDoubles(in, out.Latitude);
  ReadPointDoubles(in, out.LongitudeSpeed);
  ReadPointDoubles(in, out.LatitudeSpeed);
  ReadPointDoubles(in, out.Declination);
  ReadPointDoubles(in, out.RightAscension);
  out.RetroFlag[0] = false;
  for (int p = 1; p <= kMaxPoints; ++p) out.RetroFlag[p] = in.Bool16();
  ReadPointDoubles(in, out.DisplayLongitude);
  ReadPointIntegers(in, out.DisplayList);
  ReadPointIntegers(in, out.House);
  out.CuspDisplayAngle[0] = 0.0f;
  for (int h = 1; h <= kHouseCount; ++h) out.CuspDisplayAngle[h] = in.Single();
  ReadPointDoubles(in, out.Distance);
  ReadPointDoubles(in, out.DistanceSpeed);
  // Steps over the two spare arrays without looking at their content.
  in.Skip(kSpareArraysSize);
  out.StationData[0] = StationRecord{};
  for (int p = 1; p <= kMaxPoints; ++p) ReadStationRecord(in, out.StationData[p]);
  ReadPointIntegers(in, out.SortedPoints);
  out.HouseSourceSlot = in.I16();
  out.LatitudeUsed = in.Double();
  out.Centuries = in.Double();
  out.RAMC = in.Double();
  out.Obliquity = in.Double();
  out.ZodiacOffset = in.Double();
  out.DeltaTHours = in.Double();
  out.SiderealTime = in.Double();
  out.ChartId = in.I16();
  out.Saved = in.Bool16();
  out.TextPosition = in.I32();
  out.TextLength = in.I32();
  out.Retained = in.Bool16();
  out.FileName = in.FixedText(kSlotFileNameWidth);
  out.RecordNumber = in.I32();
}

std::string ChartRecordToBytes(const ChartRecord& value) {
  RecordWriter out;
  WriteChartRecord(out, value);
  return out.Take();
}

// Reads one record from the start of `bytes`. Longer input is accepted and the surplus ignored;
// shorter input is refused before anything is read.
bool ChartRecordFromBytes(std::string_view bytes, ChartRecord& out) {
  if (bytes.size() < kChartRecordStoredSize) return false;
  RecordReader in(bytes);
  // Reading goes into a local record that is moved to `out` only after the final check, so a
  // failure leaves the caller's record as it was.
  ChartRecord record;
  ReadChartRecord(in, record);
  // One test after all the reads is enough to refuse a record that the reader has marked as bad
  // along the way.
  if (!in.ok()) return false;
  out = std::move(record);
  return true;
}

std::string ChartSlotToBytes(const ChartSlot& value) {
  RecordWriter out;
  WriteChartSlot(out, value);
  return out.Take();
}

// Follows the same pattern as ChartRecordFromBytes, with the slot's own minimum size: `out`
// changes only when true is returned.
bool ChartSlotFromBytes(std::string_view bytes, ChartSlot& out) {
  if (bytes.size() < kChartSlotStoredSize) return false;
  RecordReader in(bytes);
  ChartSlot slot;
  ReadChartSlot(in, slot);
  if (!in.ok()) return false;
  out = std::move(slot);
  return true;
}

}  // namespace hy
