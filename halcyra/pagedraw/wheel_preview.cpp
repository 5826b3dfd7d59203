#include "halcyra/pagedraw/wheel_preview.h"

#include <algorithm>

#include <QPainter>

#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/wheel/zodiac_ring.h"

namespace hy {

QImage DrawPagePreviewForFile(int width, int height, const std::vector<int>& chart_slots, const std::string& wheel_file,
                              bool dial_wanted) {
  const int w = std::clamp(width, 8, 4000), h = std::clamp(height, 8, 4000);
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(ToQColor(PageOutput().OutputBackColour));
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
  request.DeviceKind = kOutputScreen;
  request.PageSlot = 17;  // the preview's own record
  QPainter painter(&image);
  DrawWheel(painter, request);
  return image;
}

}  // namespace hy
