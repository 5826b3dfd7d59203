#pragma once
// Documents of interpretation texts for the word processor (rich text or plain text, by RTFOn):
// the midpoint interpretations of a chart and its planetary periods; and the persons whose names
// and sexes the texts of a chart take.
#include <string>

namespace hy {

// Sets the two persons of the interpretation texts from a chart slot or a pair (chart2 0: one
// person): first names, or the full names when a pair's first names are the same.
void SetInterpChart(int chart1, int chart2);
// 2 when the chart's event type is Female, else 1.
int ChartGenderCode(int slot);

// What the midpoint report options dialog stores for the run (0: not chosen yet).
struct MidpointReportOptions {
  float MidpointReportModulus = 0;
  double MidpointReportOrb = 0;
  bool MidpointReportCancelled = false;
};
MidpointReportOptions& MidpointReportSettings();

// Section 0 "PLANETS TO MIDPOINTS" (the chart's midpoint trees in the chosen modulus and orb) or 1
// "GENERAL MIDPOINTS" (the texts of every pair of the chart's report points). -1 when written, 0
// when the midpoints interpretation file cannot be opened. The slot is taken as the current chart.
int MidpointInterpReport(int slot, int section, std::string& document);

// The planetary periods (firdaria) of the chart: range 0 the current period, 1 with the one before
// and after it, 2 all. -1 when written.
int PlanetaryPeriodsInterpReport(int slot, int variant, int range, std::string& document);

}  // namespace hy

#include <functional>
namespace hy {
// The present moment (Julian day, dynamical time) the planetary periods are placed by; unset, the
// computer's clock (tests set it).
std::function<double()>& InterpPresentMoment();
}  // namespace hy
