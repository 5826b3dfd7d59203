#pragma once
// The traditional dignity engine the dignities report (and later the chart-page report boxes)
// draws on: planetary day and hour, the essential dignities of a degree by the classical tables
// (domicile, exaltation, Dorothean triplicities, Egyptian terms, Chaldean faces), point scores, the
// almutens of a degree and the hyleg.
#include <array>
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"

namespace hy {

inline constexpr int kMoon = 1, kSun = 3, kMercury = 5, kVenus = 6, kMars = 7, kJupiter = 8, kSaturn = 9;
inline constexpr int kAscendantPoint = 22;

// Day ruler (0 when the Sun does not rise or set that day), hour ruler and hour 0..23 (12..23 at
// night) of the slot's moment; sunrise and sunset (Julian days, UT) of the planetary day.
struct PlanetaryHour {
  int DayRuler = 0;
  int HourRuler = 0;
  int Hour = 0;
  double Sunrise = 0.0;
  double Sunset = 0.0;
};
PlanetaryHour CalcPlanetaryHour(const ChartSlot& slot);

// True for a night chart (the Sun below the horizon by the Ascendant).
bool IsNightChart(const ChartSlot& slot);

// Rulers of a degree of the zodiac by the classical tables.
int DomicileRuler(int sign);
int ExaltationRuler(int sign);
int TriplicityRuler(int sign, bool night);
int TermRuler(double longitude);
int FaceRuler(double longitude);
int DetrimentOf(int sign);  // the point in detriment in `sign`
int FallOf(int sign);       // the point in fall in `sign`

// Essential dignities of points 1..50: entries 1 ruler, 2 exaltation, 3 triplicity, 6 term, 7 face,
// 8 detriment, 9 fall (point numbers, 0 none) and 10 the point's own score (-99: not scored, the
// point is not one of the seven planets). A mark "+" follows an entry the point holds itself as a
// dignity, "-" one it holds as a debility.
struct DignityTable {
  std::array<std::array<int, 11>, 51> Entry{};
  std::array<std::array<char, 11>, 51> Mark{};
};
DignityTable CalcAlmutens(const ChartSlot& slot);

// The almuten(s) of a degree: the planet(s) with the highest dignity score there (ruler 5,
// exaltation 4, triplicity 3, term 2, face 1).
std::vector<int> CalcDignityScores(const ChartSlot& slot, double longitude);

// The fields of a hyleg scheme record the search reads ("hyleg.alm": records 1, 2 and 3 drive
// methods 0, 1 and 2, record 4 is method 2's night scheme). Tables are the classical ones above.
struct AlmutenScheme {
  std::string MethodName;
  std::array<bool, 8> TestKind{};   // 1 ruler, 2 exaltation, 3 sect triplicity, 4 other sect, 5 participating,
                                    // 6 term, 7 face: a dignitary of that kind may qualify a degree
  bool DayFortuneAlways = false;    // the day formula of the Part of Fortune by night as well
  int HouseSystem = 0;              // 0: the chart's own cusps
  std::array<float, 3> CuspOrb{};   // angular, succedent, cadent: a point this far before a cusp counts in it
  int SignOffset = 0;               // whole degrees
  int TriplicitySystem = 0;         // column set 0..2 of the triplicity table
};
inline constexpr std::size_t kAlmutenSchemeSize = 579;
// Decodes one 579-byte record; false when the record is short.
bool ParseAlmutenScheme(const std::string& record, AlmutenScheme& out);
// The four hyleg schemes: "hyleg.alm" of the program data folder when it holds four records, else
// the built-in ones (same names and rules).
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
// "tripdig2.fil" of the program data folder: per element (fire, earth, air, water) nine point codes,
// the day rulers of column sets 0..2, their night rulers, their participating rulers. Empty when
// the file is missing or short.
using TriplicityTable = std::array<std::array<int, 9>, 4>;
bool ReadTriplicityTable(TriplicityTable& out);

// True when a dignitary of `longitude` of an enabled kind (not a node, not `exclude_point`)
// aspects the degree under `aspects`. Triplicity rulers from `triplicities` (column set of the
// scheme), or the classical ones when it is null.
struct AspectSet;
bool IsAspectedByDignitary(const ChartSlot& slot, double longitude, const AlmutenScheme& scheme,
                           const AspectSet& aspects, int exclude_point,
                           const TriplicityTable* triplicities = nullptr);

}  // namespace hy
