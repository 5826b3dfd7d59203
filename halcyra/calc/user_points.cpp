/*
 * Clears and fills the positions of the user-defined points in the chart slots. Loading first
 * clears the listed charts, then fetches the records once and calculates each record for each
 * chart. Both passes resolve list entries the same way and stop at the first 0. The hooks, point
 * names and point selection are shared by the program, not kept per chart.
 */
#include "halcyra/calc/user_points.h"

#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/folder_table.h"

namespace hy {

namespace {

// Built on first use, so hooks can be set even during static initialisation.
UserPointHooks& Hooks() {
  static UserPointHooks hooks;
  return hooks;
}

// The slot of a list entry, 0 when it is to be skipped.
int ResolveSlot(int entry, float list_mode) {
  // Outside mode 0 the entry's own value is ignored, so every nonzero entry resolves to the same
  // selected chart.
  if (list_mode == 0.0f) return IsValidSlot(entry) ? entry : 0;
  int chart_id = 0;
  if (!Hooks().GetSelectedChart || !Hooks().GetSelectedChart(chart_id)) return 0;
  return GetChartSlot(chart_id);
}

}  // namespace

void SetUserPointHooks(UserPointHooks hooks) { Hooks() = std::move(hooks); }
const UserPointHooks& CurrentUserPointHooks() { return Hooks(); }

void ClearUserPointPositions(const std::vector<int>& chart_list, float list_mode) {
  for (int entry : chart_list) {
    if (entry == 0) break;
    const int slot_number = ResolveSlot(entry, list_mode);
    if (slot_number == 0) continue;
    ChartSlot& s = ChartTable(slot_number);
    // Runs to the highest possible point, not just those in use, so nothing remains from an
    // earlier, longer file.
    for (int p = kFirstUserPoint; p <= kMaxPoints; ++p) {
      s.Longitude[p] = s.Latitude[p] = s.Distance[p] = 0;
      s.LongitudeSpeed[p] = s.LatitudeSpeed[p] = s.DistanceSpeed[p] = 0;
      s.Declination[p] = s.RightAscension[p] = 0;
    }
  }
  SetDefaultPointSelection(-1, PointSelections().DisplayedPoints);
}

// The records of the user-defined points in force; none when only the standard points are in use.
static std::vector<UserPointRecord> LoadedUserPointRecords() {
  std::vector<UserPointRecord> records;
  if (NumPoints() == kFixedPointCount) return records;
  const std::string path = FolderPath(kFolderPointsColors) + PointSelections().UDPFileName + ".ptu";
  // A set hook replaces direct reading altogether; a failed direct read leaves the list empty.
  if (Hooks().LoadAsteroidList) {
    records = Hooks().LoadAsteroidList(path);
  } else if (auto read = ReadUserPointFile(path)) {
    records = std::move(*read);
  }
  return records;
}

bool UserPointsIncludeNonStandard() {
  for (const UserPointRecord& r : LoadedUserPointRecords())
    if (r.PointType > 0) return true;
  return false;
}

void LoadUserDefinedPoints(const std::vector<int>& chart_list, float list_mode) {
  // Comes before the check for records, so charts hold zeros when there are none.
  ClearUserPointPositions(chart_list, list_mode);
  const std::vector<UserPointRecord> records = LoadedUserPointRecords();
  if (records.empty()) return;
  for (int entry : chart_list) {
    if (entry == 0) break;
    const int slot_number = ResolveSlot(entry, list_mode);
    if (slot_number == 0) continue;
    // Records beyond kMaxUserPoints are ignored.
    for (std::size_t k = 0; k < records.size() && k < static_cast<std::size_t>(kMaxUserPoints); ++k) {
      // Record 0 takes the first number after the fixed points, 51, and record 2 takes 53.
      const int p = kFixedPointCount + 1 + static_cast<int>(k);
      BodyPosition pos;
      CalcUserPointPosition(slot_number, records[k], pos);
      ChartSlot& s = ChartTable(slot_number);
      s.Longitude[p] = pos.Longitude;
      s.Latitude[p] = pos.Latitude;
      s.Distance[p] = pos.Distance;
      s.LongitudeSpeed[p] = pos.LongitudeSpeed;
      s.LatitudeSpeed[p] = pos.LatitudeSpeed;
      s.DistanceSpeed[p] = pos.DistanceSpeed;
      s.RetroFlag[p] = pos.LongitudeSpeed < 0;
      // Works from the slot, so the ecliptic position must already be stored there.
      CalcEquatorialPositions(s, s.Obliquity, s.ZodiacOffset, p, p);
      PointNameState().PointLongNames[p] = records[k].Name;
      PointNameState().PointNames[p] = records[k].Name;
      if (Hooks().SetPointGlyph) Hooks().SetPointGlyph(p, records[k].Symbol);
    }
  }
  SetDefaultPointSelection(0, PointSelections().DisplayedPoints);
}

}  // namespace hy
