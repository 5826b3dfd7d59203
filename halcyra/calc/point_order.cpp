/*
 * Builds a slot's two point lists by insertion, taking points in number order and placing each by
 * its longitude. Both start from the displayed-points selection; the list for the wheel also drops
 * angles that coincide with house cusps and points with a negative longitude. Lists are filled
 * from entry 1, and only the entries up to the count are meaningful.
 */
#include "halcyra/calc/point_order.h"

#include <algorithm>
#include <cmath>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/point_names.h"

namespace hy {

namespace {

// Appends p as entry `count` and moves it down before the first entry with a greater key.
template <typename Key>
void InsertByKey(PointArray<std::int16_t>& list, int count, int p, const Key& key) {
  // Stops only at a strictly greater key, so equal keys keep the order of insertion: with keys 10
  // and 30 in the list, another 10 goes to place 2.
  int j = 1;
  while (j < count && !(key(list[j]) > key(p))) ++j;
  for (int k = count; k > j; --k) list[k] = list[k - 1];
  list[j] = static_cast<std::int16_t>(p);
}

std::string CutText(const std::string& text, std::size_t width) {
  return text.size() > width ? text.substr(0, width) : text;
}

}  // namespace

// One set of flags serves all slots, so each BuildDisplayedPoints replaces those of the slot built
// before.
PointArray<bool>& PointShown() {
  static PointArray<bool> shown{};
  return shown;
}

int SortPointsByLongitude(ChartSlot& slot, bool first_fifty) {
  const PointSelection& selection = PointSelections().DisplayedPoints;
  const int column = slot.Record.Coordinates == 2 ? 2 : 1;
  const int last = first_fifty ? kFixedPointCount : std::min(NumPoints(), kMaxPoints);
  auto key = [&](int p) { return slot.Longitude[p]; };
  int count = 0;
  for (int p = 1; p <= last; ++p) {
    if (!selection.IsSelected(p, column)) continue;
    ++count;
    InsertByKey(slot.SortedPoints, count, p, key);
  }
  return count;
}

void BuildDisplayedPoints(ChartSlot& slot, bool by_position) {
  const PointSelection& selection = PointSelections().DisplayedPoints;
  const int column = slot.Record.Coordinates == 2 ? 2 : 1;
  PointArray<bool>& shown = PointShown();
  shown.fill(false);
  slot.DisplayedCount = 0;
  const int last = std::min(NumPoints(), kMaxPoints);

  // True when the two lie 180 degrees apart within 0.01. The wrap handles a negative difference: 5
  // against 185 gives -180, which becomes 180.
  auto opposite = [&](int p, int q) {
    double d = std::fmod(slot.Longitude[p] - slot.Longitude[q], 360.0);
    if (d < 0) d += 360.0;
    return std::fabs(d - 180.0) <= 0.01;
  };
  // The Ascendant is left out only when cusp one already stands for it, the list is not by
  // position and the option does not force it; the next line does the same for the Midheaven and
  // cusp ten.
  const bool asc_rule = !slot.CuspOneIsAscendant || by_position || CalcOptions().AlwaysShowAsc;
  const bool mc_rule = !slot.CuspTenIsMidheaven || by_position || CalcOptions().AlwaysShowMC;

  for (int p = 1; p <= last; ++p) {
    if (!selection.IsSelected(p, column)) continue;
    bool on = true;
    // Points 39 and 40 follow the rule of 22 and 23 only while exactly opposite them; otherwise
    // they stand on their own and are shown.
    if (p == 22) on = asc_rule;
    else if (p == 23) on = mc_rule;
    else if (p == 39) on = opposite(39, 22) ? asc_rule : true;
    else if (p == 40) on = opposite(40, 23) ? mc_rule : true;
    if (slot.Longitude[p] < 0) on = false;
    shown[p] = on;
  }

  auto key = [&](int p) { return by_position ? slot.DisplayLongitude[p] : slot.Longitude[p]; };
  int count = 0;
  for (int p = 1; p <= last; ++p) {
    if (!shown[p]) continue;
    ++count;
    InsertByKey(slot.DisplayList, count, p, key);
  }
  slot.DisplayedCount = static_cast<std::int16_t>(count);
  // A zero in entry 1 marks the empty list, in place of a point left from an earlier build.
  if (count == 0) slot.DisplayList[1] = 0;
}

std::vector<UserPointRecord> BuildPointDescriptions(int kind, const std::string& prefix, const std::string& data_file,
                                                    int n, const std::vector<std::string>& names,
                                                    const std::vector<std::string>& abbreviations) {
  std::vector<UserPointRecord> records(n > 0 ? n + 1 : 1);
  for (int i = 1; i <= n; ++i) {
    // Names and abbreviations are counted from 1 like the records; a list that is too short gives
    // empty texts.
    const std::string name = i < static_cast<int>(names.size()) ? names[i] : std::string();
    const std::string abbr = i < static_cast<int>(abbreviations.size()) ? abbreviations[i] : std::string();
    UserPointRecord& r = records[i];
    r.PointType = static_cast<std::int16_t>(kind);
    r.Param1 = static_cast<std::int16_t>(i);
    r.DataFile = CutText(data_file, 80);
    r.Name = name;
    // An asteroid keeps its bare name only if it has one and its abbreviation starts with "U". The
    // abbreviation is added before the cut to 24, so a long name may push it out.
    if (kind == UserPointType::kAsteroid && (abbr.rfind("U", 0) != 0 || name.empty())) r.Name = name + " " + abbr;
    r.Name = CutText(r.Name, 24);
    r.Abbreviation = CutText(abbr, 7);
    r.Symbol = CutText(prefix + std::to_string(i), 3);
  }
  return records;
}

}  // namespace hy
