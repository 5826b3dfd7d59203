#include "halcyra/pages/page_output.h"

#include <QBrush>

#include <algorithm>
#include <cmath>
#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_math.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/wheel/colour_files.h"

namespace hy {
namespace {

std::unique_ptr<QPainter>& OpenPainter() {
  static std::unique_ptr<QPainter> painter;
  return painter;
}

// The screen scheme's background picture over the whole page, tiled or stretched as the scheme says.
void DrawScreenBackgroundPicture(QPainter& painter, int width, int height) {
  const CurrentColourSettings& c = CurrentColours();
  if (c.BackGraphic.empty() || !FileExists(c.BackGraphic)) return;
  const QImage picture(QString::fromStdString(c.BackGraphic));
  if (picture.isNull()) return;
  if (c.TileBackGraphic) {
    painter.fillRect(QRect(0, 0, width, height), QBrush(picture));
  } else {
    painter.drawImage(QRect(0, 0, width, height), picture);
  }
}

int Brightness(std::uint32_t c) {
  return static_cast<int>(std::max({c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu}));
}

bool IsLight(std::uint32_t c) { return Brightness(c) > 128; }

std::uint32_t BackgroundOf(std::int64_t background) {
  return background < 0 ? (PageOutput().OutputBackColour & 0xFFFFFFu) : static_cast<std::uint32_t>(background) & 0xFFFFFFu;
}

// The same hue at brightness 255 - m (m the brightest component), halves rounded to even.
std::uint32_t InvertBrightness(std::uint32_t c) {
  const int m = Brightness(c);
  if (m == 0) return 0xFFFFFFu;
  const float f = static_cast<float>(255 - m) / static_cast<float>(m);
  auto part = [f](std::uint32_t v) {
    return static_cast<std::uint32_t>(std::clamp(static_cast<int>(std::nearbyint(f * static_cast<float>(v))), 0, 255));
  };
  return part(c & 0xFFu) | (part((c >> 8) & 0xFFu) << 8) | (part((c >> 16) & 0xFFu) << 16);
}

}  // namespace

// Plain RGB: the painter needs no palette-relative flag on its colours.
std::uint32_t OutputDeviceColor(std::uint32_t colour, std::int64_t background) {
  const std::uint32_t bg = BackgroundOf(background);
  const std::uint32_t c = colour & 0xFFFFFFu;
  const std::uint32_t contrast = IsLight(bg) ? 0u : 0xFFFFFFu;
  if (c == 0 || !PageOutput().ColourOutput) return contrast;
  if (c == 0xFFFFFFu) return bg;
  if (IsLight(bg) || IsLight(c)) return c;
  return InvertBrightness(c);
}

std::uint32_t OutputFillColor(std::uint32_t colour, std::int64_t background) {
  const std::uint32_t c = colour & 0xFFFFFFu;
  if (!PageOutput().ColourOutput) return 0xFFFFFFu;
  if (IsLight(BackgroundOf(background))) return c;
  auto complement = [](std::uint32_t v) { return std::min<std::uint32_t>(255u, 256u - v); };
  return complement(c & 0xFFu) | (complement((c >> 8) & 0xFFu) << 8) | (complement((c >> 16) & 0xFFu) << 16);
}

PageOutputState& PageOutput() {
  static PageOutputState state;
  return state;
}

void ResetPageOutput() {
  OpenPainter().reset();
  PageOutput() = PageOutputState();
}

bool BeginPageOutput(int device_kind, int margin_mode, QPaintDevice* device, const PageFormat& format,
                     bool force_monochrome) {
  (void)margin_mode;  // printer margins are the format's own here
  EndPageOutput();
  // A printed page takes its format's orientation (landscape when it is at least as wide as high),
  // not the one the last print job left on the printer.
  if (auto* printer = dynamic_cast<QPrinter*>(device); printer && device_kind == kOutputPrinter && !printer->paintingActive()) {
    printer->setPageOrientation(format.XPixels() >= format.YPixels() ? QPageLayout::Landscape : QPageLayout::Portrait);
  }
  if (!device || device->width() < 1 || device->height() < 1) return false;
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(device)) return false;
  PageOutputState& s = PageOutput();
  s = PageOutputState();
  s.OutputDevice = device_kind;
  if (device_kind == kOutputScreen) {
    s.OutputBackColour = BackgroundColour() & 0xFFFFFFu;
    s.OutputForeColour = Contrast().contrast & 0xFFFFFFu;
    s.ColourOutput = true;
  } else {
    s.OutputBackColour = 0xFFFFFF;
    s.OutputForeColour = 0x000000;
    const float depth = PrintColourDepth();
    s.ColourOutput = device_kind == kOutputPrinter ? (depth == 0.0f || depth > 2.0f) : !MainSettings().MFMonochrome;
  }
  if (force_monochrome) s.ColourOutput = false;
  const std::uint32_t back = s.OutputBackColour;
  // The device area: a printed page keeps the page margins of the settings (Chart > Page Margins),
  // as fractions of the page's width and height; the screen and files use the whole device.
  double x0 = 0, y0 = 0, w = device->width(), h = device->height();
  if (device_kind == kOutputPrinter) {
    const MainSettingsRecord& m = MainSettings();
    const double page_w = w, page_h = h;
    x0 = RoundEven(page_w * static_cast<float>(m.LMargin));
    w = RoundEven((1 - static_cast<float>(m.LMargin) - static_cast<float>(m.RMargin)) * page_w);
    y0 = RoundEven(page_h * static_cast<float>(m.TMargin));
    h = RoundEven((1 - static_cast<float>(m.TMargin) - static_cast<float>(m.BMargin)) * page_h);
    if (w < 1 || h < 1) x0 = y0 = 0, w = page_w, h = page_h;  // margins that leave nothing are not used
  }
  const double ml = format.NewMargin(1), mt = format.NewMargin(2), mr = format.NewMargin(3), mb = format.NewMargin(4);
  // Rounded to the nearest pixel: a cut would lose a pixel to the float margins (800 x 0.8 is 639.99998).
  s.DrawLeft = static_cast<int>(x0) + RoundEven(w * ml);
  s.DrawTop = static_cast<int>(y0) + RoundEven(h * mt);
  s.DrawWidth = RoundEven(w * (1 - ml - mr));
  s.DrawHeight = RoundEven(h * (1 - mt - mb));
  // Layout sizes (fonts, frames, offsets) scale by the smaller of the two ratios of the device area to
  // the format, so that a page shown in a window of another shape keeps its texts inside their boxes.
  const double sx = format.XPixels() > 2 ? w / (format.XPixels() - 2) : 0.0;
  const double sy = format.YPixels() > 2 ? h / (format.YPixels() - 2) : 0.0;
  s.OutputScale = sx > 0 && sy > 0 ? std::min(sx, sy) : sx > 0 ? sx : sy > 0 ? sy : 1.0;
  s.PenWidthFactor = s.OutputScale;
  s.OutputDpi = std::max(device->logicalDpiX(), device->logicalDpiY());
  s.PixelAspect = device->logicalDpiY() < device->logicalDpiX() && device->logicalDpiX() > 0
                      ? static_cast<double>(device->logicalDpiY()) / device->logicalDpiX()
                      : 1.0;
  s.LayoutDpi = format.LogPixels() > 0 ? format.LogPixels() : 96;
  s.UseFloodFill = device_kind == kOutputScreen;
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setRenderHint(QPainter::TextAntialiasing, true);
  painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
  const QColor background(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF);
  painter->fillRect(0, 0, device->width(), device->height(), background);
  if (device_kind == kOutputScreen) DrawScreenBackgroundPicture(*painter, device->width(), device->height());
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
