#pragma once
// Sends a chart listing to a printer chosen in the print dialog.
#include <string>
#include <vector>

class QWidget;

namespace hy {

struct ChartFileList;

void PrintChartListingToPrinter(QWidget* parent, int kind, const std::string& path, const ChartFileList& list,
                                const std::vector<int>& positions);

}  // namespace hy
