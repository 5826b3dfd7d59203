#pragma once
// The interpretation of one information type for the current selection: a title and a body put
// together from the open interpretation file's topics. General mode gives the textbook meaning of
// the chosen item; chart mode reads the chart's own placements.
#include <optional>
#include <string>
#include <vector>

#include "halcyra/calc/extra_points.h"

namespace hy {

inline constexpr int kInterpInfoTypeCount = 22;

// The program-wide selection the Interpretations window and the reports fill before each call.
struct InterpSelectionState {
  int InterpInfoType = 14;
  int InterpPointA = 0, InterpPointB = 0, InterpPointC = 0;
  int InterpListPosA = 0, InterpListPosB = 0;
  int InterpHouse = 0, InterpSign = 0, InterpRay = 0, InterpAspect = 0, InterpLunarPhase = 0;
  int InterpLevel = 0;
  int InterpChart1 = 0, InterpChart2 = 0;
  double InterpLongitude = 0;
  int InterpSymbolKind = 0;
  bool InterpChartMode = false;  // the window's Mode menu: Current Chart
  bool InterpSubsequentOnly = false;  // aspects only to points after point A (the full report)
  bool InterpReportView = false;      // the report dialog views (true) or exports as text (false)
};
InterpSelectionState& InterpSelectionFields();

// The caption of an information type 1..22 ("Introduction" ... "Midpoint to Point").
const char* InterpInfoTypeCaption(int info_type);

// Builds title and body of InterpInfoType from the open file (OpenInterpFile first). For the
// window (`to_window`) chart-mode titles name the chosen point, topics without text are listed
// all the same and headings carry no style tags; for a document a pair's aspect headings are
// tagged italic.
void GenerateChartInterp(std::string& body, std::string& title, bool to_window = false);
// The interpretation of InterpInfoType as a document piece: the bold upper-cased title, the body,
// escaped for rich text with its style tags converted and its line breaks as paragraph marks.
std::string ShowChartInterp();
// Sets InterpInfoType, appends ShowChartInterp and a line end to the document.
void WriteChartInterp(int info_type, std::string& document);

// The interpretation kind of a chart (second slot 0 or the same) or of a pair of charts, by their
// chart types: a natal chart reads the natal file, a progressed one the progressions, a return the
// return file; two charts read transits when one is a transit chart, progressions or directions
// when one is progressed or directed, and synastry otherwise.
int InterpKindOfCharts(int slot1, int slot2);
// The house a point of chart 1 stands in: for a synastry pair the partner's (chart 2's) house,
// which is what the synastry file's points in houses speak of; otherwise its own.
int InterpHouseOfPoint(const InterpSelectionState& s, int point);

// The points a chart's wheel showed on an extra ring are numbered from 101 in the selection; their
// topics are those of point numbers 51 onward of the interpretation file.
inline constexpr int kFirstExtraRingPoint = 101;
// Extra ring point `point` (101 onward) of chart 1, while its wheel's record is the chart's own.
std::optional<ExtraRingPoint> InterpExtraRingPoint(const InterpSelectionState& s, int point);

// The n-th displayed point (1..50, display order) of a chart slot; 1 when there is none.
int NthInterpPoint(int slot, int n);
// The 1-based position of the point in the chart's displayed list (-1 returned), or 1 and 0 returned
// when it is not there.
int InterpPointIndex(int slot, int point, int& index);

// The points 1..50 a chart slot displays, in display order (those it could calculate).
std::vector<int> InterpDisplayedPoints(int slot);

// The name of the rulership set in use ("Modern" when no sets are loaded).
std::string InterpSchemeName();

}  // namespace hy
