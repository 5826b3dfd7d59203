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

}  // namespace hy
