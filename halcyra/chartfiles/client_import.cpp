/*
 * Hands a natal chart read from a chart file to the client list through hooks kept in one
 * function-local static, which SetClientImportHooks must fill first: while `add` is empty,
 * CopyChartToClient returns 0 without reading the file.
 */
#include "halcyra/chartfiles/client_import.h"

#include <utility>

#include "halcyra/calc/chart_record.h"
#include "halcyra/chartfiles/save_calculated_chart.h"

namespace hy {
namespace {

ClientImportHooks& Hooks() {
  static ClientImportHooks hooks;
  return hooks;
}

}  // namespace

void SetClientImportHooks(ClientImportHooks hooks) { Hooks() = std::move(hooks); }
const ClientImportHooks& ClientImport() { return Hooks(); }

std::int32_t CopyChartToClient(const std::string& path, int record) {
  if (!Hooks().add) return 0;
  ChartRecord chart;
  std::string comment;
  EventList events;
  // Starts non-zero, so a read that never sets it counts as failed.
  int status = -1;
  ReadChartFromFile(path, record, chart, comment, events, status);
  if (status != 0 || chart.ChartType != ChartType::kNatal) return 0;
  std::string title;
  if (chart.EventType == EventType::kMale) title = "Mr.";
  if (chart.EventType == EventType::kFemale) title = "Ms.";
  return Hooks().add(title, chart.Details.Name, chart.Source, chart.Details.Moment, chart.Details.Place,
                     chart.Details.Country);
}

}  // namespace hy
