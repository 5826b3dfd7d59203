#pragma once
// The chart details texts of a page (name, type, moment, place, coordinates; title, full and brief
// forms), written in the object's frame and made smaller when the page gives them less room than
// their lines need, so that neighbouring blocks never run into each other.
#include <string>
#include <vector>

#include <QRectF>

class QPainter;

#include "halcyra/pages/page_drawers.h"

namespace hy {

bool DrawChartDetailsTextObject(const PageDrawArgs& args, int chart_slot, const std::string& caption, int variant,
                                bool with_source, std::string& error);

// The "House Cusps" object: twelve lines of house number, degrees, sign glyph and minutes, sized by the
// number of points the chart shows (9, 8.25 or 7 points).
// The chart data panel of a chart preview over the rectangle (left, top, width, height): one chart,
// or two side by side, "Inner Wheel" top left and "Outer Wheel" right-aligned top right (see
// ChartDetailsBoxLines), in the output's text colour with default settings dimmed. `font_px` is the
// plain text's pixel size; the names are a size larger.
void DrawChartDetailsBox(QPainter& painter, const std::vector<int>& chart_slots, int num_charts, double left,
                         double top, double width, double height, double font_px);
// Where DrawChartDetailsBox writes, one rectangle for each corner that has text.
std::vector<QRectF> ChartDetailsBoxAreas(const std::vector<int>& chart_slots, int num_charts, double left, double top,
                                         double width, double height, double font_px);

bool DrawPointPositionTextObject(const PageDrawArgs& args, int chart_slot, int kind, std::string& error);

}  // namespace hy
