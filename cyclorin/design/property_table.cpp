/*
 * Turns one object of a wheel design into a list of editable rows and writes the rows back.
 * Bindings is the centre: for an object code it returns the rows in display order, each tied to a
 * field by a getter and a setter. BuildWheelPropertyList reads through the getters into a table,
 * and StoreWheelPropertyList writes through the setters, matching rows by position alone. Between
 * the two, the row's kind number decides how a value is shown, which choices it offers and how an
 * edit is taken, so those three switches have to agree on each kind.
 */
#include "cyclorin/design/property_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "cyclorin/design/editor_tables.h"
#include "halcyra/wheel/design_checks.h"
#include "plattera/editor/editor_shared.h"

namespace hy {
namespace {

// One row bound to its field: how the value is read and written back.
struct Binding {
  const char* name;
  // Kinds: 1 true/false, 2 whole number, 3 decimal, 4 line style, 5 colour, 6 font size, 7 cusp
  // style, 8 glyph type, 9 line width 1 to 5, 10 zodiac type, 11 sign glyph mode. A new kind needs
  // a case in the text, choice and apply functions below.
  int kind;
  // Used as given for kinds 2 and 3. Colours have no limits, and for the other kinds
  // AddWheelProperty asks DesignFieldLimits, which is why those rows pass 0, 0.
  double min, max;
  // Both closures hold a reference to the field, so a binding must not outlive the design record
  // it was made from.
  std::function<double()> get;
  std::function<void(double)> set;
};

// The setter rounds before narrowing, so 2.6 is stored as 3 where a plain cast would give 2. It
// checks no range; the row's value has to be within its limits already.
Binding I16(const char* name, int kind, double min, double max, std::int16_t& field) {
  return {name, kind, min, max, [&field] { return static_cast<double>(field); },
          [&field](double v) { field = static_cast<std::int16_t>(std::nearbyint(v)); }};
}
Binding F32(const char* name, int kind, double min, double max, float& field) {
  return {name, kind, min, max, [&field] { return static_cast<double>(field); },
          [&field](double v) { field = static_cast<float>(v); }};
}
// Only the low 24 bits count, in both directions. The step through an unsigned type keeps a field
// with its top bit set from giving a negative number: -1 reads as 16777215.
Binding Colour(const char* name, std::int32_t& field) {
  return {name, 5, 0, 0, [&field] { return static_cast<double>(static_cast<std::uint32_t>(field) & 0xFFFFFF); },
          [&field](double v) { field = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) & 0xFFFFFF); }};
}

// Shared by the planet rings and the extra ring points, whose blocks have the same type, so a row
// added here appears for both.
std::vector<Binding> PlanetBindings(PlanetRingBlock& b, double circles) {
  return {I16("Inner Circle", 2, 0, circles, b.InnerCircle),
          I16("Outer Circle", 2, 0, circles, b.OuterCircle),
          F32("Glyph Position", 3, 0, 1, b.GlyphPosition),
          F32("Degrees Position", 3, 0, 1, b.DegreesPosition),
          F32("Sign Position", 3, 0, 1, b.SignPosition),
          F32("Minutes Position", 3, 0, 1, b.MinutesPosition),
          F32("Retro Position", 3, 0, 1, b.RetroPosition),
          F32("Glyphs FontSize", 6, 0, 0, b.GlyphsFontSize),
          I16("Glyphs Bold", 1, 0, 0, b.GlyphsBold),
          I16("Glyphs Italic", 1, 0, 0, b.GlyphsItalic),
          F32("Degrees FontSize", 6, 0, 0, b.DegreesFontSize),
          I16("Degrees Bold", 1, 0, 0, b.DegreesBold),
          F32("Signs FontSize", 6, 0, 0, b.SignsFontSize),
          F32("Minutes FontSize", 6, 0, 0, b.MinutesFontSize),
          F32("Inner Tick Length", 3, 0, 1, b.InnerTickLength),
          F32("Outer Tick Length", 3, 0, 1, b.OuterTickLength),
          I16("Tick Width", 9, 0, 0, b.TickWidth),
          I16("Inner Tick Segmented", 1, 0, 0, b.InnerTickSegmented),
          I16("Outer Tick Segmented", 1, 0, 0, b.OuterTickSegmented),
          I16("Glyphs as Text", 1, 0, 0, b.GlyphsAsText),
          I16("Signs as Text", 1, 0, 0, b.SignsAsText)};
}

