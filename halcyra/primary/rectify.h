#pragma once
// Rectification: a working copy of a chart's moment and place whose date, time, angles and place
// are stepped or typed, the angles following the moment and the moment following the angles, and
// Apply, which writes the adjusted moment into a new calculated chart.
#include <cstdint>
#include <string>

namespace hy {

// Time steps in seconds and angle steps in seconds of arc, list positions 1..5.
inline constexpr int kRectifyTimeSteps[5] = {1, 10, 60, 600, 3600};
inline constexpr int kRectifyAngleSteps[5] = {10, 60, 600, 3600, 36000};
inline constexpr const char* kRectifyTimeStepNames[5] = {"1 second", "10 seconds", "1 minute", "10 minutes",
                                                         "1 hour"};
inline constexpr const char* kRectifyAngleStepNames[5] = {"10 seconds arc", "1 minutes arc", "10 minutes arc",
                                                          "1 degree arc", "10 degrees arc"};

struct RectifyWork {
  std::int16_t Day = 1, Month = 1, Year = 2000, CalendarFlag = 0;
  std::int16_t Hour = 0, Minute = 0, Second = 0;
  float ZoneHours = 0;
  double Latitude = 0, Longitude = 0;  // longitude west positive, as charts keep it
  double Ascendant = 0, MC = 0, ZodiacOffset = 0;
};

class RectifyModel {
 public:
  // Loads the working copy from chart slot `slot`.
  void Load(int slot);
  RectifyWork& Work() { return w_; }
  int Slot() const { return slot_; }
  int ChartIdAtLoad() const { return chart_id_at_load_; }

  // Direction -1 up (later, larger), +1 down.
  void StepDate(int direction);
  void StepTime(int direction, int step_seconds);
  // Steps an angle (degrees) to the neighbouring point of the grid of `step_arcseconds`.
  static double StepAngle(double value, int direction, int step_arcseconds);
  void StepMC(int direction, int step_arcseconds);
  void StepAscendant(int direction, int step_arcseconds);
  void StepLatitude(int direction, int step_arcseconds);
  void StepLongitude(int direction, int step_arcseconds);

  void RecalcAngles();
  // The time of the working date at which the MC has its working longitude.
  void ApplyMCChange();
  // The moment near the working one at which the Ascendant has its working longitude; the date
  // moves with it when the moment falls on another day.
  void ApplyAscendantChange();

  // Writes the working copy into a chart: a new calculated chart on the first Apply, that chart
  // in place afterwards. Returns its slot (0 when nothing was applied).
  int Apply();
  bool Applied() const { return applied_; }

 private:
  RectifyWork w_;
  int slot_ = 0;
  int chart_id_at_load_ = 0;
  bool applied_ = false;
};

// Steps a whole-number value to the neighbouring multiple of `step` in the direction (-1 up).
long long StepToGrid(long long value, int direction, long long step);

}  // namespace hy
