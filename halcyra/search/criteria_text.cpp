#include "halcyra/search/criteria_text.h"

#include <cstdio>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/search/chart_shape.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

template <std::size_t N>
std::string Pick(const char* const (&names)[N], int i) {
  return i >= 0 && i < static_cast<int>(N) ? names[i] : "";
}

std::string RulershipSetName(int set) {
  const auto& sets = RulershipTables().Sets;
  return set >= 1 && set <= static_cast<int>(sets.size()) ? TrimBlanks(sets[static_cast<std::size_t>(set - 1)].Name)
                                                          : std::string();
}

// Numbers in their general form: no trailing zeros.
std::string GeneralNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

std::string ZodiacalPosition(double v) { return FormatPosition(v, 2, 1, true, true, false, false, false, false); }
std::string PlainAngle(double v, bool sign) { return FormatPosition(v, 0, 1, true, true, false, sign, false, false); }

}  // namespace

std::string SignGroupName(int group, int n) {
  static const char* const kElements[] = {"", "Fire", "Earth", "Air", "Water"};
  static const char* const kModes[] = {"", "Cardinal", "Fixed", "Mutable"};
  static const char* const kPolarity[] = {"", "Masculine", "Feminine"};
  switch (group) {
    case 1: return Pick(kElements, n);
    case 2: return Pick(kModes, n);
    case 3: return Pick(kPolarity, n);
    default: return "";
  }
}

std::string HouseGroupName(int group, int n) {
  static const char* const kGroups[] = {"", "Angular", "Succedent", "Cadent"};
  static const char* const kHalves[] = {"", "Below Horizon", "Above Horizon"};
  return group == 1 ? Pick(kGroups, n) : group == 2 ? Pick(kHalves, n) : "";
}

std::string PropertyName(int property) {
  static const char* const kNames[] = {"Longitude", "Long. Speed", "Latitude", "Lat. Speed", "R.A.",
                                       "R.A. Speed", "Declination", "Decl. Speed", "Azimuth", "Altitude"};
  return Pick(kNames, property);
}

std::string DignityName(int dignity) {
  static const char* const kNames[] = {"In Rulership",
                                       "In Exaltation",
                                       "In Triplicity (Ptolemy/In Sect)",
                                       "In Triplicity (Ptolemy/Extra)",
                                       "In Triplicity (Lilly/In Sect)",
                                       "In Triplicity (Dorothean/In Sect)",
                                       "In Triplicity (Dorothean/Extra)",
                                       "In Term (Ptolemy)",
                                       "In Term (Egyptian)",
                                       "In Face",
                                       "In Detriment",
                                       "In Fall",
                                       "Is Peregine",
                                       "Is Planet of Hour",
                                       "Is Planet of Day",
                                       "Is Cazimi",
                                       "Is Combust",
                                       "Is Under Sun's Beams",
                                       "Is Oriental",
                                       "In Accidental Dignity (by House)",
                                       "Is Unaspected"};
  return Pick(kNames, dignity);
}

std::string ChartConditionName(int condition) {
  static const char* const kNames[] = {"Moon is Void of Course", "Moon is VOC (Lilly method)", "Moon is Waxing",
                                       "Moon is Fast", "Moon is in via Combusta", "Asc is near sign boundary",
                                       "Sun is Above Horizon"};
  return Pick(kNames, condition);
}

std::string ComparisonSymbol(int comparison) {
  static const char* const kNames[] = {"<", "<=", "=", ">=", ">"};
  return Pick(kNames, comparison);
}

std::string TextMatchWord(int match) {
  static const char* const kNames[] = {"contains", "starts with", "contains word"};
  return Pick(kNames, match);
}

std::string ItemModifierText(int modifier) {
  switch (modifier) {
    case 0: return "[No Modifier]";
    case 1:
    case 2:
    case 3:
    case 4: return RulershipSetName(modifier) + " Ruler of";
    case 5: return "Almuten of";
    case 6: return "Antiscia of";
    case 7: return "Contra-antiscia of";
    default: return "";
  }
}

std::string ResearchItemName(int code, int modifier) {
  std::string name;
  const int group = ItemGroup(code), index = ItemIndex(code);
  if (group == 0) {
    name = Glyphs().Point(index);
  } else if (group == 1) {
    name = OrdinalText(index) + " Cusp";
  } else {
    return "";
  }
  if (modifier != 0) name = ItemModifierText(modifier) + " " + name;
  return name;
}

std::string AspectSelectorText(int selector, int aspect_modifier) {
  std::string m;
  if (aspect_modifier == 1) m = " Applying";
  if (aspect_modifier == 2) m = " Separating";
  if (aspect_modifier == 3) m = " Applying or Partile";
  switch (selector) {
    case -1: return " Any" + m + " Aspect";
    case -2: return " Any" + m + " Soft Aspect";
    case -3: return " Any" + m + " Hard Aspect";
    case -4: return " No" + m + " Aspect";
    case -5: return " " + TrimBlanks(m + " Radix Angle");
    default: break;
  }
  if (selector < 1) return "";
  const AspectDefinition* def = SearchAspects().At(selector);
  std::string glyph = def && def->Glyph ? std::string(1, static_cast<char>(def->Glyph)) : std::string();
  if (def && glyph.empty()) glyph = TrimBlanks(def->Abbrev);
  std::string lead = m + " ";
  lead.erase(0, lead.find_first_not_of(' '));
  return " " + lead + glyph;
}

std::string PropertyValueText(double value, int property) {
  switch (property) {
    case 0: return ZodiacalPosition(value);
    case 4:
    case 8: return PlainAngle(value, false);
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 9: return PlainAngle(value, true);
    default: return "";
  }
}

