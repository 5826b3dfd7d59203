#include "halcyra/calc/chart_record.h"

#include "platform/record_io.h"

namespace hy {
namespace {

constexpr std::string_view kChartTypeTexts[] = {
    "",          "Natal",      "Sec.Prog.",   "Directed",    "Return",   "Combined",
    "Harmonic",  "Antiscia",   "Pre-Natal",   "Rise/Set",    "Lun.Phase", "Tert.Prog.",
    "Minor Prog.", "User Prog.", "Locality",  "Tert.Prog. (True)", "Vedic", "Transits",
    "van Dam",
};

constexpr std::string_view kChartMethodTexts[] = {
    "",
    "Chart", "- Midpoints", "- Drv Asc", "- Drv MC", "Solar", "Lunar", "Advanced Options",
    "- Solar Arc", "- Asc Arc", "- Vtx Arc", "- User Arc", "- 0\u00b0 Cap", "- 0\u00b0 Ari",
    "Group - Drv Asc", "- Davison", "Bailey Conception", "Bailey Quickening", "Bailey Birth (C)",
    "Bailey Birth (Q)", "Jayne Vulcan", "Jayne Uranus (C)", "Jayne Sigma", "Jayne Isis",
    "Jayne Mercury", "Jayne Neptune (A)", "Jayne Rex", "Jayne Lion", "Jayne Mars", "Jayne Morya",
    "Jayne Pluto", "Jayne Moon", "Jayne Sun", "Jayne Chiron", "Jayne Venus", "Jayne Jupiter",
    "Jayne Birth (C)", "Coalescent", "Arc Transform", "Johndro (R.A.)", "Johndro (Long.)",
    "Geodetic (R.A.)", "Geodetic (Long.)", "Relocated", "Wynn Key", "Progressed Solar",
    "- User Arc", "- Profection (Annual)", "Age", "Age+1", "D2 Hora", "D3 Drekkana",
    "D4 Chaturtamsha", "D5 Panchamsha", "D6 Shastamsha", "D7 Saptamsha", "D8 Ashtamsha",
    "D9 Navamsha", "D10 Dashamsha", "D11 Ekadashamsha", "D12 Dwadashamsha", "D16 Shodashamsha",
    "D20 Vimshamsha", "D24 Siddhamsha", "D27 Bhamsha", "D30 Trimshamsha", "D40 Chaturvimshamsha",
    "D45 Aksha Vedamsha", "D60 Shashtiamsha", "D11 Iyers", "Long Equiv Decl",
    "Long Equiv Decl (Ant)", "Z-Analogue Latitude", "Z-Analogue RA", "Z-Analogue Decl",
    "Z-Analogue Azi", "Z-Analogue Loc Horz", "Z-Analogue Altitude", "Z-Analogue Prime Vert",
    "Z-Analogue PV Amp", "Z-Analogue Diurn Arc",
};
static_assert(std::size(kChartMethodTexts) == 81);

constexpr std::string_view kEventTypeTexts[] = {"Unspecified", "Male", "Female", "Event", "Horary"};

constexpr std::string_view kHouseSystemTexts[] = {
    "",
    "Campanus", "Koch", "Meridian", "Morinus", "Placidus", "Porphyry", "Regiomontanus",
    "Topocentric", "Equal", "0\u00b0 Aries", "Solar Sign", "Sun on 1st", "Moon on 1st",
    "Mercury on 1st", "Venus on 1st", "Mars on 1st", "Jupiter on 1st", "Saturn on 1st",
    "Uranus on 1st", "Neptune on 1st", "Pluto on 1st", "N Node on 1st", "Vertex on 7th",
    "EP on 1st", "MC on 10th", "Whole Signs", "Hindu Bhava", "Alcabitius", "Fortune on 1st",
    "Asc in 1st", "Whole Signs (Fortune)", "S Node on 1st",
};
static_assert(std::size(kHouseSystemTexts) == 33);

constexpr std::string_view kZodiacTexts[] = {
    "",        "Tropical",      "Fagan-Allen", "Lahiri",     "DeLuce",  "Raman",
    "Usha-Shashi", "Krishnamurti", "Djwhal Khul", "Draconic", "User",   "Sri Yukteswar",
    "JN Bhasin", "Larry Ely",   "Takra I",     "Takra II",   "Sundara Rajan", "Shill Pond",
};
static_assert(std::size(kZodiacTexts) == 18);

constexpr std::string_view kRatingTexts[] = {
    "",
    "AA|From birth record",
    "A|From memory/news report",
    "B|From biography",
    "C|Source unknown/rectified",
    "DD|Conflicting/unverified",
    "X|Time unknown",
    "XX|Undetermined",
};

template <std::size_t N>
std::string_view Lookup(const std::string_view (&table)[N], int code, int first) {
  if (code < first || code >= static_cast<int>(N)) return {};
  return table[code];
}

}  // namespace

std::string_view ChartTypeName(int code) { return Lookup(kChartTypeTexts, code, 1); }
std::string_view ChartMethodName(int code) { return Lookup(kChartMethodTexts, code, 1); }
std::string_view EventTypeName(int code) { return Lookup(kEventTypeTexts, code, 0); }
std::string_view HouseSystemName(int code) { return Lookup(kHouseSystemTexts, code, 1); }
std::string_view ZodiacName(int code) { return Lookup(kZodiacTexts, code, 1); }
std::string_view RatingEntry(int index) { return Lookup(kRatingTexts, index, 1); }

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

void WritePointDoubles(RecordWriter& out, const PointArray<double>& values) {
  for (int p = 1; p <= kMaxPoints; ++p) out.Double(values[p]);
}
void ReadPointDoubles(RecordReader& in, PointArray<double>& values) {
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
  for (int h = 1; h <= kHouseCount; ++h) out.Single(value.CuspDisplayAngle[h]);
  WritePointDoubles(out, value.Distance);
  WritePointDoubles(out, value.DistanceSpeed);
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

bool ChartRecordFromBytes(std::string_view bytes, ChartRecord& out) {
  if (bytes.size() < kChartRecordStoredSize) return false;
  RecordReader in(bytes);
  ChartRecord record;
  ReadChartRecord(in, record);
  if (!in.ok()) return false;
  out = std::move(record);
  return true;
}

std::string ChartSlotToBytes(const ChartSlot& value) {
  RecordWriter out;
  WriteChartSlot(out, value);
  return out.Take();
}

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
