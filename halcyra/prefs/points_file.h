#pragma once
// The working logic of the points editor: the candidate points of each point type, adding them to
// an extra ring points file (".pte", up to 100 points) or the user-defined points file (".ptu", up
// to 50, which become chart points 51 on), and writing the file back whole.
#include <array>
#include <string>
#include <vector>

#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/points_files.h"

namespace hy {

// One candidate of the list of available points. Texts are UTF-8; the glyph holds the characters
// of the glyph font as a record keeps them.
struct AvailablePointEntry {
  std::string Name;          // at most 24 characters
  std::string Abbreviation;  // at most 7
  std::string Glyph;         // at most 3
  int ItemValue = 0;         // PointIndex, or SubIndex * 100 + PointIndex for midpoints and nodes
  std::string ListText;      // the line the list shows (glyph codes kept as they are)
};

// The names of the prior-lunar-phase kinds 1..6 and prior-eclipse kinds 1..4.
const std::vector<std::string>& LunarPhaseKindNames();
const std::vector<std::string>& EclipseKindNames();

// Names a record from its type, indexes, longitude and source file: fills Name, Abbreviation and
// Symbol (cut to their widths). An item its source no longer has gets an empty name.
void ExtraPointName(UserPointRecord& record);

// The candidates of point type `type`; `type_files` are the source files (bare names) of the types
// 3 to 6. `failed` is set when the source of type 5 or 6 cannot be read (no candidates then).
std::vector<AvailablePointEntry> PointCandidates(int type, const std::array<std::string, 4>& type_files,
                                                 bool& failed);

// The line of a point in the list of selected points: name + "; " + abbreviation.
std::string PointListText(const UserPointRecord& record);

// The file being edited and its points, in file order.
struct PointsFileState {
  int PointsFileMode = 0;  // 0 extra ring points, 1 user-defined points
  std::vector<UserPointRecord> SelectedPoints;
  std::string EditFilePath;
  // The file was there but could not be read (its points are not in the list): saving over it is
  // asked first.
  bool FileUnread = false;

  int Limit() const { return PointsFileMode == 1 ? kMaxUserPoints : kMaxExtraRingPoints; }
  // Reads the file (a missing or unreadable file gives an empty list) and remembers its path.
  void LoadFileForEdit(const std::string& path);
  // Appends the record unless the list is full (message, true = failed) or holds the same point
  // (skipped silently). A glyph already used by a point of the same type 2 to 8 is numbered.
  bool AddPointRecord(UserPointRecord& record);
  // Gives point k (0-based) the asteroid glyph whose number or abbreviation matches its own.
  void LookupAsteroidGlyph(std::size_t k);
  // Writes the list whole to EditFilePath (a temporary file renamed over the old one), as a file
  // the user may write again even when the old one was read-only. True when it failed (with a
  // message) or the user kept a file that could not be read; the list is unchanged either way.
  bool SavePointsFile();
};

// True when `path` is the file that "UDPFileName" names, so that saving it changes the points in
// use.
bool IsUserPointsFileInUse(const std::string& path);

}  // namespace hy