std::string DescribeCriterion(const SearchCriterion& k) {
  std::string t = k.Negate ? "Not (" : "";
  const std::string n1 = ResearchItemName(k.Item1, k.Modifier1);
  const std::string n3 = ResearchItemName(k.Item3, k.Modifier3);
  switch (k.Kind) {
    case kInSign: {
      const int group = k.Item2 / 100, n = k.Item2 % 100;
      t += n1 + " in ";
      if (group == 0) t += Glyphs().Sign(n);
      else if (group >= 1 && group <= 3) t += SignGroupName(group, n) + " Signs";
      break;
    }
    case kAspectBetween: t += n1 + " " + AspectSelectorText(k.Item2, k.AspectModifier) + " " + n3; break;
    case kInHouse: {
      const int group = k.Item2 / 100, n = k.Item2 % 100;
      t += n1 + " in ";
      if (group == 0) t += OrdinalText(n) + " House";
      else t += HouseGroupName(group, n) + " Houses";
      break;
    }
    case kAspectToDegree:
      t += n1 + " " + AspectSelectorText(k.Item2, k.AspectModifier) + " " + ZodiacalPosition(k.Value);
      break;
    case kHasPattern: t += "Chart contains " + PatternDescription(k.Item1); break;
    case kInPhase: {
      const PhaseParts p = DecodePhaseCode(k.Item2);
      t += n1 + " in phase " + std::to_string(p.Phase) + " of " + std::to_string(p.Phases) + " with " + n3;
      break;
    }
    case kPropertyCompare:
      t += PropertyName(k.Item2) + " of " + n1 + " " + ComparisonSymbol(k.Comparison) + " " +
           PropertyValueText(k.Value, k.Item2);
      break;
    case kHasDignity:
      t += n1 + " " + DignityName(k.Item2);
      if (k.Item2 == 0 || k.Item2 == 1 || k.Item2 == 10 || k.Item2 == 11 || k.Item2 == 12) {
        t += " (" + RulershipSetName(k.Item3) + ")";
      }
      break;
    case kChartData: {
      t += ChartColumnHeader(k.Item1);
      const int c = k.Item1;
      const bool text_column = c == 0 || c == 1 || c == 5 || c == 6 || (c >= 9 && c <= 14) || c == 17 || c == 18;
      if (text_column) {
        t += " " + TextMatchWord(k.TextMatch) + " '" + k.TextValue + "'";
      } else {
        t += " " + ComparisonSymbol(k.Comparison) + " ";
        if (c == 2) t += DateText(k.DateValue, 0);
        else if (c == 3) t += TimeText(k.TimeValue);
        else if (c == 7) t += FormatLatitude(k.Value);
        else if (c == 8) t += FormatLongitude(k.Value);
        else t += GeneralNumber(k.Value);
      }
      break;
    }
    case kChartCondition: t += ChartConditionName(k.Item1); break;
    case kIsItem: t += n1 + " is " + ResearchItemName(k.Item3, 0); break;
    case kHasShape: {
      if (!ShapeTables().ShapeTablesReady) InitShapeNames();
      const std::size_t i = static_cast<std::size_t>(ShapeNameIndex(k.Item1));
      t += "Chart contains " + ShapeTables().ShapeNames[i];
      if (ShapeTables().ShapeHasFocal[i] && k.Item2 > 0) {
        t += " (" + ResearchItemName(k.Item2, k.Modifier3) + " as " + ShapeTables().ShapeFocalRole[i] + ")";
      }
      break;
    }
    case kMidpointModulus: {
      auto pair = [](int code) {
        int a = 0, b = 0;
        DecodeMidpointPair(code, a, b);
        std::string s = ResearchItemName(a, 0);
        if (b != a) s += "|" + ResearchItemName(b, 0);
        return s;
      };
      const double modulus = k.Modulus == 0.0 ? 360.0 : k.Modulus;
      // The plus-minus sign is text, written as UTF-8 like the degree marks: a lone byte 177 would be
      // read as the glyph code it shares with a point.
      t += pair(k.Item1) + " (Mod " + PlainAngle(modulus, false) + " \u00B1" + PlainAngle(k.Orb, false) + ") to " +
           pair(k.Item3);
      break;
    }
    default: break;
  }
  if (k.OfRadix) t += " of Radix Chart";
  if (k.Negate) t += ")";
  return t;
}

std::string CriterionListLine(const SearchCriteria& criteria, int n, bool with_connector) {
  if (n < 1 || n > criteria.Count()) return "";
  const SearchCriterion& k = criteria.Items[static_cast<std::size_t>(n - 1)];
  std::string t;
  if (with_connector) t = (n == 1 ? "FIND" : k.AndWithPrevious == -1 ? "AND" : "OR") + std::string("\t");
  for (int i = 0; i < k.Brackets; ++i) t += "(";
  t += DescribeCriterion(k);
  for (int i = 0; i < -k.Brackets; ++i) t += ")";
  return t;
}

std::string CriteriaSummaryText(const SearchCriteria& criteria) {
  std::string t;
  for (int n = 1; n <= criteria.Count(); ++n) {
    const SearchCriterion& k = criteria.Items[static_cast<std::size_t>(n - 1)];
    t += n == 1 ? " FIND  " : k.AndWithPrevious != 0 ? "  AND  " : "  OR  ";
    t += "(" + CriterionListLine(criteria, n, false) + ")";
  }
  if (criteria.UsesRadix && criteria.RadixSlot > 0) {
    const ChartSlot& r = ChartTable(criteria.RadixSlot);
    std::string name = TrimBlanks(r.Record.Details.Name);
    if (name.empty()) name = TrimBlanks(r.Record.BaseDetails.Name);
    t += "  USING RADIX CHART " + name + " - " + ChartTypeNameOfSlot(criteria.RadixSlot);
  }
  return t;
}

}  // namespace hy
