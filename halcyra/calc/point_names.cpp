/*
 * Keeps one program-wide set of name tables, point count and display order, built on first access
 * and thrown away by ResetPointNames. Names enter as "abbr|name|long name" texts, which
 * SetStandardPointNames cuts up for points 0 to 50; entries above 50 are left to whoever adds user
 * points. The display order travels as text with two digits a place, and its length is checked
 * against the count in use, so SetUserPointCount has to come before ParsePlanetOrder.
 */
#include "halcyra/calc/point_names.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace hy {
namespace {

// Abbreviation|name|long name of points 0..50; an empty long name falls back to the name.
constexpr std::string_view kDefaultPointTexts[] = {
    "VP|Vernal Pt|",        "Mon|Moon|The Moon",  "Ear|Earth|",       "Sun|Sun|The Sun",
    "Vul|Vulcan|",          "Mer|Mercury|",       "Ven|Venus|",       "Mar|Mars|",
    "Jup|Jupiter|",         "Sat|Saturn|",        "Ura|Uranus|",      "Nep|Neptune|",
    "Plu|Pluto|",           "Chi|Chiron|",        "Ves|Vesta|",       "Pal|Pallas|",
    "Jun|Juno|",            "Cer|Ceres|",         "Hyg|Hygeia|",      "Ast|Astraea|",
    "Nod|North Node|",      "SNo|South Node|",    "Asc|Ascendant|",   "MC|Midheaven|",
    "Vx|Vertex|",           "EqA|Eq.Asc.|",       "PF|Pt Fortune|",   "Cup|Cupido|",
    "Had|Hades|",           "Zeu|Zeus|",          "Kro|Kronos|",      "Apo|Apollon|",
    "Adm|Admetos|",         "Vus|Vulcanus|",      "Pos|Poseidon|",    "TPl|Transpluto|",
    "BMo|Black Moon|",      "CAs|CoAsc|",         "PAs|Polar Asc|",   "Dsc|Descendant|",
    "IC|Imum Coeli| The Imum Coeli", "AVx|AntiVertex|", "EqD|Eq.Dsc.|", "CDs|CoDsc|",
    "PDs|Polar Dsc|",       "Ari|Aries Pnt|",     "Lib|Libra Pnt|",   "VP|Vernal Pnt|",
    "Sel|Selena|",          "Sed|Sedna|",         "Eri|Eris|",
};
// DefaultPointText bounds its index by kFixedPointCount alone, so the list must hold exactly one
// text for each of 0..50.
static_assert(std::size(kDefaultPointTexts) == kFixedPointCount + 1);

// Skips `index` bars, then takes the text up to the next bar or the end. `present` tells a part
// that is missing from one that is empty: part 2 of "Ear|Earth|" is present and empty, part 1 of
// "X" is not present.
std::string_view Part(std::string_view text, int index, bool& present) {
  for (int i = 0; i < index; ++i) {
    const auto bar = text.find('|');
    if (bar == std::string_view::npos) {
      present = false;
      return {};
    }
    text.remove_prefix(bar + 1);
  }
  present = true;
  return text.substr(0, text.find('|'));
}

std::string RightTrimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// 11, 12 and 13 take "th" whatever their last digit, also within larger numbers: 112 gives
// "112th", while 22 gives "22nd".
std::string Ordinal(int n) {
  const int last_two = n % 100;
  const char* suffix = "th";
  if (last_two < 11 || last_two > 13) {
    switch (n % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return std::to_string(n) + suffix;
}

std::unique_ptr<PointNameTables> NewTables() {
  auto tables = std::make_unique<PointNameTables>();
  return tables;
}

std::unique_ptr<PointNameTables>& Holder() {
  static std::unique_ptr<PointNameTables> tables;
  return tables;
}

const std::string& Empty() {
  static const std::string empty;
  return empty;
}

}  // namespace

PointNameTables& PointNameState() {
  auto& holder = Holder();
  if (!holder) {
    // The holder must be set before the names are filled, because SetStandardPointNames calls
    // PointNameState again; with an empty holder that call would recurse without end.
    holder = NewTables();
    SetStandardPointNames(DefaultPointText);
  }
  return *holder;
}

// References handed out earlier dangle after this. The next access starts again with the default
// names, 50 points and no order.
void ResetPointNames() { Holder().reset(); }

void SetUserPointCount(int n) {
  PointNameState().NumPoints = kFixedPointCount + std::clamp(n, 0, kMaxPoints - kFixedPointCount);
}

std::string DefaultPointText(int point) {
  if (point < 0 || point > kFixedPointCount) return {};
  return std::string(kDefaultPointTexts[point]);
}

void SetStandardPointNames(const std::function<std::string(int)>& text_of) {
  auto& tables = PointNameState();
  for (int n = 0; n <= kFixedPointCount; ++n) {
    const std::string text = text_of(n);
    bool present = false;
    tables.PointAbbreviations[n] = std::string(Part(text, 0, present));
    tables.PointNames[n] = std::string(Part(text, 1, present));
    const std::string_view long_name = Part(text, 2, present);
    // "Ear|Earth|" gives the long name "Earth"; a text with fewer than three parts takes the same
    // way.
    tables.PointLongNames[n] = present && !long_name.empty() ? std::string(long_name) : tables.PointNames[n];
  }
}

const std::string& PointAbbreviation(int point) {
  return point >= 0 && point <= kMaxPoints ? PointNameState().PointAbbreviations[point] : Empty();
}
const std::string& PointName(int point) {
  return point >= 0 && point <= kMaxPoints ? PointNameState().PointNames[point] : Empty();
}
const std::string& PointLongName(int point) {
  return point >= 0 && point <= kMaxPoints ? PointNameState().PointLongNames[point] : Empty();
}

std::string PointNameByIndex(int n) {
  // At most 100 points can be in use, so point numbers never run into the cusp numbers from 101.
  if (n >= 1 && n <= NumPoints()) return RightTrimmed(PointAbbreviation(n));
  if (n >= 101 && n <= 112) return Ordinal(n - 100);
  return "-";
}

// `point` is changed only for the Sun; on a false result it keeps its value.
bool IsInterpretablePoint(int& point) {
  if (point == 1 || (point >= 20 && point <= 26) || (point >= 36 && point <= 44) || point == 48) {
    return false;
  }
  if (point == ChartPoint::kSun) point = ChartPoint::kEarth;
  return true;
}

int MapPointIndex(int i) {
  const auto& order = PointNameState().PointOrderTable;
  // Entry 1 doubles as the mark of an order in force, so clearing the table switches reordering
  // off.
  if (order[1] < 1) return i;
  if (i > kFixedPointCount || i < 1) return i;
  const int point = order[i];
  // An order entry that was never set (a table from a shorter point count) keeps the place.
  return point >= 1 ? point : i;
}

void ParsePlanetOrder(const std::string& text) {
  auto& tables = PointNameState();
  const int count = tables.NumPoints;
  if (static_cast<int>(text.size()) != 2 * count) return;
  // The order is gathered here first, so the shared table changes only after the whole text has
  // been checked.
  std::array<std::int16_t, kMaxPoints + 1> order{};
  bool bad = false;
  for (int i = 1; i <= count && !bad; ++i) {
    const char hi = text[2 * i - 2];
    const char lo = text[2 * i - 1];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') {
      bad = true;
      break;
    }
    const int p = (hi - '0') * 10 + (lo - '0');
    if (p < 1 || p > count) {
      bad = true;
      break;
    }
    // With repeats refused and each number within 1..count, a text that passes names each point
    // exactly once.
    for (int j = 1; j < i; ++j) {
      if (order[j] == p) bad = true;
    }
    order[i] = static_cast<std::int16_t>(p);
  }
  if (bad) {
    for (int i = 1; i <= count; ++i) tables.PointOrderTable[i] = 0;
    return;
  }
  for (int i = 1; i <= count; ++i) tables.PointOrderTable[i] = order[i];
}

std::string PlanetOrderText() {
  const auto& tables = PointNameState();
  std::string text;
  for (int i = 1; i <= tables.NumPoints; ++i) {
    // The clamp keeps each place at two digits. With no order set the result is all zeros, which
    // ParsePlanetOrder takes as bad and so clears the order again.
    const int p = std::clamp<int>(tables.PointOrderTable[i], 0, 99);
    text += static_cast<char>('0' + p / 10);
    text += static_cast<char>('0' + p % 10);
  }
  return text;
}

}  // namespace hy
