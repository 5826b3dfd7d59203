/*
 * Holds which points are displayed, aspected and transiting, and moves these selections between
 * memory, files and inline texts. A selection has two flag columns, -1 for on and 0 for off, with
 * a count for each that must be kept in step. Files store the geocentric column alone; on reading,
 * SelectPoint derives the heliocentric one, and SetDefaultPointSelection then switches on the user
 * points in use. The last part reads and writes the fixed-size records that describe user points
 * and extra ring points.
 */
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/points_files.h"

#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "platform/file_io.h"
#include "platform/record_io.h"

namespace hy {
namespace {

// Stands on both sides of an inline list, as in "~|0305~|", which selects points 3 and 5.
constexpr std::string_view kInlineMark = "~|";

std::unique_ptr<PointSelectionState>& Holder() {
  static std::unique_ptr<PointSelectionState> state = std::make_unique<PointSelectionState>();
  return state;
}

PointEditorHooks& Hooks() {
  static PointEditorHooks hooks;
  return hooks;
}

std::string Trimmed(std::string_view text) {
  // The text is cut at the first NUL before trimming, so spaces in front of the NUL go too.
  const auto nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

std::string RightTrimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// Marks a selected point, column 1 and the heliocentric column by its rule: points that have no
// heliocentric position (the Moon, the nodes, the Part of Fortune, the Black Moon, Selena) stay
// off; a selected Sun stands for the Earth. A flag already set is not counted again.
void SelectPoint(PointSelection& selection, int point) {
  auto& flags = selection.Flags;
  // The count is raised before the flag is set, as the old flag tells whether the point is new.
  // The heliocentric flags cleared below are not taken off their count, so callers clear the
  // point's flags first.
  if (flags[point][kGeoColumn] == 0) ++selection.GeoCount;
  flags[point][kGeoColumn] = -1;
  switch (point) {
    case ChartPoint::kMoon:
    case ChartPoint::kNorthNode:
    case ChartPoint::kSouthNode:
    case ChartPoint::kPartOfFortune:
    case ChartPoint::kBlackMoon:
    case ChartPoint::kSelena:
      flags[point][kHelioColumn] = 0;
      break;
    case ChartPoint::kSun:
      flags[point][kHelioColumn] = 0;
      // The Earth may already be on by itself; the check keeps Sun and Earth together from
      // counting as two heliocentric points.
      if (flags[ChartPoint::kEarth][kHelioColumn] == 0) {
        flags[ChartPoint::kEarth][kHelioColumn] = -1;
        ++selection.HelioCount;
      }
      break;
    default:
      if (flags[point][kHelioColumn] == 0) ++selection.HelioCount;
      flags[point][kHelioColumn] = -1;
      break;
  }
}

// Counts points in use only; flags left above NumPoints do not matter.
void Recount(PointSelection& selection) {
  selection.GeoCount = 0;
  selection.HelioCount = 0;
  for (int p = 1; p <= NumPoints(); ++p) {
    if (selection.Flags[p][kGeoColumn] != 0) ++selection.GeoCount;
    if (selection.Flags[p][kHelioColumn] != 0) ++selection.HelioCount;
  }
}

std::string PointsFolder() { return FolderPath(kFolderPointsColors); }

}  // namespace

PointSelectionState& PointSelections() { return *Holder(); }
// References obtained from PointSelections before this call are no longer valid.
void ResetPointSelections() { Holder() = std::make_unique<PointSelectionState>(); }

bool IsInlinePointList(std::string_view text) { return text.find(kInlineMark) != std::string_view::npos; }

// Replaces the flags of all points in use, user points included, so a user point is on only if the
// list names it. A text without the mark leaves the selection as it was. "~|0305~|" gives a count
// of 2 in both columns: Sun and Mercury in the first, Earth and Mercury in the heliocentric one.
void ReadInlinePointList(std::string_view text, PointSelection& selection) {
  const auto start = text.find(kInlineMark);
  if (start == std::string_view::npos) return;
  std::string_view list = text.substr(start + kInlineMark.size());
  // The closing mark may be missing; the list then runs to the end of the text.
  const auto end = list.find(kInlineMark);
  if (end != std::string_view::npos) list = list.substr(0, end);

  for (int p = 1; p <= NumPoints(); ++p) {
    selection.Flags[p][kGeoColumn] = 0;
    selection.Flags[p][kHelioColumn] = 0;
  }
  selection.GeoCount = 0;
  selection.HelioCount = 0;
  // Reads in steps of two, so a bad pair is skipped without shifting those after it, and a single
  // character at the end is ignored.
  for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
    const char hi = list[i];
    const char lo = list[i + 1];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') continue;
    const int point = (hi - '0') * 10 + (lo - '0');
    // A number from outside never becomes an index; points not in use cannot be shown.
    if (point < 1 || point > NumPoints()) continue;
    SelectPoint(selection, point);
  }
}

// `name` is a full path or a text holding an inline list. A file that is empty or cannot be opened
// leaves the selection untouched and sets empty_or_failed; an inline list returns before that flag
// is written, so the caller must give it a value first.
void ReadPointFile(const std::string& name, PointSelection& selection, bool warn_if_empty,
                   bool& empty_or_failed) {
  if (IsInlinePointList(name)) {
    ReadInlinePointList(name, selection);
    return;
  }
  empty_or_failed = false;
  // Read-only: a missing selection file is reported, never created.
  FileHandle file = OpenFileChecked(name, kOpenTextRead);
  if (!file.IsOpen()) {
    empty_or_failed = true;
    return;
  }
  const std::int64_t size = file.Size();
  if (size <= 0) {
    empty_or_failed = true;
    if (warn_if_empty) {
      ShowMessage("Point file " + name +
                      " is empty. Your previous point selection will remain in effect until you edit "
                      "this file or select another file which is not empty.",
                  kMbIconExclamation, "Empty File");
    }
    return;
  }
  const std::string bytes = file.Read(static_cast<std::size_t>(size));
  file.Close();

  selection.GeoCount = 0;
  selection.HelioCount = 0;
  for (int n = 1; n <= NumPoints(); ++n) {
    // The two-byte flag follows the name within record n. The stored name is not looked at: the
    // position alone decides which point is meant.
    const std::size_t at = (n - 1) * kPointFileRecordSize + kPointFileNameWidth;
    bool selected = false;
    // A file with fewer records than points in use leaves the remaining points off.
    if (at + 2 <= bytes.size()) {
      RecordReader in(std::string_view(bytes).substr(at, 2));
      selected = in.I16() == -1;
    }
    if (selected) {
      // Counted afresh: flags left from the previous selection must not hide this one.
      selection.Flags[n][kGeoColumn] = 0;
      selection.Flags[n][kHelioColumn] = 0;
      SelectPoint(selection, n);
    } else {
      // The Earth (2) is read before the Sun (3), so this never undoes the Sun's mark.
      selection.Flags[n][kGeoColumn] = 0;
      selection.Flags[n][kHelioColumn] = 0;
    }
  }
  // Whatever the file says of user points is overridden here: those in use are all switched on.
  SetDefaultPointSelection(0, selection);
}

// Each of the three selections has its own file name and extension. `failed` is not used, so a
// file that is missing or empty leaves its selection as it stands.
void LoadStandardPointFiles() {
  auto& state = PointSelections();
  bool failed = false;
  ReadPointFile(PointsFolder() + RightTrimmed(state.PointFileName) + ".pts", state.DisplayedPoints, false, failed);
  ReadPointFile(PointsFolder() + RightTrimmed(state.AspPntFileName) + ".adp", state.AspectedPoints, false, failed);
  ReadPointFile(PointsFolder() + RightTrimmed(state.WheelTransitFileName) + ".trp", state.TransitingPoints, false,
                failed);
}

// Loads the displayed points a chart asks for. The override goes before the chart's own name, and
// a chart without a name gets the standard file. The result is the name asked for, even if its
// file could not be read; it is empty for an invalid slot, for a name already in force and when
// the standard file was used.
std::string LoadChartPointSelection(int slot, const std::string& override_name,
                                    const std::string& name_in_force) {
  if (!IsValidSlot(slot)) return {};
  std::string name = Trimmed(ChartTable(slot).SelectionName);
  if (!override_name.empty()) name = override_name;
  // Compared before any file is opened, so redrawing with the same selection reads nothing and
  // repeats no warning.
  if (name == name_in_force) return {};
  auto& state = PointSelections();
  const std::string file = name.empty() ? RightTrimmed(state.PointFileName) : name;
  bool failed = false;
  // An inline list passes through here as well: ReadInlinePointList starts at the mark, so the
  // folder in front and the extension behind do no harm.
  ReadPointFile(PointsFolder() + file + ".pts", state.DisplayedPoints, true, failed);
  return name;
}

bool WritePointFile(const std::string& path, const PointSelection& selection) {
  RecordWriter out;
  for (int n = 1; n <= NumPoints(); ++n) {
    out.FixedText(PointName(n), kPointFileNameWidth);
    // The heliocentric column is not stored, since reading derives it from this flag.
    out.I16(selection.Flags[n][kGeoColumn] == -1 ? -1 : 0);
  }
  return WriteFileAtomically(path, out.data());
}

// Sorts points 1 to 50 into the two lists, each point into exactly one. If the file cannot be
// read, all of them go into `off`. User points are left out, as reading a selection switches them
// on anyway.
void ReadPointFileForEditor(const std::string& path, std::vector<int>& on, std::vector<int>& off) {
  on.clear();
  off.clear();
  const std::optional<std::string> bytes = ReadWholeFile(path);
  for (int n = 1; n <= kFixedPointCount; ++n) {
    const std::size_t at = (n - 1) * kPointFileRecordSize + kPointFileNameWidth;
    bool selected = false;
    if (bytes && at + 2 <= bytes->size()) {
      RecordReader in(std::string_view(*bytes).substr(at, 2));
      selected = in.I16() == -1;
    }
    (selected ? on : off).push_back(n);
  }
}

void SetPointEditorHooks(PointEditorHooks hooks) { Hooks() = std::move(hooks); }
const PointEditorHooks& CurrentPointEditorHooks() { return Hooks(); }

int& CurrentFileSubKind() {
  static int sub_kind = 0;
  return sub_kind;
}

void EditPointFile(const std::string& path, const std::string& base_name) {
  // Set before the hook runs, so the editor finds the name of its file when it opens.
  PointSelections().EditedFileName = base_name;
  if (Hooks().ShowPointEditor) Hooks().ShowPointEditor(path);
}

// Writes the current displayed points as the start of a new file, then opens the editor on it.
// Sub-kinds 5, 6, 7 and those above 9 go to the other editor with no file written here; 8 and 9
// take the ordinary way.
void CreatePointFile(const std::string& path, const std::string& base_name) {
  const int sub_kind = CurrentFileSubKind();
  auto& hooks = Hooks();
  if (sub_kind == 5 || sub_kind == 6 || sub_kind == 7 || sub_kind > 9) {
    if (hooks.HideCreateDialog) hooks.HideCreateDialog();
    PointSelections().EditedFileName = base_name;
    if (hooks.ShowExtraPointEditor) hooks.ShowExtraPointEditor();
    return;
  }
  WritePointFile(path, PointSelections().DisplayedPoints);  // a failed write leaves the editor empty
  if (hooks.HideCreateDialog) hooks.HideCreateDialog();
  PointSelections().EditedFileName = base_name;
  if (hooks.ShowPointEditor) hooks.ShowPointEditor(path);
}

void IntersectPointSelection(PointSelection& selection, const PointSelection& other) {
  for (int p = 1; p <= NumPoints(); ++p) {
    for (int column : {kGeoColumn, kHelioColumn}) {
      // A point stays on only if it is on in both; `other` must hold exactly -1.
      if (selection.Flags[p][column] != 0 && other.Flags[p][column] != -1) {
        selection.Flags[p][column] = 0;
        if (column == kGeoColumn) {
          // The counts are kept here step by step because SetDefaultPointSelection returns without
          // recounting when there are no user points.
          --selection.GeoCount;
        } else {
          --selection.HelioCount;
        }
      }
    }
  }
  // Switches the user points in use on again, in both columns, even if the loop has just removed
  // them.
  SetDefaultPointSelection(0, selection);
}

// Mode 0 switches on the user points in use; another mode switches off all entries up to
// kMaxPoints, including those beyond the present count, so none reappears when the count grows.
void SetDefaultPointSelection(int mode, PointSelection& selection) {
  if (mode == 0) {
    // With no user points there is nothing to set, and the counts kept by the caller stand.
    if (NumPoints() == kFixedPointCount) return;
    for (int p = kFirstUserPoint; p <= NumPoints(); ++p) {
      selection.Flags[p][kGeoColumn] = -1;
      selection.Flags[p][kHelioColumn] = -1;
    }
  } else {
    for (int p = kFirstUserPoint; p <= kMaxPoints; ++p) {
      selection.Flags[p][kGeoColumn] = 0;
      selection.Flags[p][kHelioColumn] = 0;
    }
  }
  // The loops above write flags without counting, so both counts are taken again from the flags.
  Recount(selection);
}

// ---------------------------------------------------------------------------------------------

std::string_view UserPointTypeText(int code) {
  switch (code) {
    case UserPointType::kNode: return "Node";
    case UserPointType::kPoint: return "Point";
    case UserPointType::kMidpoint: return "Midpoint";
    case UserPointType::kFixedPosition: return "Fixed Position";
    case UserPointType::kFixedStar: return "Fixed Star";
    case UserPointType::kArabicPart: return "Arabic Part";
    case UserPointType::kAsteroid: return "Asteroid";
    case UserPointType::kExtraBody: return "Extra Body";
    case UserPointType::kPriorLunarPhase: return "Prior Lunar Phase";
    case UserPointType::kPriorEclipse: return "Prior Eclipse";
    default: return {};
  }
}

// Fields follow each other with no tags, so their order and widths are the file format. They must
// stay the same as in ReadUserPointRecord, or each later field and record is read from the wrong
// place.
void WriteUserPointRecord(RecordWriter& out, const UserPointRecord& value) {
  out.I16(value.PointType);
  out.I16(value.Param1);
  out.I16(value.Param2);
  out.Double(value.FixedLongitude);
  out.FixedText(value.DataFile, 80);
  out.FixedText(value.Name, 24);
  out.FixedText(value.Abbreviation, 7);
  out.FixedText(value.Symbol, 3);
  out.FixedText(value.SymbolFont, 40);
  out.U32(value.SymbolColour);
}

void ReadUserPointRecord(RecordReader& in, UserPointRecord& out) {
  out.PointType = in.I16();
  out.Param1 = in.I16();
  out.Param2 = in.I16();
  out.FixedLongitude = in.Double();
  out.DataFile = in.FixedText(80);
  out.Name = in.FixedText(24);
  out.Abbreviation = in.FixedText(7);
  out.Symbol = in.FixedText(3);
  out.SymbolFont = in.FixedText(40);
  out.SymbolColour = in.U32();
}

namespace {
// Reads at most max_records records and ignores the rest. A missing, unreadable or damaged file
// gives nullopt, while a readable file shorter than one record gives an empty list, so callers can
// tell "no points" from "not read".
std::optional<std::vector<UserPointRecord>> ReadPointRecords(const std::string& path, int max_records) {
  std::string error;
  const std::optional<std::string> bytes = ReadWholeFile(path, &error);
  if (!bytes) {
    // A missing file is no news; one that is there but cannot be read is said, once a run (the
    // wheels read these files at every drawing).
    static std::set<std::string> told;
    // Existence is tested first, so a missing path is not noted as told and can still be reported
    // if an unreadable file turns up there later.
    if (FileExists(path) && told.insert(path).second) {
      ShowMessage("The points file " + path + " cannot be read (" + error + "). It is left as it was.",
                  kMbIconExclamation, "Halcyra");
    }
    return std::nullopt;
  }
  // A file with a record no point can be is refused whole, and said once a run for each fault (the
  // wheels read these files at every drawing).
  auto refuse = [&](const std::string& why) -> std::optional<std::vector<UserPointRecord>> {
    static std::set<std::string> told;
    // The key joins path and reason, so a different fault in the same file is still reported.
    if (told.insert(path + '\n' + why).second) {
      ShowMessage("The points file " + path + " is damaged: " + why +
                      "\r\n\r\nNo points have been read from it, and the file has not been changed.",
                  kMbIconExclamation, "Damaged File");
    }
    return std::nullopt;
  };
  // The file holds whole records only: a piece at its end shorter than a record is no point and is
  // left out, so the records before it are all read.
  std::vector<UserPointRecord> records;
  RecordReader in(*bytes);
  while (in.remaining() >= kUserPointRecordSize && static_cast<int>(records.size()) < max_records) {
    UserPointRecord record;
    ReadUserPointRecord(in, record);
    // Refuses infinities as well as NaN. The record is not in the list yet, hence the + 1: with
    // two good records before it, the message names point 3.
    if (!std::isfinite(record.FixedLongitude)) {
      return refuse("the fixed longitude of point " + std::to_string(records.size() + 1) + " is not a number.");
    }
    records.push_back(std::move(record));
  }
  return records;
}
}  // namespace

std::optional<std::vector<UserPointRecord>> ReadUserPointFile(const std::string& path) {
  return ReadPointRecords(path, kMaxUserPoints);
}

std::optional<std::vector<UserPointRecord>> ReadExtraRingPointFile(const std::string& path) {
  return ReadPointRecords(path, kMaxExtraRingPoints);
}

// Writes from entry 0 on. A list from BuildPointDescriptions, whose entry 0 is unused, would put a
// blank record first and shift the others by one.
bool WriteUserPointFile(const std::string& path, const std::vector<UserPointRecord>& records) {
  RecordWriter out;
  for (const auto& record : records) WriteUserPointRecord(out, record);
  return WriteFileAtomically(path, out.data());
}

}  // namespace hy
