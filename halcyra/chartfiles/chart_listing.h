#pragma once
// Chart listings: a printed catalogue of the charts of a list, one or two framed lines a chart,
// optionally followed by its comment text, page after page with a page header.
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"

class QPagedPaintDevice;
class QPainter;
class QRect;

namespace hy {

struct ChartFileList;

// Prints listing `kind` (1 brief, 2 full, 3 full with comments) of the list positions given
// (numbered by their position) to a paged device. The title names `file_title`. The number of
// pages printed; 0 when the chart file cannot be opened.
int PrintChartListing(QPagedPaintDevice& device, int kind, const std::string& path, const ChartFileList& list,
                      const std::vector<int>& positions, const std::string& file_title,
                      const std::string& second_title = std::string(), int font_size = 10);

// One chart of a listing: its number in the listing, its record and (listing kind 3) its comments.
struct ChartListingEntry {
  int Number = 0;
  ChartRecord Record;
  std::string Comments;
};
// The same listing of charts already read (from any number of files).
int PrintChartListingEntries(QPagedPaintDevice& device, int kind, const std::vector<ChartListingEntry>& entries,
                             const std::string& file_title, const std::string& second_title = std::string(),
                             int font_size = 10);

// Draws as much of `text` word-wrapped into `rect` as fits in `max_height`, broken at a blank, tab
// or line break; returns the characters used + 1 and sets `max_height` to the height drawn.
int DrawFittedText(QPainter& painter, const std::string& text, const QRect& rect, int& max_height);

}  // namespace hy