// The rows of an object, bound to the fields of `d`.
std::vector<Binding> Bindings(WheelDesignRecord& d, int code) {
  const WheelObjectCode o = WheelObjectCode::Decode(code);
  // Upper limit of the rows that name a circle. The clamp keeps a damaged count from offering
  // circles beyond the arrays.
  const double circles = std::clamp<int>(d.NumCircles, 0, kMaxDesignCircles);
  const double charts = std::clamp<int>(d.NumCharts, 1, kMaxDesignCharts);
  // Clamped to the array size, not to the charts in use, so that any code leads to an existing
  // slot. An out-of-range code therefore edits the nearest slot instead of failing.
  const int chart = std::clamp(o.Chart, 1, kMaxDesignCharts);
  const int set = std::clamp(o.Set, 1, 2);
  const std::size_t ring = WheelDesignRecord::RingIndex(chart, set);
  switch (o.Kind) {
    case kObjectGeneral:
      return {I16("House Anchor Chart", 2, 1, charts, d.HouseAnchorChart),
              I16("Thin Printer Lines", 1, 0, 0, d.ThinPrinterLines),
              F32("Dial Degrees", 3, 1, 360, d.DialDegrees),
              I16("Fixed Anchor", 1, 0, 0, d.FixedAnchor),
              F32("Anchor Degrees", 3, 0, 360, d.AnchorDegrees),
              I16("Degrees Always on Left", 1, 0, 0, d.DegreesAlwaysOnLeft)};
    case kObjectCircle: {
      // For a circle, the decoded Set is the circle number, so the ring index worked out above
      // plays no part here.
      const int n = std::clamp(o.Set, 1, kMaxDesignCircles);
      const auto k = static_cast<std::size_t>(n - 1);
      std::vector<Binding> rows;
      // Circle 1 gets no Radius row, and its list starts at "Visible". That also keeps Radius[k -
      // 1] below from reaching before the array.
      if (n >= 2) {
        // Circles run from the outside in, and each radius must stay 0.001 clear of its
        // neighbours. With radii 1, 0.8 and 0.5, circle 2 may take 0.501 to 0.999. The innermost
        // circle has no inner neighbour and may go down to 0.
        const double inner = n < d.NumCircles ? d.Radius[k + 1] + 0.001 : 0.0;
        rows.push_back(F32("Radius", 3, inner, d.Radius[k - 1] - 0.001, d.Radius[k]));
      }
      rows.push_back(I16("Visible", 1, 0, 0, d.Visible[k]));
      rows.push_back(I16("LineStyle", 4, 0, 0, d.LineStyle[k]));
      rows.push_back(I16("LineWidth", 9, 0, 0, d.LineWidth[k]));
      rows.push_back(Colour("LineColor", d.LineColor[k]));
      rows.push_back(I16("Fill Circle", 1, 0, 0, d.FillCircle[k]));
      rows.push_back(Colour("FillColor", d.FillColor[k]));
      return rows;
    }
    case kObjectHouseLines: {
      HouseLineBlock& b = d.HouseLines[ring];
      return {I16("Inner Circle", 2, 0, circles, b.InnerCircle),
              I16("Outer Circle", 2, 0, circles, b.OuterCircle),
              I16("Angular LineStyle", 4, 0, 0, b.AngularLineStyle),
              I16("Other LineStyle", 4, 0, 0, b.OtherLineStyle),
              I16("Angular LineWidth", 9, 0, 0, b.AngularLineWidth),
              I16("Other LineWidth", 9, 0, 0, b.OtherLineWidth),
              Colour("Angular LineColor", b.AngularLineColor),
              Colour("Other LineColor", b.OtherLineColor),
              I16("Arrow on 10th", 1, 0, 0, b.ArrowOn10th),
              I16("Arrow on 1st", 1, 0, 0, b.ArrowOn1st),
              F32("Arrow Width", 3, 0, 1, b.ArrowWidth),
              F32("Arrow Length", 3, 0, 1, b.ArrowLength)};
    }
    case kObjectCusps: {
      CuspBlock& b = d.CuspAnnotation[ring];
      // The row order is the link between table and fields, as names are not compared when
      // storing. Both directions use this same list, so rows can be moved here without any other
      // change.
      return {I16("Inner Circle", 2, 0, circles, b.InnerCircle),
              I16("Outer Circle", 2, 0, circles, b.OuterCircle),
              I16("Cusp Style", 7, 0, 0, b.CuspStyle),
              I16("Show Interceptions", 1, 0, 0, b.ShowInterceptions),
              F32("Inner Tick Length", 3, 0, 1, b.InnerTickLength),
              F32("Outer Tick Length", 3, 0, 1, b.OuterTickLength),
              I16("Glyphs Visible", 11, 0, 0, b.GlyphsVisible),
              F32("Glyphs FontSize", 6, 0, 0, b.GlyphsFontSize),
              I16("Glyphs Bold", 1, 0, 0, b.GlyphsBold),
              I16("Glyphs Italic", 1, 0, 0, b.GlyphsItalic),
              I16("Degrees Visible", 1, 0, 0, b.DegreesVisible),
              F32("Degrees FontSize", 6, 0, 0, b.DegreesFontSize),
              I16("Degrees Bold", 1, 0, 0, b.DegreesBold),
              I16("Minutes Visible", 1, 0, 0, b.MinutesVisible),
              F32("Minutes FontSize", 6, 0, 0, b.MinutesFontSize),
              I16("Minutes Bold", 1, 0, 0, b.MinutesBold)};
    }
    case kObjectHouseNumbers: {
      HouseNumberBlock& b = d.HouseNumbers[ring];
      return {I16("Inner Circle", 2, 0, circles, b.InnerCircle),
              I16("Outer Circle", 2, 0, circles, b.OuterCircle),
              F32("Position Ratio", 3, 0, 1, b.PositionRatio),
              F32("Numbers FontSize", 6, 0, 0, b.NumbersFontSize),
              I16("Numbers Bold", 1, 0, 0, b.NumbersBold)};
    }
    case kObjectZodiac: {
      ZodiacBlock& b = d.ZodiacDial[ring];
      return {I16("Inner Circle", 2, 0, circles, b.InnerCircle),
              I16("Outer Circle", 2, 0, circles, b.OuterCircle),
              I16("Glyph Type", 8, 0, 0, b.GlyphType),
              I16("Fill Signs", 1, 0, 0, b.FillSigns),
              F32("Glyphs Position", 3, 0, 1, b.GlyphsPosition),
              F32("Glyphs FontSize", 6, 0, 0, b.GlyphsFontSize),
              I16("Glyphs Bold", 1, 0, 0, b.GlyphsBold),
              I16("Glyphs Italic", 1, 0, 0, b.GlyphsItalic),
              F32("Glyph Widening", 3, 0.1, 10, b.GlyphWidening),
              I16("Division Interval", 2, 1, 360, b.DivisionInterval),
              F32("Division Tick Ratio", 3, 0, 5, b.DivisionTickRatio),
              I16("Tick on Inner", 1, 0, 0, b.TickOnInner),
              Colour("Tick Color", b.TickColor),
              F32("Large Tick Ratio", 3, 0, 1, b.LargeTickRatio),
              I16("Large Tick Interval", 2, 1, 90, b.LargeTickInterval),
              F32("Small Tick Ratio", 3, 0, 1, b.SmallTickRatio),
              I16("Small Tick Interval", 2, 1, 30, b.SmallTickInterval),
              F32("Tiny Tick Ratio", 3, 0, 1, b.TinyTickRatio),
              I16("Tiny Tick Fraction", 2, 2, 10, b.TinyTickFraction),
              I16("Zodiac Type", 10, 0, 0, b.ZodiacType)};
    }
    case kObjectAspectLines: {
      AspectLineBlock& b = d.AspectLines;
      // There is one aspect block for the whole design, so chart and set of the code are ignored.
      // The tick ratios are the only rows here that may go negative.
      return {I16("From Circle", 2, 0, circles, b.FromCircle),
              I16("To Circle", 2, 0, circles, b.ToCircle),
              I16("From Chart", 2, 1, charts, b.FromChart),
              I16("To Chart", 2, 1, charts, b.ToChart),
              F32("From Tick Ratio", 3, -1, 1, b.FromTickRatio),
              F32("To Tick Ratio", 3, -1, 1, b.ToTickRatio),
              I16("From Tick Width", 9, 0, 0, b.FromTickWidth),
              I16("To Tick Width", 9, 0, 0, b.ToTickWidth)};
    }
    case kObjectPlanets:
      return PlanetBindings(d.Planets[static_cast<std::size_t>(chart - 1)], circles);
    case kObjectExtraRing:
      return PlanetBindings(d.ExtraRingPoints[static_cast<std::size_t>(chart - 1)], circles);
    default:
      // An unknown kind gives no rows, so building yields an empty table and storing changes
      // nothing.
      return {};
  }
}

