#include "halcyra/pagedraw/wheel_preview.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

namespace {

// The room a wheel of centre (x, y) has in a w by h picture: within its edges, and a small gap
// away from the data blocks in its corners.
double RoomAt(double x, double y, int w, int h, const std::vector<QRectF>& blocks) {
  const double gap = std::max(2.0, std::min(w, h) * 0.01);
  double room = std::min({x, w - x, y, h - y});
  for (const QRectF& b : blocks) {
    const double nx = std::clamp(x, b.left(), b.right()), ny = std::clamp(y, b.top(), b.bottom());
    room = std::min(room, std::hypot(x - nx, y - ny) - gap);
  }
  return room;
}

// A small preview leaves the data blocks little room: the wheel's outer ring would run under their
// lines. The wheel keeps its place and size when it clears them; otherwise it takes the place of
// the picture where it can be largest (never larger than it was), clear of every block.
void FitWheelBesideDetails(WheelDrawRequest& request, int w, int h, const std::vector<int>& chart_slots,
                           double font_px) {
  const std::vector<QRectF> blocks = ChartDetailsBoxAreas(chart_slots, static_cast<int>(chart_slots.size()), w * 0.005,
                                                          h * 0.005, w * 0.98, h * 0.995, font_px);
  if (blocks.empty() || RoomAt(request.CentreX, request.CentreY, w, h, blocks) >= request.Radius) return;
  // The largest room on a grid over the middle of the picture, then the place nearest the usual one
  // that gives (all but half a pixel of) it.
  constexpr int kSteps = 40;
  auto at = [&](int i, int j) { return QPointF(w * (0.25 + 0.5 * i / kSteps), h * (0.25 + 0.5 * j / kSteps)); };
  auto room_at = [&](QPointF p) { return std::min(RoomAt(p.x(), p.y(), w, h, blocks), request.Radius); };
  double largest = RoomAt(request.CentreX, request.CentreY, w, h, blocks);
  for (int i = 0; i <= kSteps; ++i)
    for (int j = 0; j <= kSteps; ++j) largest = std::max(largest, room_at(at(i, j)));
  double best_x = request.CentreX, best_y = request.CentreY;
  double best = RoomAt(best_x, best_y, w, h, blocks), best_distance = 0;
  if (best < largest - 0.5) {
    best_distance = -1;
    for (int i = 0; i <= kSteps; ++i) {
      for (int j = 0; j <= kSteps; ++j) {
        const QPointF p = at(i, j);
        const double room = room_at(p);
        const double distance = std::hypot(p.x() - request.CentreX, p.y() - request.CentreY);
        if (room < largest - 0.5 || (best_distance >= 0 && distance >= best_distance)) continue;
        best_x = p.x();
        best_y = p.y();
        best = room;
        best_distance = distance;
      }
    }
  }
  request.CentreX = best_x;
  request.CentreY = best_y;
  request.Radius = std::max(2.0, std::min(request.Radius, best));
}

}  // namespace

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
  if (state.ShowDetails) FitWheelBesideDetails(request, w, h, chart_slots, state.DetailsFontPixels);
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
