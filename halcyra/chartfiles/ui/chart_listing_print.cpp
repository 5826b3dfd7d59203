/*
 * Wraps the questions, wait cursor and reports of the user interface around printing a chart
 * listing, backing up files and restoring chart files; the work itself is done by the functions
 * called here. Printing hands a callback to the print dialog, which supplies the printer. Backup
 * and restore follow one path: pick a folder, confirm, copy, report. Leaving the folder choice
 * empty or answering anything but OK ends them before a file is touched.
 */
#include "halcyra/chartfiles/ui/chart_listing_print.h"

#include <QPrinter>

#include "halcyra/chartfiles/chart_listing.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/print_wait.h"

namespace hy {

void PrintChartListingToPrinter(QWidget* parent, int kind, const std::string& path, const ChartFileList& list,
                                const std::vector<int>& positions, const std::string& prompt) {
  PrintRequest request("ChartDB" + std::to_string(kind), "Print Chart Details Listing", prompt);
  request.document_kind = "Chart Listing";
  request.orientation = 1;
  // The callback captures the parameters by reference, so it may run only while this function is
  // still active; a copy of the request kept for later would refer to dead objects.
  request.print = [&](QPrinter& printer, int) {
    const ChartSaveState& s = ChartSaving();
    // A result of 0 is taken as a chart file that could not be opened. The callback then reports
    // it and returns false to its caller.
    if (PrintChartListing(printer, kind, path, list, positions, s.ChartFileName + s.ChartFileExt) == 0) {
      ShowMessage("The chart file " + path + " could not be opened for the listing.", kMbIconExclamation, "Halcyra");
      return false;
    }
    return true;
  };
  ShowPrintDialog(parent, request);
}

}  // namespace hy

#include <QApplication>

#include "halcyra/chartfiles/chart_email.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/file_dialogs.h"

namespace hy {

void RunBackupChartFiles(QWidget* parent, bool charts_only) {
  const std::string target = BrowseForFolder(parent, "Select drive and folder to backup files to", 0, 0, true);
  if (target.empty()) return;
  // The source folder is fetched for the question only. BackupChartFiles gets charts_only and not
  // this path, so both must derive the same folder from the flag.
  const std::string source = BackupSourceFolder(charts_only);
  if (ShowMessage("Halcyra files in:\r\n" + source + "\r\n\r\nwill be copied to:\r\n" + target +
                      "\r\n\r\nDo you wish to proceed?",
                  kMbOkCancel | kMbIconQuestion, "Halcyra") != kIdOk) {
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int copied = 0;
  const bool ok = BackupChartFiles(charts_only, target, copied);
  // Qt stacks override cursors, so each set needs its restore. It comes before the report so that
  // the message box appears with the normal pointer.
  QApplication::restoreOverrideCursor();
  // The files are copied one by one by our own copy, which has no system return code to quote.
  ShowMessage(ok ? "Files were successfully backed up." : "Unable to back up files to this location.",
              kMbIconInformation, "Halcyra");
}

void RunRestoreChartFiles(QWidget* parent) {
  const std::string source = BrowseForFolder(parent, "Select drive and folder to restore chart files from", 0, 0, false);
  if (source.empty()) return;
  if (ShowMessage("Halcyra chart files will be copied from " + source + " to " + FolderPath(kFolderCharts) +
                      ".\r\n\r\nWARNING - If you have any existing chart files of the same name as those being "
                      "restored, they will be overwritten.\r\n\r\nDo you wish to proceed?",
                  kMbOkCancel | kMbIconQuestion, "Halcyra") != kIdOk) {
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The count goes into the report as it is, so a restore that returns 0 is reported as 0 files
  // and not as an error.
  const int count = RestoreChartFiles(source);
  QApplication::restoreOverrideCursor();
  ShowMessage(std::to_string(count) + " chart files were restored.", kMbIconInformation, "Halcyra");
}

}  // namespace hy