// An index outside the list gives an empty text, so a stray stored value shows as blank instead of
// reading past the array.
std::string Named(const std::string* names, int count, int index) {
  return index >= 0 && index < count ? names[index] : std::string();
}

}  // namespace

std::string GeneralNumber(double value) {
  char buffer[32];
  // Seven significant digits hide the noise of a float widened to double: 0.1f is
  // 0.100000001490116 as a double and prints as "0.1".
  std::snprintf(buffer, sizeof buffer, "%.7g", value);
  std::string text = buffer;
  // Negative zero prints with its sign, which would look like a different value in the grid.
  if (text == "-0") text = "0";
  return text;
}

void AddWheelProperty(WheelPropertyTable& table, double value, const std::string& name, int kind, double min,
                      double max) {
  // Rows past the 25th are dropped without notice. The longest list here, that of the planets, has
  // 21. Since rows are dropped only at the end, those kept would still match their bindings.
  if (table.Count() >= 25) return;
  WheelPropertyRow row;
  row.Name = name;
  row.Kind = kind;
  if (kind == 1 || kind == 4 || (kind >= 6 && kind <= 11)) {
    float lo = static_cast<float>(min), hi = static_cast<float>(max);
    // The limits passed by the caller go in as floats, and whatever the call leaves in lo and hi
    // becomes the row's range.
    DesignFieldLimits(kind, lo, hi);
    min = lo;
    max = hi;
  }
  if (kind == 5) {
    row.Value = value;
  } else {
    row.Min = min;
    row.Max = max;
    // Going through float gives the row the precision of a float field. Because of the clamp, a
    // value outside its range comes in at the limit, and storing the table then writes that limit
    // even if nobody edited the row: Dial Degrees 400 becomes 360. std::clamp needs min not above
    // max, so a new binding must keep that order.
    row.Value = std::clamp(static_cast<double>(static_cast<float>(value)), min, max);
  }
  table.Rows.push_back(row);
}

