#pragma once
// The planetary shape of a chart: the spread of its ten planets around the zodiac as one of eight
// shapes (Splash, Bundle, Bowl, Locomotive, Seesaw, Sling, Bucket, Splay) or Unclassified, with
// the planet(s) of the shape's focal role: the lead planet of a Bowl or Locomotive, the handle
// planet (or conjunct pair) of a Sling or Bucket. The chart search's shape condition, the criteria
// texts and the chart analysis report use it.
#include <array>
#include <string>

namespace hy {

// Shape codes.
enum ChartShapeCode : int {
  kShapeUnclassified = 0,
  kShapeSplash = 1,
  kShapeBundle = 2,
  kShapeBowl = 3,
  kShapeLocomotive = 4,
  kShapeSeesaw = 5,
  kShapeSling = 6,
  kShapeBucket = 7,
  kShapeSplay = 8,
};
inline constexpr int kShapeCount = 9;

struct ChartShape {
  int Code = kShapeUnclassified;
  int FocalCount = 0;            // 0, 1 or 2
  std::array<int, 3> Focal{};    // Focal[1..FocalCount]: point numbers
};

// The program-wide name tables, by position 0..8 (position k shows code ShapeCodes[k]).
struct ShapeTablesRecord {
  std::array<std::string, kShapeCount> ShapeNames;
  std::array<bool, kShapeCount> ShapeHasFocal{};
  std::array<std::string, kShapeCount> ShapeFocalRole;
  std::array<int, kShapeCount> ShapeCodes{};
  bool ShapeTablesReady = false;
};
ShapeTablesRecord& ShapeTables();
// Fills the tables (once at start-up; again by a classification that finds them empty).
void InitShapeNames();
// The position of `code` in ShapeCodes, 0 when it is not there.
int ShapeNameIndex(int code);

// Classifies the calculated chart of table slot `slot` (its planet longitudes; the active aspect
// set decides the conjunctions, trines and oppositions the rules ask about).
void ClassifyChartShape(int slot, ChartShape& result);

}  // namespace hy
