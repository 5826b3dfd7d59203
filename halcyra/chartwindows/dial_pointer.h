#pragma once
// The pointer of a dial turned by one step of the Pointer menu's step mode.

namespace hy {

// The ways a step turns the pointer.
enum PointerStepMode : int { kStepByDegree = 0, kStepByMinute = 1, kStepByPlanet = 2 };

// The pointer position after one step from `position` on a dial of `dial_degrees` (360 for a
// wheel): one degree, one arc-minute, or to the next (previous) displayed point of the chart in
// `chart_slot` more than half a degree on (one degree when it has none); wrapped to [0, D).
double StepDialPointer(double position, double dial_degrees, int mode, bool forward, int chart_slot);

}  // namespace hy
