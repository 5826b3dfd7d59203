#pragma once
// The description a report opens with: names, chart kind, moment, place, base chart, zodiac and
// houses, as report rows (ReportChartHeader) or as text lines (ChartDetailsText).
#include <string>

namespace hy {

// The program-wide text ChartDetailsText appends to; callers set it before and take it after.
std::string& ReportText();

void ReportChartHeader(int slot, bool omit_houses);
// mode 0 adds the house line, 1 the base-chart lines, any other value neither.
void ChartDetailsText(int slot, int mode);

}  // namespace hy
