#pragma once
// The animated charts: the five wheels of the animation window, the step arithmetic that moves the
// animation's moment, the speed and settings of the window, and the recalculation of the moving
// wheels into their work slots (wheel i in slot 115 - i).
#include <array>
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"
#include "halcyra/foundation/date_time_record.h"

namespace hy {

inline constexpr int kAnimWheelCount = 5;

struct AnimChartRecord {
  bool Assigned = false;  // the wheel is shown
  bool Fixed = false;     // shows chart ChartId as calculated
  int Method = -1;        // -1 moves with the animation (transits), 0 fixed
  int ChartId = 0;        // base chart (moving) or shown chart (fixed); 0 none
  ChartRecord Record;     // recalculated at every moment for a moving wheel
  bool Converse = false;
  bool Precessed = false;
  double Multiplier = 0.0;
  // Set by "Change Location": the zone offset before the change, kept apart from the record so a
  // progression's rate in Record.Rate stays as it was; ZoneChanged until the window has used it.
  float PreviousZone = 0.0f;
  bool ZoneChanged = false;
};

// Wheel i is element i - 1.
std::array<AnimChartRecord, kAnimWheelCount>& AnimCharts();
std::string& AnimationPageFile();
// The work slot of a moving wheel (1..5): 114 down to 110.
inline int AnimWheelSlot(int wheel) { return 115 - wheel; }

enum AnimStepType { kStepSeconds, kStepMinutes, kStepHours, kStepDays, kStepWeeks, kStepMonths, kStepYears };
extern const char* const kStepTypeNames[7];

// The moment moved by `amount` units of `step_type`. Whole months clamp the day to the month's
// length; whole years keep month and day (29 February into a common year becomes 28 February);
// everything else goes through the Julian day.
DateTimeRecord StepMoment(const DateTimeRecord& moment, int step_type, double amount);
// Steps of seconds, minutes and hours skip the zone look-up of auto DST.
inline bool IsShortStep(int step_type) { return step_type <= kStepHours; }

// The speed slider (0..1000) as milliseconds between steps: 20 at 0, 200 at 500, 2000 at 1000.
int TimerIntervalOfSpeed(int slider_value);
// The slider's tool tip: seconds with at most two decimals and no leading zero (".2s").
std::string IntervalToolTip(int milliseconds);
// The step count typed: the number at the start of the text (0 without one); 0 becomes 1.
double ReadStepCount(const std::string& text);

struct AnimationSettings {
  int Speed = 100;        // slider value
  int StepBy = kStepDays;
  double Interval = 1.0;  // step count
  bool AutoDST = true;
};
// Section "Animation" of the main settings, with out-of-range values replaced.
AnimationSettings LoadAnimationSettings();
void SaveAnimationSettings(const AnimationSettings& settings);

// Set-ups used by the openers.
void ClearAnimCharts();
// Wheel 1 moves from the chart's own moment (its transits at its place).
void SetSingleAnimChart(int chart_id);
// Wheel 1 the fixed chart, wheel 2 its transits.
void SetTransitsToBaseChart(int chart_id);
// Wheel 1 transits at the default place (the real-time clock).
void SetTransitsOnly();
// The charts chosen for the wheels: the first fixed unless only one is given, the others moving.
// More than five charts are refused (false, with `message` set) and the wheels stay as they were.
bool SetAnimChartIds(const std::vector<int>& chart_ids, std::string& message);

// The number of leading wheels in use.
int AnimChartCount();

// Prepares the moving wheels' records from their base charts. Returns the moment a single moving
// wheel starts at (its own chart's moment) through `start`, with `has_start` set.
void PrepareAnimCharts(DateTimeRecord& start, float& zone_hours, std::string& name, bool& has_start);

// Fills the subsidiary request for a progression or direction wheel (Method 1..15) of the chart in
// base_slot at `moment` (local time in the base chart's zone) under `name`.
void SetUpAnimProgression(int base_slot, const AnimChartRecord& wheel, const DateTimeRecord& moment,
                          const std::string& name);

// The zone in force at a place at a local moment, from the atlas's zone history; else the zone
// the place has.
ZoneRecord ZoneInForce(const DateTimeRecord& moment, const ChartDetails& place);

// Recalculates every moving wheel at `moment` (local time of its own zone) under `name`, and
// fills chart_slots[1..5] with each wheel's slot (0 unused). A fixed wheel whose base chart id
// names no chart is left out (slot 0), never reloaded.
// With `auto_dst`, each moving wheel first takes the zone in force at its place at that local moment
// (the atlas's zone history, when the place is in the atlas).
void RecalcAnimCharts(const DateTimeRecord& moment, const std::string& name, std::array<int, 6>& chart_slots,
                      bool auto_dst = false);

// The zone hours the clock and the moving wheels run in: the last moving wheel's zone, else the
// default place's.
float ZoneOfAnimatedCharts();

// "Event of " and the moment's date.
std::string AnimChartNameOf(const DateTimeRecord& moment);

// The present moment in the zone of wheel 1 (default place zone when wheel 1 is unused).
DateTimeRecord ClockNow();

// The calc layer asks which wheel shows a listed chart (fixed wheels with a chart id).
void InstallAnimationWheelSource();

}  // namespace hy
