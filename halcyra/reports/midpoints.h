#pragma once
// The midpoint list, the difference list and the midpoint trees of one chart, which the midpoint
// reports, the midpoint interpretation and the midpoint-tree box work from; and the midpoint
// listing reports.
#include <cstdint>
#include <string>
#include <vector>

namespace hy {

// The Reports menu switch "Vernal Point": 0 Aries takes part as point 0 (off at start, not stored).
bool& ReportVernalPoint();

struct MidpointList {
  std::vector<int> PointA, PointB;  // point 0 the Vernal Point; -p: point p of the second chart
  std::vector<float> Longitude;     // midpoint longitude (the difference for a difference list)
  std::vector<float> Position;      // within the modulus
  int Count() const { return static_cast<int>(PointA.size()); }
};

// Every pair of the points selected for report chart `chart` (1 or 2) among the first 50 display
// places, each point also alone; with `synastry` the single points of chart B follow.
void BuildMidpointList(bool synastry, int chart, int slot, int second_slot, MidpointList& list, float modulus);
// Every ordered pair with the arc from the first point to the second.
void BuildDifferenceList(int chart, int slot, MidpointList& list, float modulus);

struct MidpointTreeEntry {
  int Focal = 0;
  int PointA = 0, PointB = 0;  // equal for a single point
  float Orb = 0;               // signed, within the modulus: positive when the midpoint lies ahead
  bool Direct = false;         // conjunct or opposite the focal point, not in a hard aspect
  int Aspect = 0;              // position in the active set, 0 when none
};
struct MidpointTrees {
  std::vector<MidpointTreeEntry> Entries;
  std::vector<int> TreeStart;  // tree t (from 0) holds Entries[TreeStart[t] .. TreeStart[t + 1] - 1]
  int LargestTree = 0;
  int TreeCount() const { return TreeStart.empty() ? 0 : static_cast<int>(TreeStart.size()) - 1; }
};
// For each single point, the midpoints within `orb` of it in a dial of `modulus`.
void BuildMidpointTree(int slot, int chart, float modulus, float orb, MidpointTrees& trees, bool enabled_only,
                       bool allow_own, bool order_by_sign);

// Reports 9 (kind 0), 12 (1, the modal sort) and 20 (2, the difference listing).
void MidpointListingReport(int kind);
// Report 7: the chart's points (both charts' in a synastry) by their position in the report modulus.
void ChartPointSortReport();
// One harmonic of "MWA.INI" (sections Harm1, Harm2, ... with Harmonic, Weight and Orb).
struct MwaHarmonic {
  int Harmonic = 0;
  float Weight = 0;
  float Orb = 0;
};
// At most 20 harmonics, read through the profile layer until a section has no Harmonic.
std::vector<MwaHarmonic> ReadMwaHarmonics(const std::string& path);
// Whether a point `d` degrees from a midpoint makes a contact of `harmonic` within `orb` (odd
// harmonics without their double in `all` are taken doubled); `deviation` from exact.
bool MwaContact(double d, int harmonic, const std::vector<MwaHarmonic>& all, float orb, double& deviation);
// Report 19.
void MidpointWeightingReport();
// Reports 10 (kind 1, one wrapped line per point) and 11 (kind 2, four trees side by side).
void MidpointTreesReport(int kind);

}  // namespace hy
