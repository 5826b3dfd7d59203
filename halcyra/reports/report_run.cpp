/*
 * Runs one numbered report: it prepares the point selection of up to two charts, calls the
 * registered writer and finds out whether the report was completed. RunReport first saves the
 * program's point selection in a guard, because loading a chart's selection can change it, and the
 * guard puts it back afterwards. PrepareReportChart leaves the selected points, their counts and
 * the superimposition result in the shared ReportState. The functions that select, drop or exclude
 * points change those selections and keep the caller's count in step.
 */
#include "halcyra/reports/report_run.h"

#include <exception>
#include <stdexcept>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/reports/ashtkoot.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/reports/report_buffer.h"

namespace hy {

namespace {

// Indexed by report number, with a blank entry at 0. ReportName accepts numbers up to kReportCount
// + 2, so the list needs an entry for each of them.
constexpr const char* kReportNames[] = {
    "",
    "Chart Analysis",    "Rulerships",       "Horary",             "Aspects List",    "Sorted Aspects",
    "Aspects Analysis",  "Chart Point Sort", "Sensitive Points",   "MidPoint Listing", "MidPoint Axes",
    "MidPoint Trees",    "MidPoint Modes",   "Arabic Parts",       "Star Aspects",    "Star Parans",
    "Planetary Nodes",   "Asteroids",        "Extra Bodies",       "MWA",             "Difference Listing",
    "Extra Ring Points", "Ashtkoot Summary", "Ashtkoot Detailed"};

bool IsMidpointReport(int n) { return n == 9 || n == 10 || n == 11 || n == 12 || n == 19 || n == 20; }

// The opposite points and the partners that drop them.
constexpr int kOpposites[9][2] = {{2, 3}, {21, 20}, {39, 22}, {40, 23}, {41, 24}, {42, 25}, {43, 37}, {44, 38}, {46, 45}};

// Two entries are filled in advance; an empty entry is what HasReportWriter reports as no writer.
std::array<ReportWriter, kReportCount + 3>& Writers() {
  static std::array<ReportWriter, kReportCount + 3> writers = [] {
    std::array<ReportWriter, kReportCount + 3> w{};
    w[1] = &ChartAnalysisReport;
    w[8] = &SensitivePointsReport;
    return w;
  }();
  return writers;
}

}  // namespace

void RegisterReportWriter(int number, ReportWriter writer) {
  if (number >= 1 && number <= kReportCount + 2) Writers()[number] = std::move(writer);
}

bool HasReportWriter(int number) { return number >= 1 && number <= kReportCount + 2 && Writers()[number]; }

std::string ReportName(int number) {
  if (number < 1 || number > kReportCount + 2) return {};
  return kReportNames[number];
}

ReportState& Reports() {
  static ReportState state;
  return state;
}

void ResetReportState() {
  Reports() = ReportState{};
  AshtkootChartData() = AshtkootChartTable{};
  ChosenChartCount() = 0;
}

ReportPointsGuard::ReportPointsGuard() : saved_selection(PointSelections().DisplayedPoints) {}

// Covers exits by exception as well. After RunReport's own call it restores the same saved value
// again, which does no harm.
ReportPointsGuard::~ReportPointsGuard() { RestoreReportPoints(*this); }

void RestoreReportPoints(ReportPointsGuard& guard) {
  // The program's own selection comes back whatever file a chart of the run read.
  PointSelections().DisplayedPoints = guard.saved_selection;
  guard.saved_point_file.clear();
}

void PrepareReportChart(ReportPointsGuard& guard, bool midpoint_kind) {
  ReportState& r = Reports();
  r.SuperimposeAngle = 0.0;
  const int slots[3] = {0, CurrentChart(), r.SecondChart};
  for (int chart = 1; chart <= 2; ++chart) {
    int slot = slots[chart];
    // Cleared before the slot is checked, so a missing chart ends with no points and a count of 0.
    r.ReportPointCount[chart] = 0;
    r.ReportPointSel[chart].fill(false);
    if (chart == 2) {
      if (slot < 1) break;
      r.AspectChartB = slot;
      if (Superimposition().Mode != 0 && IsValidSlot(CurrentChart())) {
        // Chart B is turned in a copy in the reports' work slot, so its own slot never changes. The
        // angle takes B's superimposition point onto A's base point (as the wheel turns it).
        const int base_point = Superimposition().FirstPoint >= 1 ? Superimposition().FirstPoint : 22;
        // Without a point of its own, chart B uses A's base point, which is 22 by default.
        const int own_point = Superimposition().SecondPoint >= 1 ? Superimposition().SecondPoint : base_point;
        r.SuperimposeAngle = SuperimposeRotation(slot, CurrentChart(), Superimposition().Mode, base_point, own_point);
        CopyChartSlot(slot, kReportSlot, true, false);
        slot = kReportSlot;
        r.AspectChartB = kReportSlot;
        RotateChartPositions(ChartTable(slot), r.SuperimposeAngle, NumPoints());
      }
    }
    if (!IsValidSlot(slot)) continue;
    const std::string now = LoadChartPointSelection(slot, "", guard.saved_point_file);
    if (!now.empty()) guard.saved_point_file = now;
    const ChartSlot& s = ChartTable(slot);
    const int column = s.Record.Coordinates == 2 ? 2 : 1;
    for (int p = 1; p <= NumPoints(); ++p) {
      // Midpoint reports leave out points from kFirstUserPoint on. The selection is copied now,
      // before the load for the next chart can replace it.
      bool on = !(midpoint_kind && p >= kFirstUserPoint) && PointSelections().DisplayedPoints.IsSelected(p, column);
      if (s.Longitude[p] < 0.0) on = false;
      r.ReportPointSel[chart][p] = on;
      if (on) ++r.ReportPointCount[chart];
    }
  }
}

// failed comes back true when there is no writer, when it throws a std::exception, or when it
// returns without EndReport having set Ended. Ended is cleared by InitReportFonts, not here, so
// that call has to come before the writer's rows.
void RunReport(int number, bool& failed) {
  ReportState& r = Reports();
  r.CurrentReport = number;
  failed = false;
  ReportPointsGuard guard;
  // Runs outside the try block, so an exception here reaches the caller; the guard still restores
  // the selection.
  PrepareReportChart(guard, IsMidpointReport(number));
  try {
    if (HasReportWriter(number)) Writers()[number]();
    else failed = true;
  } catch (const std::exception& e) {
    failed = true;
    ShowMessage(std::string("Unexpected error encountered during report generation.\r\n\r\n") + e.what(),
                kMbOk | kMbIconStop, "Report Error");
  }
  // A report without its end line is incomplete, whatever stopped it.
  if (!failed && !ReportLineBuffer().Ended) failed = true;
  RestoreReportPoints(guard);
}

void SelectReportPoint(int chart, int point, int& count) {
  if (chart < 1 || chart > 2 || !IsValidPointNumber(point)) return;
  if (!Reports().ReportPointSel[chart][point]) {
    Reports().ReportPointSel[chart][point] = true;
    ++count;
  }
}

// The point gives way and its partner stays; with just one of them selected nothing changes.
void DropPointIfPartnerSelected(int chart, int point, int partner, bool& dropped, int& count) {
  dropped = false;
  if (chart < 1 || chart > 2 || !IsValidPointNumber(point) || !IsValidPointNumber(partner)) return;
  auto& sel = Reports().ReportPointSel[chart];
  if (sel[point] && sel[partner]) {
    sel[point] = false;
    dropped = true;
    --count;
  }
}

// With exclude set, records in dropped which points it removed; a later call with exclude false
// puts back just those. For the pair 21 and 20, both selected, a count of 12 goes to 11 and back
// to 12. Two excluding calls in a row lose the record, since the second finds 21 gone and stores
// false.
void ExcludeOppositePoints(bool exclude, int chart, PointArray<bool>& dropped, int& count) {
  for (const auto& pair : kOpposites) {
    if (exclude) {
      bool d = false;
      DropPointIfPartnerSelected(chart, pair[0], pair[1], d, count);
      dropped[pair[0]] = d;
    } else if (dropped[pair[0]]) {
      SelectReportPoint(chart, pair[0], count);
    }
  }
}

bool IsDerivedPositionChart(int slot) {
  if (!IsValidSlot(slot)) return false;
  const ChartRecord& rec = ChartTable(slot).Record;
  const int t = rec.ChartType;
  return t == 3 || t == 6 || t == 7 || t == 16 || (t == 5 && rec.Method != 15);
}

bool IsGroupCompositeChart(int slot) {
  if (!IsValidSlot(slot)) return false;
  const ChartRecord& rec = ChartTable(slot).Record;
  // A chart accepted here also passes IsDerivedPositionChart, which turns down type 5 for method
  // 15 alone.
  return rec.ChartType == 5 && rec.Method == 14;
}

}  // namespace hy
