#pragma once
// Folding the occurrences of one pattern for the aspects analysis report: an occurrence that
// differs from an earlier one only in one place, where its point is conjunct with a point already
// there, joins the earlier one's group.
#include <cstdint>
#include <vector>

#include "halcyra/aspects/aspect_patterns.h"

namespace hy {

struct PatternPosition {
  std::vector<std::int16_t> Points;  // the first from the opening match, then conjunct ones
  int Count() const { return static_cast<int>(Points.size()); }
};

struct PatternGroup {
  std::vector<PatternPosition> Positions;  // chain order
  int NumPositions() const { return static_cast<int>(Positions.size()); }
};

// Builds the groups of `matches` (as the search found them on `grid`). With no match, nothing at
// all changes.
void GroupPatternMatches(int match_count, const std::vector<PatternMatch>& matches, const PatternAspectGrid& grid,
                         int& group_count, std::vector<PatternGroup>& groups, bool has_conjunction);

// Whether `match` can be folded into `group`: `uncovered` receives the number of places of the
// group none of whose points occurs in the match, `place` the last such place and `new_point` the
// match's point that lies in no place.
bool MatchJoinsGroup(const PatternGroup& group, const PatternMatch& match, const PatternAspectGrid& grid,
                     int& uncovered, int& place, int& new_point);

}  // namespace hy
