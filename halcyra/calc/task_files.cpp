/*
 * Makes a user data file the current one for its kind. ApplyTaskSelections trims and checks the
 * name, then branches on the kind: point files are dealt with here through the shared selection
 * state or the chart table, while the other kinds go to callbacks that their owners registered
 * through SetTaskFileHooks. The hooks live in one shared object, so they must be registered before
 * a task step runs; a hook left empty is skipped.
 */
#include "halcyra/calc/task_files.h"

#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"

namespace hy {

namespace {

TaskFileHooks& Hooks() {
  static TaskFileHooks hooks;
  return hooks;
}

// Calling an empty std::function throws, so a hook that nobody registered is passed over instead.
template <typename F, typename... Args>
void Call(const F& f, Args&&... args) {
  if (f) f(std::forward<Args>(args)...);
}

// A task file comes from outside: its name must stay inside the kind's folder.
bool IsBareFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

// The name becomes current only when its file could be read, so the name in force always says
// which selection is in force.
void ReadSelection(const std::string& path, const std::string& name, PointSelection& selection,
                   std::string& file_name) {
  bool failed = false;
  ReadPointFile(path, selection, true, failed);
  if (!failed) file_name = name;
}

// A negative sub-kind is a chart id with its sign turned (-7 is chart 7); 0, 1 and 8 pick one of
// the program's own selections.
void ApplyPointFile(int sub_kind, const std::string& extension, const std::string& name) {
  PointSelectionState& state = PointSelections();
  const std::string path = FolderPath(kFolderPointsColors) + name + extension;
  if (sub_kind < 0) {
    // A chart that no longer exists must not take over (and clear) a list slot.
    const int chart_id = -sub_kind;
    if (chart_id > LastChartId()) return;
    const int slot = GetChartSlot(chart_id);
    if (ChartTable(slot).ChartId != chart_id) return;
    // Only the name, cut to the column width, goes into the chart's row; the point file itself is
    // not read in this branch.
    ChartTable(slot).SelectionName = Utf8Left(name, kSelectionNameWidth);
    CallSaveChartSlot(slot, 1, 1);
    return;
  }
  switch (sub_kind) {
    case 0:
      ReadSelection(path, name, state.DisplayedPoints, state.PointFileName);
      // Runs whether or not the read succeeded.
      Call(Hooks().ClearInterpPointsApplied);
      break;
    case 1: ReadSelection(path, name, state.AspectedPoints, state.AspPntFileName); break;
    case 8: ReadSelection(path, name, state.TransitingPoints, state.WheelTransitFileName); break;
    default: break;
  }
}

}  // namespace

void SetTaskFileHooks(TaskFileHooks hooks) { Hooks() = std::move(hooks); }

void ApplyTaskSelections(int kind, int sub_kind, const std::string& extension, const std::string& raw_name) {
  // Trimming comes before the check, so a name of blanks only turns empty and is refused.
  const std::string name = TrimBlanks(raw_name);
  if (!IsBareFileName(name) || extension.find('/') != std::string::npos) return;
  TaskFileHooks& h = Hooks();
  switch (kind) {
    case kFileKindPoints:
      ApplyPointFile(sub_kind, extension, name);
      break;
    case kFileKindAspects:
    case kFileKindAspectsNoLoad:
      // Aspect kinds run one above the sub-kind: 0 becomes 1 and 2 becomes 3. Only
      // kFileKindAspects with sub-kind 0 asks for the set to be loaded.
      if (sub_kind == 0) Call(h.SetAspectFile, name, 1, kind == kFileKindAspects);
      else if (sub_kind >= 1 && sub_kind <= 3) Call(h.SetAspectFile, name, sub_kind + 1, false);
      break;
    case kFileKindColours: {
      // Keeps the index inside the six entries of kColourCounts.
      if (sub_kind < 0 || sub_kind > 5) break;
      static constexpr int kColourCounts[] = {14, 12, 0, 26, 0, 0};
      // The number of points is known only at run time, so the table's entry for sub-kind 2 is
      // never used.
      const int count = sub_kind == 2 ? NumPoints() : kColourCounts[sub_kind];
      Call(h.ReadColourFile, sub_kind, name, FileKindFolder(kind) + name + extension, count);
      if (sub_kind == 3) Call(h.BuildAspectIndex);
      break;
    }
    case kFileKindWheel:
      Call(h.SetWheelDesignFile, name + extension);
      break;
    case kFileKindDial:
      Call(h.SetDialDesignFile, FolderPath(kFolderWheelsDials) + name + extension);
      break;
    case kFileKindInterpretations:
      if (sub_kind < 1 || sub_kind > 12) break;
      // The name is set first because the path is worked out from it.
      Call(h.SetInterpretationFile, sub_kind, name);
      Call(h.InterpFilePath);
      break;
    case kFileKindCharts:
    case kFileKindChartDialogs:
      Call(h.SetChartFile, name, extension);
      break;
    case kFileKindPlaces:
      Call(h.SetPlaceFile, name);
      Call(h.LoadPlaceFile);
      break;
    case kFileKindArabicParts:
    case kFileKindAsteroids:
    case kFileKindFixedStars:
    case kFileKindExtraBodies:
    case kFileKindExtraRing:
      // The engine's own copies of the old file go too, so the next chart reads the new one.
      if (kind == kFileKindFixedStars) {
        ExtraPointCache().Stars.clear();
        ExtraPointCache().StarFile.clear();
      }
      // A count of zero discards the bodies held so far, before the owner learns the new name.
      if (kind == kFileKindExtraBodies) ExtraBodies().Count = 0;
      Call(h.SetDataFile, kind, name);
      break;
    default:
      break;
  }
}

}  // namespace hy
