#pragma once
// Sends a chart listing to a printer chosen in the print dialog.
#include <string>
#include <vector>

class QWidget;

namespace hy {

struct ChartFileList;

void PrintChartListingToPrinter(QWidget* parent, int kind, const std::string& path, const ChartFileList& list,
                                const std::vector<int>& positions, const std::string& prompt = "");

}  // namespace hy

namespace hy {

// Backup of the user's files (or the chart files only) to a folder the user picks, and the restore
// of chart files from such a folder into the chart folder, with their questions and reports.
void RunBackupChartFiles(QWidget* parent, bool charts_only);
void RunRestoreChartFiles(QWidget* parent);

}  // namespace hy
