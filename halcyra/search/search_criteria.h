#pragma once
// The criteria of the chart and electional searches: one condition (`SearchCriterion`), the set of
// conditions joined by AND / OR with brackets (`SearchCriteria`), the research item codes the
// conditions speak of, and the preparation of a search (what every tested chart must have
// calculated, the search's own aspect set, the radix chart). The program-wide search state (the
// one criteria set, the running and stop flags, the matches of the last chart search) lives here
// too, so that the search windows and the drivers share it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/foundation/date_time_record.h"

namespace hy {

// Condition kinds.
enum CriterionKind : int {
  kInSign = 0,
  kAspectBetween = 1,
  kInHouse = 2,
  kAspectToDegree = 3,
  kHasPattern = 4,
  kInPhase = 5,
  kPropertyCompare = 6,
  kHasDignity = 7,
  kChartData = 8,
  kChartCondition = 9,
  kIsItem = 10,
  kHasShape = 11,
  kMidpointModulus = 12,
};

// Aspect selectors below zero.
enum AspectSelector : int {
  kAnyAspect = -1,
  kSoftAspects = -2,
  kHardAspects = -3,
  kNoAspect = -4,
  kRadixAngle = -5,
};

// Item modifiers: 0 none, 1..4 ruler by rulership set 1..4, 5 almuten, 6 antiscion, 7 contra-antiscion.
enum ItemModifierCode : int { kNoModifier = 0, kAlmutenOf = 5, kAntisciaOf = 6, kContraAntisciaOf = 7 };

struct SearchCriterion {
  int Kind = kInSign;
  int AndWithPrevious = -1;  // -1 AND, 0 OR, 1 exclusive or (combination only)
  bool Negate = false;
  int Item1 = 0;
  int Item2 = 0;
  int Item3 = 0;
  int Modifier1 = 0;
  int AspectModifier = 0;  // 0 none, 1 applying, 2 separating, 3 applying or partile
  int Modifier3 = 0;
  int Comparison = 0;      // 0 "<", 1 "<=", 2 "=", 3 ">=", 4 ">"
  int TextMatch = 0;       // 0 contains, 1 starts with, 2 contains word
  double Value = 0.0;
  DateTimeRecord DateValue;
  DateTimeRecord TimeValue;
  std::string TextValue;
  int Brackets = 0;  // > 0 that many "(" before the line, < 0 that many ")" after it
  bool OfRadix = false;
  double Modulus = 0.0;  // 0 means 360
  double Orb = 0.0;
  std::array<std::uint8_t, 80> Reserved{};
  bool operator==(const SearchCriterion&) const = default;
};

struct SearchCriteria {
  std::vector<SearchCriterion> Items;  // line n is Items[n - 1]
  std::string AspectSetName;
  std::string PatternPointsName;
  // Derived by AnalyseCriteriaNeeds.
  bool NeedsPositions = false;
  bool NeedsEquatorial = false;
  bool NeedsHouses = false;
  bool NeedsComments = false;
  bool NeedsPatternPoints = false;
  int FirstPoint = 50;
  int LastPoint = 1;
  std::vector<bool> Points;  // the points of FirstPoint..LastPoint the criteria use, by point number
  bool UsesRadix = false;
  int RadixChartId = 0;
  int RadixSlot = 0;  // 0: no radix chart in this search

  int Count() const { return static_cast<int>(Items.size()); }
};

// ---- Item, midpoint and phase codes ----

// Group (code div 100) and index (code mod 100) of a research item: group 0 a point, 1 a cusp.
inline int ItemGroup(int code) { return code / 100; }
inline int ItemIndex(int code) { return code % 100; }

// A midpoint pair: members are points or cusp codes 101..112 (cusps follow the points in use).
int EncodeMidpointPair(int a, int b);
void DecodeMidpointPair(int code, int& a, int& b);

struct PhaseParts {
  int Phase = 1;
  int Phases = 2;
  int Code = 1;
};
// List position 1..14 of the condition editor's phase list.
PhaseParts PhaseFromListPosition(int position);
// (phase, number of phases) of a phase code.
PhaseParts DecodePhaseCode(int code);

// The pattern of the one not negated aspect-pattern condition; -1 (and false) when there is none
// or more than one.
bool SingleSearchPattern(const SearchCriteria& criteria, int& pattern);

// ---- Preparing a search ----

// Works out what every tested chart needs calculated (positions, the point range, equatorial
// values, houses, comments, pattern points) and whether a radix chart is used.
void AnalyseCriteriaNeeds(SearchCriteria& criteria);
// Analyses the criteria, loads the search aspect set (when `aspect_set_name` is given; a file that
// cannot be read keeps the set loaded before) and finds the radix chart's slot. Without a radix
// chart, or when the chosen chart is no longer listed, `RadixSlot` is 0 and no slot is taken.
void PrepareSearch(SearchCriteria& criteria, const std::string& aspect_set_name);

// ---- Program-wide search state ----

// A found chart of the chart search: where it is, its record (for the list's columns) and its
// comment text when the search read it.
struct ChartListRow {
  std::string Folder;    // ends with the separator
  std::string FileName;  // with its extension
  int RecordNumber = 0;
  ChartRecord Record;
  std::string Comments;
  std::string Path() const { return Folder + FileName; }
};

// The chart search stops after this many matches.
inline constexpr int MatchLimit = 5000;

struct SearchStateRecord {
  SearchCriteria Criteria;      // the one criteria set of both searches
  AspectSet SearchAspectSet;    // the searches' own aspect set (not the active one)
  bool SearchAspectSetLoaded = false;
  bool SearchRunning = false;
  bool SearchStopRequested = false;
  std::vector<ChartListRow> FoundCharts;  // the last chart search's matches, in the order found
};
SearchStateRecord& SearchState();
void ResetSearchState();

// The search aspect set: the file loaded by PrepareSearch, else the program's active set.
const AspectSet& SearchAspects();

}  // namespace hy
