#pragma once
// Aspect lists of one chart or of a pair (the aspects list reports, the planetary nodes, the
// Arabic parts), the description of the active aspect set those reports open with, and the node
// positions of the planets.
#include <array>
#include <string>
#include <vector>

namespace hy {

// The aspects found by ListChartAspects, as parallel lists (element k for entry k, from 0).
struct ChartAspectList {
  std::vector<int> Codes;    // aspect position in the active set; negative when separating
  std::vector<float> Orbs;   // absolute orb, degrees
  std::vector<int> PointsA;  // point of chart A
  std::vector<int> PointsB;  // point of chart B (the other point of a single chart)
  int Count() const { return static_cast<int>(Codes.size()); }
};

// The aspects between the report-selected points of chart A and chart B (equal for one chart)
// under the active set; ordered by chart B's point, chart A's point, then longitude before
// declination.
void ListChartAspects(int chart_a, int chart_b, float orb_limit, bool three_d, bool with_declination,
                      bool unique_pairs, ChartAspectList& list, bool use_filter, bool transit_orbs);

// The active set's name and kind and, with full headers on, its aspects and the planets' orb ratios.
void WriteAspectSetHeader(int coordinates, int chart_type, bool sorted);

// Chart A and B of a report, the chart type whose orbs apply and the coordinates code.
struct ReportChartPair {
  int A = 0, B = 0;
  bool Two = false;
  int ChartType = 1;
  int Coordinates = 1;
};
ReportChartPair ReportCharts(bool use_aspect_chart_b);
// "CHART A"/"CHART B" with both headers, or the one chart's header, then (unless told not to) a
// blank line.
void WriteReportChartHeadings(const ReportChartPair& charts, bool blank_line_after = true);

// Reports 4 (not sorted) and 5 (sorted by orb).
void AspectsListReport(bool sorted);
// The number of aspects `aspect_number` chance would give among the selected points (column 1:
// chart A's points with each other; 2: chart A's with chart B's), with the orbs of `orb_class`.
float ExpectedAspectCount(int aspect_number, int selection_column, int orb_class);
// Report 6.
void AspectsAnalysisReport();
// Report 16.
void PlanetaryNodesReport();

// The nodes of a planet: the ephemeris first, else the orbital elements of "planparm.fil"
// (element 0 the semi-major axis, 0 when the body has none).
bool CalcPlanetaryNodePosition(int point, int coordinates, double t1, double t2, double zodiac_offset,
                               double sun_longitude1, double sun_distance1, double sun_longitude2,
                               double sun_distance2, const std::array<double, 13>& elements, double& asc_node,
                               double& desc_node, double& asc_speed, double& desc_speed);

// Aspects of one extra position (a node, a part, a star) to the points of chart B selected in
// report column `column`, three to a row: the n-th aspect (n counted on from `counter`) goes to
// column (n - 1) mod 3 and begins a row when n mod 3 is 1. `with_motion` adds " (A)"/" (S)".
// Returns how many were written.
int WriteExtraPointAspects(double longitude, double speed, int chart_b, int column, int orb_class, int counter,
                           bool with_motion);

// Report 13.
void ArabicPartsReport();
// The name without a leading "Part of" ("Part of Fortune" gives "Fortune").
std::string StripPartOfPrefix(const std::string& name);

// Registers reports 4, 5, 9, 12, 13, 16 and 20 and installs the node positions as the engine's.
void RegisterAspectAndPointReports();

}  // namespace hy
