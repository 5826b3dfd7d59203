#pragma once
// The structural edits of a wheel design: circles added at a clicked radius or deleted, charts
// added between two circles or deleted, and the charts put in order from the inside out; every
// circle and chart reference of the design follows.
#include <string>

#include "halcyra/wheel/wheel_design.h"

namespace hy {

// Adds a circle at `distance` pixels from the centre of a wheel of `wheel_radius` pixels (outside
// the wheel: just inside circle 1). Gives the new circle's number, or 0 with `refusal` saying why
// when the radius lies within 0.001 of a circle or of the centre (the radii must keep decreasing).
int AddCircleAtRadius(WheelDesignRecord& design, double distance, double wheel_radius, std::string& refusal);
// Deletes circle n (2 or more); references to it move to the next circle outwards.
void DeleteCircle(WheelDesignRecord& design, int n);
// Adds a chart whose planets lie between circles a and b; false with `refusal` when a chart is
// already there. May reorder the charts (`sorted` then true).
bool AddChartBetweenCircles(WheelDesignRecord& design, int a, int b, std::string& refusal, bool& sorted);
// Deletes chart c's planet ring; later charts move down one place.
void DeleteSelectedWheelObject(WheelDesignRecord& design, int c);
// Orders the charts' planet rings from the innermost out; true when any had to move.
bool SortCharts(WheelDesignRecord& design);
// The message shown once when charts were reordered.
inline constexpr const char* kChartsSortedMessage =
    "Charts have been sorted into order, so that the innermost planets belong to the first chart for this wheel, "
    "and the outermost planets to the last chart.";

void RenumberRefUp(int threshold, std::int16_t& ref);
void RenumberRefDown(int threshold, std::int16_t& ref);

}  // namespace hy
