#include "halcyra/chartfiles/ui/chart_listing_print.h"

#include <QPrintDialog>
#include <QPrinter>

#include "halcyra/chartfiles/chart_listing.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/foundation/message_box.h"

namespace hy {

void PrintChartListingToPrinter(QWidget* parent, int kind, const std::string& path, const ChartFileList& list,
                                const std::vector<int>& positions) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle("Print Chart Details Listing");
  if (dialog.exec() != QDialog::Accepted) return;
  const ChartSaveState& s = ChartSaving();
  if (PrintChartListing(printer, kind, path, list, positions, s.ChartFileName + s.ChartFileExt) == 0) {
    ShowMessage("The chart file " + path + " could not be opened for the listing.", kMbIconExclamation, "Halcyra");
  }
}

}  // namespace hy
