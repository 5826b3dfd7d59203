#pragma once
// The number of chart points in use, the point names by number and the display order of points.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "halcyra/calc/chart_record.h"

namespace hy {

struct PointNameTables {
  int NumPoints = kFixedPointCount;  // 50 + the number of user-defined points, at most 100
  std::array<std::string, kMaxPoints + 1> PointAbbreviations{};  // [0..100]
  std::array<std::string, kMaxPoints + 1> PointNames{};
  std::array<std::string, kMaxPoints + 1> PointLongNames{};
  // Entry i (1..100) is the point shown in place i; entry 1 below 1: no order set.
  std::array<std::int16_t, kMaxPoints + 1> PointOrderTable{};
};

// The program-wide tables; the names of points 0..50 are filled on first use.
PointNameTables& PointNameState();
void ResetPointNames();

inline int NumPoints() { return PointNameState().NumPoints; }
// NumPoints = 50 + n (n is kept within 0..50).
void SetUserPointCount(int n);

// The default texts of points 0..50: abbreviation, name and long name separated by "|".
std::string DefaultPointText(int point);
// Fills entries 0..50 of the three name tables from texts of the form "abbr|name|long name"
// (`text_of` gives the text of point n); a missing long name falls back to the name.
void SetStandardPointNames(const std::function<std::string(int)>& text_of);

const std::string& PointAbbreviation(int point);  // "" outside 0..100
const std::string& PointName(int point);
const std::string& PointLongName(int point);

// The short name of point 1..NumPoints, the ordinal ("5th") of house cusp 101..112, else "-".
std::string PointNameByIndex(int n);
// False for points without interpretation texts; the Sun (3) is turned into the Earth (2).
bool IsInterpretablePoint(int& point);
// The point shown in place i; user-defined points (above 50) are never reordered.
int MapPointIndex(int i);
// Reads the stored order (two digits a point); a bad text clears the order, one of the wrong
// length leaves it unchanged.
void ParsePlanetOrder(const std::string& text);
std::string PlanetOrderText();

}  // namespace hy
