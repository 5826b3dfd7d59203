/*
 * Builds a table of temperament factors for one chart, each carrying a hot/cold/wet/dry pattern,
 * and separately turns quality totals into a temperament name. CalcTemperaments refreshes the
 * pattern strings first, because every row copies its pattern from them, then overwrites one
 * static row array. A reference from TemperamentFactors therefore shows the latest chart
 * calculated, not the one it was taken for.
 */
#include "halcyra/reports/temperaments.h"

#include "halcyra/program/program_tables.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {

std::array<std::string, 10> QualityPatterns;

namespace {

std::string SignNameOf(int sign) { return sign >= 1 && sign <= 12 ? SignNames()[static_cast<std::size_t>(sign - 1)] : ""; }

// k is 1-based; a short table or an empty name gives the fallback, and k = 0 does too, since k - 1
// wraps to a huge index.
std::string TemperamentName(int k, const char* fallback) {
  const auto& names = ProgramTables().TemperamentNames;
  const std::size_t i = static_cast<std::size_t>(k - 1);
  return i < names.size() && !names[i].empty() ? names[i] : fallback;
}

TemperamentRow SignRow(const std::string& label, int sign) {
  return {label, std::to_string(sign), SignNameOf(sign), QualityPatterns[static_cast<std::size_t>(SignQualityPattern(sign))]};
}

}  // namespace

void InitQualityPatterns() {
  QualityPatterns = {",,,", "X,,,", ",X,,", ",,X,", ",,,X", "X,,,X", ",X,,X", "X,,X,", ",X,X,", "X,X,X,X"};
}

void InitTemperamentTables() { InitQualityPatterns(); }

std::array<TemperamentRow, 9>& TemperamentFactors() {
  static std::array<TemperamentRow, 9> rows;
  return rows;
}

// The low two bits repeat every four signs, so sign 8 gives 0, becomes 4 and selects pattern 8,
// ",X,X,".
int SignQualityPattern(int sign) {
  int element = sign & 3;
  if (element == 0) element = 4;
  constexpr int kByElement[5] = {0, 5, 6, 7, 8};
  return kByElement[element];
}

// Neighbouring octants share a pattern; an octant outside 1..8 gets pattern 0, which marks no
// quality.
int PhaseQualityPattern(int octant) {
  constexpr int kByOctant[9] = {0, 7, 7, 5, 5, 6, 6, 8, 8};
  return octant >= 1 && octant <= 8 ? kByOctant[octant] : 0;
}

// Entries are indexed by point number and read "code|point|sign", the sign being that of the
// aspected point. An entry stays empty when the aspect code is outside 1..5.
std::array<std::string, 51> MoonAspectFactors(int slot) {
  std::array<std::string, 51> out;
  const ChartSlot& s = ChartTable(slot);
  for (int p : {3, 5, 6, 7}) {
    float orb = 0;
    bool applying = false;
    const int code = FindAspect(slot, slot, 1, p, s.Record.ChartType, false, orb, applying);
    if (code < 1 || code > 5) continue;
    out[static_cast<std::size_t>(p)] =
        std::to_string(code) + "|" + std::to_string(p) + "|" + std::to_string(SignOfLongitude(s.Longitude[p]));
  }
  return out;
}

void CalcTemperaments(int slot, int rulership_scheme) {
  InitTemperamentTables();
  LoadRulerships();
  auto& rows = TemperamentFactors();
  rows = {};
  const ChartSlot& s = ChartTable(slot);
  const int asc_sign = SignOfLongitude(s.Longitude[22]);
  rows[1] = SignRow("Sign Of Ascendant", asc_sign);
  const auto& sets = RulershipTables().Sets;
  RulershipSet set = sets.empty() ? ModernRulershipSet() : sets[0];
  // A scheme number out of range keeps the first set, or the modern rulers when no sets are
  // loaded.
  if (rulership_scheme >= 1 && rulership_scheme <= static_cast<int>(sets.size()))
    set = sets[static_cast<std::size_t>(rulership_scheme - 1)];
  const int ruler = set.SignRulers[static_cast<std::size_t>(asc_sign)];
  if (ruler >= 1) rows[2] = SignRow("Ruler of As. in (" + SignNameOf(asc_sign) + ")", SignOfLongitude(s.Longitude[ruler]));
  rows[3] = SignRow("Sign Of Moon", SignOfLongitude(s.Longitude[1]));
  const int octant = LunarPhaseOctant(s.Longitude[1], s.Longitude[3]);
  const auto& phases = ProgramTables().LunarPhaseNames;
  rows[4] = {"Phase of Moon", "1",
             octant >= 1 && static_cast<std::size_t>(octant) <= phases.size() ? phases[static_cast<std::size_t>(octant - 1)] : "",
             QualityPatterns[static_cast<std::size_t>(PhaseQualityPattern(octant))]};
  const auto aspects = MoonAspectFactors(slot);
  int row = 5;
  for (int p : {5, 7, 6, 3}) {
    const std::string entry = TrimBlanks(aspects[static_cast<std::size_t>(p)]);
    if (!entry.empty()) {
      const std::size_t a = entry.find('|'), b = entry.find('|', a + 1);
      // "3|5|8" yields sign 8 and the label "1|3|5".
      const int sign = std::stoi(entry.substr(b + 1));
      rows[static_cast<std::size_t>(row)] = SignRow("1|" + entry.substr(0, a) + "|" + std::to_string(p), sign);
    }
    // Advances even without an aspect, so each point keeps its own row and a missing one stays
    // blank.
    ++row;
  }
}

// A tie in one pair counts as hot or wet: hot 1, wet 2, cold 4, dry 2 gives Phlegmatic. Only a tie
// in both is balanced.
std::string TemperamentBalanceText(int hot, int wet, int cold, int dry) {
  if (hot == cold && wet == dry) return "All Balanced";
  const bool cold_wins = cold > hot;
  const bool dry_wins = dry > wet;
  if (!cold_wins && dry_wins) return TemperamentName(1, "Choleric") + " - Hot and Dry";
  if (cold_wins && dry_wins) return TemperamentName(2, "Melancholy") + " - Cold and Dry";
  if (cold_wins) return TemperamentName(4, "Phlegmatic") + " - Cold and Wet";
  return TemperamentName(3, "Sanguine") + " - Hot and Wet";
}

}  // namespace hy
