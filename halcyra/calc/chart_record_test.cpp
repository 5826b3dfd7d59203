/*
 * Pins the on-disk byte layout of charts and calculated slots, so that a change to field order,
 * width or encoding shows up as a failing test. The sample builders fill a record and a slot with
 * values that differ from the defaults in most fields, and the slot sample embeds the record
 * sample. The layout tests serialise these samples and read raw bytes back at literal offsets. The
 * round-trip tests send them through writer and reader and compare whole structs. The remaining
 * tests cover cut texts, short buffers, clearing and the limits of the code tables.
 */
#include "halcyra/calc/chart_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/record_io.h"

namespace hy {
namespace {

// Both Details and BaseDetails are built from this, so only the name tells the two blocks apart
// unless the caller changes more. The place holds a non-ASCII letter to exercise the text
// conversion, and the negative longitude and zone exercise signed values.
ChartDetails SampleDetails(const std::string& name) {
  ChartDetails d;
  d.Name = name;
  d.Place = "Zürich";
  d.Country = "Switzerland";
  d.Longitude = -8.55f;  // east of Greenwich is negative
  d.Latitude = 47.3667f;
  d.Moment = {1987, 11, 23, 14, 5, 59};
  d.Zone = {-1.0f, "CET"};
  d.CalendarFlag = 2;
  return d;
}

// Several values sit at the end of their range: house system 32, zodiac 17 and harmonic 255, the
// largest value one byte holds. The three TypeParam values differ from one another, so that
// swapped fields would break the round trip.
ChartRecord SampleRecord() {
  ChartRecord r;
  r.ChartType = ChartType::kHarmonic;
  r.Method = ChartMethod::kArcTransform;
  r.Details = SampleDetails("Test Person");
  r.EventType = EventType::kFemale;
  r.Rating = "AA";
  r.Source = "Birth certificate";
  r.HouseSystem = HouseSystemCode::kSouthNodeOnFirst;
  r.Zodiac = ZodiacCode::kShillPond;
  r.SVP = 5.25f;
  r.Coordinates = CoordinateCode::kHeliocentric;
  r.CommentRecord = 123456789;
  r.BaseDetails = SampleDetails("Partner");
  // A negative year shows that the stored year is signed, and it makes the second details block
  // differ from the first in more than its name.
  r.BaseDetails.Moment.Year = -500;
  r.TypeValue = -1234;
  r.TypeParam1 = 7;
  r.TypeParam2 = 3;
  r.TypeParam3 = 22;
  r.Options = ChartOption::kPrecessionCorrected | ChartOption::kConverse;
  r.Harmonic = 255;
  r.Rate = 1.0027379;
  return r;
}

// Copies the bytes because fields are packed without padding, so an offset need not be aligned for
// a double. The stored form is little-endian, so this direct copy expects a little-endian host.
double ReadDoubleAt(const std::string& bytes, std::size_t offset) {
  double v;
  std::memcpy(&v, bytes.data() + offset, 8);
  return v;
}
float ReadSingleAt(const std::string& bytes, std::size_t offset) {
  float v;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}
// Joins the low byte and the high byte as unsigned values, so that a set top bit cannot spread
// into the other byte. The outer cast then restores the sign: 0x0C followed by 0xFE gives 0xFE0C,
// which is -500.
int ReadI16At(const std::string& bytes, std::size_t offset) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                   (static_cast<std::uint8_t>(bytes[offset + 1]) << 8));
}

