#pragma once
// Small chart-file helpers: format names, the event-or-transit test, padding, and one line of the
// fixed-column chart text export.
#include <string>

#include "halcyra/calc/chart_record.h"

namespace hy {

std::string ChartFormatName(int format);

// Whether a chart of that type and method is stored as a moment and place.
bool IsMomentChartKind(int chart_type, int method);
bool IsEventOrTransitChart(int slot);
bool IsEventOrTransitRecord(const ChartRecord& record);

// Pad or cut to `width` characters; the fill is the first character of `fill`.
std::string PadRightTo(const std::string& text, int width, const std::string& fill);
std::string PadLeftTo(const std::string& text, int width, const std::string& fill);

// The export line of one chart (without the line break).
std::string ChartExportLine(const ChartRecord& record);
// Appends the chart's line to the text file. False when the file cannot be written.
bool ExportChartsAsText(const ChartRecord& record, const std::string& file_name);

}  // namespace hy