void BuildWheelPropertyList(const WheelDesignRecord& design, int code, WheelPropertyTable& table) {
  table.Rows.clear();
  table.SelectedRow = 1;
  // Bindings needs a record it can write to, while this one is const. Only the getters are called
  // on the copy, and it outlives the loop that uses them.
  WheelDesignRecord copy = design;
  for (const Binding& b : Bindings(copy, code)) AddWheelProperty(table, b.get(), b.name, b.kind, b.min, b.max);
}

// The table must have been built for the same code, since rows and fields are paired by position.
// If it is shorter than the list, the remaining fields keep their values. Limits are not checked
// again here.
void StoreWheelPropertyList(WheelDesignRecord& design, int code, const WheelPropertyTable& table) {
  const std::vector<Binding> bindings = Bindings(design, code);
  const std::size_t n = std::min(bindings.size(), table.Rows.size());
  for (std::size_t i = 0; i < n; ++i) bindings[i].set(table.Rows[i].Value);
}

std::string WheelPropertyValueText(const WheelPropertyRow& row) {
  // Rounded because the row holds each value as a double, whole-number kinds included.
  const int v = static_cast<int>(std::nearbyint(row.Value));
  switch (row.Kind) {
    case 1: return v != 0 ? "True" : "False";
    case 2: case 3: case 6: case 9: return GeneralNumber(row.Value);
    case 4: return Named(LineStyleNames().data(), 6, v);
    // This index is not checked as in Named, so QBColorIndex has to return a valid place in
    // ColourNames for any colour.
    case 5: return ColourNames()[static_cast<std::size_t>(QBColorIndex(static_cast<std::uint32_t>(row.Value)))];
    // Cusp styles and glyph types are stored from 1, line styles and zodiac types from 0, and sign
    // glyph modes from -1; the offsets here turn each into a place counted from 0.
    case 7: return Named(CuspStyleNames().data(), 4, v - 1);
    case 8: return Named(GlyphTypeNames().data(), 15, v - 1);
    case 10: return Named(ZodiacTypeNames().data(), 4, v);
    case 11: return Named(SignGlyphModeNames().data(), 3, v + 1);
    default: return std::string();
  }
}

