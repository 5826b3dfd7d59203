#pragma once
// The shared chart records: a chart as entered (ChartRecord) and a calculated chart (ChartSlot),
// with their stored forms. Per-point arrays are indexed by point number 1..100 and per-house arrays
// by house number 1..12; element 0 of every such array is unused.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "halcyra/foundation/date_time_record.h"

namespace hy {

class RecordReader;
class RecordWriter;

// Chart points 1..50 are fixed, 51..100 user-defined.
constexpr int kMaxPoints = 100;
constexpr int kFixedPointCount = 50;
constexpr int kFirstUserPoint = 51;
constexpr int kHouseCount = 12;

template <typename T>
using PointArray = std::array<T, kMaxPoints + 1>;  // [point], 1..100
template <typename T>
using HouseArray = std::array<T, kHouseCount + 1>;  // [house], 1..12

inline bool IsValidPointNumber(int point) { return point >= 1 && point <= kMaxPoints; }

// ---------------------------------------------------------------------------------------------
// Code tables carried by the records.

namespace ChartType {
enum : std::uint8_t {
  kNatal = 1,
  kSecondaryProgressed = 2,
  kDirected = 3,
  kReturn = 4,
  kCombined = 5,
  kHarmonic = 6,
  kAntiscia = 7,
  kPreNatal = 8,
  kRiseSet = 9,
  kLunarPhase = 10,
  kTertiaryProgressed = 11,
  kMinorProgressed = 12,
  kUserProgressed = 13,
  kLocality = 14,
  kTertiaryProgressedTrue = 15,
  kVedic = 16,
  kTransits = 17,
  kVanDam = 18,
};
constexpr int kFirst = 1;
constexpr int kLast = 18;
}  // namespace ChartType

// One numbering shared by all chart types; each type uses its own subset (see ChartMethodText).
namespace ChartMethod {
enum : std::uint8_t {
  kChart = 1,
  kMidpoints = 2,
  kDerivedAsc = 3,
  kDerivedMC = 4,
  kSolar = 5,
  kLunar = 6,
  kAdvancedOptions = 7,
  kSolarArc = 8,
  kAscArc = 9,
  kVertexArc = 10,
  kUserArc = 11,
  kZeroCapricorn = 12,
  kZeroAries = 13,
  kGroupDerivedAsc = 14,
  kDavison = 15,
  kCoalescent = 37,
  kArcTransform = 38,
  kRelocated = 43,
  kProgressedSolar = 45,
  kProgressedUserArc = 46,
  kProfection = 47,
  kAge = 48,
  kAgePlusOne = 49,
};
constexpr int kFirst = 1;
constexpr int kLast = 80;
}  // namespace ChartMethod

namespace EventType {
enum : std::uint8_t { kUnspecified = 0, kMale = 1, kFemale = 2, kEvent = 3, kHorary = 4 };
constexpr int kFirst = 0;
constexpr int kLast = 4;
}  // namespace EventType

namespace HouseSystemCode {
enum : std::uint8_t {
  kCampanus = 1,
  kKoch = 2,
  kMeridian = 3,
  kMorinus = 4,
  kPlacidus = 5,
  kPorphyry = 6,
  kRegiomontanus = 7,
  kTopocentric = 8,
  kEqual = 9,
  kZeroAries = 10,
  kSolarSign = 11,
  kSunOnFirst = 12,
  kMoonOnFirst = 13,
  kMercuryOnFirst = 14,
  kVenusOnFirst = 15,
  kMarsOnFirst = 16,
  kJupiterOnFirst = 17,
  kSaturnOnFirst = 18,
  kUranusOnFirst = 19,
  kNeptuneOnFirst = 20,
  kPlutoOnFirst = 21,
  kNorthNodeOnFirst = 22,
  kVertexOnSeventh = 23,
  kEastPointOnFirst = 24,
  kMCOnTenth = 25,
  kWholeSigns = 26,
  kHinduBhava = 27,
  kAlcabitius = 28,
  kFortuneOnFirst = 29,
  kAscInFirst = 30,
  kWholeSignsFortune = 31,
  kSouthNodeOnFirst = 32,
};
constexpr int kFirst = 1;
constexpr int kLast = 32;
}  // namespace HouseSystemCode

namespace ZodiacCode {
enum : std::uint8_t {
  kTropical = 1,
  kFaganAllen = 2,
  kLahiri = 3,
  kDeLuce = 4,
  kRaman = 5,
  kUshaShashi = 6,
  kKrishnamurti = 7,
  kDjwhalKhul = 8,
  kDraconic = 9,
  kUser = 10,
  kSriYukteswar = 11,
  kJNBhasin = 12,
  kLarryEly = 13,
  kTakraI = 14,
  kTakraII = 15,
  kSundaraRajan = 16,
  kShillPond = 17,
};
constexpr int kFirst = 1;
constexpr int kLast = 17;
}  // namespace ZodiacCode

namespace CoordinateCode {
enum : std::uint8_t { kGeocentric = 1, kHeliocentric = 2 };
}

// Bits of ChartRecord::Options.
namespace ChartOption {
enum : std::uint8_t { kPrecessionCorrected = 1, kConverse = 2 };
}

// The fixed chart points (PointNumber 1..50).
namespace ChartPoint {
enum : int {
  kMoon = 1, kEarth = 2, kSun = 3, kVulcan = 4, kMercury = 5, kVenus = 6, kMars = 7, kJupiter = 8,
  kSaturn = 9, kUranus = 10, kNeptune = 11, kPluto = 12, kChiron = 13, kVesta = 14, kPallas = 15,
  kJuno = 16, kCeres = 17, kHygiea = 18, kAstraea = 19, kNorthNode = 20, kSouthNode = 21,
  kAscendant = 22, kMidheaven = 23, kVertex = 24, kEquatorialAsc = 25, kPartOfFortune = 26,
  kCupido = 27, kHades = 28, kZeus = 29, kKronos = 30, kApollon = 31, kAdmetos = 32, kVulkanus = 33,
  kPoseidon = 34, kTranspluto = 35, kBlackMoon = 36, kCoAscendant = 37, kPolarAscendant = 38,
  kDescendant = 39, kImumCoeli = 40, kAntiVertex = 41, kEquatorialDsc = 42, kCoDescendant = 43,
  kPolarDescendant = 44, kAriesPoint = 45, kLibraPoint = 46, kVernalPoint = 47, kSelena = 48,
  kSedna = 49, kEris = 50,
};
}  // namespace ChartPoint

// English display texts of the codes (the string table may replace them); "" outside the range.
std::string_view ChartTypeName(int code);
std::string_view ChartMethodName(int code);
std::string_view EventTypeName(int code);
std::string_view HouseSystemName(int code);
std::string_view ZodiacName(int code);  // code 10 gives "User"; its shown name comes from settings
// Data-rating entries 1..7, each "code|description".
std::string_view RatingEntry(int index);
constexpr int kRatingCount = 7;

// ---------------------------------------------------------------------------------------------
// Records.

// Place, country and coordinates, copied as one unit (default place, atlas look-up, relocation).
struct ChartPlace {
  std::string Place;    // up to 20 characters
  std::string Country;  // up to 20 characters
  float Longitude = 0.0f;  // degrees, west positive
  float Latitude = 0.0f;   // degrees, north positive
  bool operator==(const ChartPlace&) const = default;
};

// The moment and place of one chart.
struct ChartDetails {
  std::string Name;     // up to 50 characters
  std::string Place;    // up to 20 characters
  std::string Country;  // up to 20 characters
  float Longitude = 0.0f;  // degrees, west positive (east is negative)
  float Latitude = 0.0f;   // degrees, north positive
  DateTimeRecord Moment;   // local time, date in the default calendar
  ZoneRecord Zone;         // universal time = local time + Zone.ZoneHours
  std::uint8_t CalendarFlag = 0;  // 0 none named, 1 typed New Style, 2 typed Old Style

