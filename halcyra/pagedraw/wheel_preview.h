#pragma once
// Small previews of charts in a wheel design, drawn straight into a picture without a page: the
// design file browser's previews and the chart preview window's wheel.
#include <string>
#include <vector>

#include <QImage>

namespace hy {

// Draws the charts (slots, 1..5 of them) in the named design (as a page object names it; empty:
// the default design of the chart count) into a picture of the given size. A design that cannot
// be read draws the built-in design; nothing divides by its radius.
QImage DrawPagePreviewForFile(int width, int height, const std::vector<int>& chart_slots, const std::string& wheel_file,
                              bool dial_wanted = false);

// The preview's wheel as drawn, for the window's pointer tools: where it lies, whether it is a dial
// and its dial degrees. In: the pointer's position and chart (0: the first chart).
struct PreviewWheelState {
  double PointerPosition = 0;
  int PointerSlot = 0;
  // The charts' data written over the picture (the chart data panel), its plain text this many pixels high.
  bool ShowDetails = false;
  double DetailsFontPixels = 11;
  // Out.
  double CentreX = 0, CentreY = 0, Radius = 0, InnerRadius = 0;
  bool Dial = false;
  double DialDegrees = 360;
  int NumCharts = 1;
};
QImage DrawPagePreviewForFile(int width, int height, const std::vector<int>& chart_slots, const std::string& wheel_file,
                              bool dial_wanted, PreviewWheelState& state);

}  // namespace hy
