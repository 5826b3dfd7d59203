#pragma once
// The user-defined points 51 and up of calculated charts: cleared and computed from the current
// user-defined points file.
#include <functional>
#include <string>
#include <vector>

namespace hy {

struct UserPointRecord;

// Hooks of neighbouring windows; unset: the file is read directly, no chart is selected in the
// main list, glyphs are left alone.
struct UserPointHooks {
  // The records of a ".ptu" file (Static reports' loader).
  std::function<std::vector<UserPointRecord>(const std::string& path)> LoadAsteroidList;
  // The main list's selected chart id; false when none is selected.
  std::function<bool(int& chart_id)> GetSelectedChart;
  // The glyph of a user-defined point from its record's symbol.
  std::function<void(int point, const std::string& symbol)> SetPointGlyph;
};
void SetUserPointHooks(UserPointHooks hooks);
// The hooks in force, so that each installer fills its own members and keeps the others'.
const UserPointHooks& CurrentUserPointHooks();

// chart_list ends at its end or its first 0; list_mode 0: entries are slots, otherwise each entry
// stands for the chart selected in the main list.
void ClearUserPointPositions(const std::vector<int>& chart_list, float list_mode);
void LoadUserDefinedPoints(const std::vector<int>& chart_list, float list_mode);
// True when a loaded user-defined point is worked out from its own chart (any type but a plain
// point): such points have no meaning in a midpoint chart of progressed or directed charts.
bool UserPointsIncludeNonStandard();

}  // namespace hy