// The offsets follow from adding up the widths. The first details block starts at 2, after two
// code bytes, and its year lies 98 bytes in (50 + 20 + 20 + 4 + 4), at 100. The second block
// starts at 162, so its year is at 260.
TEST(ChartRecordStoredForm, SizeAndOffsetsOfEveryGroup) {
  const ChartRecord r = SampleRecord();
  const std::string bytes = ChartRecordToBytes(r);
  ASSERT_EQ(bytes.size(), kChartRecordStoredSize);
  EXPECT_EQ(bytes[0], ChartType::kHarmonic);
  EXPECT_EQ(bytes[1], ChartMethod::kArcTransform);
  EXPECT_EQ(bytes.substr(2, 50), "Test Person" + std::string(39, ' '));
  EXPECT_EQ(bytes.substr(52, 20), "Z\xFCrich" + std::string(14, ' '));  // Windows-1252 on disk
  EXPECT_FLOAT_EQ(ReadSingleAt(bytes, 92), -8.55f);
  EXPECT_FLOAT_EQ(ReadSingleAt(bytes, 96), 47.3667f);
  EXPECT_EQ(ReadI16At(bytes, 100), 1987);
  EXPECT_EQ(bytes[102], 11);
  EXPECT_EQ(bytes[106], 59);
  EXPECT_FLOAT_EQ(ReadSingleAt(bytes, 107), -1.0f);
  EXPECT_EQ(bytes.substr(111, 5), "CET  ");
  EXPECT_EQ(bytes[116], 2);
  EXPECT_EQ(bytes[117], EventType::kFemale);
  EXPECT_EQ(bytes.substr(118, 2), "AA");
  EXPECT_EQ(bytes[150], 0);
  EXPECT_EQ(bytes[151], 32);
  EXPECT_EQ(bytes[152], 17);
  EXPECT_FLOAT_EQ(ReadSingleAt(bytes, 153), 5.25f);
  EXPECT_EQ(bytes[157], 2);
  EXPECT_EQ(bytes.substr(162, 50), "Partner" + std::string(43, ' '));
  EXPECT_EQ(ReadI16At(bytes, 260), -500);  // BaseDetails.Moment.Year
  EXPECT_EQ(ReadI16At(bytes, 277), -1234);
  EXPECT_EQ(bytes[281], 22);
  // Both option bits are set, 1 + 2 = 3.
  EXPECT_EQ(bytes[282], 3);
  // Where char is signed, the byte 255 would read as -1, so it is cast before the comparison.
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[283]), 255);
  EXPECT_DOUBLE_EQ(ReadDoubleAt(bytes, 284), 1.0027379);
}

// Equality can hold only because the sample's texts fit their stored widths and its Reserved is 0;
// a longer text would come back cut.
TEST(ChartRecordStoredForm, RoundTripKeepsEveryField) {
  ChartRecord r = SampleRecord();
  ChartRecord back;
  ASSERT_TRUE(ChartRecordFromBytes(ChartRecordToBytes(r), back));
  EXPECT_EQ(back, r);
  EXPECT_TRUE(IsPrecessionCorrected(back));
  EXPECT_TRUE(IsConverse(back));
}

// Each overlong text must be cut to its own field width, such as 60 characters to 50 for the name,
// while the total size stays fixed. The country is checked because it directly follows the cut
// place.
TEST(ChartRecordStoredForm, TextsAreCutToTheirWidthAndReservedIsWrittenAsZero) {
  ChartRecord r = SampleRecord();
  r.Details.Name = std::string(60, 'x');
  r.Details.Place = "Llanfairpwllgwyngyllgogerychwyrndrobwll";
  r.Rating = "XXX";
  r.Reserved = 9;
  ChartRecord back;
  const std::string bytes = ChartRecordToBytes(r);
  ASSERT_EQ(bytes.size(), kChartRecordStoredSize);
  ASSERT_TRUE(ChartRecordFromBytes(bytes, back));
  EXPECT_EQ(back.Details.Name, std::string(50, 'x'));
  EXPECT_EQ(back.Details.Place, "Llanfairpwllgwyngyll");
  EXPECT_EQ(back.Rating, "XX");
  EXPECT_EQ(back.Reserved, 0);
  EXPECT_EQ(back.Details.Country, "Switzerland");  // the cut did not shift later fields
}

// 291 bytes is one less than the stored size, the nearest length that must be refused. The marker
// name shows that the reader writes nothing to the output before it rejects the buffer.
TEST(ChartRecordStoredForm, ShortBufferIsRefusedAndLeavesTheRecord) {
  const std::string bytes = ChartRecordToBytes(SampleRecord());
  ChartRecord out;
  out.Details.Name = "untouched";
  EXPECT_FALSE(ChartRecordFromBytes(bytes.substr(0, 291), out));
  EXPECT_EQ(out.Details.Name, "untouched");
}

