#pragma once
// The texts of search criteria: an item's name, an aspect selector, a condition, a list line and
// the whole criteria set on one line. Points, signs and aspects are written as glyph characters of
// the glyph font, so these texts are shown in a glyph-capable font.
#include <string>

#include "halcyra/search/search_criteria.h"

namespace hy {

// The fixed names of the condition fields, by code.
std::string SignGroupName(int group, int n);     // "Fire", "Cardinal", "Masculine", ...
std::string HouseGroupName(int group, int n);    // "Angular", "Below Horizon", ...
std::string PropertyName(int property);          // "Longitude" .. "Altitude"
std::string DignityName(int dignity);            // "In Rulership" .. "Is Unaspected"
std::string ChartConditionName(int condition);   // "Moon is Void of Course" ..
std::string ComparisonSymbol(int comparison);    // "<" .. ">"
std::string TextMatchWord(int match);            // "contains", "starts with", "contains word"
std::string ItemModifierText(int modifier);      // "[No Modifier]", "<set> Ruler of", "Almuten of", ...

std::string ResearchItemName(int code, int modifier);
std::string AspectSelectorText(int selector, int aspect_modifier);
std::string PropertyValueText(double value, int property);
std::string DescribeCriterion(const SearchCriterion& criterion);
// Line n (1-based) of `criteria`: with the connector "FIND" / "AND" / "OR" and a tab first.
std::string CriterionListLine(const SearchCriteria& criteria, int n, bool with_connector);
std::string CriteriaSummaryText(const SearchCriteria& criteria);

}  // namespace hy
