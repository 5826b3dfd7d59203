#pragma once
// The time map on paper: every line in the window's order, page by page, each page with its page
// line, the title and the date scale.
#include <string>

class QPainter;

namespace hy {

class DynamicReportClass;
struct TimeMapView;

// The title line: "Time Map for" followed by the second line of the report header, "; " and its
// third line (header lines end with CR LF; a line no break ends is left out).
std::string TimeMapTitle(const std::string& header);

// Prints on `painter`'s paged device (QPrinter, QPdfWriter) and ends the painting. The view's period
// and date marks are those of the paper afterwards. False with `error` when the device cannot be
// drawn on or a page cannot be started.
bool PrintMap(DynamicReportClass& report, TimeMapView& view, QPainter& painter, std::string& error);

}  // namespace hy