  ChartPlace GetPlace() const { return {Place, Country, Longitude, Latitude}; }
  void SetPlace(const ChartPlace& place) {
    Place = place.Place;
    Country = place.Country;
    Longitude = place.Longitude;
    Latitude = place.Latitude;
  }
  bool operator==(const ChartDetails&) const = default;
};

// One chart as the user entered it; also the record of the current chart-file format.
struct ChartRecord {
  std::uint8_t ChartType = 0;  // ChartType code 1..18
  std::uint8_t Method = 0;     // ChartMethod code 1..80
  ChartDetails Details;
  std::uint8_t EventType = 0;  // EventType code 0..4
  std::string Rating;          // up to 2 characters
  std::string Source;          // up to 30 characters
  std::uint8_t Reserved = 0;   // always written as 0
  std::uint8_t HouseSystem = 0;  // HouseSystemCode 1..32
  std::uint8_t Zodiac = 0;       // ZodiacCode 1..17
  float SVP = 0.0f;              // the user zodiac value when the record was made
  std::uint8_t Coordinates = 0;  // CoordinateCode 1 geocentric, 2 heliocentric
  std::int32_t CommentRecord = 0;
  ChartDetails BaseDetails;  // second partner / radix; an empty Name means none
  std::int16_t TypeValue = 0;
  std::uint8_t TypeParam1 = 0;
  std::uint8_t TypeParam2 = 0;
  std::uint8_t TypeParam3 = 0;
  std::uint8_t Options = 0;  // ChartOption bits
  std::uint8_t Harmonic = 0;
  double Rate = 0.0;  // 1 is the standard rate

