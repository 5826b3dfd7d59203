#pragma once
// Point selections: which chart points a wheel, list or report shows, one column of flags for
// geocentric charts and one for heliocentric charts. Read from point-selection files (22-byte
// records: a 20-character name and a 16-bit selected flag, record n for point n) or from an
// inline list ("title~|010305~|" selects the Moon, the Sun and Mercury). Also the file of the
// user-defined points 51 and up.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halcyra/calc/chart_record.h"

namespace hy {

constexpr int kGeoColumn = 1;
constexpr int kHelioColumn = 2;
constexpr std::size_t kPointFileRecordSize = 22;
constexpr std::size_t kPointFileNameWidth = 20;

struct PointSelection {
  // Flags[point][column]: -1 selected, 0 not; point 1..100, column 1 geocentric, 2 heliocentric.
  std::array<std::array<std::int16_t, 3>, kMaxPoints + 1> Flags{};
  std::int16_t GeoCount = 0;
  std::int16_t HelioCount = 0;

  // Column by the chart's coordinate code (1 geocentric, 2 heliocentric); false out of range.
  bool IsSelected(int point, int column) const {
    return IsValidPointNumber(point) && (column == 1 || column == 2) && Flags[point][column] != 0;
  }
  void Set(int point, int column, bool on) {
    if (IsValidPointNumber(point) && (column == 1 || column == 2)) Flags[point][column] = on ? -1 : 0;
  }
  bool operator==(const PointSelection&) const = default;
};

// The program-wide selections and the settings that name their files (names without folder or
// extension; the main settings reader sets them).
struct PointSelectionState {
  PointSelection DisplayedPoints;
  PointSelection AspectedPoints;
  PointSelection TransitingPoints;
  std::string PointFileName = "plan&ch";
  std::string AspPntFileName = "all";
  std::string WheelTransitFileName = "allpoint";
  std::string UDPFileName = "none";
  std::string EditedFileName;  // the selection the editor is about to edit
};
PointSelectionState& PointSelections();
void ResetPointSelections();

// True when the text is an inline point list (holds "~|").
bool IsInlinePointList(std::string_view text);

// Reads a point-selection file (full path) or an inline list into `selection`. A file that cannot
// be opened (its own message) or is empty (a message when `warn_if_empty`) leaves the selection
// as it was and sets `empty_or_failed`. A file shorter than NumPoints records leaves the missing
// points unselected. User-defined points in use are switched on afterwards.
void ReadPointFile(const std::string& name, PointSelection& selection, bool warn_if_empty,
                   bool& empty_or_failed);
// The inline form: only the listed points are selected. Pairs that are not two digits, and
// numbers outside 1..NumPoints, are skipped; a point listed twice counts once.
void ReadInlinePointList(std::string_view text, PointSelection& selection);

// Loads the displayed, aspected and transiting points from their settings, silently.
void LoadStandardPointFiles();

// Makes the chart's own selection (or `override_name`) the displayed one when it differs from
// `name_in_force`; returns the name now in force, or "" when nothing was read. The slot is not
// changed.
std::string LoadChartPointSelection(int slot, const std::string& override_name,
                                    const std::string& name_in_force);

// Writes a point-selection file of NumPoints records from the displayed points (names from
// PointNames). False when it could not be written; an existing file is replaced atomically.
bool WritePointFile(const std::string& path, const PointSelection& selection);

// The selection editor's two lists for points 1..50 (always 50): selected and unselected point
// numbers in point order. A file that cannot be read gives every point unselected.
void ReadPointFileForEditor(const std::string& path, std::vector<int>& on, std::vector<int>& off);

// The windows register these; unset they do nothing.
struct PointEditorHooks {
  std::function<void()> HideCreateDialog;
  std::function<void(const std::string& path)> ShowPointEditor;  // modal point-selection editor
  std::function<void()> ShowExtraPointEditor;                      // modal extra-point editor
};
void SetPointEditorHooks(PointEditorHooks hooks);

// The file dialogs' current sub-kind for point selections (5, 6, 7 and above 9 are extra-point
// selections, another format).
int& CurrentFileSubKind();

// Opens the point-selection editor on an existing file (`base_name` shown as its name).
void EditPointFile(const std::string& path, const std::string& base_name);

// Creates a new point-selection file from the displayed points and opens the editor on it, or
// opens the extra-point editor for the extra sub-kinds.
void CreatePointFile(const std::string& path, const std::string& base_name);

// Clears in `selection` what `other` does not select, then switches on the user points in use.
void IntersectPointSelection(PointSelection& selection, const PointSelection& other);
// Mode 0: user-defined points 51..NumPoints on in both columns (nothing at all when there are
// none); any other mode: 51..100 off. Then both counts are recounted.
void SetDefaultPointSelection(int mode, PointSelection& selection);

// ---------------------------------------------------------------------------------------------
// User-defined points file (".ptu"): 172-byte records, record k defines point 50 + k.

namespace UserPointType {
enum : std::int16_t {
  kPoint = 0,
  kMidpoint = 1,
  kFixedPosition = 2,
  kFixedStar = 3,
  kArabicPart = 4,
  kAsteroid = 5,
  kExtraBody = 6,
  kPriorLunarPhase = 7,
  kPriorEclipse = 8,
  kNode = 9,
};
}
// Caption of a type as the editor shows it; "" for an unknown code.
std::string_view UserPointTypeText(int code);

struct UserPointRecord {
  std::int16_t PointType = 0;
  std::int16_t Param1 = 0;
  std::int16_t Param2 = 0;
  double FixedLongitude = 0.0;
  std::string DataFile;      // 80
  std::string Name;          // 24
  std::string Abbreviation;  // 7
  std::string Symbol;        // 3
  std::string SymbolFont;    // 40
  std::uint32_t SymbolColour = 0;
  bool operator==(const UserPointRecord&) const = default;
};
constexpr std::size_t kUserPointRecordSize = 172;
constexpr int kMaxUserPoints = kMaxPoints - kFixedPointCount;

void WriteUserPointRecord(RecordWriter& out, const UserPointRecord& value);
void ReadUserPointRecord(RecordReader& in, UserPointRecord& out);
// All whole records of a ".ptu" file, at most 50 (a shorter piece at the end is no record); nullopt
// when it cannot be read, or (with a message) when a fixed longitude is not a finite number.
std::optional<std::vector<UserPointRecord>> ReadUserPointFile(const std::string& path);
bool WriteUserPointFile(const std::string& path, const std::vector<UserPointRecord>& records);

}  // namespace hy
