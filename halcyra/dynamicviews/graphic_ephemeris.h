#pragma once
// The graphic ephemeris calculation: the request of kind 1 stepped over its period, the tracks of
// the chosen moving points in one coordinate (longitude within a modulus, declination or latitude)
// with lunations, eclipses, sign-change dots and wrap marks, into the page state that
// DrawGraphicEphemeris draws from.
#include <functional>
#include <string>

namespace hy {

// What the window shows beside the page, left by the last run.
struct GraphicEphemerisInfo {
  std::string ChartLine1, ChartLine2;
  std::string MethodTitle, MethodDetail;
  int RadixChartID = 0, PositionsChartID = 0;
  double Range = 45;  // EphemRange: the vertical extent in degrees
  int Coordinate = 0;
  bool Cancelled = false;
};
GraphicEphemerisInfo& GraphicEphemerisRunInfo();

// True while a calculation runs (the window's steps, resizes and copies wait for it).
bool& GraphicEphemerisCalcInProgress();

// The modulus of a request's ModAng code (multiplier code * 1000 + angle): the angle, never below
// ten minutes, so that a modulus of 720 (0 after the modulo) cannot reach the page as zero.
double GraphicEphemerisModulus(double mod_ang_code);

// Progress of a run: called every third step with the step number; the window repaints and lets
// events through there (its Cancel sets CancelRequested()).
using GraphicEphemerisProgress = std::function<void(int step)>;

// Runs the graphic-ephemeris request for the charts in two slots (the positions slot may equal
// the radix slot). False, with `error`, when the request is refused and nothing was calculated.
bool CalcGraphicEphemerisForSlots(int radix_slot, int pos_slot, const GraphicEphemerisProgress& progress,
                                  std::string& error);

}  // namespace hy
