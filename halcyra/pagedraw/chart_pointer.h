#pragma once
// Turning a zodiac ring against its chart's zodiac, and stepping a dial's pointer by a degree, a
// minute of arc, or to the next or previous point of the chart.

namespace hy {

// Degrees added to the wheel's start angle for a zodiac ring of `zodiac_type` (0 default, 1 tropical,
// 2 sidereal, 3 constellations) drawn for the chart in `slot`.
double WheelRotationOffset(int zodiac_type, int slot, int preferred_sidereal = 1);

struct PointerStep {
  bool Ok = true;        // false: the chart has no displayed points yet (it must be redrawn first)
  double Position = 0;   // the new pointer position, 0 <= p < dial degrees
};
// step_kind: 0 one degree, 1 one minute of arc, 2 to the next point; anything else stays.
PointerStep StepChartPointer(int slot, double pointer, double dial_degrees, int step_kind, bool forward,
                             bool zero_point_on = false);

// Height in screen pixels of the dial panel the chart windows show over a dial's hub (set by them;
// 0 before any has one): the pointer's list starts just below it.
int& DialPanelHeight();

// The message shown when a point step finds no points.
inline constexpr const char* kRedrawBeforeSteppingMessage =
    "You must redraw this chart before the pointer may be stepped from planet to planet.";

}  // namespace hy
