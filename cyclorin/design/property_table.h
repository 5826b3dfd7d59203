#pragma once
// The property grid's rows for one object of a wheel design (the whole wheel, a circle, a chart's
// rings, the aspect lines): label, value kind, value and range, built from the design and written
// back into it; the texts and choices each kind shows, and how a chosen or typed value is applied.
#include <cstdint>
#include <string>
#include <vector>

#include "halcyra/wheel/wheel_design.h"

namespace hy {

// Object kinds of the object list; an entry's code is kind + 100 x chart + 10000 x set (for a
// circle 1 + 10000 x circle).
enum WheelObjectKind {
  kObjectGeneral = 0, kObjectCircle = 1, kObjectHouseLines = 2, kObjectCusps = 3, kObjectHouseNumbers = 4,
  kObjectZodiac = 5, kObjectAspectLines = 6, kObjectPlanets = 7, kObjectExtraRing = 8
};
struct WheelObjectCode {
  int Kind = 0, Chart = 0, Set = 0;
  static WheelObjectCode Decode(int code) { return {code % 100, (code / 100) % 100, code / 10000}; }
  static int Encode(int kind, int chart, int set) { return kind + 100 * chart + 10000 * set; }
};

// Value kinds: 1 Boolean, 2 whole number, 3 ratio or angle, 4 line style, 5 colour, 6 font size,
// 7 cusp style, 8 zodiac glyph type, 9 line width, 10 zodiac type, 11 sign glyph mode.
struct WheelPropertyRow {
  std::string Name;
  int Kind = 0;
  double Value = 0;  // a colour (kind 5) as its RGB number
  double Min = 0, Max = 0;
};

struct WheelPropertyTable {
  std::vector<WheelPropertyRow> Rows;  // row r at [r - 1]
  int SelectedRow = 1;
  int Count() const { return static_cast<int>(Rows.size()); }
  WheelPropertyRow& Row(int r) { return Rows[static_cast<std::size_t>(r - 1)]; }
  const WheelPropertyRow& Row(int r) const { return Rows[static_cast<std::size_t>(r - 1)]; }
};

// Appends a row; the range of kinds 1, 4, 6 to 11 is their fixed one; values are clamped into it.
void AddWheelProperty(WheelPropertyTable& table, double value, const std::string& name, int kind, double min,
                      double max);
// The rows of the object `code` of the design.
void BuildWheelPropertyList(const WheelDesignRecord& design, int code, WheelPropertyTable& table);
// Writes every row back into the object's fields (whole-number fields round, halves to even).
void StoreWheelPropertyList(WheelDesignRecord& design, int code, const WheelPropertyTable& table);

// The text a row's value shows in the grid ("True", "0.5", "Dash", "Custom", ...).
std::string WheelPropertyValueText(const WheelPropertyRow& row);
// The choices the value box offers for a row, the entry that is the value (-1 none) and, for the
// typed kinds, the box's text.
struct WheelValueChoices {
  std::vector<std::string> Items;
  int Index = -1;
  std::string Text;
};
WheelValueChoices FillWheelValueChoices(const WheelPropertyRow& row);

// Applies the chosen entry `choice` (1-based; 0 when text was typed) or the typed `text` to the row;
// for number kinds `text` becomes the stored value. True when the value changed.
bool ApplyWheelPropertyValue(WheelPropertyRow& row, int choice, std::string& text);

// A number as the grid shows it: up to seven significant digits, no trailing zeros.
std::string GeneralNumber(double value);

}  // namespace hy