TEST(ChartDetailsStoredForm, Is115Bytes) {
  RecordWriter out;
  WriteChartDetails(out, SampleDetails("x"));
  EXPECT_EQ(out.size(), kChartDetailsStoredSize);
}

// Array values are derived from the index, so an element stored one place off gives a wrong number
// in the layout test. Loops start at 1 and leave element 0 at zero, since that element has no
// place in the stored form and could not survive a round trip.
ChartSlot SampleSlot() {
  ChartSlot s;
  s.Record = SampleRecord();
  s.TrueNode = true;
  s.GeocentricLat = true;
  s.JulianDayET = 2447123.0876;
  s.CuspTenIsMidheaven = true;
  for (int h = 1; h <= kHouseCount; ++h) {
    s.Cusps[h] = h * 30.0 - 0.5;
    s.CuspDisplayAngle[h] = static_cast<float>(h * 1.5);
  }
  s.DisplayedCount = 3;
  s.SelectionName = "plan&ch";
  for (int p = 1; p <= kMaxPoints; ++p) {
    s.Longitude[p] = p * 3.3;
    s.Latitude[p] = -p * 0.01;
    s.LongitudeSpeed[p] = p % 3 == 0 ? -0.1 * p : 0.1 * p;
    s.LatitudeSpeed[p] = 0.001 * p;
    s.Declination[p] = p * 0.2 - 10;
    s.RightAscension[p] = p * 3.4;
    s.RetroFlag[p] = p % 3 == 0;
    s.DisplayLongitude[p] = p * 3.31;
    // Runs backwards, 100 for point 1 down to 1 for point 100, so it cannot be confused with
    // SortedPoints, which runs forwards.
    s.DisplayList[p] = static_cast<std::int16_t>(101 - p);
    s.House[p] = static_cast<std::int16_t>(p % 12 + 1);
    s.Distance[p] = p * 0.7;
    s.DistanceSpeed[p] = p * 0.0001;
    s.StationData[p] = {static_cast<std::int16_t>(p % 8), p % 2 == 0, 2447000.5 + p, 2447200.5 + p,
                        p * 1.1, p * 1.2, 0.98};
    s.SortedPoints[p] = static_cast<std::int16_t>(p);
  }
  s.Longitude[49] = -1;  // not computed
  s.HouseSourceSlot = 7;
  s.LatitudeUsed = 47.2;
  s.Centuries = 0.8789;
  s.RAMC = 123.4;
  s.Obliquity = 23.44;
  s.ZodiacOffset = -24.1;
  s.DeltaTHours = 0.0155;
  s.SiderealTime = 17.25;
  s.ChartId = 321;
  s.Saved = true;
  s.TextPosition = 1001;
  s.TextLength = 77;
  s.Retained = true;
  s.FileName = "/home/user/charts/family.cht";
  s.RecordNumber = 42;
  return s;
}

