/*
 * Merges pattern matches that differ only by conjunct points into groups whose positions may hold
 * several points. Each match not yet taken opens a group with one point per position, then later
 * matches are tested against it and absorbed where they fit. The test reports which position was
 * left open and which point would fill it, and the grouping step uses that to extend the group.
 */
#include "halcyra/aspects/pattern_groups.h"

#include <algorithm>

namespace hy {
namespace {

bool InPlace(const PatternPosition& place, int point) {
  return std::find(place.Points.begin(), place.Points.end(), point) != place.Points.end();
}

bool InMatch(const PatternMatch& match, int point) {
  return std::find(match.Points.begin(), match.Points.end(), point) != match.Points.end();
}

}  // namespace

bool MatchJoinsGroup(const PatternGroup& group, const PatternMatch& match, const PatternAspectGrid& grid,
                     int& uncovered, int& place, int& new_point) {
  uncovered = 0;
  place = -1;
  new_point = 0;
  if (group.NumPositions() < 3 || group.NumPositions() != match.PointCount()) return false;
  for (int p = 0; p < group.NumPositions(); ++p) {
    const PatternPosition& pos = group.Positions[static_cast<std::size_t>(p)];
    const bool covered = std::any_of(pos.Points.begin(), pos.Points.end(), [&](int q) { return InMatch(match, q); });
    if (!covered) {
      ++uncovered;
      place = p;
    }
  }
  if (uncovered == 0) return true;
  if (uncovered > 1) return false;
  // Stands when each point of the match is already somewhere in the group; otherwise the loop
  // leaves the last point that is not.
  new_point = match.Points.front();
  for (int point : match.Points) {
    const bool anywhere = std::any_of(group.Positions.begin(), group.Positions.end(),
                                      [&](const PatternPosition& pos) { return InPlace(pos, point); });
    if (!anywhere) new_point = point;
  }
  const PatternPosition& open = group.Positions[static_cast<std::size_t>(place)];
  // The new point must be in aspect 1, the conjunction, with at least one point already at the
  // open position.
  return std::any_of(open.Points.begin(), open.Points.end(),
                     [&](int q) { return grid.Cell(q, new_point).Aspect == 1; });
}

void GroupPatternMatches(int match_count, const std::vector<PatternMatch>& matches, const PatternAspectGrid& grid,
                         int& group_count, std::vector<PatternGroup>& groups, bool has_conjunction) {
  match_count = std::min(match_count, static_cast<int>(matches.size()));
  // Without matches the caller's count and groups are left as they were, not emptied.
  if (match_count < 1) return;
  group_count = 0;
  groups.clear();
  std::vector<bool> taken(static_cast<std::size_t>(match_count), false);
  for (int i = 0; i < match_count; ++i) {
    if (taken[static_cast<std::size_t>(i)]) continue;
    taken[static_cast<std::size_t>(i)] = true;
    const PatternMatch& opening = matches[static_cast<std::size_t>(i)];
    PatternGroup group;
    for (int point : opening.Points) group.Positions.push_back(PatternPosition{{static_cast<std::int16_t>(point)}});
    if (opening.PointCount() > 2) {
      // A single forward pass: a match refused early is not tried again after this group grows,
      // but can open a group of its own later.
      for (int j = i + 1; j < match_count; ++j) {
        if (taken[static_cast<std::size_t>(j)]) continue;
        int uncovered = 0, place = -1, new_point = 0;
        if (!MatchJoinsGroup(group, matches[static_cast<std::size_t>(j)], grid, uncovered, place, new_point)) continue;
        // With this flag set, groups never grow; only matches they already cover completely are
        // absorbed.
        if (has_conjunction) {
          if (uncovered == 0) taken[static_cast<std::size_t>(j)] = true;
          continue;
        }
        // With group {1}, {5}, {9}, the match 1, 5, 10 leaves the third position open; if 9 and 10
        // are conjunct, it becomes {9, 10}.
        if (uncovered == 1) group.Positions[static_cast<std::size_t>(place)].Points.push_back(static_cast<std::int16_t>(new_point));
        taken[static_cast<std::size_t>(j)] = true;
      }
    }
    groups.push_back(std::move(group));
    ++group_count;
  }
}

}  // namespace hy
