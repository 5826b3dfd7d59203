#pragma once
// Choosing the page format that suits an output device, and the text anchor of an object on it.
#include <string>

namespace hy {

class PageClass;
class PageFormat;
class PageObject;

// Sizes the formats are measured against: the inner size of the window that shows screen pages,
// and the printer's printable area (both in device pixels; 0 for unknown).
struct PageTargetSize {
  int window_width = 0;
  int window_height = 0;
  int printer_width = 0;
  int printer_height = 0;
};

// The sizes to measure the formats against for a page drawn in a picture of width x height: the
// screen score takes the 95 pixels of a side panel off the window's width, and a picture that holds
// the page alone has no panel, so they are added back.
PageTargetSize ScreenTargetForPicture(int width, int height);

// The chosen format (1-based): the requested one when in range, else the best scored. Fills the
// window sizes of the screen formats (tab-separated) and the all-printer / no-printer flags.
int LayoutPageForDevice(int device_kind, const PageClass& page, int requested_format, int view_flag,
                        std::string& sizes_text, bool& all_printer, bool& no_printer, const PageTargetSize& target);
// Lower is better; a format for the other kind of device carries 10000.
float PreparePageDevice(int device_kind, const PageFormat& format, const PageTargetSize& target);
// The object's text anchor on the open output and its alignment bits (0 left, 2 right, 6 centre,
// +8 bottom, +1 update position). Keeps the object inside the drawing area first.
void GetObjectDeviceRect(PageObject& object, int& x, int& y, int& align);

}  // namespace hy
