#pragma once
// The two ordered point lists of a calculated chart: SortedPoints (selected points in zodiacal
// order) and DisplayList (the points a wheel shows), and point descriptions of data-file entries.
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/point_selection.h"

namespace hy {

// Selected points (the displayed-points selection, in the slot's coordinate column) in ascending
// longitude; points of equal longitude keep point order. Returns the count.
int SortPointsByLongitude(ChartSlot& slot, bool first_fifty);
// Fills DisplayList, DisplayedCount and PointShown (shown points by longitude, or by display
// longitude when `by_display_position`).
void BuildDisplayedPoints(ChartSlot& slot, bool by_display_position);
// The shown flags of the last BuildDisplayedPoints, 1..100.
PointArray<bool>& PointShown();

// Records 1..n (entry 0 unused) describing the entries of a data file.
std::vector<UserPointRecord> BuildPointDescriptions(int kind, const std::string& symbol_prefix,
                                                    const std::string& data_file, int n,
                                                    const std::vector<std::string>& names,
                                                    const std::vector<std::string>& abbreviations);

}  // namespace hy
