#pragma once
// The lists the atlas lookup offers when a typed place cannot be settled directly: the countries
// and states (all, or those holding a typed place) and the places of one country or state
// (all, inside a box, matching a pattern, or beginning with the typed text).
#include <string>
#include <vector>

namespace hy {

struct AtlasListEntry {
  std::string text;
  int index = -1;       // atlas index of the country or place
  int list_index = -1;  // a place's country or state, when the list holds places of several
};

struct AtlasList {
  std::vector<AtlasListEntry> entries;  // countries sorted by name; places in atlas (name) order
  int highlight = 0;                    // entry to highlight, from 1; 0 when the list is empty
  int mode = 0;                         // the mode the list was built in (after fallbacks)
};

// "US", "USA", "U.S." and "U.S.A." (the upper-cased text).
bool IsUnitedStatesAlias(const std::string& country);

// The countries and states; filtered by a place: those in which the place is found, each entry
// "place, state (county)". With the US limit only the state entries are walked. A filtered list
// that finds nothing falls back to the plain list (mode 0). `highlight_country` picks the first
// entry at or after it.
AtlasList BuildAtlasCountryList(const std::string& place, const std::string& highlight_country, bool filter_by_place,
                                bool us_limit);

// The pattern of a place-list search: the typed text when it holds "*" or "?" (mode 0 then
// becomes 2), else PhoneticKey of it.
std::string AtlasPlacePattern(const std::string& place, int& mode);
// Wildcard match, letter case significant: ? one character, * any run, [set] one of the set.
bool AtlasPatternMatch(const std::string& pattern, const std::string& text);

// The places of `country` (its index must resolve), each entry "place<TAB>county". Modes:
// 0 all, 1 inside the box of `radius` degrees around latitude/longitude, 2 matching the pattern,
// 3 beginning with `place` (case ignored). An unknown country gives an empty list.
AtlasList BuildAtlasPlaceList(int mode, const std::string& place, const std::string& country, float radius,
                              double latitude, double longitude);

// The places a typed name can mean, for a name `country` does not hold: the country's places that
// begin with it first, then the places of that name in every other country or state (each entry
// "place<TAB>county, country", its list index set). With none of either, the country's whole list
// (mode 0) near the name.
AtlasList BuildAtlasPlaceListWorldwide(const std::string& place, const std::string& country);

}  // namespace hy
