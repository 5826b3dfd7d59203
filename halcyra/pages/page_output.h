#pragma once
// The open page output that every page drawer reads: the painter, the output kind, the drawing
// area on the device (the page less its margins), the scale from layout pixels to device pixels
// and the output colours. One page is drawn at a time.
#include <cstdint>
#include <memory>

class QPainter;
class QPaintDevice;

namespace hy {

class PageFormat;

// Output kinds: 1 screen picture, 2 printer, 3 picture file (SVG, PDF or an image), 4 clipboard picture.
inline constexpr int kOutputScreen = 1;
inline constexpr int kOutputPrinter = 2;
inline constexpr int kOutputFile = 3;
inline constexpr int kOutputClipboard = 4;

struct PageOutputState {
  int OutputDevice = 0;
  QPainter* Painter = nullptr;
  int DrawLeft = 0;
  int DrawTop = 0;
  int DrawWidth = 0;
  int DrawHeight = 0;
  double OutputScale = 1.0;   // device pixels per layout pixel
  double PenWidthFactor = 1.0;
  double PixelAspect = 1.0;
  int OutputDpi = 96;
  int LayoutDpi = 96;         // the format's layout pixels per inch
  bool ColourOutput = true;
  bool UseFloodFill = false;
  std::uint32_t OutputForeColour = 0x000000;  // RGB, red in the low byte
  std::uint32_t OutputBackColour = 0xFFFFFF;
};

PageOutputState& PageOutput();
void ResetPageOutput();

// The colour a stored colour (0x00BBGGRR) is drawn in on the open output, against its background
// (`background` -1: the output's): black contrasts with the background (black on a light one,
// white on a dark one); in colour output white is drawn in the background colour and a dark colour
// on a dark background is turned bright (same hue); in monochrome every other colour is the
// background's contrast colour. A background is dark at a brightness (largest component) of 128 or less.
std::uint32_t OutputDeviceColor(std::uint32_t colour, std::int64_t background = -1);
// The colour areas are filled with: white in monochrome; the colour itself on a light background,
// its complement (256 - each component, at most 255) on a dark one.
std::uint32_t OutputFillColor(std::uint32_t colour, std::int64_t background = -1);

// Opens the output on a paint device: the page fills the device, the drawing area is the page less
// the format's margins, the background is painted. The screen takes the colour scheme's background
// colour and picture; printers and files a white page. Colour output: always on the screen, on a
// printer unless black only was chosen, in files unless the settings ask for monochrome;
// `force_monochrome` turns it off on any device. False when the device cannot be painted on.
bool BeginPageOutput(int device_kind, int margin_mode, QPaintDevice* device, const PageFormat& format,
                     bool force_monochrome = false);
// Ends the painting; the device then holds the page.
void EndPageOutput();

// Pixel size on the device of a text of `points` (points of the layout, scaled with the page).
double PagePointsToPixels(double points);

}  // namespace hy
