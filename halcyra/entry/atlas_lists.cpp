/*
 * Builds the lists of countries or places that stand in when typed text does not settle on one
 * atlas entry. Each builder walks the shared atlas by index, keeps the entries that pass a filter
 * and sets a highlight counted from 1. The place builder selects a country in the atlas before
 * reading its cities, so the selection is state that outlives the call. The worldwide builder runs
 * a prefix search at home first, adds matches from elsewhere, and falls back to the home list when
 * both are empty.
 */
#include "halcyra/entry/atlas_lists.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cmath>

#include "halcyra/foundation/text_utils.h"
#include "platform/atlas/atlas.h"

namespace hy {

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Floor keeps the result in 0 to b for a positive b, even when a is negative: -10 with 360 gives
// 350, where std::fmod would give -10.
double FModPositive(double a, double b) { return a - b * std::floor(a / b); }

std::u32string ToU32(const std::string& s) {
  const QString q = QString::fromStdString(s);
  std::u32string out;
  for (char32_t c : q.toUcs4()) out.push_back(c);
  return out;
}

// Works on code points, so "?" takes a whole accented letter and not one UTF-8 byte. Only "*"
// recurses; the other cases advance both indexes in the loop.
bool MatchFrom(const std::u32string& p, std::size_t pi, const std::u32string& t, std::size_t ti) {
  while (pi < p.size()) {
    const char32_t c = p[pi];
    if (c == U'*') {
      // The bound includes t.size() so that "*" can also stand for nothing: "Rom*" matches "Rom".
      for (std::size_t k = ti; k <= t.size(); ++k)
        if (MatchFrom(p, pi + 1, t, k)) return true;
      return false;
    }
    if (ti >= t.size()) return false;
    if (c == U'?') {
      ++pi;
      ++ti;
      continue;
    }
    // A set lists single characters, without ranges: "[a-c]" takes "a", "-" or "c". Without a
    // closing bracket the "[" falls through and is compared as an ordinary character.
    if (c == U'[') {
      const auto close = p.find(U']', pi + 1);
      if (close != std::u32string::npos) {
        const std::u32string set = p.substr(pi + 1, close - pi - 1);
        if (set.find(t[ti]) == std::u32string::npos) return false;
        pi = close + 1;
        ++ti;
        continue;
      }
    }
    if (c != t[ti]) return false;
    ++pi;
    ++ti;
  }
  return ti == t.size();
}

}  // namespace

bool IsUnitedStatesAlias(const std::string& country) {
  const std::string u = Upper(TrimBlanks(country));
  return u == "US" || u == "USA" || u == "U.S." || u == "U.S.A.";
}

bool AtlasPatternMatch(const std::string& pattern, const std::string& text) {
  return MatchFrom(ToU32(pattern), 0, ToU32(text), 0);
}

std::string AtlasPlacePattern(const std::string& place, int& mode) {
  if (place.find_first_of("*?") != std::string::npos) {
    // Only mode 0 gives way to the pattern search; a box or prefix search keeps its mode even when
    // the text holds a wildcard.
    if (mode == 0) mode = 2;
    return place;
  }
  return PhoneticKey(place);
}

