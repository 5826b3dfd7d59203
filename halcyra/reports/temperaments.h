#pragma once
// The temperament factors of a chart (the Ascendant, its ruler, the Moon, its phase and the planets
// the Moon aspects), each with its pair of primary qualities, and the temperament the totals name.
#include <array>
#include <string>

namespace hy {

// Hot, Cold, Wet, Dry as four comma-separated fields, "X" where present.
extern std::array<std::string, 10> QualityPatterns;
void InitQualityPatterns();
void InitTemperamentTables();

struct TemperamentRow {
  std::string Label, Sign, Name, Pattern;
};
// Rows 1..8 of the last CalcTemperaments.
std::array<TemperamentRow, 9>& TemperamentFactors();

// Pattern number of a sign by its element, and of a lunar phase octant 1..8.
int SignQualityPattern(int sign);
int PhaseQualityPattern(int octant);

std::array<std::string, 51> MoonAspectFactors(int slot);
void CalcTemperaments(int slot, int rulership_scheme);
// Totals in the order Hot, Wet, Cold, Dry.
std::string TemperamentBalanceText(int hot, int wet, int cold, int dry);

}  // namespace hy
