#pragma once
// Extra-point selection files (.erp radix, .etp transiting, .epp progressed): the header record,
// its midpoint pairs and fixed positions, and the points they add to a dynamic point set.
#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "halcyra/aspects/extra_point_files.h"
#include "halcyra/calc/point_selection.h"

namespace hy {

class DynamicPoint;
class DynamicPointSet;

// The whole file, read by the one extra-point file reader (halcyra/aspects): header, midpoint pairs
// and fixed positions. False with `error` set when the file cannot be read or its counts do not
// match its length; pairs naming points outside 1..NumPoints are dropped, positions normalised.
bool ReadExtraPointFile(const std::string& path, ExtraPointFile& file, std::string& error);

// Adds the extra points of a selection file to the radix list (`radix`: midpoints, fixed positions,
// then the named star, parts, asteroid and extra-body files and the house cusps, placed in chart
// `slot`) or to the dynamic list (the same without fixed positions unless `dynamic_fixed` asks for
// them; their positions at the slot's moment are kept as their radix positions for directions).
// `column` is the coordinates column (2 heliocentric). `first` is the run's first index in that
// list; `count` becomes the run's number of points in it. False with `error` set when the file is
// damaged (nothing added).
bool AddExtraPointsFile(const std::string& path, DynamicPointSet& set, int slot, int column, bool radix, int first,
                        int& count, std::string& error, bool dynamic_fixed = false);
bool AddRadixExtraPoints(const std::string& path, DynamicPointSet& set, int slot, int column, std::string& error);
// `flags[k - 1]` set: cusp k is an extra point.
int AddHouseCuspExtras(const std::array<std::int16_t, 12>& flags, int slot, DynamicPointSet& set, bool radix,
                       int first, int& count);
// The four file-based kinds. `path` is the data file (".fst", ".arp", ".ast", ".dat"); each point is
// placed in chart `slot`; points that cannot be placed there are left out. A star or asteroid file
// that cannot be read adds nothing. Returns the run's number of points in the list, also in `count`.
int AddFixedStarExtras(const std::string& path, int slot, DynamicPointSet& set, bool radix, int first, int& count);
int AddArabicPartExtras(const std::string& path, int slot, DynamicPointSet& set, bool radix, int first, int& count);
int AddAsteroidExtras(const std::string& path, int slot, DynamicPointSet& set, bool radix, int first, int& count);
int AddExtraBodyExtras(const std::string& path, int slot, DynamicPointSet& set, bool radix, int first, int& count);

// Position of a fixed star, Arabic part, asteroid or extra body point in chart `slot` (longitude in
// the slot's zodiac, speed, latitude and, with `equatorial`, right ascension and declination). False
// when it cannot be placed at that moment (the caller keeps the previous position).
bool CalcExtraPointPosition(const DynamicPoint& point, int slot, bool equatorial, double& longitude, double& speed,
                            double& latitude, double& ra, double& decl);

// The program-wide point selections of the dynamic report, each with the name of the file it was
// last read from (empty while it holds the program's own first selection). A run whose selection
// names no file uses these as they stand.
struct DynamicPointTables {
  PointSelection Radix, Transiting, Progressed;
  std::string DynRadixPointsFile, DynTransitPointsFile, DynProgPointsFile;
};
DynamicPointTables& DynamicPointSelections();

// The name a selection keeps for the program's own first point selection, which no file holds.
inline constexpr const char* kBuiltInPointsName = "(built-in)";
// The program's own first selection of the point list read from files with `extension` (".pts"
// radix, ".trp" transiting, ".prp" progressed).
PointSelection BuiltInDynamicPoints(const std::string& extension);

// Reads the point file `name` + `extension` of the Points & Colors folder into `table` and makes it
// the table's current file; a blank name leaves both as they are, kBuiltInPointsName puts back the
// built-in selection (no current file). False when the file could not be read (the table keeps
// what it held).
bool ReadDynamicPointFile(const std::string& name, const char* extension, PointSelection& table,
                          std::string& current_file);

}  // namespace hy
