#include "halcyra/pages/device_layout.h"

#include <cmath>

#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_math.h"
#include "halcyra/pages/page_output.h"

namespace hy {

float PreparePageDevice(int device_kind, const PageFormat& format, const PageTargetSize& target) {
  float w = 0, h = 0, penalty = 0;
  if (format.XPixels() == 0 || format.YPixels() == 0) return 999998.0f;  // never chosen over a usable format
  if (device_kind == 1) {
    penalty = format.ForPrinter() ? 10000.0f : 0.0f;
    // The chart view's side panel takes 95 pixels of the window's width.
    w = static_cast<float>(RoundEven(target.window_width - 95.0));
    h = static_cast<float>(RoundEven(target.window_height));
  } else if (device_kind == 2) {
    penalty = format.ForPrinter() ? 0.0f : 10000.0f;
    w = target.printer_width > 0 ? target.printer_width : 4676;
    h = target.printer_height > 0 ? target.printer_height : 6815;
    if (format.XPixels() > format.YPixels()) std::swap(w, h);
  } else {
    w = format.XPixels();
    h = format.YPixels();
    penalty = 10000.0f / format.YPixels();
  }
  const float rx = w / format.XPixels();
  const float ry = h / format.YPixels();
  const float size = std::fabs(1 - rx) * 10 + std::fabs(1 - ry) * 10;
  const float shape = rx == 0 ? 100.0f : std::fabs(1 - ry / rx) * 100;
  return penalty + size + shape;
}

PageTargetSize ScreenTargetForPicture(int width, int height) {
  PageTargetSize target;
  target.window_width = width + 95;
  target.window_height = height;
  return target;
}

int LayoutPageForDevice(int device_kind, const PageClass& page, int requested_format, int view_flag,
                        std::string& sizes_text, bool& all_printer, bool& no_printer, const PageTargetSize& target) {
  all_printer = true;
  no_printer = true;
  for (int i = 1; i <= page.NumFormats(); ++i) {
    auto f = page.GetFormat(i);
    if (!f) continue;
    if (f->ForPrinter()) no_printer = false; else all_printer = false;
  }
  int scoring = device_kind;
  if (all_printer || view_flag != 0) scoring = 2;
  sizes_text.clear();
  float best = 999999.0f;
  int best_index = 1;
  for (int i = 1; i <= page.NumFormats(); ++i) {
    auto f = page.GetFormat(i);
    if (!f) continue;
    if (!f->ForPrinter()) {
      if (i > 1) sizes_text += '\t';
      sizes_text += std::to_string(f->XPixels() + 95) + "x" + std::to_string(f->YPixels() + 19);
    }
    const float score = PreparePageDevice(scoring, *f, target);
    if (score < best) {
      best = score;
      best_index = i;
    }
  }
  if (requested_format >= 1 && requested_format <= page.NumFormats()) return requested_format;
  return best_index;
}

void GetObjectDeviceRect(PageObject& object, int& x, int& y, int& align) {
  object.ForceInsideFrame();
  const PageOutputState& s = PageOutput();
  const RectClass rect = object.GetRect(s.DrawLeft, s.DrawTop, s.DrawWidth, s.DrawHeight);
  align = 0;
  switch (object.TextJustify()) {
    case 0: x = rect.Left(); align = 0; break;
    case 1: x = rect.Right() - 1; align = 2; break;
    case 2: x = rect.CenterX(); align = 6; break;
    default: break;
  }
  if (object.TextBottomUp()) {
    y = rect.Bottom();
    align += 8;
  } else {
    y = rect.Top();
  }
  align += 1;
}

}  // namespace hy
