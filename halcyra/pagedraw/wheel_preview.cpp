#include "halcyra/pagedraw/wheel_preview.h"

#include <algorithm>

#include <QPainter>

#include "halcyra/foundation/drawing_scope.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/pagedraw/chart_texts.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/wheel/zodiac_ring.h"

namespace hy {

QImage DrawPagePreviewForFile(int width, int height, const std::vector<int>& chart_slots, const std::string& wheel_file,
                              bool dial_wanted) {
  PreviewWheelState state;
  return DrawPagePreviewForFile(width, height, chart_slots, wheel_file, dial_wanted, state);
}

QImage DrawPagePreviewForFile(int width, int height, const std::vector<int>& chart_slots, const std::string& wheel_file,
                              bool dial_wanted, PreviewWheelState& state) {
  const int w = std::clamp(width, 8, 4000), h = std::clamp(height, 8, 4000);
  // A damaged design is told once the preview is drawn, never from inside its drawing.
  const DrawingScope drawing;
  // A preview is a screen picture: the screen scheme's background and colour rules, whatever
  // output was opened last; the page output state comes back afterwards.
  struct ScreenState {
    PageOutputState saved = PageOutput();
    ScreenState() {
      PageOutput().ColourOutput = true;
      PageOutput().OutputBackColour = BackgroundColour() & 0xFFFFFFu;
      PageOutput().OutputForeColour = Contrast().contrast & 0xFFFFFFu;
    }
    ~ScreenState() {
      QPainter* painter = PageOutput().Painter;
      PageOutput() = saved;
      PageOutput().Painter = painter;
    }
  } screen_state;
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(ToQColor(PageOutput().OutputBackColour));
  if (!drawing.Entered()) return image;
  const int charts = std::clamp(static_cast<int>(chart_slots.size()), 1, 5);
  const WheelDesignRecord design = ReadObjectDesign(wheel_file, charts, dial_wanted);
  WheelDrawRequest request;
  request.Design = &design;
  request.NumCharts = std::min<int>(charts, std::max<int>(1, design.NumCharts));
  for (int i = 1; i <= request.NumCharts && i <= static_cast<int>(chart_slots.size()); ++i)
    request.Slots[static_cast<std::size_t>(i)] = chart_slots[static_cast<std::size_t>(i - 1)];
  request.CentreX = w / 2.0;
  request.CentreY = h / 2.0;
  request.Radius = std::max(2.0, std::min(w, h) * 0.475);
  if (state.ShowDetails && chart_slots.size() == 1) {
    // One chart with its data: the wheel a little smaller and towards the bottom right, clear of the
    // name block in the top left corner.
    request.CentreX = w * 0.53;
    request.CentreY = h * 0.55;
    request.Radius = std::max(2.0, std::min(w * 0.92, h * 0.88) / 2);
  }
  request.DeviceKind = kOutputScreen;
  request.PageSlot = 17;  // the preview's own record
  request.PointerPosition = state.PointerPosition;
  request.PointerSlot = state.PointerSlot;
  QPainter painter(&image);
  DrawWheel(painter, request);
  if (state.ShowDetails) {
    DrawChartDetailsBox(painter, chart_slots, static_cast<int>(chart_slots.size()), w * 0.005, h * 0.005, w * 0.98,
                        h * 0.995, state.DetailsFontPixels);
  }
  state.CentreX = request.CentreX;
  state.CentreY = request.CentreY;
  state.Radius = request.Radius;
  const int n = std::clamp<int>(design.NumCircles, 1, kMaxDesignCircles);
  state.InnerRadius = request.Radius * design.Radius[static_cast<std::size_t>(n - 1)];
  state.Dial = design.DialDegrees != 360.0f || design.Zodiac(1, 1).GlyphType == 4;
  state.DialDegrees = design.DialDegrees > 0 ? design.DialDegrees : 360.0;
  state.NumCharts = request.NumCharts;
  return image;
}

}  // namespace hy
