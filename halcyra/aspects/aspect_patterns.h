#pragma once
// Aspect patterns: named figures of aspects among the points of one chart (a chain of aspects from
// point to point, open or closed, plus extra aspects between points of the chain). Their
// definitions come from "AspPat.ini" in the program-data folder, one section per pattern; they
// are sought on a grid of the aspects between the selected points of a chart.
#include <cstdint>
#include <string>
#include <vector>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/point_selection.h"

namespace hy {

struct PatternElement {
  std::int16_t AspectID = 0;  // aspect position in a set; 0 matches a pair without an aspect
  bool P2Behind = false;      // the second point lies 180 or more forward of the first
  std::int16_t P1 = 0;        // extra elements: positions in the chain
  std::int16_t P2 = 0;
  bool operator==(const PatternElement&) const = default;
};

struct AspectPattern {
  std::string Name;
  std::string Abbr;
  std::vector<std::string> OtherNames;
  std::vector<PatternElement> Elements;       // chain element n joins positions n and n + 1
  bool IsClosed = false;
  bool HasConjunction = false;
  std::vector<PatternElement> ExtraElements;
  bool Enabled = true;
  std::int32_t ID = 0;
  // False for a definition the search cannot handle soundly (negative or too many elements, a
  // closed figure without elements, extra elements naming positions the figure lacks); such a
  // pattern keeps its place and identity but is never found.
  bool Searchable = true;

  int NumElements() const { return static_cast<int>(Elements.size()); }
  // The number of points of an occurrence.
  int PositionCount() const { return IsClosed ? NumElements() : NumElements() + 1; }
};

// The program-wide table, positions 1..Count (read once at start-up).
struct PatternTableState {
  std::vector<AspectPattern> Patterns;  // position p is element p - 1
  bool UsePatternPoints = false;        // set while a search result window draws a found chart
  PointSelection PatternPointSelection;  // the points of pattern searches while UsePatternPoints
  int Count() const { return static_cast<int>(Patterns.size()); }
  const AspectPattern* At(int position) const;
};
PatternTableState& PatternTable();
void ResetPatternTable();

// Reads the definitions file into `table` (resized to its sections, in file order; sections
// without an "ID" get 1, 2, 3 ... in file order) and sets `count`. False only when the file's
// sections cannot be listed; the table is then unchanged.
bool ReadAspectPatterns(const std::string& path, int& count, std::vector<AspectPattern>& table);
// The program-data folder's "AspPat.ini" into the program-wide table, with the user's switches
// from the copy in the settings folder.
void LoadAspectPatterns();
// The user's copy of the pattern switches ("AspPat.ini" in the settings folder).
std::string UserPatternSwitchesPath();
// Switches pattern `position` on or off in the table and in the user's copy; false when the copy
// could not be written or there is no such pattern.
bool SavePatternSwitch(int position, bool enabled);

struct PatternAspectCell {
  std::int16_t Aspect = 0;
  double Separation = 0.0;  // row point to column point, as the finder gives it
};

// The aspects between points 1..size of one chart; cell (i, j) from point i to point j.
class PatternAspectGrid {
 public:
  void Reset(int size);
  int Size() const { return size_; }
  PatternAspectCell& Cell(int row, int column);
  const PatternAspectCell& Cell(int row, int column) const;

 private:
  int size_ = 0;
  std::vector<PatternAspectCell> cells_;
};

// Flags by point number 1..100: the point takes part.
using PatternPointFlags = PointArray<bool>;

struct PatternMatch {
  std::vector<std::int16_t> Points;  // point numbers in chain order
  int PointCount() const { return static_cast<int>(Points.size()); }
  bool operator==(const PatternMatch&) const = default;
};

struct PatternPointPair {
  std::int16_t P1 = 0;  // P1 <= P2
  std::int16_t P2 = 0;
  bool operator==(const PatternPointPair&) const = default;
};

// The search stops after this many matches (the lists are 16-bit counted) or this many cell tests,
// so that a definition matching nearly any pair of points cannot hang the program.
inline constexpr int kMaxPatternMatches = 32767;
inline constexpr long long kMaxPatternSteps = 4'000'000;

void BuildPatternGridWithSet(const AspectSet& set, int chart1, int chart2, const PatternPointFlags& selection1,
                             const PatternPointFlags& selection2, PatternAspectGrid& grid, bool include_disabled);
void BuildPatternGrid(int chart1, int chart2, const PatternPointFlags& selection1, const PatternPointFlags& selection2,
                      PatternAspectGrid& grid, bool include_disabled);

// The occurrences of one pattern; with `find_all` false, the first only. True when at least one
// was found. `truncated` (optional) tells whether the search hit its limits.
bool SearchAspectPatterns(const AspectPattern& pattern, const PatternAspectGrid& grid, bool find_all,
                          int& match_count, std::vector<PatternMatch>& matches, bool* truncated = nullptr);

bool ElementMatchesCell(const PatternElement& element, const PatternAspectCell& cell);
// Same points in the same cyclic order (rotations, not reversals).
bool IsSameMatch(const PatternMatch& a, const PatternMatch& b);

// The point pairs of every occurrence of pattern `position` in one chart (no pairs for two
// different charts).
void FindChartPatterns(int chart1, int chart2, int position, int& pair_count, std::vector<PatternPointPair>& pairs,
                       bool include_disabled);
void AddPointPair(int point1, int point2, int& count, std::vector<PatternPointPair>& pairs);

// Position 1..Count of the first pattern with this ID, 0 when none.
int PatternIndexById(std::int32_t id);
// Its name, or "Unknown Pattern (ID=<id>)".
std::string PatternDescription(std::int32_t id);

// Reads the point-selection file of the "PatternPointsFileName" setting (a bare name in the
// Points & Colors folder) into the pattern points; silently keeps the former selection when the
// file cannot be read.
void LoadPatternPointSelection(const std::string& bare_name);

}  // namespace hy
