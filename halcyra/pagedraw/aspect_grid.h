#pragma once
// The aspect-grid page object: a square grid of one chart against itself or of two charts, or the
// triangular grid of one chart; point glyphs in the header cells, the aspect's glyph and its orb
// (degrees, A applying or S separating, minutes) in each cell.
#include <string>
#include <vector>

#include "halcyra/pages/page_drawers.h"

class QPainter;

namespace hy {

struct GridDrawRequest {
  int Slot1 = 0, Slot2 = 0;  // equal for a one-chart grid
  bool HalfGrid = false;
  double CentreX = 0, CentreY = 0, HalfSize = 0;
  double MaxHalfWidth = 0;  // room across for a half grid with angles (0: HalfSize)
  int DeviceKind = 1;
};
struct GridDrawResult {
  int Columns = 0, Rows = 0;
  int Left = 0, Top = 0, Width = 0, Height = 0;  // the cell area
  int Aspects = 0;                               // cells holding an aspect
  double CellWidth = 0, CellHeight = 0;
  std::vector<int> ColumnPoints, RowPoints;      // the points of the columns and rows, in order
  int OrbTextPixels = 0;                          // the orb texts' size (smaller for two-digit orbs)
  // The full grid's aspect in each cell (its position in the aspect set, 0 for none), column by
  // column: cell (column i, row j) at i * rows + j.
  std::vector<int> CellAspects;
};
GridDrawResult DrawAspectGrid(QPainter& painter, const GridDrawRequest& request);

// The page renderer's grid drawer.
bool DrawGridPageObject(const PageDrawArgs& args, bool half_grid, GridRecord& grid, std::string& error);

// The orb text of a grid cell: whole degrees, "A" or "S", two-digit minutes (3.42 applying: 3A25).
std::string FormatAngleHM(double orb, bool applying);

}  // namespace hy
