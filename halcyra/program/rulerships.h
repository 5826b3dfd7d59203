#pragma once
// The rulership sets (sign rulers, exaltations, falls and decanate rulers) and the point weights
// that reports, report boxes, the wheel and the Arabic parts share. The degree dignities belong to
// the zodiac ring and the dignity tables, which read their own file.
#include <array>
#include <string>
#include <vector>

namespace hy {

struct RulershipSet {
  std::string Name;
  std::string ShortName;
  std::array<int, 13> SignRulers{};      // [sign 1..12]
  std::array<int, 13> SignExaltations{};
  std::array<int, 13> SignFalls{};
  std::array<int, 37> DecanRulers{};     // [decanate 1..36]
};
struct RulershipTablesRecord {
  std::vector<RulershipSet> Sets;        // set k at index k - 1
  int RulershipLevel = 1;                // the set in use
  std::array<int, 100> PointWeights{};   // weight of point p at index p - 1
  // Per degree 1..360 (1 = the first degree of Aries) five point codes: the term ruler under the
  // Ptolemaic, the Egyptian and the user's terms, and two unused ("degdig2.fil" of the program data
  // folder).
  std::array<std::array<int, 5>, 361> DegreeDignities{};
};
RulershipTablesRecord& RulershipTables();
void ResetRulershipTables();

// The built-in "Modern" set, used when "rulers2.fil" cannot be read.
RulershipSet ModernRulershipSet();

// Weights (defaults, then "Weights.fil" of the Settings folder) and the rulership sets of
// "rulers2.fil" (Settings folder, 163-byte records), or the "Modern" set with a message when that
// file cannot be read, and the degree dignities. Registers the sign rulers with the engine.
void LoadRulerships();
// "Weights.fil": up to 100 whole numbers separated by commas or line breaks, over the current ones.
void LoadWeightsFile();

}  // namespace hy
