#pragma once
// Every field of a page layout the editor changes, by property id (0..3 page, 4..10 page size,
// 11..36 object), with the rows the property grid lists, their names, help texts, value kinds and
// limits; the reading, parsing and committing of a row's value.
#include <string>
#include <variant>
#include <vector>

namespace hy {

// Empty, text, number (every numeric field) or Boolean.
using PropertyValue = std::variant<std::monostate, std::string, double, bool>;

// Value kinds of the rows.
enum PropertyValueKind {
  kKindBoolean = 1, kKindWhole = 2, kKindFraction = 3, kKindFontSize = 6, kKindText = 10, kKindWheelFile = 11,
  kKindPointsFile = 12, kKindAspectsFile = 13, kKindGraphicFile = 14, kKindRulerships = 15, kKindAngle = 16,
  kKindDignityFile = 17, kKindStarFile = 18, kKindPartsFile = 19, kKindAsteroidFile = 20, kKindBodiesFile = 21,
  kKindExtraRingFile = 22,
};
bool IsFileKind(int kind);

// format_index 0 = the page size shown (left 0 when reading); object_index 0 = the selected object
// (written back).
PropertyValue GetPropertyById(int id, int& format_index, int& object_index, int sub_index);
// Nothing is written when the value equals the field's.
void SetPropertyById(int id, const PropertyValue& value, int& format_index, int& object_index, int sub_index);
void PagePropertyInfo(int id, int sub_index, std::string& name, std::string& help);
int GetPropertyKind(int id);
void GetPropertyLimits(int id, float& min_value, float& max_value);

struct PropertyRow {
  int PropertyId = 0;
  int SubIndex = 1;
  std::string Name;
  int Kind = 0;
  PropertyValue Value;
  float MinValue = 0;
  float MaxValue = 1;
  std::string HelpText;
};

struct PropertyRows {
  std::vector<PropertyRow> Rows;
  int CurrentRow = 1;  // 1-based
  int RowsFormatIndex = 0;
  int RowsObjectIndex = 0;  // 0: the page entry
};
PropertyRows& PropertyTable();

void SelectPageObject(int format_index);
void GetObjectPropertyInfo(int object_index, int format_index);

std::string FormatPropertyValue(const PropertyRow& row);
struct ValueChoices {
  std::vector<std::string> Items;
  int Selected = -1;  // index into Items
  std::string Text;   // for rows without items
  bool MoreEnabled = false;
};
ValueChoices FillValueChoices(const PropertyRow& row);
// position: 1-based list item chosen, 0 for typed text.
PropertyValue ParsePropertyInput(int position, const std::string& text, const PropertyRow& row);
// Applies a new value to row `row` (1-based) and writes the rows back to the layout; `text` comes
// back in its canonical form. False when the value did not change.
bool CommitPropertyEdit(int position, std::string& text, int row);

}  // namespace hy