// Element 0 of the arrays is not stored, so element n lies at the array's start plus (n - 1) times
// the element size. Point 49 of Longitude is therefore at 488 + 48 * 8 = 872. Booleans take 16
// bits here, with -1 for true.
TEST(ChartSlotStoredForm, SizeAndFixedOffsets) {
  const std::string bytes = ChartSlotToBytes(SampleSlot());
  ASSERT_EQ(bytes.size(), kChartSlotStoredSize);
  EXPECT_EQ(bytes.substr(kChartSlotFileNameOffset, 28), "/home/user/charts/family.cht");
  EXPECT_EQ(ReadI16At(bytes, 292), -1);  // TrueNode as a 16-bit True
  EXPECT_EQ(ReadI16At(bytes, 294), 0);
  EXPECT_DOUBLE_EQ(ReadDoubleAt(bytes, 298), 2447123.0876);
  EXPECT_DOUBLE_EQ(ReadDoubleAt(bytes, 310), 29.5);          // cusp 1
  EXPECT_EQ(bytes.substr(408, 7), "plan&ch");
  EXPECT_DOUBLE_EQ(ReadDoubleAt(bytes, 488), 3.3);           // Longitude of point 1
  EXPECT_DOUBLE_EQ(ReadDoubleAt(bytes, 488 + 48 * 8), -1.0);  // point 49
  EXPECT_EQ(ReadI16At(bytes, 5288 + 2 * 2), -1);             // RetroFlag of point 3
  EXPECT_EQ(ReadI16At(bytes, 6288), 100);                    // DisplayList(1)
  EXPECT_FLOAT_EQ(ReadSingleAt(bytes, 6688), 1.5f);          // CuspDisplayAngle(1)
  // These 1600 bytes match no field of ChartSlot, yet the writer must fill them with zeros to keep
  // the station data at 9936.
  EXPECT_EQ(bytes.substr(8336, 1600), std::string(1600, '\0'));  // spare arrays
  // A station record takes 44 bytes, so point 2 starts 44 bytes into the block. Its flags are 2 %
  // 8 = 2 and its earlier station date is 2447000.5 + 2.
  EXPECT_EQ(ReadI16At(bytes, 9936 + 44), 2);                 // station flags of point 2
  EXPECT_EQ(ReadI16At(bytes, 9936 + 44 + 2), -1);            // has stations
  EXPECT_DOUBLE_EQ(ReadDoubleAt(bytes, 9936 + 44 + 4), 2447002.5);
  EXPECT_EQ(ReadI16At(bytes, 14336), 1);                     // SortedPoints(1)
  EXPECT_EQ(ReadI16At(bytes, 14536), 7);
  EXPECT_DOUBLE_EQ(ReadDoubleAt(bytes, 14586), 17.25);
  EXPECT_EQ(ReadI16At(bytes, 14594), 321);
  EXPECT_EQ(ReadI16At(bytes, 14606), -1);                    // Retained
  EXPECT_EQ(bytes.substr(14608 + 28, 5), "     ");
  // RecordNumber is a 32-bit field, the last four bytes of the slot; reading its low half is
  // enough for 42.
  EXPECT_EQ(ReadI16At(bytes, 14863), 42);
}

TEST(ChartSlotStoredForm, RoundTripKeepsEveryField) {
  const ChartSlot slot = SampleSlot();
  ChartSlot back;
  ASSERT_TRUE(ChartSlotFromBytes(ChartSlotToBytes(slot), back));
  EXPECT_EQ(back, slot);
}

// One missing byte at the end is enough for refusal, and the output must still equal a default
// slot.
TEST(ChartSlotStoredForm, TruncatedSlotFileIsRefused) {
  const std::string bytes = ChartSlotToBytes(SampleSlot());
  ChartSlot out;
  EXPECT_FALSE(ChartSlotFromBytes(bytes.substr(0, kChartSlotStoredSize - 1), out));
  EXPECT_EQ(out, ChartSlot{});
}

// Point 49 held -1 in the sample, so reading 0.0 shows that the failure mark is gone as well.
TEST(ChartSlotClear, GivesTheZeroedSlot) {
  ChartSlot slot = SampleSlot();
  slot.Clear();
  EXPECT_EQ(slot, ChartSlot{});
  EXPECT_EQ(slot.Longitude[49], 0.0);
  EXPECT_TRUE(slot.FileName.empty());
}

// Checks codes at and just past table limits, where a lookup must give an empty text. Method 80
// has a text although the enum has no name for it.
TEST(ChartCodeTexts, EndsOfEachTable) {
  EXPECT_EQ(ChartTypeName(1), "Natal");
  EXPECT_EQ(ChartTypeName(18), "van Dam");
  EXPECT_EQ(ChartTypeName(19), "");
  EXPECT_EQ(ChartMethodName(1), "Chart");
  EXPECT_EQ(ChartMethodName(38), "Arc Transform");
  EXPECT_EQ(ChartMethodName(80), "Z-Analogue Diurn Arc");
  EXPECT_EQ(ChartMethodName(0), "");
  EXPECT_EQ(EventTypeName(0), "Unspecified");
  EXPECT_EQ(EventTypeName(4), "Horary");
  EXPECT_EQ(HouseSystemName(5), "Placidus");
  EXPECT_EQ(HouseSystemName(32), "S Node on 1st");
  EXPECT_EQ(ZodiacName(9), "Draconic");
  EXPECT_EQ(ZodiacName(17), "Shill Pond");
  EXPECT_EQ(RatingEntry(1), "AA|From birth record");
  EXPECT_EQ(RatingEntry(8), "");
}

}  // namespace
}  // namespace hy
