#pragma once
// Puts the chart-entry window and the program-wide tables it writes back to their start, for the
// tests that drive the window.
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/date_parse.h"

namespace hy::test {

inline void ResetChartEntryState() {
  ResetChartEntryWindow();
  ResetChartTable();
  ResetChartList();
  ResetOpenChartFiles();
  ResetChartSaving();
  ResetRememberedPlaces();
  DefaultPlace() = PlaceRecord{};
  LoadDefaultPlace();
  ChartEntryWindowHooks() = {};
  DriverOptions() = DriverSettings{};
  ResetCalcSettings();
  ResetDateSettings();
  EditedChart() = 0;
  EntryEvents().clear();
}

}  // namespace hy::test
