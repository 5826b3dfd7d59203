#pragma once
// Extra-point selection files (.erp radix, .etp transiting, .epp progressed): the header record,
// its midpoint pairs and fixed positions, and the points they add to a dynamic point set.
#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "halcyra/calc/point_selection.h"

namespace hy {

class DynamicPointSet;

struct ExtraPointSelection {
  std::int16_t Version = 2;
  std::string Title, StarFileName, PartsFileName, AsteroidFileName;
  std::int16_t MidpointCount = 0, FixedCount = 0;
  std::string ExtraBodyFileName;
  std::array<std::int16_t, 13> CuspFlags{};  // 1..12
};
constexpr std::size_t kExtraSelectionV2Size = 1130;
constexpr std::size_t kExtraSelectionV1Size = 851;

// Reads the header at the stream's start (a version-1 header is widened to version 2) and leaves
// the stream just after it. False when the stream is shorter than the header.
bool ReadExtraPointSelection(std::istream& in, ExtraPointSelection& selection);

// The whole file: header, midpoint pairs and fixed positions. False with `error` set when the file
// cannot be read or its counts do not match its length; pairs naming points outside
// 1..NumPoints are dropped.
bool ReadExtraPointFile(const std::string& path, ExtraPointSelection& selection,
                        std::vector<std::pair<int, int>>& pairs, std::vector<double>& fixed, std::string& error);

// Adds the radix extra points of a file (midpoints, fixed positions, house cusps) of chart `slot`.
bool AddRadixExtraPoints(const std::string& path, DynamicPointSet& set, int slot, int column, std::string& error);
int AddHouseCuspExtras(const std::array<std::int16_t, 13>& flags, int slot, DynamicPointSet& set, bool radix,
                       int first, int& count);

// The program-wide point selections of the dynamic report.
struct DynamicPointTables {
  PointSelection Radix, Transiting, Progressed;
};
DynamicPointTables& DynamicPointSelections();

}  // namespace hy
