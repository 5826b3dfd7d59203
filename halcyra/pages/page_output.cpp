#include "halcyra/pages/page_output.h"

#include <QColor>
#include <QPaintDevice>
#include <QPainter>

#include "halcyra/pages/page_layout.h"

namespace hy {
namespace {

std::unique_ptr<QPainter>& OpenPainter() {
  static std::unique_ptr<QPainter> painter;
  return painter;
}

}  // namespace

PageOutputState& PageOutput() {
  static PageOutputState state;
  return state;
}

void ResetPageOutput() {
  OpenPainter().reset();
  PageOutput() = PageOutputState();
}

bool BeginPageOutput(int device_kind, int margin_mode, QPaintDevice* device, const PageFormat& format) {
  (void)margin_mode;  // printer margins are the format's own here
  EndPageOutput();
  if (!device || device->width() < 1 || device->height() < 1) return false;
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(device)) return false;
  PageOutputState& s = PageOutput();
  const std::uint32_t fore = s.OutputForeColour;
  const std::uint32_t back = s.OutputBackColour;
  s = PageOutputState();
  s.OutputForeColour = fore;
  s.OutputBackColour = back;
  s.OutputDevice = device_kind;
  const double w = device->width();
  const double h = device->height();
  const double ml = format.NewMargin(1), mt = format.NewMargin(2), mr = format.NewMargin(3), mb = format.NewMargin(4);
  s.DrawLeft = static_cast<int>(w * ml);
  s.DrawTop = static_cast<int>(h * mt);
  s.DrawWidth = static_cast<int>(w * (1 - ml - mr));
  s.DrawHeight = static_cast<int>(h * (1 - mt - mb));
  const double layout_width = format.XPixels() * (1 - ml - mr);
  s.OutputScale = layout_width > 0 ? s.DrawWidth / layout_width : 1.0;
  s.PenWidthFactor = s.OutputScale;
  s.OutputDpi = device->logicalDpiX();
  s.LayoutDpi = format.LogPixels() > 0 ? format.LogPixels() : 96;
  s.UseFloodFill = device_kind == kOutputScreen;
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setRenderHint(QPainter::TextAntialiasing, true);
  painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
  const QColor background(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF);
  painter->fillRect(0, 0, device->width(), device->height(), background);
  s.Painter = painter.get();
  OpenPainter() = std::move(painter);
  return true;
}

void EndPageOutput() {
  if (OpenPainter()) {
    if (OpenPainter()->isActive()) OpenPainter()->end();
    OpenPainter().reset();
  }
  PageOutput().Painter = nullptr;
}

double PagePointsToPixels(double points) {
  const PageOutputState& s = PageOutput();
  return points * s.LayoutDpi / 72.0 * s.OutputScale;
}

}  // namespace hy
