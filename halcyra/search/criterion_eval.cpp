#include "halcyra/search/criterion_eval.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/void_of_course.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/search/chart_shape.h"

namespace hy {

namespace {

SearchDignityHooks& DignityHooks() {
  static SearchDignityHooks hooks;
  return hooks;
}

constexpr int kSun = ChartPoint::kSun, kMoon = ChartPoint::kMoon, kAscendant = ChartPoint::kAscendant;

bool ValidPoint(int p) { return p >= 1 && p <= kMaxPoints; }

double Lon(const ChartSlot& s, int p) { return s.Longitude[static_cast<std::size_t>(p)]; }

const RulershipSet* RulershipSetAt(int set) {
  const auto& sets = RulershipTables().Sets;
  if (set >= 1 && set <= static_cast<int>(sets.size())) return &sets[static_cast<std::size_t>(set - 1)];
  return nullptr;
}

// The orbs of the dignity conditions, in degrees (main settings).
double SunOrbSetting(const char* key, double fallback) {
  return ReadIniNumber("Halcyra", key, fallback, "");
}

BodyPosition PositionOf(const ChartSlot& s, const ItemPosition& pos) {
  if (pos.Point > 0) return GetPointPosition(s, pos.Point);
  BodyPosition b;
  b.Longitude = pos.Longitude;
  return b;
}

struct AspectFound {
  int Code = 0;
  float Orb = 0.0f;
  bool Applying = false;
  bool Partile = false;
  bool Enabled = false;
};

// The aspect of the search set between two positions. A position that is no chart point stands
// in as point `stand_in` with no latitude or motion, as if written into a work slot.
AspectFound FindSearchAspect(const ChartSlot& c1, bool chart1_is_c2, const ChartSlot& c2, const ItemPosition& a,
                             int stand_in_a, const ItemPosition& b, int stand_in_b, int only_aspect) {
  const AspectSet& set = SearchAspects();
  AspectTestOptions o;
  o.IncludeDisabled = true;
  o.OnlyAspect = only_aspect;
  const int p1 = a.Point > 0 ? a.Point : stand_in_a;
  const int p2 = b.Point > 0 ? b.Point : stand_in_b;
  const bool same_chart = chart1_is_c2 && a.Point > 0 && b.Point > 0;
  const BodyPosition pos1 = PositionOf(c1, a);
  const BodyPosition pos2 = PositionOf(c2, b);
  AspectFound f;
  if (pos1.Longitude < 0 || pos2.Longitude < 0) return f;
  const AspectResult r = FindAspectCore(set, same_chart, p1, p2, pos1, pos2, o);
  f.Code = r.Code;
  f.Orb = r.Orb;
  f.Applying = r.Applying;
  f.Partile = r.Partile;
  const AspectDefinition* def = set.At(r.Code);
  f.Enabled = def && def->Enabled;
  return f;
}

// One pair of an aspect condition (kinds 1 and 3). `negated_any` is set when the pair answers a
// negated "Any" itself.
bool AspectPairHolds(const SearchCriterion& k, const ChartSlot& c1, int slot1, const ChartSlot& c2, int slot2,
                     const ItemPosition& a, int stand_a, const ItemPosition& b, int stand_b, const ChartSlot* radix,
                     float& orb) {
  const int selector = k.Item2;
  const AspectSet& set = SearchAspects();
  const int count = set.Count();
  bool match = false;
  bool applying = false, partile = false;
  if (selector == kRadixAngle) {
    // The angle the same two points make in the radix chart, sought as the only aspect.
    if (!radix || a.Point <= 0 || b.Point <= 0 || Lon(*radix, a.Point) < 0 || Lon(*radix, b.Point) < 0) return false;
    AspectSet one;
    one.Header = set.Header;
    one.Ratios = set.Ratios;
    AspectDefinition def = set.Count() > 0 ? set.Aspects.front() : AspectDefinition{};
    def.Angle = FMod(Lon(*radix, a.Point) - Lon(*radix, b.Point), 360.0);
    def.Enabled = true;
    one.Aspects = {def};
    one.Header.NumAspects = 1;
    AspectTestOptions o;
    o.OnlyAspect = 1;
    const AspectResult r = FindAspectCore(one, slot1 == slot2 && a.Point > 0 && b.Point > 0, a.Point, b.Point,
                                          PositionOf(c1, a), PositionOf(c2, b), o);
    match = r.Code == 1;
    applying = r.Applying;
    partile = r.Partile;
    orb = r.Orb;
  } else if (selector < 0) {
    const AspectFound f = FindSearchAspect(c1, slot1 == slot2, c2, a, stand_a, b, stand_b, 0);
    applying = f.Applying;
    partile = f.Partile;
    orb = f.Orb;
    if (k.Negate && selector == kAnyAspect) {
      match = f.Code == 0 || !f.Enabled;
    } else {
      switch (selector) {
        case kAnyAspect: match = f.Code > 0 && f.Enabled; break;
        case kSoftAspects: match = f.Code == 1 || f.Code == 3 || f.Code == 5; break;
        case kHardAspects: match = f.Code == 2 || f.Code == 4 || f.Code == 6 || f.Code == 7; break;
        case kNoAspect: match = f.Code == 0 || !f.Enabled; break;
        default: match = false; break;
      }
    }
  } else if (selector > 0 && selector < count - 1) {
    const AspectFound f = FindSearchAspect(c1, slot1 == slot2, c2, a, stand_a, b, stand_b, selector);
    match = f.Code == selector;
    applying = f.Applying;
    partile = f.Partile;
    orb = f.Orb;
  } else if (selector >= count - 1 && selector <= count) {
    // The declination aspects need two calculated chart points.
    if (a.Point <= 0 || b.Point <= 0) return false;
    const ParallelResult r =
        FindParallelAspectWithSet(set, slot1, slot2, a.Point, b.Point, kOrbNatal, false, true);
    match = r.Code == selector;
    applying = r.Applying;
    partile = true;
    orb = r.Orb;
  }
  return match && AspectModifierHolds(k.AspectModifier, applying, partile);
}

bool Compare(double v, int comparison, double value) {
  switch (comparison) {
    case 0: return v < value;
    case 1: return v <= value;
    case 2: return v == value;
    case 3: return v >= value;
    case 4: return v > value;
    default: return false;
  }
}

std::string Upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

bool TextMatches(const std::string& text, const std::string& wanted, int mode) {
  const std::string t = Upper(text), w = Upper(wanted);
  switch (mode) {
    case 0: return t.find(w) != std::string::npos;
    case 1: return t.rfind(w, 0) == 0;
    case 2: {
      for (std::size_t at = t.find(w); at != std::string::npos; at = t.find(w, at + 1)) {
        const bool before = at == 0 || t[at - 1] == ' ';
        const bool after = at + w.size() >= t.size() || t[at + w.size()] == ' ';
        if (before && after) return true;
      }
      return false;
    }
    default: return false;
  }
}

// The chart-list column types: 0 text, 1 number, 2 date, 3 time, 4 latitude, 5 longitude.
int ColumnValueType(int column) {
  static constexpr int kTypes[19] = {0, 0, 2, 3, 1, 0, 0, 4, 5, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0};
  return column >= 0 && column <= 18 ? kTypes[column] : -1;
}

double DateNumber(const DateTimeRecord& d) {
  const double key = std::abs(static_cast<int>(d.Year)) * 10000.0 + d.Month * 100.0 + d.Day;
  return d.Year < 0 ? -key : key;
}
double TimeNumber(const DateTimeRecord& d) { return d.Hour + d.Minute / 60.0 + d.Second / 3600.0; }

bool ChartDataHolds(const ChartRecord& record, const std::string& comments, int record_number,
                    const SearchCriterion& k) {
  const int column = k.Item1;
  switch (ColumnValueType(column)) {
    case 0: {
      std::string text;
      if (column == 1) {
        text = ChartNameOrDefault(record);
      } else if (column == 17) {
        text = comments;
      } else if (column != 13 && column != 14) {
        text = ChartRecordColumnText(column, record, ChartNameOrDefault(record), comments, "", "", record_number);
      }
      return TextMatches(text, k.TextValue, k.TextMatch);
    }
    case 1:
    case 4:
    case 5: return Compare(ChartColumnValue(column, record, record_number), k.Comparison, k.Value);
    case 2: return Compare(DateNumber(record.Details.Moment), k.Comparison, DateNumber(k.DateValue));
    case 3: return Compare(TimeNumber(record.Details.Moment), k.Comparison, TimeNumber(k.TimeValue));
    default: return false;
  }
}

// A dignity of a point at a position (kind 7).
bool HasDignityAt(const ChartSlot& s, int slot, const SearchCriterion& k, const std::vector<ItemPosition>& positions) {
  if (positions.empty()) return false;
  const int code = k.Item2;
  const RulershipSet* set = RulershipSetAt(k.Item3 > 0 ? k.Item3 : 1);
  const double longitude = positions.front().Longitude;
  const int sign = SignOfPosition(longitude);
  const int opposite = (sign + 5) % 12 + 1;
  // The decan of the exact longitude: the rounded degree would leave 29.5 to 30 degrees in none.
  const int decan = static_cast<int>(std::floor(FMod(longitude, 30.0) / 10.0)) + 1;
  const int degree = std::clamp(static_cast<int>(std::floor(longitude)) + 1, 1, 360);
  const bool day = Lon(s, kSun) >= 0 && Lon(s, kAscendant) >= 0 && FMod(Lon(s, kSun) - Lon(s, kAscendant), 360.0) > 180.0;
  // The degree's term rulers: character 1 the Ptolemaic terms, character 2 the Egyptian.
  const auto& degree_rulers = RulershipTables().DegreeDignities[static_cast<std::size_t>(degree)];
  std::array<int, 10> triplicity{};
  if (DignityHooks().triplicity_entry) triplicity = DignityHooks().triplicity_entry(k.Item3 > 0 ? k.Item3 : 1, (sign - 1) % 4 + 1);
  const double sun = Lon(s, kSun);
  int day_ruler = 0, hour_ruler = 0;
  if ((code == 13 || code == 14) && DignityHooks().planetary_rulers) {
    DignityHooks().planetary_rulers(slot, day_ruler, hour_ruler);
  }
  for (const ItemPosition& pos : positions) {
    const int p = pos.Point;
    bool holds = false;
    switch (code) {
      case 0: holds = set && p == set->SignRulers[static_cast<std::size_t>(sign)]; break;
      case 1: holds = set && p == set->SignExaltations[static_cast<std::size_t>(sign)]; break;
      case 10: holds = set && p == set->SignRulers[static_cast<std::size_t>(opposite)]; break;
      case 11: holds = set && p == set->SignExaltations[static_cast<std::size_t>(opposite)]; break;
      case 2: holds = p > 0 && p == triplicity[day ? 1 : 4]; break;
      case 3: holds = p > 0 && p == triplicity[7]; break;
      case 4: holds = p > 0 && p == triplicity[day ? 2 : 5]; break;
      case 5: holds = p > 0 && p == triplicity[day ? 3 : 6]; break;
      case 6: holds = p > 0 && p == triplicity[9]; break;
      case 7: holds = p > 0 && p == degree_rulers[0]; break;
      case 8: holds = p > 0 && p == degree_rulers[1]; break;
      case 9:
        holds = set && decan >= 1 && decan <= 3 &&
                p == set->DecanRulers[static_cast<std::size_t>((sign - 1) * 3 + decan)];
        break;
      case 12: {
        // Peregrine: a planet with none of the essential dignities of its degree.
        if (p < 1 || p > 12) break;
        const bool dignified = (set && (p == set->SignRulers[static_cast<std::size_t>(sign)] ||
                                        p == set->SignExaltations[static_cast<std::size_t>(sign)])) ||
                               p == degree_rulers[0] || p == triplicity[1] || p == triplicity[4] ||
                               p == triplicity[7];
        holds = !dignified;
        break;
      }
      case 13: holds = p > 0 && p == hour_ruler; break;
      case 14: holds = p > 0 && p == day_ruler; break;
      case 15:
      case 16:
      case 17: {
        if (sun < 0) break;
        const double orb = code == 15 ? SunOrbSetting("Cazimi", 0.28333333)
                                      : code == 16 ? SunOrbSetting("Combust", 8.5)
                                                   : SunOrbSetting("UnderSunsBeams", 17.0);
        holds = std::fabs(SignedMod(sun - pos.Longitude, 360.0)) < orb;
        break;
      }
      case 18: holds = sun >= 0 && FMod(sun - pos.Longitude, 360.0) < 180.0; break;
      case 19: {
        if (p < 1 || !ValidPoint(p) || !set) break;
        const int h = s.House[static_cast<std::size_t>(p)];
        holds = h >= 1 && h <= 12 && p == set->SignRulers[static_cast<std::size_t>(h)];
        break;
      }
      case 20: {
        holds = true;
        for (int other : {1, 3, 5, 6, 7, 8, 9, 10, 11, 12}) {
          if (Lon(s, other) < 0) continue;
          ItemPosition b{Lon(s, other), other, 0};
          const AspectFound f = FindSearchAspect(s, true, s, pos, 5, b, 6, 0);
          if (f.Code > 0 && f.Enabled) {
            holds = false;
            break;
          }
        }
        break;
      }
      default: break;
    }
    if (holds) return true;
  }
  return false;
}

bool ChartConditionHolds(const ChartSlot& s, int slot, int condition) {
  const double moon = Lon(s, kMoon), sun = Lon(s, kSun), asc = Lon(s, kAscendant);
  switch (condition) {
    case 0: return moon >= 0 && IsMoonVoidOfCourse(slot, VoidOfCourseType());
    case 1: return moon >= 0 && IsMoonVoidOfCourse(slot, 2);
    case 2: return moon >= 0 && sun >= 0 && FMod(moon - sun, 360.0) <= 180.0;
    case 3: return moon >= 0 && s.LongitudeSpeed[kMoon] >= 13.176389;
    case 4: return moon >= 0 && FMod(moon - 195.0, 360.0) < 30.0;
    case 5: {
      if (asc < 0) return false;
      const float x = static_cast<float>(FMod(asc, 30.0));
      return x > 27.0f || x < 3.0f;
    }
    case 6: return asc >= 0 && sun >= 0 && FMod(asc - sun, 360.0) < 180.0;
    default: return false;
  }
}

}  // namespace

void SetSearchDignityHooks(SearchDignityHooks hooks) { DignityHooks() = std::move(hooks); }
const SearchDignityHooks& SearchDignityServices() { return DignityHooks(); }

std::vector<ItemPosition> ResolveItem(int slot, int code, int modifier) {
  std::vector<ItemPosition> out;
  const ChartSlot& s = ChartTable(slot);
  const int group = ItemGroup(code), index = ItemIndex(code);
  ItemPosition pos;
  if (group == 0 && ValidPoint(index)) {
    if (Lon(s, index) < 0) return out;
    pos = {Lon(s, index), index, 0};
  } else if (group == 1 && index >= 1 && index <= kHouseCount) {
    pos = {s.Cusps[static_cast<std::size_t>(index)], 0, index};
  } else {
    return out;
  }
  if (modifier >= 1 && modifier <= 4) {
    const RulershipSet* set = RulershipSetAt(modifier);
    if (!set) return out;
    const int ruler = set->SignRulers[static_cast<std::size_t>(SignOfPosition(pos.Longitude))];
    if (!ValidPoint(ruler) || Lon(s, ruler) < 0) return out;
    out.push_back({Lon(s, ruler), ruler, 0});
    return out;
  }
  if (modifier == kAlmutenOf) {
    if (!DignityHooks().almutens_of_degree) {
      out.push_back(pos);
      return out;
    }
    const std::vector<int> points =
        DignityHooks().almutens_of_degree(slot, static_cast<double>(static_cast<float>(pos.Longitude)));
    for (int p : points) {
      if (ValidPoint(p) && Lon(s, p) >= 0 && out.size() < 50) out.push_back({Lon(s, p), p, 0});
    }
    return out;
  }
  if (modifier == kAntisciaOf) {
    out.push_back({FMod(540.0 - pos.Longitude, 360.0), 0, 0});
    return out;
  }
  if (modifier == kContraAntisciaOf) {
    out.push_back({FMod(360.0 - pos.Longitude, 360.0), 0, 0});
    return out;
  }
  out.push_back(pos);
  return out;
}

bool AspectModifierHolds(int modifier, bool applying, bool partile) {
  switch (modifier) {
    case 0: return true;
    case 1: return applying;
    case 2: return !applying;
    case 3: return applying || partile;
    default: return false;
  }
}

bool IsAngularProperty(int property) { return property == 0 || property == 4 || property == 8; }

bool EvaluateCriterion(const ChartRecord& record, int slot, int radix_slot, const std::string& comments,
                       int record_number, SearchCriterion& k, double& closeness) {
  closeness = 999.0;
  // Without a radix chart a condition on it cannot be tested: it does not hold either way.
  if (k.OfRadix && radix_slot <= 0 && (k.Kind == kAspectBetween || k.Kind == kInHouse || k.Kind == kInPhase ||
                                       k.Kind == kMidpointModulus)) {
    return false;
  }
  const ChartSlot& s = ChartTable(slot);
  const ChartSlot* radix = radix_slot > 0 ? &ChartTable(radix_slot) : nullptr;
  bool result = false;
  bool skip_negation = false;

  switch (k.Kind) {
    case kInSign: {
      const int group = k.Item2 / 100, n = k.Item2 % 100;
      for (const ItemPosition& pos : ResolveItem(slot, k.Item1, k.Modifier1)) {
        const int sign = SignOfLongitude(pos.Longitude);
        bool holds = false;
        switch (group) {
          case 0: holds = sign == n; break;
          case 1: holds = (sign - 1) % 4 + 1 == n; break;
          case 2: holds = (sign - 1) % 3 + 1 == n; break;
          case 3: holds = (sign - 1) % 2 + 1 == n; break;
          default: break;
        }
        if (holds) {
          result = true;
          break;
        }
      }
      break;
    }
    case kAspectBetween: {
      const auto first = ResolveItem(slot, k.Item1, k.Modifier1);
      const int second_slot = k.OfRadix ? radix_slot : slot;
      const auto second = ResolveItem(second_slot, k.Item3, k.Modifier3);
      skip_negation = k.Negate && k.Item2 == kAnyAspect;
      float orb = 0.0f;
      for (const ItemPosition& a : first) {
        for (const ItemPosition& b : second) {
          // A second position that is no chart point is placed against the tested chart.
          const int b_slot = b.Point > 0 ? second_slot : slot;
          if (AspectPairHolds(k, s, slot, ChartTable(b_slot), b_slot, a, 5, b, 6, radix, orb)) {
            result = true;
            break;
          }
        }
        if (result) break;
      }
      if (result && first.size() == 1 && second.size() == 1) closeness = orb;
      break;
    }
    case kInHouse: {
      const int group = k.Item2 / 100, n = k.Item2 % 100;
      for (const ItemPosition& pos : ResolveItem(slot, k.Item1, k.Modifier1)) {
        int h = 0;
        if (k.OfRadix) {
          h = HouseOfLongitude(pos.Longitude, radix->Cusps);
        } else if (pos.Point > 0) {
          h = s.House[static_cast<std::size_t>(pos.Point)];
        } else {
          h = HouseOfLongitude(pos.Longitude, s.Cusps);
        }
        if (h < 1 || h > 12) continue;
        bool holds = false;
        switch (group) {
          case 0: holds = h == n; break;
          case 1: holds = (h - 1) % 3 + 1 == n; break;
          case 2: holds = (h > 6) != (n == 1); break;
          default: break;
        }
        if (holds) {
          result = true;
          break;
        }
      }
      break;
    }
    case kAspectToDegree: {
      // The search set's declination aspects have no meaning against a bare degree.
      if (k.Item2 >= SearchAspects().Count() - 1) break;
      const auto first = ResolveItem(slot, k.Item1, k.Modifier1);
      skip_negation = k.Negate && k.Item2 == kAnyAspect;
      float orb = 0.0f;
      for (const ItemPosition& a : first) {
        const ItemPosition degree{FMod(k.Value, 360.0), 0, 0};
        const int stand_in = a.Point == 5 ? 6 : 5;
        if (AspectPairHolds(k, s, slot, s, 0, a, 6, degree, stand_in, radix, orb)) {
          result = true;
          break;
        }
      }
      if (result && first.size() == 1) closeness = orb;
      break;
    }
    case kHasPattern: {
      const int index = PatternIndexById(k.Item1);
      const AspectPattern* pattern = PatternTable().At(index);
      if (!pattern) break;
      const int column = record.Coordinates == 2 ? 2 : 1;
      const PointSelection& sel = PatternTable().PatternPointSelection;
      PatternPointFlags flags{};
      for (int p = 1; p <= NumPoints() && p <= kMaxPoints; ++p) {
        flags[static_cast<std::size_t>(p)] =
            sel.Flags[static_cast<std::size_t>(p)][static_cast<std::size_t>(column)] != 0 && Lon(s, p) >= 0;
      }
      PatternAspectGrid grid;
      BuildPatternGridWithSet(SearchAspects(), slot, slot, flags, flags, grid, false);
      int count = 0;
      std::vector<PatternMatch> matches;
      result = SearchAspectPatterns(*pattern, grid, false, count, matches);
      break;
    }
    case kInPhase: {
      const auto first = ResolveItem(slot, k.Item1, k.Modifier1);
      const auto second = ResolveItem(k.OfRadix ? radix_slot : slot, k.Item3, k.Modifier3);
      const PhaseParts phase = DecodePhaseCode(k.Item2);
      for (const ItemPosition& a : first) {
        for (const ItemPosition& b : second) {
          const double d = FMod(a.Longitude - b.Longitude, 360.0);
          if (static_cast<int>(std::floor(phase.Phases * d / 360.0)) + 1 == phase.Phase) {
            result = true;
            break;
          }
        }
        if (result) break;
      }
      break;
    }
    case kPropertyCompare: {
      const auto positions = ResolveItem(slot, k.Item1, k.Modifier1);
      for (const ItemPosition& pos : positions) {
        double v = 0.0;
        if (k.Item2 == 0) {
          v = pos.Longitude;
        } else {
          // The other properties exist only for chart points: a cusp or an antiscion has none.
          if (pos.Point <= 0) continue;
          const std::size_t p = static_cast<std::size_t>(pos.Point);
          switch (k.Item2) {
            case 1: v = s.LongitudeSpeed[p]; break;
            case 2: v = s.Latitude[p]; break;
            case 3: v = s.LatitudeSpeed[p]; break;
            case 4: v = s.RightAscension[p]; break;
            case 6: v = s.Declination[p]; break;
            case 5:
            case 7: {
              double ra = 0, ra_speed = 0, decl = 0, decl_speed = 0;
              EclipticToEquatorialSpeeds(s.Longitude[p], s.LongitudeSpeed[p], s.Latitude[p], s.LatitudeSpeed[p],
                                         SinD(s.Obliquity), CosD(s.Obliquity), ra, ra_speed, decl, decl_speed);
              v = k.Item2 == 5 ? ra_speed : decl_speed;
              break;
            }
            case 8:
            case 9: {
              double azimuth = 0, altitude = 0;
              PointAzimuthAltitude(s, pos.Point, azimuth, altitude);
              v = k.Item2 == 8 ? azimuth : altitude;
              break;
            }
            default: continue;
          }
        }
        if (Compare(v, k.Comparison, k.Value)) {
          result = true;
          if (k.Comparison == 2 && positions.size() == 1) {
            closeness = IsAngularProperty(k.Item2) ? Norm180(v - k.Value) : v - k.Value;
          }
          break;
        }
        if (k.Comparison == 2 && positions.size() == 1) {
          closeness = IsAngularProperty(k.Item2) ? Norm180(v - k.Value) : v - k.Value;
        }
      }
      break;
    }
    case kHasDignity:
      result = HasDignityAt(s, slot, k, ResolveItem(slot, k.Item1, k.Modifier1));
      break;
    case kChartData:
      result = ChartDataHolds(record, comments, record_number, k);
      break;
    case kChartCondition:
      result = ChartConditionHolds(s, slot, k.Item1);
      break;
    case kIsItem: {
      const auto first = ResolveItem(slot, k.Item1, k.Modifier1);
      const auto second = ResolveItem(slot, k.Item3, 0);
      for (const ItemPosition& a : first) {
        for (const ItemPosition& b : second) {
          if (a.Point > 0 && a.Point == b.Point) result = true;
        }
      }
      break;
    }
    case kHasShape: {
      ChartShape shape;
      ClassifyChartShape(slot, shape);
      if (shape.Code != ShapeNameIndex(k.Item1)) break;
      if (k.Item2 <= 0) {
        result = true;
        break;
      }
      const auto focal_items = ResolveItem(slot, k.Item2, k.Modifier3);
      for (int i = 1; i <= shape.FocalCount && !result; ++i) {
        for (const ItemPosition& pos : focal_items) {
          if (pos.Point == shape.Focal[static_cast<std::size_t>(i)]) result = true;
        }
      }
      break;
    }
    case kMidpointModulus: {
      if (k.Modulus == 0.0) k.Modulus = 360.0;
      auto midpoint = [](int chart_slot, int code, double& m) {
        int a = 0, b = 0;
        DecodeMidpointPair(code, a, b);
        const auto pa = ResolveItem(chart_slot, a, 0);
        const auto pb = ResolveItem(chart_slot, b, 0);
        if (pa.empty() || pb.empty()) return false;
        m = NearMidpoint(pa.front().Longitude, pb.front().Longitude);
        return true;
      };
      double m1 = 0, m2 = 0;
      if (midpoint(slot, k.Item1, m1) && midpoint(k.OfRadix ? radix_slot : slot, k.Item3, m2)) {
        result = std::fabs(SignedMod(m2 - m1, k.Modulus)) < k.Orb;
      }
      break;
    }
    default: break;
  }
  if (k.Negate && !skip_negation) result = !result;
  return result;
}

}  // namespace hy
