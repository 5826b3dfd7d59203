#pragma once
// Running a static report by number: the report charts and their point selections are prepared,
// the writer of the number runs, an error is reported, and the program's point selection and the
// charts are put back on every path.
#include <array>
#include <functional>
#include <string>

#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/point_selection.h"

namespace hy {

inline constexpr int kReportCount = 21;

// Name of report 1..23 ("" outside).
std::string ReportName(int number);

struct ReportState {
  int CurrentReport = 0;
  int SecondChart = 0;   // slot of chart B; 0: a one-chart report
  int AspectChartB = 0;  // the slot aspect reports use for chart B
  double SuperimposeAngle = 0.0;
  // [chart 1..2][point 1..100]
  std::array<PointArray<bool>, 3> ReportPointSel{};
  std::array<int, 3> ReportPointCount{};
};
ReportState& Reports();
void ResetReportState();

// A report writer; the run catches what it throws. The writers of this folder are built in;
// report writers written elsewhere register themselves by number.
using ReportWriter = std::function<void()>;
void RegisterReportWriter(int number, ReportWriter writer);
bool HasReportWriter(int number);

// Runs report `number` into the report line buffer. `failed` is true when no writer owns the
// number, when the writer stopped on an error (the message "Report Error" is shown) or when the
// report did not reach its end line; printing and queued jobs print only a report that did not fail.
void RunReport(int number, bool& failed);

// Undoes what PrepareReportChart changed: the program's displayed-point selection (chart B is
// turned, when superimposed, only in the reports' work slot). The destructor restores, so every
// path of a run puts the selection back.
struct ReportPointsGuard {
  ReportPointsGuard();
  ~ReportPointsGuard();
  ReportPointsGuard(const ReportPointsGuard&) = delete;
  ReportPointsGuard& operator=(const ReportPointsGuard&) = delete;

  PointSelection saved_selection;
  std::string saved_point_file;  // the point file a chart of the run read last
};

void PrepareReportChart(ReportPointsGuard& guard, bool midpoint_kind);
void RestoreReportPoints(ReportPointsGuard& guard);

void SelectReportPoint(int chart, int point, int& count);
void DropPointIfPartnerSelected(int chart, int point, int partner, bool& dropped, int& count);
// Drops (exclude true) or brings back (false) the opposite points whose partner is selected.
void ExcludeOppositePoints(bool exclude, int chart, PointArray<bool>& dropped, int& count);

bool IsDerivedPositionChart(int slot);
bool IsGroupCompositeChart(int slot);

// Report writers of this folder.
void ChartAnalysisReport();
void SensitivePointsReport();

}  // namespace hy
