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

// The text categories of the interpretations report, in the order of its dialog's boxes 1..8.
struct InterpReportCategories {
  bool Introduction = true, Balances = true, HouseCusps = true, ChartPoints = true, Rulerships = true, Aspects = true,
       Rays = true, Degrees = true;
};
// The interpretations document of the chart slot, or of the slot and InterpChart2 as a synastry
// pair when that is another chart; in general mode only the title and the introduction. Reads the
// file of CurrentInterpKind (the caller chooses it) and leaves the selection as it found it.
// False, with nothing written, when the interpretation file cannot be opened.
bool InterpretationsReport(int slot, bool general, const InterpReportCategories& categories, std::string& document);

// The planetary periods (firdaria) of the chart: range 0 the current period, 1 with the one before
// and after it, 2 all. -1 when written.
int PlanetaryPeriodsInterpReport(int slot, int variant, int range, std::string& document);

}  // namespace hy

#include <functional>
namespace hy {
// The present moment (Julian day, universal time) the planetary periods are placed by; unset, the
// computer's clock (tests set it).
std::function<double()>& InterpPresentMoment();
}  // namespace hy
