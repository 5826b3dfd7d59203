#pragma once
// One row of the time map: the label, then a time bar on which each hit of the line's transit
// group stands at its moment, with its hit number or date under it and connecting lines that show
// how long the event is in force. The same routine draws on the window's map and on paper.
#include <array>
#include <cstdint>
#include <vector>

#include "halcyra/dynamicviews/time_map_lines.h"

namespace hy {

class DynamicReportClass;
class MapOutput;

// The window's state that the rows read.
struct TimeMapView {
  TimeMapOrder Order;
  double LinePitch = 0;       // height of a row on the screen
  double MapWidth = 0;        // scale width of the map picture
  double TimeLeft = 0, TimeWidth = 0, TimeRight = 0;
  double TextHeightX = 0;
  int PeriodDays = 0;
  std::vector<float> MarkFractions{0.0f};  // 1..MarkCount
  int MarkCount = 0;
  int AnnotationType = 0;     // 0 hit numbers, 1 dates
  std::array<int, 3> EventDates{};  // 1: dates of entering events, 2: of leaving events
  int RadixChartType = 1;
  bool MonthFirstDates = false;
  double ReportFontSize = 10;
  int PrintColourCount = 16;
};

// The annotation of a hit in dates mode: "7:05" (period of 7 days or less), "25/12" or "12/25"
// (8..3650 days), "3/07" (longer), from the hit's local date at the report's place.
std::string MapHitDateText(DynamicReportClass& report, int line, int period_days, bool month_first);

// Draws display row `row` (1..lines) with its top at `row_top`, which moves down by the row's height
// (two text lines). `page_width` lays the row out on paper (label column 12 %); ignored on screen.
// Row 0 or less draws nothing.
void DrawMapLine(DynamicReportClass& report, const TimeMapView& view, MapOutput& out, bool to_printer, int row,
                 double& row_top, bool marked, double page_width);

}  // namespace hy
