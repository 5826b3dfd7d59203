#pragma once
// The interpretation of one information type for the current selection: a title and a body put
// together from the open interpretation file's topics. General mode gives the textbook meaning of
// the chosen item; chart mode reads the chart's own placements.
#include <string>

namespace hy {

inline constexpr int kInterpInfoTypeCount = 22;

// The program-wide selection the Interpretations window and the reports fill before each call.
struct InterpSelectionState {
  int InterpInfoType = 14;
  int InterpPointA = 0, InterpPointB = 0, InterpPointC = 0;
  int InterpListPosA = 0;
  int InterpHouse = 0, InterpSign = 0, InterpRay = 0, InterpAspect = 0, InterpLunarPhase = 0;
  int InterpLevel = 0;
  int InterpChart1 = 0, InterpChart2 = 0;
  double InterpLongitude = 0;
  int InterpSymbolKind = 0;
  bool InterpChartMode = false;  // the window's Mode menu: Current Chart
};
InterpSelectionState& InterpSelectionFields();

// The caption of an information type 1..22 ("Introduction" ... "Midpoint to Point").
const char* InterpInfoTypeCaption(int info_type);
// Whether this program assembles the type in the mode (the others show a short notice).
bool InterpInfoTypeBuilt(int info_type, bool chart_mode);

// Builds title and body of InterpInfoType from the open file (OpenInterpFile first).
void GenerateChartInterp(std::string& body, std::string& title);

}  // namespace hy
