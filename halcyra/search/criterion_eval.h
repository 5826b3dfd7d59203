#pragma once
// Whether one search condition holds for a calculated chart, and the resolution of a condition's
// items (a point or cusp, or through a modifier its ruler, almuten, antiscion or contra-antiscion)
// into concrete positions. Both searches call it: the chart search for every chart read, the
// electional search for the search chart at every step.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"
#include "halcyra/search/search_criteria.h"

namespace hy {

struct ItemPosition {
  double Longitude = 0.0;
  int Point = 0;  // the chart point it is; 0 for a cusp or an antiscion
  int Cusp = 0;   // the cusp number of a cusp
};

// Services of the traditional dignity engine that the evaluation needs; the program installs them
// at start-up. Unset, an almuten modifier leaves the item itself and the planetary day and hour
// conditions never hold.
struct SearchDignityHooks {
  // The almuten point(s) of a degree in the chart of `slot`.
  std::function<std::vector<int>(int slot, double longitude)> almutens_of_degree;
  // The planetary day and hour rulers of the chart of `slot` (0 when unknown).
  std::function<void(int slot, int& day_ruler, int& hour_ruler)> planetary_rulers;
  // Characters 1..9 (index 0 unused) of the triplicity entry of element 1..4 in the dignity tables
  // of rulership set `set`: the day, night and participating rulers of the three triplicity schemes.
  std::function<std::array<int, 10>(int set, int element)> triplicity_entry;
};
void SetSearchDignityHooks(SearchDignityHooks hooks);
const SearchDignityHooks& SearchDignityServices();

// The positions of item `code` (a point 1..99 or a cusp 101..112) in `slot` with `modifier`
// applied. None for a point the engine did not calculate, an unknown item, a ruler of a rulership
// set that is not loaded or an empty almuten list.
std::vector<ItemPosition> ResolveItem(int slot, int code, int modifier);

// Modifier 0 True; 1 applying; 2 separating; 3 applying or partile; others False.
bool AspectModifierHolds(int modifier, bool applying, bool partile);
// Longitude, R.A. and azimuth: compared on the circle.
bool IsAngularProperty(int property);

// Whether `criterion` holds for the chart `record` calculated in `slot` (the radix chart in
// `radix_slot`, 0 when there is none: radix conditions then do not hold). `comments` and
// `record_number` serve the chart-data columns. `closeness` is 999 unless a single position made
// an aspect or an "=" comparison, for which it is the orb or the difference. A midpoint condition
// with modulus 0 is given 360.
bool EvaluateCriterion(const ChartRecord& record, int slot, int radix_slot, const std::string& comments,
                       int record_number, SearchCriterion& criterion, double& closeness);

}  // namespace hy
