#pragma once
// Report 2, "Rulerships", and the house rulings it shows.
#include <functional>
#include <string>
#include <vector>

#include "halcyra/program/rulerships.h"
#include "halcyra/calc/chart_record.h"

namespace hy {

// The houses whose cusp sign `point` rules, and the houses holding an intercepted sign it rules.
struct HouseRulings {
  std::vector<int> Cusps;
  std::vector<int> Intercepted;
};
HouseRulings HouseSignRulers(const ChartSlot& slot, int point, const RulershipSet& set);

// The one point in its own sign when every sign's dispositor chain (at most ten links) ends
// without a cycle; 0 otherwise (also when not exactly one point stands in its own sign).
int FinalDispositor(const RulershipSet& set, const std::function<int(int)>& sign_of_point, int own_sign_count,
                    int own_sign_point);

void RulershipsReport();

// Registers the writers of this part of the reports (2 and 3).
void RegisterTraditionalReports();

}  // namespace hy

namespace hy {
void EssentialDignitiesReport();
// A dignity score as the table writes it: "+5", "-3", "0", "--" for -99.
std::string ScoreText(int score);
}  // namespace hy
