/*
 * Maps numeric property ids to getters and setters of the open page, its page sizes and their
 * objects, and runs the editor's property grid on that mapping. Choosing the page or an object
 * refills one shared row table from the layout; a row's value is then formatted, offered as
 * choices, or parsed from input. Committing an edit changes one row but sends the whole table back
 * through the setters, after which an object's box is measured again and its rows are reloaded.
 * The table remembers which page size and object its rows describe, so it must be filled by a
 * selection before a commit can address a row by number.
 */
#include "plattera/page/property_catalog.h"

#include <algorithm>
#include <cmath>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "plattera/editor/editor_shared.h"
#include "plattera/page/editor_state.h"
#include "plattera/page/page_sizes.h"

namespace hy {
namespace {

// True counts as -1, which is why Boolean rows have limits reaching down to -1. An empty value
// counts as 0, so a field that could not be read ends up as the number 0 and raises no error.
double Num(const PropertyValue& v) {
  if (const double* d = std::get_if<double>(&v)) return *d;
  if (const bool* b = std::get_if<bool>(&v)) return *b ? -1.0 : 0.0;
  if (const std::string* s = std::get_if<std::string>(&v)) return ParseLocaleNumber(*s);
  return 0.0;
}

std::string Text(const PropertyValue& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  if (const double* d = std::get_if<double>(&v)) return FormatUpToThreeDecimals(*d);
  if (const bool* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  return "";
}

// Any number other than 0 is true, so both 1 and the -1 that Num gives for True are accepted.
bool Flag(const PropertyValue& v) {
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  return Num(v) != 0.0;
}

// Rounds first and clamps before the cast, because converting an out-of-range double to a 16-bit
// integer is undefined. 40000 becomes 32767, and with the default rounding mode 2.5 becomes 2 and
// 3.5 becomes 4.
std::int16_t Int16(const PropertyValue& v) {
  return static_cast<std::int16_t>(std::clamp(std::nearbyint(Num(v)), -32768.0, 32767.0));
}

// Equality as the grid compares values: numbers as numbers (a single's precision), texts exactly.
bool SameValue(const PropertyValue& a, const PropertyValue& b) {
  // Values of different alternatives count as different even if they mean the same, so the number
  // 0 does not equal False. Callers must pass the type that GetPropertyById returns for the field,
  // or the check for an unchanged value will not hold.
  if (a.index() != b.index()) return false;
  if (std::holds_alternative<double>(a)) {
    // Fields read from a float are widened to double, so a stored 0.1 is not the same double as a
    // parsed 0.1. Narrowing both sides makes them equal again.
    return static_cast<float>(std::get<double>(a)) == static_cast<float>(std::get<double>(b));
  }
  return a == b;
}

std::string Number(double v) { return FormatUpToThreeDecimals(v); }

// Slot 0 is a filler so that the 1-based side number can be used directly as the index.
const std::string kMargin[5] = {"", "Left", "Right", "Top", "Bottom"};

}  // namespace

// The gap at 15 and 16 is deliberate in the numbering: rulership sets and angles sit between the
// file kinds and are not file names.
bool IsFileKind(int kind) { return (kind >= 11 && kind <= 14) || (kind >= 17 && kind <= 22); }

// Works in three stages, page, page size and object, and each stage returns before the next is
// resolved. A page id therefore needs no page size, and a page size id needs no object. Whatever
// cannot be resolved gives the empty value, which callers must tell apart from a real 0 or an
// empty text.
PropertyValue GetPropertyById(int id, int& format_index, int& object_index, int sub_index) {
  const PageEditorState& e = Editor();
  if (!e.CurrentPage || id < 0 || id > 36) return {};
  const PageClass& page = *e.CurrentPage;
  switch (id) {
    case 0: return page.Description();
    case 1: return page.ListAbbreviation();
    case 2: return static_cast<double>(page.NumCharts());
    case 3: return page.ChartPlacementDesc(sub_index);
    default: break;
  }
  const std::shared_ptr<PageFormat> f = format_index != 0 ? page.GetFormat(format_index) : CurrentFormat();
  if (!f) return {};
  // PageFormat stores its margins left, top, right, bottom; the catalogue numbers them left, right, top, bottom.
  static const int kSide[5] = {0, 1, 3, 2, 4};
  switch (id) {
    case 4: return static_cast<double>(f->YRatio());
    case 5: return static_cast<double>(f->NoTextYRatio());
    case 6: return sub_index >= 1 && sub_index <= 4 ? PropertyValue(static_cast<double>(f->NewMargin(kSide[sub_index])))
                                                    : PropertyValue();
    case 7: return static_cast<double>(f->XPixels());
    case 8: return static_cast<double>(f->YPixels());
    case 9: return static_cast<double>(f->LogPixels());
    case 10: return f->ForPrinter();
    default: break;
  }
  // The selection is written back to the caller's variable, so passing a variable that must keep
  // its 0 requires a copy.
  if (object_index == 0) object_index = e.SelectedObject;
  if (object_index == 0) return {};
  const std::shared_ptr<PageObject> o = f->Object(object_index);
  if (!o) return {};
  switch (id) {
    case 11: return static_cast<double>(o->ObjectClassID());
    case 12: return static_cast<double>(o->NumCharts());
    case 13: return static_cast<double>(o->Origin(sub_index));
    case 14: return static_cast<double>(o->Length(sub_index));
    case 15: return static_cast<double>(o->TextJustify());
    case 16: return o->TextBottomUp();
    case 17: return static_cast<double>(o->TextLines());
    case 18: return static_cast<double>(o->HorzBlocks());
    case 19: return static_cast<double>(o->YRatio());
    case 20: return static_cast<double>(o->FrameType());
    case 21: return static_cast<double>(o->PL_Columns(sub_index));
    case 22: return static_cast<double>(o->Rulerships());
    case 23: return static_cast<double>(o->Modulus());
    case 24: return static_cast<double>(o->Orb());
    case 25: return static_cast<double>(o->FontSize());
    case 26: return o->Weighted();
    case 27: return o->TitleOn();
    case 28: return o->UserCaption();
    case 29: return o->AnchorBottom();
    case 30: return static_cast<double>(o->Zodiac());
    case 31: return static_cast<double>(o->ForceLineColor());
    case 32: return o->WheelFile();
    case 33: return o->GenericFile();
    case 34: return o->AspectsFile();
    case 35: return static_cast<double>(o->ChartNum(sub_index));
    case 36: return o->PointsFile(sub_index);
    default: return {};
  }
}

// Resolves its target in the same three stages as GetPropertyById, and does nothing when a stage
// fails. The setters run only for a value that differs, so writing a whole table of rows back
// costs just a read for the untouched ones.
void SetPropertyById(int id, const PropertyValue& value, int& format_index, int& object_index, int sub_index) {
  PageEditorState& e = Editor();
  if (!e.CurrentPage || id < 0 || id > 36) return;
  // The read works on copies because it may fill in the object index; an unchanged value thus
  // returns with the caller's indexes as they were.
  int fi = format_index, oi = object_index;
  if (SameValue(GetPropertyById(id, fi, oi, sub_index), value)) return;
  PageClass& page = *e.CurrentPage;
  switch (id) {
    case 0: page.SetDescription(Text(value)); return;
    case 1: page.SetListAbbreviation(Text(value)); return;
    case 2: page.SetNumCharts(Int16(value)); return;
    case 3: page.SetChartPlacementDesc(sub_index, Text(value)); return;
    default: break;
  }
  // Here the resolved page size index goes back to the caller, so a loop over several rows keeps
  // writing to the same page size after the first row has settled it.
  if (format_index == 0) format_index = e.CurrentFormatIndex;
  if (format_index == 0) return;
  const std::shared_ptr<PageFormat> f = page.GetFormat(format_index);
  if (!f) return;
  // Must remain the same permutation as in GetPropertyById, otherwise the equality check would
  // look at one margin and the write would change another. Side 2, Right, goes to stored margin 3,
  // and side 3, Top, to stored margin 2.
  static const int kSide[5] = {0, 1, 3, 2, 4};
  const float single = static_cast<float>(Num(value));
  switch (id) {
    case 4: f->SetYRatio(single); return;
    case 5: f->SetNoTextYRatio(single); return;
    case 6: if (sub_index >= 1 && sub_index <= 4) f->SetNewMargin(kSide[sub_index], single); return;
    case 7: f->SetXPixels(Int16(value)); return;
    case 8: f->SetYPixels(Int16(value)); return;
    case 9: f->SetLogPixels(Int16(value)); return;
    case 10: f->SetForPrinter(Flag(value)); return;
    default: break;
  }
  if (object_index == 0) object_index = e.SelectedObject;
  if (object_index == 0) return;
  const std::shared_ptr<PageObject> o = f->Object(object_index);
  if (!o) return;
  switch (id) {
    case 11: o->SetObjectClassID(Int16(value)); break;
    case 12: o->SetNumCharts(Int16(value)); break;
    case 13: o->SetOrigin(sub_index, single); break;
    case 14: o->SetLength(sub_index, single); break;
    case 15: o->SetTextJustify(Int16(value)); break;
    case 16: o->SetTextBottomUp(Flag(value)); break;
    case 17: o->SetTextLines(Int16(value)); break;
    case 18: o->SetHorzBlocks(Int16(value)); break;
    case 19: o->SetYRatio(single); break;
    case 20: o->SetFrameType(Int16(value)); break;
    // The column number is stored in one byte; without the clamp a value of 256 would wrap round
    // to 0 instead of stopping at 255.
    case 21: o->SetPL_Columns(sub_index, static_cast<std::uint8_t>(std::clamp<int>(Int16(value), 0, 255))); break;
    case 22: o->SetRulerships(Int16(value)); break;
    case 23: o->SetModulus(single); break;
    case 24: o->SetOrb(single); break;
    case 25: o->SetFontSize(single); break;
    case 26: o->SetWeighted(Flag(value)); break;
    case 27: o->SetTitleOn(Flag(value)); break;
    case 28: o->SetUserCaption(Text(value)); break;
    case 29: o->SetAnchorBottom(Flag(value)); break;
    case 30: o->SetZodiac(Int16(value)); break;
    case 31: o->SetForceLineColor(Int16(value)); break;
    case 32: o->SetWheelFile(Text(value)); break;
    case 33: o->SetGenericFile(Text(value)); break;
    case 34: o->SetAspectsFile(Text(value)); break;
    case 35: o->SetChartNum(sub_index, Int16(value)); break;
    case 36: o->SetPointsFile(sub_index, Text(value)); break;
    default: break;
  }
}

// An id without a case leaves both texts empty. The ids 18, 22, 23, 24, 26 and 33 are such cases
// although they appear in the grid: GetObjectPropertyInfo supplies their texts itself, because
// they depend on the object or are used for one row only.
void PagePropertyInfo(int id, int sub_index, std::string& name, std::string& help) {
  name.clear();
  help.clear();
  const std::string n = std::to_string(sub_index);
  switch (id) {
    case 1:
      name = "List Abbrev";
      help = "Abbreviation to be used when the page appears listed in Halcyra's chart viewing screen listbox. Limited "
             "to 5 characters.";
      break;
    case 3:
      name = "Chart" + n + " Desc";
      help = "Description of placement of chart on the page (e.g. 'Top Left' or 'Bottom Right'). Limited to 20 "
             "characters.";
      break;
    case 6:
      // Keeps the side number within kMargin; for another number the name and help stay empty.
      if (sub_index < 1 || sub_index > 4) break;
      name = "Margin" + kMargin[sub_index];
      help = kMargin[sub_index] + " page margin, expressed as a ratio of page " +
             (sub_index <= 2 ? "width" : "height") + ". Limited to range 0 to 0.4";
      break;
    case 13:
      name = sub_index == 1 ? "Anchor X" : "Anchor Y";
      help = sub_index == 1 ? "Anchor position from left of page relative to page width. Must be in range 0 to 1."
                            : "Anchor position from top of page relative to page height. Must be in range 0 to 1.";
      break;
    case 14:
      name = sub_index == 1 ? "Width" : "Height";
      help = sub_index == 1 ? "Object width relative to page width. Must be in range 0 to 1."
                            : "Object height relative to page height. Must be in range 0 to 1.";
      break;
    case 15: name = "Justification"; help = "Text justification flag. 0=Left 1=Right 2=Centred."; break;
    case 16:
      name = "Reverse";
      help = "Text reversal flag. If TRUE, then text lines are written from the bottom up instead of top down.";
      break;
    case 17:
      name = "Data Lines";
      help = "Maximum lines of data (excluding headers and footers) likely to be displayed in this object (eg. number "
             "of chart points or aspects). This is used to determine the default shape of the object. Must be between "
             "1 and 600.";
      break;
    case 20:
      name = "Frame Type";
      help = "Thickness of frame around this object. 0 for no frame, 1 for a single line frame, 2 for a double line "
             "frame";
      break;
    case 25: name = "Font Size"; help = "Font size to be used for text in this object. Must be between 4 and 144"; break;
    case 27:
      name = "Title Line";
      help = "Display a title line for this object? This is used to label the object, and may also contain a reference "
             "to which chart is being used in the box. Must be either TRUE or FALSE.";
      break;
    case 28: name = "User Caption"; help = "A caption to appear anywhere on the page. Limited to 20 characters."; break;
    case 29:
      name = "Anchor Bottom";
      help = "Anchor at bottom of object. If TRUE, then if this object shrinks, it remains anchored at the bottom of "
             "the frame instead of the top.";
      break;
    case 30:
      name = "Zodiac";
      help = "Zodiac type to be used by this object. 0 = Default Zodiac of Chart; 1 = Always Tropical; 2 = Always "
             "Sidereal";
      break;
    case 31:
      name = "Force Color";
      help = "Flag to force line/text color. 0 = Automatic (depends on color scheme backgound color); 1 = Always "
             "Black; 2 = Always White";
      break;
    case 32:
      name = "Wheel File";
      help = "Name of wheel file (with no file extension) to be used by this wheel. If left blank, then this wheel "
             "will use the default wheel file. Limited to 80 characters. (Click on the > button to browse available "
             "wheel files.)";
      break;
    case 34:
      name = "Aspects File";
      help = "Name of aspects file (with no file extension) to be used by this object. If left blank, then this object "
             "will use the default aspects file. Limited to 80 characters. (Click on the > button to browse available "
             "aspects files.)";
      break;
    case 35:
      name = "Chart " + n;
      help = "Pointer to which page chart used within this object. Must be in range 1 to 12";
      break;
    case 36:
      name = "Points File " + n;
      help = "Name of displayed points file (with no file extension) to be used by chart " + n +
             " in this object. If left blank, then this chart will use the default displayed points file. Limited to "
             "80 characters. (Click on the > button to browse available points files.)";
      break;
    default: break;
  }
}

// 0 is not a value kind and marks an id without a catalogued row type. Id 33 is among these
// because one field serves the graphic, dignity, star and other file rows, so the kind has to come
// from the code that adds the row.
int GetPropertyKind(int id) {
  switch (id) {
    case 1: case 3: case 28: return kKindText;
    case 6: case 13: case 14: return kKindFraction;
    case 15: case 17: case 18: case 20: case 30: case 31: case 35: return kKindWhole;
    case 16: case 26: case 27: case 29: return kKindBoolean;
    case 22: return kKindRulerships;
    case 23: case 24: return kKindAngle;
    case 25: return kKindFontSize;
    case 32: return kKindWheelFile;
    case 34: return kKindAspectsFile;
    case 36: return kKindPointsFile;
    default: return 0;
  }
}

// Starts from 0 to 1, which is what the anchor and size fractions use. For text and file ids the
// maximum is a length, applied later as a substr count, not a numeric bound. Boolean, font size
// and rulership rows get their final limits in AddPropertyRow, whatever is returned here.
void GetPropertyLimits(int id, float& min_value, float& max_value) {
  min_value = 0;
  max_value = 1;
  switch (id) {
    case 15: case 20: case 30: case 31: max_value = 2; break;
    case 1: max_value = 5; break;
    case 3: case 28: max_value = 20; break;
    case 6: max_value = 0.4f; break;
    case 17: min_value = 1; max_value = 600; break;
    case 18: min_value = 1; max_value = 30; break;
    case 25: min_value = 4; max_value = 144; break;
    case 32: case 34: case 36: min_value = 1; max_value = 80; break;
    case 35: min_value = 1; max_value = 12; break;
    default: break;
  }
}

// Built on the first call and shared by every caller until the program ends. References to its
// rows do not survive a new selection, which clears and refills the vector.
PropertyRows& PropertyTable() {
  static PropertyRows rows;
  return rows;
}

namespace {

// Appends one row with its present value from the layout. The value is looked up through the
// table's own page size and object indexes, so both must be set before the first row is added.
void AddPropertyRow(int id, int sub_index, const std::string& name, int kind, float min_value, float max_value,
                    const std::string& help) {
  PropertyRows& t = PropertyTable();
  PropertyRow row;
  row.PropertyId = id;
  row.SubIndex = sub_index;
  row.Name = name;
  row.Kind = kind;
  row.HelpText = help;
  if (kind == kKindBoolean) {
    min_value = -1;
    max_value = 1;
  } else if (kind == kKindFontSize) {
    min_value = 4;
    max_value = 144;
  } else if (kind == kKindRulerships) {
    min_value = 1;
    // A rulership value is a 1-based position in this list, so the number of sets is the highest
    // valid value.
    max_value = static_cast<float>(RulershipSetTables().size());
  }
  row.MinValue = min_value;
  row.MaxValue = max_value;
  // Copies again, since the lookup can replace an object index of 0, and 0 in the table marks the
  // rows as belonging to the page.
  int fi = t.RowsFormatIndex, oi = t.RowsObjectIndex;
  const PropertyValue v = GetPropertyById(id, fi, oi, sub_index);
  // These kinds keep the type the lookup returned, which SameValue depends on when an edit is
  // compared. Fractions go through their displayed text instead: 0.33333 is held as 0.333, and
  // that shorter number is what the next commit writes.
  if (kind == kKindBoolean || kind == kKindText || IsFileKind(kind)) {
    row.Value = v;
  } else if (kind == kKindFraction) {
    // The grid holds what it shows.
    row.Value = ParseLocaleNumber(FormatUpToThreeDecimals(Num(v)));
  } else {
    // The row holds the value limited to its range, not the raw field. Since a commit writes every
    // row, a field that was outside its limits takes the limited value at the next edit of any
    // row.
    row.Value = static_cast<double>(ClampSingle(static_cast<float>(Num(v)), min_value, max_value));
  }
  t.Rows.push_back(row);
}

// For ids whose name, help, kind and limits are all found by id alone. An id missing from
// PagePropertyInfo needs AddPropertyRow with its own texts.
void AddCataloguedPropertyRow(int id, int sub_index) {
  std::string name, help;
  PagePropertyInfo(id, sub_index, name, help);
  float lo = 0, hi = 1;
  GetPropertyLimits(id, lo, hi);
  AddPropertyRow(id, sub_index, name, GetPropertyKind(id), lo, hi, help);
}

// Middle part of a help text. A kFiles entry supplies both ends, for example "Name of fixed star"
// before it and "star file" after it, so the blanks at its two ends belong to the sentence.
const char* kFileHelp =
    " file (with no file extension) to be used by this object.  If left blank, then this object will use the default ";

}  // namespace

// Fills the table for the page itself. The indexes are set before any row is added, and the object
// index 0 is what later makes CommitPropertyEdit take its page branch. A page with two charts
// gives seven rows: the abbreviation, two chart descriptions and four margins. Without an open
// page the table is left empty.
void SelectPageObject(int format_index) {
  PropertyRows& t = PropertyTable();
  t.Rows.clear();
  t.RowsFormatIndex = format_index;
  t.RowsObjectIndex = 0;
  const PageEditorState& e = Editor();
  if (!e.CurrentPage) return;
  AddCataloguedPropertyRow(1, 1);
  for (int n = 1; n <= e.CurrentPage->NumCharts(); ++n) AddCataloguedPropertyRow(3, n);
  for (int side = 1; side <= 4; ++side) AddCataloguedPropertyRow(6, side);
}

// Fills the table for one object, in the order the grid shows: position and size, chart numbers,
// then whatever its type calls for. The object type number and the type's OCU flags decide which
// rows exist, so a new property needs a test here as well as its cases in the getter and setter.
void GetObjectPropertyInfo(int object_index, int format_index) {
  PageEditorState& e = Editor();
  if (format_index == 0) format_index = e.CurrentFormatIndex;
  if (format_index == 0 || object_index == 0 || !e.CurrentPage) return;
  const std::shared_ptr<PageFormat> f = e.CurrentPage->GetFormat(format_index);
  const std::shared_ptr<PageObject> o = f ? f->Object(object_index) : nullptr;
  const PageObjectClass* type = o ? o->POClass() : nullptr;
  // Checked before the table is touched, so a failed lookup leaves the previous rows and indexes
  // in place, unlike SelectPageObject, which clears first.
  if (!o || !type) return;
  PropertyRows& t = PropertyTable();
  t.Rows.clear();
  // The resolved index is stored, not 0, so a later commit writes to the page size these rows were
  // read from.
  t.RowsFormatIndex = format_index;
  t.RowsObjectIndex = object_index;
  AddCataloguedPropertyRow(13, 1);
  AddCataloguedPropertyRow(13, 2);
  AddCataloguedPropertyRow(14, 1);
  AddCataloguedPropertyRow(14, 2);
  for (int n = 1; n <= o->NumCharts(); ++n) AddCataloguedPropertyRow(35, n);
  const int kind = type->ObjectType();
  // This number is the object's type, not a PropertyValueKind, although the two ranges overlap.
  if (kind == 0) {
    AddCataloguedPropertyRow(15, 1);
    AddCataloguedPropertyRow(28, 1);
  } else if (kind == 1) {
    AddCataloguedPropertyRow(32, 1);
  } else if (kind == 4 || kind == 5 || kind == 6 || kind == 38 || kind == 67) {
    AddCataloguedPropertyRow(15, 1);
    AddCataloguedPropertyRow(16, 1);
  } else if (kind >= 41 && kind <= 46) {
    AddCataloguedPropertyRow(15, 1);
  }
  // A font size is offered only where the type has text lines by default.
  if (type->DefaultTextLines() + type->DefaultFixedLines() > 0) AddCataloguedPropertyRow(25, 1);
  if (type->OCUFlag(kOcuDataLines)) AddCataloguedPropertyRow(17, 1);
  if (type->OCUFlag(kOcuTitleLine)) AddCataloguedPropertyRow(27, 1);
  if (type->OCUFlag(kOcuBlocks)) {
    // The upper limit is the object's present line count, not the 30 from GetPropertyLimits: with
    // 12 data lines the choices run from 1 to 12. The lower bound of 1 keeps the range valid when
    // the object has no lines.
    AddPropertyRow(18, 1, "Data Blocks", kKindWhole, 1, std::max<float>(1, o->TextLines()),
                   "You can reduce the height of the object by splitting the data lines into blocks which sit side by "
                   "side. This is used to determine the default shape of the object. Must be between 1 and " +
                       std::to_string(o->TextLines()));
  }
  if (type->OCUFlag(kOcuFrame)) AddCataloguedPropertyRow(20, 1);
  if (type->OCUFlag(kOcuAnchorBottom)) AddCataloguedPropertyRow(29, 1);
  if (type->OCUFlag(kOcuPointsFile)) {
    for (int n = 1; n <= o->NumCharts(); ++n) {
      std::string name, help;
      PagePropertyInfo(36, n, name, help);
      if (o->NumCharts() == 1) name = "Points File ";
      AddPropertyRow(36, n, name, kKindPointsFile, 1, 80, help);
    }
  }
  if (type->OCUFlag(kOcuAspectFile)) {
    std::string name, help;
    PagePropertyInfo(34, 1, name, help);
    AddPropertyRow(34, 1, name, kKindAspectsFile, 1, 80, help);
  }
  if (type->OCUFlag(kOcuGraphicFile)) {
    AddPropertyRow(33, 1, "Graphic File", kKindGraphicFile, 1, 255,
                   "Name of graphics file (with file extension WMF, BMP, JPG, ICO, GIF, EMF) to be used by this object. "
                   "Must not be left blank. Limited to 255 characters. (Click on the > button to browse available "
                   "graphics files.)");
  }
  // The entries all edit property 33, one stored file name per object. The rows rely on a type
  // carrying at most one of these flags; with two, the later row's write would replace the earlier
  // one's at every commit.
  struct FileRow {
    std::int32_t bit;
    const char* name;
    int kind;
    const char* what;
    const char* fallback;
  };
  static const FileRow kFiles[] = {
      {kOcuDignityFile, "Dignity File", kKindDignityFile, "Name of dignity/ almuten definition", "dignity file"},
      {kOcuStarFile, "Star File", kKindStarFile, "Name of fixed star", "star file"},
      {kOcuPartsFile, "Arabic Part File", kKindPartsFile, "Name of arabic part", "arabic part file"},
      {kOcuAsteroidFile, "Asteroid File", kKindAsteroidFile, "Name of asteroid selection", "asteroid file"},
      {kOcuBodiesFile, "Body Elements File", kKindBodiesFile, "Name of body elements", "asteroid file"},
      {kOcuExtraRingFile, "Extra Points File", kKindExtraRingFile, "Name of extra points", "asteroid file"},
  };
  for (const FileRow& r : kFiles) {
    if (!type->OCUFlag(r.bit)) continue;
    AddPropertyRow(33, 1, r.name, r.kind, 1, 80,
                   std::string(r.what) + kFileHelp + r.fallback +
                       ". Limited to 80 characters. (Click on the > button to browse available files.)");
  }
  if (type->OCUFlag(kOcuWeighted)) {
    AddPropertyRow(26, 1, "Weighted Scores", kKindBoolean, -1, 1, "Apply weightings to scores for this object?");
  }
  if (type->OCUFlag(kOcuRulerships)) {
    // The limits given here are placeholders; AddPropertyRow puts in the number of rulership sets.
    AddPropertyRow(22, 1, "Rulerships", kKindRulerships, 1, 1, "Name of rulership set to be used by this object.");
  }
  if (type->OCUFlag(kOcuModulus)) {
    AddPropertyRow(23, 1, "Modulus", kKindAngle, 1, 360,
                   "Modulus angle to be used by the modulus longitude column this object. This is ignored of the "
                   "modulus column is not selected. Must be in the range " +
                       FormatDegreesMinutes(1) + " to " + FormatDegreesMinutes(360));
  }
  if (type->OCUFlag(kOcuOrb)) {
    // The lower limit is about one sixtieth of a degree, that is one minute of arc, the smallest
    // step the degrees and minutes display can show.
    AddPropertyRow(24, 1, "Max Orb", kKindAngle, 0.0166666f, 30,
                   "Maximum orb angle to be used by this object. Must be in the range " +
                       FormatDegreesMinutes(0.0166666) + " to " + FormatDegreesMinutes(30));
  }
  // "Zodiac" and "Force Color" each choose one of three: 0 to 2.
  auto three_way = [](int id) {
    std::string name, help;
    PagePropertyInfo(id, 1, name, help);
    AddPropertyRow(id, 1, name, kKindWhole, 0, 2, help);
  };
  if (type->OCUFlag(kOcuZodiac)) three_way(30);
  // Added without a flag test, so it closes the list for each object type.
  three_way(31);
}

// Gives the display text for a row. A kind it does not know, or a rulership number without a set,
// yields an empty text.
std::string FormatPropertyValue(const PropertyRow& row) {
  const int k = row.Kind;
  if (k == kKindBoolean) return Flag(row.Value) ? "True" : "False";
  if (k == kKindWhole || k == kKindFontSize) return Number(Num(row.Value));
  if (k == kKindFraction) return FormatUpToThreeDecimals(Num(row.Value));
  if (k == kKindText || IsFileKind(k)) {
    // The maximum is raised to at least 0 before the conversion, as a negative float has no valid
    // size_t value. Blanks are trimmed first so they do not use up the permitted length.
    std::string t = TrimBlanks(Text(row.Value)).substr(0, static_cast<std::size_t>(std::max(0.0f, row.MaxValue)));
    // A std::string may contain a zero character; only the part before it is shown.
    const std::size_t nul = t.find('\0');
    return nul == std::string::npos ? t : t.substr(0, nul);
  }
  if (k == kKindRulerships) {
    const int set = static_cast<int>(Num(row.Value));
    const auto& sets = RulershipSetTables();
    return set >= 1 && set <= static_cast<int>(sets.size()) ? sets[static_cast<std::size_t>(set - 1)] : "";
  }
  if (k == kKindAngle) return FormatDegreesMinutes(Num(row.Value));
  return "";
}

// Rows with a fixed set of answers fill Items and Selected, the others just Text. File rows are
// editable as text and also enable the browse button through MoreEnabled.
ValueChoices FillValueChoices(const PropertyRow& row) {
  ValueChoices c;
  const int k = row.Kind;
  c.MoreEnabled = IsFileKind(k);
  if (k == kKindBoolean) {
    c.Items = {"True", "False"};
    // The order matters to ParsePropertyInput, which takes the first list position as True.
    c.Selected = Flag(row.Value) ? 0 : 1;
  } else if (k == kKindWhole) {
    const int lo = static_cast<int>(row.MinValue), hi = static_cast<int>(row.MaxValue);
    for (int v = lo; v <= hi; ++v) c.Items.push_back(std::to_string(v));
    // The list starts at the row's minimum, so the index is the distance from it: with limits 1 to
    // 600, a value of 12 selects index 11, whose text is "12".
    c.Selected = static_cast<int>(Num(row.Value)) - lo;
  } else if (k == kKindFraction || k == kKindFontSize) {
    c.Text = FormatUpToThreeDecimals(Num(row.Value));
  } else if (k == kKindText) {
    c.Text = TrimBlanks(Text(row.Value)).substr(0, static_cast<std::size_t>(std::max(0.0f, row.MaxValue)));
  } else if (IsFileKind(k)) {
    c.Text = Text(row.Value);
  } else if (k == kKindRulerships) {
    c.Items = RulershipSetTables();
    c.Selected = static_cast<int>(Num(row.Value)) - 1;
  } else if (k == kKindAngle) {
    c.Text = FormatDegreesMinutes(Num(row.Value));
  }
  // A value without a matching item leaves the list with no selection and Text empty, and keeps
  // the lookup below inside the vector.
  if (!c.Items.empty() && (c.Selected < 0 || c.Selected >= static_cast<int>(c.Items.size()))) c.Selected = -1;
  if (c.Selected >= 0) c.Text = c.Items[static_cast<std::size_t>(c.Selected)];
  return c;
}

// Turns the user's choice into a value of the same type the row holds, so that SameValue can
// compare the two. Numbers are limited to the row's range, so a font size of 200 becomes 144;
// texts are trimmed and cut to the row's maximum length.
PropertyValue ParsePropertyInput(int position, const std::string& text, const PropertyRow& row) {
  const int k = row.Kind;
  auto clamp = [&row](double v) -> PropertyValue {
    if (v < row.MinValue) return static_cast<double>(row.MinValue);
    if (v > row.MaxValue) return static_cast<double>(row.MaxValue);
    return v;
  };
  // Only the list position counts; the text is not looked at, and any position but the first gives
  // False.
  if (k == kKindBoolean) return position == 1;
  if (k == kKindWhole || k == kKindFraction || k == kKindFontSize) return clamp(ParseLocaleNumber(text));
  if (k == kKindText || IsFileKind(k)) {
    return TrimBlanks(text).substr(0, static_cast<std::size_t>(std::max(0.0f, row.MaxValue)));
  }
  if (k == kKindRulerships) {
    const auto& sets = RulershipSetTables();
    // Searches by exact name and returns the 1-based number. A name that matches no set falls
    // through to set 1.
    for (std::size_t i = 0; i < sets.size(); ++i) {
      if (sets[i] == text) return static_cast<double>(i + 1);
    }
    return 1.0;
  }
  if (k == kKindAngle) {
    double v = 0;
    bool failed = false;
    ParseAngle(text, v, failed);
    return clamp(v);
  }
  return {};
}

bool CommitPropertyEdit(int position, std::string& text, int row) {
  PropertyRows& t = PropertyTable();
  if (row < 1 || row > static_cast<int>(t.Rows.size())) return false;
  PropertyRow& r = t.Rows[static_cast<std::size_t>(row - 1)];
  const PropertyValue value = ParsePropertyInput(position, text, r);
  // Returns before the text is rewritten, so an input that parses to the old value leaves the
  // caller's text as typed.
  if (SameValue(value, r.Value)) return false;
  // The text is rebuilt from the parsed value, so the caller sees any limit that was applied: 0.9
  // typed for a margin comes back as 0.4.
  if (r.Kind == kKindWhole) text = Number(Num(value));
  if (r.Kind == kKindFraction || r.Kind == kKindFontSize) text = FormatUpToThreeDecimals(Num(value));
  if (r.Kind == kKindAngle) text = FormatDegreesMinutes(Num(value));
  r.Value = value;
  int fi = t.RowsFormatIndex;
  if (t.RowsObjectIndex == 0) {
    // The whole table is written, not just the edited row. The object index is reset for each row,
    // so one that a setter call resolves is not carried to the next.
    for (const PropertyRow& each : t.Rows) {
      int oi = 0;
      SetPropertyById(each.PropertyId, each.Value, fi, oi, each.SubIndex);
    }
    return true;
  }
  int oi = t.RowsObjectIndex;
  // The rows must all be stored before the box is measured below, since the measurement reads the
  // object's new font size and line count.
  for (const PropertyRow& each : t.Rows) SetPropertyById(each.PropertyId, each.Value, fi, oi, each.SubIndex);
  // The object's box follows its new values on the page size shown.
  PageEditorState& e = Editor();
  if (fi == 0) fi = e.CurrentFormatIndex;
  const std::shared_ptr<PageFormat> f = e.CurrentPage ? e.CurrentPage->GetFormat(fi) : nullptr;
  const std::shared_ptr<PageObject> o = f ? f->Object(oi) : nullptr;
  // The pixel sizes are divisors further down, so a page size without a width or height skips the
  // resizing.
  if (o && PageValid() && f->XPixels() > 0 && f->YPixels() > 0) {
    int w = 0, h = 0;
    // The measured box overrides the Width and Height just written from the rows, unless the
    // measurement keeps the object's present size.
    GetTextObjectPixels(*f, *o, w, h, e.Geometry.area);
    if (w > 0 && h > 0) {
      // The pixels become fractions of the page. A box of 200 by 100 on a page of 800 by 400 gives
      // a ratio of 0.5 and lengths of 0.25 and 0.25.
      o->SetYRatio(static_cast<float>(h) / static_cast<float>(w));
      o->SetLength(1, static_cast<float>(w) / f->XPixels());
      o->SetLength(2, static_cast<float>(h) / f->YPixels());
    }
  }
  // The rows are read again from the layout.
  const int keep = t.CurrentRow;
  // Refills the row vector, so the reference to the edited row taken above must not be used after
  // this call.
  GetObjectPropertyInfo(oi, 0);
  t.CurrentRow = keep;
  return true;
}

}  // namespace hy
