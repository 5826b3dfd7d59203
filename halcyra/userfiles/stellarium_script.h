#pragma once
// The start script that shows a chart's moment and place in the free planetarium program
// Stellarium: its own file, handed to the program on its command line, so no script of the user's
// is ever touched.
#include <string>

namespace hy {

struct ChartRecord;

// The chart's moment in universal time as "YYYY-MM-DDThh:mm:ss" (local time plus the zone's hours
// west, days carried into the date; a year before 1 keeps its minus sign).
std::string StellariumUtcText(const ChartRecord& chart);
// The script: time stopped, the moment set in universal time, the observer moved to the chart's
// place (east longitudes positive, as the program counts them). Numbers always with ".".
std::string StellariumScriptText(const ChartRecord& chart);

}  // namespace hy
