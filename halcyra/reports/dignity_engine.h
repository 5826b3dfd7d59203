#pragma once
// The traditional dignity engine the dignities report, the chart-page dignity boxes, the hyleg and
// the chart search draw on: planetary day and hour, the dignity tables (rulership sets, triplicity
// and term schemes), almuten schemes, point scores, the almutens of a degree and the hyleg.
#include <array>
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"

namespace hy {

inline constexpr int kMoon = 1, kSun = 3, kMercury = 5, kVenus = 6, kMars = 7, kJupiter = 8, kSaturn = 9;
inline constexpr int kAscendantPoint = 22;

// Day ruler (0 when the Sun does not rise or set that day), hour ruler, hour 0..23 (0..11 from
// sunrise, 12..23 from sunset) of the slot's moment, and the whole minutes of that hour passed and
// still to come. Sunrise and sunset are the centre of the Sun on the horizon, without refraction.
struct PlanetaryHour {
  int DayRuler = 0;
  int HourRuler = 0;
  int Hour = 0;
  int MinutesElapsed = 0;
  int MinutesRemaining = 0;
};
PlanetaryHour CalcPlanetaryHour(const ChartSlot& slot);

// True for a night chart: the Sun not more than 180 degrees past the Ascendant.
bool IsNightChart(const ChartSlot& slot);

// The dignity tables: a rulership set of "rulers2.fil" (Settings folder, 163-byte records), the
// triplicity rulers of "tripdig2.fil" and the term rulers of "degdig2.fil" (program data folder).
// Codes are point numbers; 0 (and any code outside 1..100) is no dignitary.
struct DignityTableSet {
  std::array<std::array<int, 10>, 13> Signs{};        // [sign 1..12][byte 1..9]: 1 ruler, 3 exaltation, 7..9 faces
  std::array<std::array<int, 10>, 5> Triplicities{};  // [record 1..4][byte 1..9]: day, night, participating x 3 schemes
  std::array<std::array<int, 6>, 361> Degrees{};      // [degree 1..360][byte 1..5]: term rulers of schemes 0..2
};
// Reads set `set_number` (counted from 1; 0 reads as 1) and the two program tables. A file that
// cannot be opened is reported and ends the reading: false, with what was read before kept.
bool LoadDignityTables(int set_number, DignityTableSet& tables);

// An almuten scheme: one 579-byte record of a ".alm" file.
struct AlmutenScheme {
  std::string SchemeName;                  // also the method's name in the hyleg schemes
  std::string SchemeDescription;           // the dignity boxes' titles
  std::string SchemeNotes;                 // quoted when the calculation fails
  std::array<int, 17> DignityWeights{};    // [1..16]: kinds 1..9, dispositors 10..14, day 15, hour 16
  std::array<int, 13> HouseWeights{};      // [house 1..12]
  int TriplicityScheme = 0;                // 0..2
  int TermScheme = 0;                      // 0, 1, else 2
  std::array<bool, 6> DispositorCounts{};  // [1..5] ruler, exaltation, triplicity, term, face
  bool AllPoints = false;                  // score every point 1..50 in its own place
  std::array<int, 37> FactorCodes{};       // [1..36], modifier x 1000 + place code; ends at the first 0
  int MinDignities = 0;
  bool FortuneByDayFormula = false;        // a Part of Fortune factor is Ascendant + Moon - Sun
  int RulershipSetNo = 0;                  // record of "rulers2.fil"; 0 reads as 1
  int HouseSystem = 0;                     // 0: the chart's own cusps
  std::array<float, 3> CuspOffsets{};      // angular, succedent, cadent: subtracted from the cusps
  int SignShift = 0;                       // whole degrees
  int SectRule = 0;                        // 0 every chart, 1 day charts only, else night charts only
  int PeregrineWeight = 0;
  std::string PartsFile;                   // base name of the Arabic parts file of part factors
};
inline constexpr std::size_t kAlmutenSchemeSize = 579;
// Decodes one 579-byte record; false when the record is short.
bool ParseAlmutenScheme(const std::string& record, AlmutenScheme& out);
// Every whole record of a scheme file; false (with a message unless `quiet`) when it cannot be read.
bool ReadAlmutenSchemeFile(const std::string& path, std::vector<AlmutenScheme>& out, bool quiet = false);
// Where a box's scheme file lives: the named scheme in the Almutens & Dignities folder, else the
// default file of the program data folder.
std::string AlmutenSchemePath(const std::string& named, const std::string& default_name);
// The first scheme of a scheme file; false (reported unless `quiet`) when it is missing or empty.
bool ReadFirstScheme(const std::string& path, AlmutenScheme& out, bool quiet = false);

// The nine dignitaries (kinds 1..9: ruler, exaltation, sect triplicity, other triplicity,
// participating triplicity, term, face, detriment, fall) of a longitude under a scheme's table
// choices and sign shift; index 0 unused.
std::array<int, 10> DignitariesAt(const DignityTableSet& tables, const AlmutenScheme& scheme, double longitude,
                                  bool day);

// What CalcAlmutens returns: points in descending score order, the scores of points 1..50, the
// dignitaries of each factor (row p is point p's own place with AllPoints) and the marks: "+" a
// dignity held, "-" a debility, "m" a mutual disposition, "p" (column 10) peregrine.
struct AlmutenResult {
  std::vector<int> Ranking;
  std::array<int, 51> Scores{};
  std::array<std::array<int, 10>, 51> Dignitaries{};
  std::array<std::array<char, 11>, 51> Marks{};
};
// Applies a scheme to a calculated chart (`slot_number` lets part factors be computed; 0 makes
// them void). False when the scheme's sect rule excludes the chart, a table is missing or the
// calculation failed (reported); `result` then holds what was written before.
bool CalcAlmutens(const ChartSlot& slot, AlmutenScheme& scheme, AlmutenResult& result, int slot_number = 0,
                  std::size_t ranking_size = 50);

// The almuten(s) of one longitude under a scheme: the points tied for the top score, lowest
// number first. The tables are kept between calls and read again only for another rulership set.
std::vector<int> CalcDignityScores(const ChartSlot& slot, double longitude, const AlmutenScheme& scheme,
                                   std::size_t max_results = 50);
// The almutens of a degree by the program's "house.alm" (none when it is missing).
std::vector<int> HouseAlmutensOf(const ChartSlot& slot, double longitude);
void ResetDignityTableCache();

// The four hyleg schemes ("hyleg.alm": records 1, 2 and 3 drive methods 0, 1 and 2, record 4 is
// method 2's night scheme); a dignity kind with a weight may qualify a degree. The file of the
// program data folder when it holds four records, else the built-in ones (same names and rules).
std::array<AlmutenScheme, 4> ReadHylegSchemes();
std::array<AlmutenScheme, 4> DefaultHylegSchemes();

// The hyleg by one method (0, 1, 2) and its scheme(s): point code (0 none, a point number, -1 the
// prenatal New Moon, -2 the prenatal Full Moon), position, name and the method's name.
struct HylegResult {
  int Code = 0;
  double Position = 0.0;
  std::string Name;
  std::string MethodName;
};
HylegResult CalcHylegCandidates(const ChartSlot& slot, int method, const AlmutenScheme& scheme,
                                const AlmutenScheme& night_scheme);

// True when a dignitary of `longitude` of a kind the scheme weighs (not a node, not
// `exclude_point`) aspects the degree under `aspects`; the tables are the scheme's.
struct AspectSet;
bool IsAspectedByDignitary(const ChartSlot& slot, double longitude, const AlmutenScheme& scheme,
                           const AspectSet& aspects, int exclude_point);

}  // namespace hy