// Index counts from 0, while the choice taken by ApplyWheelPropertyValue counts from 1: a line
// style of 2 gives Index 2 and comes back as choice 3.
WheelValueChoices FillWheelValueChoices(const WheelPropertyRow& row) {
  WheelValueChoices c;
  const int v = static_cast<int>(std::nearbyint(row.Value));
  auto names = [&c](const auto& list) { c.Items.assign(list.begin(), list.end()); };
  switch (row.Kind) {
    case 1: c.Items = {"True", "False"}; c.Index = v != 0 ? 0 : 1; break;
    case 2: {
      // The list holds each whole number of the range, so the place is the distance from the lower
      // limit: with limits 1 to 4, a value of 3 has Index 2.
      const int lo = static_cast<int>(std::nearbyint(row.Min)), hi = static_cast<int>(std::nearbyint(row.Max));
      for (int i = lo; i <= hi; ++i) c.Items.push_back(std::to_string(i));
      c.Index = v - lo;
      break;
    }
    case 3: c.Text = GeneralNumber(row.Value); break;
    case 4: names(LineStyleNames()); c.Index = v; break;
    case 5: names(ColourNames()); c.Index = QBColorIndex(static_cast<std::uint32_t>(row.Value)); break;
    case 6:
      for (float s : FontSizeSteps()) c.Items.push_back(GeneralNumber(s));
      c.Text = GeneralNumber(row.Value);
      // Stays -1 when the size matches no step. A size of 10 is then shown as text with no entry
      // marked.
      c.Index = -1;
      for (std::size_t i = 0; i < FontSizeSteps().size(); ++i) {
        if (FontSizeSteps()[i] == static_cast<float>(row.Value)) c.Index = static_cast<int>(i);
      }
      break;
    case 7: names(CuspStyleNames()); c.Index = v - 1; break;
    case 8: names(GlyphTypeNames()); c.Index = v - 1; break;
    case 9: c.Items = {"1", "2", "3", "4", "5"}; c.Index = v - 1; break;
    case 10: names(ZodiacTypeNames()); c.Index = v; break;
    case 11: names(SignGlyphModeNames()); c.Index = v + 1; break;
    default: break;
  }
  // A value past the end of the list selects nothing. The check has to come before the next line,
  // which uses Index to fetch the text.
  if (c.Index >= static_cast<int>(c.Items.size())) c.Index = -1;
  if (c.Index >= 0 && c.Text.empty()) c.Text = c.Items[static_cast<std::size_t>(c.Index)];
  return c;
}

// Takes a one-based choice for list rows and the typed text for kinds 2, 3 and 6, whose text is
// rewritten to the value actually taken. Returns whether the value changed, so a caller can tell a
// real edit from choosing the same entry again.
bool ApplyWheelPropertyValue(WheelPropertyRow& row, int choice, std::string& text) {
  // The value to compare with at the end; the custom colour case replaces it.
  double kept = row.Value;
  double value = row.Value;
  // The number at the start of a typed text; 0 when it does not start with one.
  auto leading_number = [&text] {
    const char* start = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    // strtod also accepts words such as "inf" and "nan", which must not reach the clamp. "12abc"
    // gives 12 and "abc" gives 0, which the row's limits may then raise.
    return end == start || !std::isfinite(v) ? 0.0 : v;
  };
  switch (row.Kind) {
    // "True" is choice 1 and becomes -1, "False" is choice 2 and becomes 0, both before the clamp
    // to the row's limits. Readers test only for non-zero.
    case 1: value = choice - 2; break;
    case 2: case 3: {
      // A whole-number row offers its numbers: a chosen entry counts as typed.
      value = std::clamp(leading_number(), row.Min, row.Max);
      if (row.Kind == 2) value = std::nearbyint(value);
      // Cut to float precision, like the value the row was built with, so that typing the shown
      // number again does not count as a change through extra digits alone.
      value = static_cast<float>(value);
      text = GeneralNumber(value);
      break;
    }
    case 4: case 10: value = choice - 1; break;
    case 7: case 8: case 9: value = choice; break;
    case 11: value = choice - 2; break;
    case 5:
      // The first 16 choices are the standard colours, counted from 0 in StandardColour. Any
      // choice other than these and 17 leaves the colour as it was and reports no change.
      if (choice >= 1 && choice <= 16) {
        value = StandardColour(choice - 1);
      } else if (choice == 17) {
        // A colour read from a design is never negative, so -1 differs from it and the function
        // returns true.
        kept = -1;  // the colour button put its colour in the row before choosing "Custom"
      }
      break;
    case 6: {
      const double typed = leading_number();
      value = FontSizeSteps().front();
      // Takes the smallest step that is not below the typed size: 10 becomes 11.25, and 9 stays 9.
      for (float s : FontSizeSteps()) {
        if (s >= typed) {
          value = s;
          break;
        }
      }
      text = GeneralNumber(value);
      break;
    }
    default: return false;
  }
  // For kinds picked from a list, a choice below 1 means nothing was picked, and the row is left
  // untouched. Colours dealt with their choices above, and kinds 2, 3 and 6 go by the text.
  if (row.Kind != 5 && row.Kind != 2 && row.Kind != 3 && row.Kind != 6 && (choice < 1)) return false;
  // Holds a choice beyond the row's range to its limits. Decimals were clamped above, and font
  // sizes come straight from the step table.
  if (row.Kind != 5 && row.Kind != 3 && row.Kind != 6) value = std::clamp(value, row.Min, row.Max);
  row.Value = value;
  return value != kept;
}

}  // namespace hy