AtlasList BuildAtlasCountryList(const std::string& place, const std::string& highlight_country, bool filter_by_place,
                                bool us_limit) {
  AtlasList list;
  const atlas::Atlas& a = atlas::TheAtlas();
  const int n = a.CountryCount();
  // Runs at most twice: a filtered pass that finds nothing is followed by one unfiltered pass,
  // which ends the loop whatever it holds.
  for (bool filtered = filter_by_place;; filtered = false) {
    list.entries.clear();
    list.mode = filtered ? 2 : 0;
    for (int i = 0; i < n; ++i) {
      if (us_limit && i >= a.StateCount()) break;
      const std::string name = a.CountryAt(i);
      if (filtered) {
        atlas::FoundPlace found;
        if (a.FindPlace(place + ", " + name, found) >= 0)
          list.entries.push_back({found.city + ", " + name + " (" + found.county + ")", i});
      } else {
        list.entries.push_back({name, i});
      }
    }
    if (!filtered || !list.entries.empty()) break;
  }
  // The picker shows the list sorted; the highlight counts in that order.
  std::stable_sort(list.entries.begin(), list.entries.end(), [](const AtlasListEntry& x, const AtlasListEntry& y) {
    return CompareTextNoCase(x.text, y.text) < 0;
  });
  if (!list.entries.empty()) {
    // Stays at the first entry when every text sorts before the wanted country.
    list.highlight = 1;
    for (std::size_t k = 0; k < list.entries.size(); ++k) {
      if (CompareTextNoCase(list.entries[k].text, highlight_country) >= 0) {
        list.highlight = static_cast<int>(k) + 1;
        break;
      }
    }
  }
  return list;
}

AtlasList BuildAtlasPlaceList(int mode, const std::string& place, const std::string& country, float radius,
                              double latitude, double longitude) {
  AtlasList list;
  // Must come before the mode is stored and switched on, because the call can change it from 0 to
  // 2.
  const std::string pattern = AtlasPlacePattern(place, mode);
  list.mode = mode;
  atlas::Atlas& a = atlas::TheAtlas();
  if (a.SetCountryByName(country) < 0) return list;
  const qsizetype prefix_length = QString::fromStdString(place).size();
  int mark = 0;
  for (int i = 0; i < a.CityCount(); ++i) {
    atlas::PlaceFields f;
    a.DataFields(i, f);
    const std::string city = StripLigatures(a.CityAt(i));
    const double lat = f[1] / 3600.0;
    const double lon = f[2] / 3600.0;
    bool take = false;
    switch (mode) {
      case 0:
        take = true;
        break;
      case 1: {
        const float dlat = static_cast<float>(std::fabs(lat - latitude));
        // Takes the shorter way round the globe: for 179 and -179 the sum is 538, which wraps to
        // 178, and less 180 leaves a distance of 2 degrees, not 358.
        const float dlon = static_cast<float>(std::fabs(FModPositive(lon - longitude + 180.0, 360.0) - 180.0));
        take = dlat <= radius && dlon <= radius;
        break;
      }
      case 2:
        take = AtlasPatternMatch(pattern, city);
        break;
      case 3:
        take = QString::fromStdString(city).left(prefix_length).compare(QString::fromStdString(place), Qt::CaseInsensitive) == 0;
        break;
      default:
        break;
    }
    if (!take) continue;
    list.entries.push_back({city + "\t" + StripLigatures(a.CountyName(f[0] % 1000)), i});
    // The size after the push is the entry's position from 1, so 0 can mean that no city at or
    // after the typed name has been met.
    if (mark == 0 && CompareTextNoCase(city, place) >= 0) mark = static_cast<int>(list.entries.size());
  }
  if (!list.entries.empty()) list.highlight = mark == 0 ? 1 : mark;
  return list;
}

AtlasList BuildAtlasPlaceListWorldwide(const std::string& place, const std::string& country) {
  atlas::Atlas& a = atlas::TheAtlas();
  AtlasList list = BuildAtlasPlaceList(3, place, country, 0, 0, 0);
  const int home = a.SetCountryByName(country);
  for (AtlasListEntry& e : list.entries) e.list_index = home;
  for (const atlas::PlaceMatch& m : a.FindAllByName(place)) {
    // The home country has already had its turn in the prefix search above.
    if (m.list_index == home) continue;
    std::string where = StripLigatures(m.county);
    if (!where.empty()) where += ", ";
    where += m.list_name;
    list.entries.push_back({StripLigatures(m.name) + "\t" + where, m.place_index, m.list_index});
  }
  if (list.entries.empty()) return BuildAtlasPlaceList(0, place, country, 0, 0, 0);
  list.highlight = 1;
  return list;
}

}  // namespace hy