  bool operator==(const ChartRecord&) const = default;
};

inline bool IsPrecessionCorrected(const ChartRecord& r) {
  return (r.Options & ChartOption::kPrecessionCorrected) != 0;
}
inline bool IsConverse(const ChartRecord& r) { return (r.Options & ChartOption::kConverse) != 0; }

// Station data of one point of a slot; filled on demand by the station search.
struct StationRecord {
  std::int16_t Flags = 0;  // 1 HasStations decided, 2 stations searched, 4 AverageMotion computed
  bool HasStations = false;
  double BeforeJD = 0.0;   // ephemeris time; 0 when not found
  double AfterJD = 0.0;
  double BeforeLon = 0.0;
  double AfterLon = 0.0;
  double AverageMotion = 0.0;  // degrees per day
  bool operator==(const StationRecord&) const = default;
};

// One calculated chart.
struct ChartSlot {
  ChartRecord Record;
  bool TrueNode = false;
  bool ParallaxMoon = false;
  bool GeocentricLat = false;
  double JulianDayET = 0.0;
  bool CuspOneIsAscendant = false;
  bool CuspTenIsMidheaven = false;
  HouseArray<double> Cusps{};  // ecliptic degrees, zodiac offset included
  std::int16_t DisplayedCount = 0;
  std::string SelectionName;  // up to 80 characters; blank: the program-wide selection applies
  PointArray<double> Longitude{};  // -1 marks a point whose calculation failed
  PointArray<double> Latitude{};
  PointArray<double> LongitudeSpeed{};
  PointArray<double> LatitudeSpeed{};
  PointArray<double> Declination{};
  PointArray<double> RightAscension{};
  PointArray<bool> RetroFlag{};
  PointArray<double> DisplayLongitude{};   // written by the wheel drawing
  PointArray<std::int16_t> DisplayList{};  // point numbers in display order, 1..DisplayedCount
  PointArray<std::int16_t> House{};        // house 1..12 of each point
  HouseArray<float> CuspDisplayAngle{};    // written by the wheel drawing
  PointArray<double> Distance{};           // astronomical units
  PointArray<double> DistanceSpeed{};
  PointArray<StationRecord> StationData{};
  PointArray<std::int16_t> SortedPoints{};  // selected points in ascending longitude
  std::int16_t HouseSourceSlot = 0;
  double LatitudeUsed = 0.0;
  double Centuries = 0.0;  // Julian centuries of ephemeris time since JD 2415020
  double RAMC = 0.0;
  double Obliquity = 0.0;
  double ZodiacOffset = 0.0;
  double DeltaTHours = 0.0;
  double SiderealTime = 0.0;  // Greenwich sidereal time, hours
  std::int16_t ChartId = 0;   // 0: the slot holds no chart
  bool Saved = false;
  std::int32_t TextPosition = 0;  // 1-based position of the slot's comment text in its text file
  std::int32_t TextLength = 0;
  bool Retained = false;
  std::string FileName;  // up to 255 characters; blank: none
  std::int32_t RecordNumber = 0;

  // Every field back to zero / empty, as a cleared slot.
  void Clear() { *this = ChartSlot{}; }
  bool operator==(const ChartSlot&) const = default;
};

// A life event of a chart: a moment and place with a memo.
struct ChartEvent {
  ChartDetails Details;
  std::string Memo;
  bool operator==(const ChartEvent&) const = default;
};
// The life events of one chart, event 1 first (the vector's size is the count).
using EventList = std::vector<ChartEvent>;

// ---------------------------------------------------------------------------------------------
// Stored forms (little-endian, field by field, fixed text one byte a character).

constexpr std::size_t kChartDetailsStoredSize = 115;
constexpr std::size_t kChartRecordStoredSize = 292;
constexpr std::size_t kStationRecordStoredSize = 44;
constexpr std::size_t kChartSlotStoredSize = 14867;
constexpr std::size_t kChartSlotFileNameOffset = 14608;

constexpr std::size_t kChartNameWidth = 50;
constexpr std::size_t kPlaceWidth = 20;
constexpr std::size_t kCountryWidth = 20;
constexpr std::size_t kRatingWidth = 2;
constexpr std::size_t kSourceWidth = 30;
constexpr std::size_t kSelectionNameWidth = 80;
constexpr std::size_t kSlotFileNameWidth = 255;

void WriteChartDetails(RecordWriter& out, const ChartDetails& value);
void ReadChartDetails(RecordReader& in, ChartDetails& out);
void WriteChartRecord(RecordWriter& out, const ChartRecord& value);
void ReadChartRecord(RecordReader& in, ChartRecord& out);
void WriteStationRecord(RecordWriter& out, const StationRecord& value);
void ReadStationRecord(RecordReader& in, StationRecord& out);
void WriteChartSlot(RecordWriter& out, const ChartSlot& value);
void ReadChartSlot(RecordReader& in, ChartSlot& out);

// Whole-buffer helpers. The readers return false (and leave `out` untouched) when the buffer is
// shorter than the stored form.
std::string ChartRecordToBytes(const ChartRecord& value);
bool ChartRecordFromBytes(std::string_view bytes, ChartRecord& out);
std::string ChartSlotToBytes(const ChartSlot& value);
bool ChartSlotFromBytes(std::string_view bytes, ChartSlot& out);

}  // namespace hy
