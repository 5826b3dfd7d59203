/*
 * Composes the title and body of an interpretation note for the information type and points held
 * in the shared selection state, InterpSelectionFields(). GenerateChartInterp first fills in
 * missing numbers and, with a chart, replaces house, sign and longitude by the chart's own
 * placement; the helpers it then picks rely on those values. They combine calculated facts
 * (balances, aspects, rulers, rays) with topics read from the open interpretation file, so that
 * file must be loaded beforehand. ShowChartInterp turns the result into RTF, and WriteChartInterp
 * appends it to a document. Generating a note changes the selection state, which later calls see.
 */
#include "halcyra/interps/interp_generator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_text.h"
#include "halcyra/interps/rich_text.h"
#include "halcyra/program/rays_table.h"
#include "halcyra/reports/rulerships_report.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/foundation/degree_math.h"

namespace hy {
namespace {

// Indexed directly by information type, hence the empty entry 0. These numbers differ from the
// file's topic types: information type 4, Sign, reads topic type 14.
const char* const kCaptions[kInterpInfoTypeCount + 1] = {
    "",           "Introduction",        "Degree",      "Decanate",           "Sign",
    "Element",    "Mode",                "House",       "Quadrant",           "Hemisphere",
    "Aspect",     "Ray",                 "Lunar Phase", "Sign on House Cusp", "Chart Point",
    "Point in House/Sign", "Point Ruling House", "Dispositor's House/Sign", "Point's Aspects",
    "Point's Rays", "Midpoint",          "Point to Midpoint", "Midpoint to Point"};

// Drops no_text, so a reason such as "No text available" ends up in the note as if it were the
// topic's text. Code that must tell the two apart calls ReadInterpText itself.
std::string Text(int type, int a = 0, int b = 0, int c = 0) {
  std::string text;
  bool no_text = false;
  ReadInterpText(type, a, b, c, text, no_text);
  return text;
}

// Changes ASCII letters only. The bytes of other UTF-8 characters pass through unaltered, so a
// multi-byte character is not broken.
std::string Upper(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

std::string SignName(int sign) { return sign >= 1 && sign <= 12 ? SignNames()[static_cast<std::size_t>(sign - 1)] : ""; }

// Covers ordinary points stored in the chart's arrays; the points of an extra ring are looked up
// with InterpExtraRingPoint instead.
bool OnChartPoint(const InterpSelectionState& s, int point) {
  return s.InterpChartMode && IsValidSlot(s.InterpChart1) && point >= 1 && point <= kMaxPoints;
}

// The order has to match the item numbers that CalcBalanceScores gives out: 1 and 3 for east and
// west, 2 and 4 for north and south.
const char* const kHemispheres[] = {"Eastern", "Northern", "Western", "Southern"};
// Ordered from Aries on, so that (sign - 1) % 4 picks the element and, below, (sign - 1) % 3 the
// mode.
const char* const kElements[] = {"Fire", "Earth", "Air", "Water"};
const char* const kModes[] = {"Cardinal", "Fixed", "Mutable"};

// A balance category: its number (quadrants 1, hemispheres 2, elements 3, modes 4, houses 6,
// signs 7), item count, topic type, label and item names.
struct BalanceCategory {
  // Category selects the file's balance limit, while Topic is the topic type whose texts are read;
  // Names is 0-based although items count from 1. Rays are category 5.
  int Category, Items, Topic;
  const char* Label;
  std::vector<std::string> Names;
};

// Maps an information type to its category. Hemispheres (type 9) are served by the default branch,
// so an unexpected type is treated as hemispheres too.
BalanceCategory CategoryOf(int info_type) {
  std::vector<std::string> names;
  switch (info_type) {
    case 4:
      return {7, 12, 14, "Sign", std::vector<std::string>(SignNames().begin(), SignNames().end())};
    case 5: return {3, 4, 8, "Element", {kElements, kElements + 4}};
    case 6: return {4, 3, 9, "Mode", {kModes, kModes + 3}};
    case 7:
      for (int i = 1; i <= 12; ++i) names.push_back(OrdinalText(i));
      return {6, 12, 13, "House", names};
    case 8:
      for (int i = 1; i <= 4; ++i) names.push_back(OrdinalText(i) + " Quadrant");
      return {1, 4, 6, "Quadrant", names};
    case 11:
      for (int i = 1; i <= 7; ++i) names.push_back(OrdinalText(i) + " Ray");
      return {5, 7, 10, "Ray", names};
    default: return {2, 4, 7, "Hemisphere", {kHemispheres, kHemispheres + 4}};
  }
}

// The level counts from 1. One outside the table falls back to the first set, and an empty table
// to the built-in modern set, which is static so that the returned reference stays valid.
const RulershipSet& Scheme() {
  static const RulershipSet modern = ModernRulershipSet();
  const RulershipTablesRecord& t = RulershipTables();
  const int level = t.RulershipLevel;
  if (level >= 1 && level <= static_cast<int>(t.Sets.size())) return t.Sets[static_cast<std::size_t>(level - 1)];
  return t.Sets.empty() ? modern : t.Sets.front();
}

// Returns 0 for a sign outside 1..12. Unlike most tables here, SignRulers is indexed by the sign
// itself, without subtracting 1.
int SignRuler(int sign) { return sign >= 1 && sign <= 12 ? Scheme().SignRulers[static_cast<std::size_t>(sign)] : 0; }

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}
// A chart point's name, or an extra ring point's as its wheel showed it.
std::string Name(int p) {
  // The ring is looked up through the shared selection, not a parameter, so the result depends on
  // the chart selected at the moment. If the ring has no such entry, the ordinary name is used.
  if (p >= kFirstExtraRingPoint)
    if (const std::optional<ExtraRingPoint> extra = InterpExtraRingPoint(InterpSelectionFields(), p)) return extra->Name;
  return Trimmed(PointName(p));
}
std::string Abbr(int p) { return Trimmed(PointAbbreviation(p)); }
std::string LongName(int p) { return Trimmed(PointLongName(p)); }

// 95.5 degrees gives floor(3.18) = 3 and so sign 4. The % 12 keeps the result within 1..12 should
// the quotient come out as 12.
int SignOf(double lon) { return static_cast<int>(std::floor(FMod(lon, 360.0) / 30.0)) % 12 + 1; }

// Rays are known for points 1 to 17; 0 means no ray and is tested by RaysText.
int PointRay(int point) {
  return point >= 1 && point <= 17 ? RaysTable().PointRays[static_cast<std::size_t>(point - 1)] : 0;
}
// The sign's rays with their shares.
std::vector<std::pair<int, float>> SignRays(int sign) {
  std::vector<std::pair<int, float>> rays;
  if (sign < 1 || sign > 12) return rays;
  const RaysTableRecord& t = RaysTable();
  const auto k = static_cast<std::size_t>(sign - 1);
  // At most three rays are read whatever count is stored, and numbers outside 1..7 are dropped, so
  // the result may be empty.
  for (int n = 0; n < std::clamp(t.SignRayCount[k], 0, 3); ++n) {
    const int ray = t.SignRays[k][static_cast<std::size_t>(n)];
    if (ray >= 1 && ray <= 7) rays.emplace_back(ray, t.SignRayRatios[k][static_cast<std::size_t>(n)]);
  }
  return rays;
}

// The points 1..50, in the program's point order, that the displayed-point selection shows for the
// chart's coordinates (and that the chart could calculate).
std::vector<int> DisplayedPoints(int slot) {
  std::vector<int> points;
  if (!IsValidSlot(slot)) return points;
  const ChartSlot& chart = ChartTable(slot);
  const PointSelection& selection = PointSelections().DisplayedPoints;
  // The selection keeps separate columns by coordinate system: column 2 for Coordinates 2, column
  // 1 for the rest.
  const int column = chart.Record.Coordinates == 2 ? 2 : 1;
  for (int i = 1; i <= kFixedPointCount; ++i) {
    // i is the place in the display order and p the point number. The result follows i, which is
    // why its numbers need not ascend.
    const int p = MapPointIndex(i);
    if (p < 1 || p > kFixedPointCount || !selection.IsSelected(p, column)) continue;
    if (chart.Longitude[static_cast<std::size_t>(p)] < 0) continue;
    points.push_back(p);
  }
  return points;
}

// Counts (mode 0) or weighted sums of the chart's displayed points per item, and a level per item:
// 1 weak when the share is below weak / n, 2 strong when it reaches strong / n.
void CalcBalanceScores(int slot, const BalanceCategory& c, const InterpBalanceLimit& limit, std::vector<int>& scores,
                       std::vector<int>& levels) {
  const ChartSlot& chart = ChartTable(slot);
  const auto& weights = RulershipTables().PointWeights;
  // One slot more than there are items, so that item numbers from 1 index directly; slot 0 stays
  // 0.
  std::vector<double> count(static_cast<std::size_t>(c.Items + 1)), weighted(count.size());
  double total_count = 0, total_weight = 0;
  for (int i = 1; i <= chart.DisplayedCount && i <= kMaxPoints; ++i) {
    const int p = chart.DisplayList[static_cast<std::size_t>(i)];
    if (p < 1 || p > kMaxPoints) continue;
    const double lon = chart.Longitude[static_cast<std::size_t>(p)];
    if (lon < 0) continue;
    const int sign = SignOf(lon);
    const int house = chart.House[static_cast<std::size_t>(p)];
    // Points 22 and 23 are left out of the categories based on houses but still count towards
    // signs, elements, modes and rays.
    const bool angle = p == 22 || p == 23;
    std::vector<std::pair<int, double>> hits;  // item, share of the weight
    switch (c.Category) {
      // Three houses to a quadrant: house 4 gives (4 - 1) / 3 + 1 = 2.
      case 1: if (!angle && house >= 1) hits.emplace_back((house - 1) / 3 + 1, 1.0); break;
      case 2:
        if (!angle && house >= 1) {
          // A point lies in two hemispheres at once: house 11 counts for item 1 (houses 10 to 3)
          // and for item 4 (houses 7 to 12). Both hits enter the totals, so the shares of the four
          // items still add up to 1.
          hits.emplace_back(house >= 10 || house <= 3 ? 1 : 3, 1.0);
          hits.emplace_back(house <= 6 ? 2 : 4, 1.0);
        }
        break;
      // Sign 6 gives 5 % 4 + 1 = 2, Earth; the mode below gives 5 % 3 + 1 = 3, Mutable.
      case 3: hits.emplace_back((sign - 1) % 4 + 1, 1.0); break;
      case 4: hits.emplace_back((sign - 1) % 3 + 1, 1.0); break;
      case 5:
        for (const auto& [ray, factor] : SignRays(sign)) hits.emplace_back(ray, factor);
        break;
      case 6: if (!angle && house >= 1) hits.emplace_back(house, 1.0); break;
      default: hits.emplace_back(sign, 1.0); break;
    }
    // The weight table is used for points up to 100. Higher numbers weigh nothing, yet they do
    // count when the mode is 0.
    const double w = p <= 100 ? weights[static_cast<std::size_t>(p - 1)] : 0;
    for (const auto& [item, factor] : hits) {
      if (item < 1 || item > c.Items) continue;
      count[static_cast<std::size_t>(item)] += 1;
      weighted[static_cast<std::size_t>(item)] += w * factor;
      total_count += 1;
      total_weight += w;
    }
  }
  scores.assign(count.size(), 0);
  levels.assign(count.size(), 0);
  for (int k = 1; k <= c.Items; ++k) {
    const auto ks = static_cast<std::size_t>(k);
    double share;
    if (limit.Mode != 0) {
      // The share uses the unrounded sum; the rounded score is for display. A total of zero gives
      // share 0 instead of a division by zero.
      share = total_weight != 0 ? weighted[ks] / total_weight : 0;
      scores[ks] = static_cast<int>(std::lround(weighted[ks]));
    } else {
      share = total_count != 0 ? count[ks] / total_count : 0;
      scores[ks] = static_cast<int>(count[ks]);
    }
    // The limits are relative to an even spread. With 4 items, Weak 0.5 and Strong 1.5 the bounds
    // are 0.125 and 0.375: 1 point of 10 is weak, 4 of 10 are strong and 2 of 10 get no level. A
    // share equal to the strong bound counts as strong.
    if (limit.Weak / c.Items > share) levels[ks] = 1;
    else if (!(limit.Strong / c.Items > share)) levels[ks] = 2;
  }
}

std::string BalanceInterpText(const InterpSelectionState& s, const BalanceCategory& c) {
  const InterpFileState& file = InterpFiles();
  const InterpBalanceLimit& limit = file.InterpBalanceLimits[static_cast<std::size_t>(c.Category)];
  std::vector<int> scores, levels;
  CalcBalanceScores(s.InterpChart1, c, limit, scores, levels);
  std::string body = "Scores: ";
  for (int k = 1; k <= c.Items; ++k)
    body += (k > 1 ? "; " : "") + c.Names[static_cast<std::size_t>(k - 1)] + " " + std::to_string(scores[static_cast<std::size_t>(k)]);
  body += "\r\n";
  // Without topics of this type in the file the scores stand alone; otherwise the "no text" reason
  // would follow for every weak or strong item.
  if (file.InterpTypeBases[static_cast<std::size_t>(c.Topic)] == 0) return body;
  bool any = false;
  for (int k = 1; k <= c.Items; ++k) {
    const int level = levels[static_cast<std::size_t>(k)];
    if (level == 0) continue;
    any = true;
    const std::string& name = c.Names[static_cast<std::size_t>(k - 1)];
    // Only houses and signs are called empty. The heading changes, but the text read is still the
    // one for the item's level.
    const bool empty = (c.Category == 6 || c.Category == 7) && scores[static_cast<std::size_t>(k)] == 0;
    // The level is passed on as the topic's second number, where 1 selects the weak text and 2 the
    // strong one; 0 is the general text.
    body += "\r\n" + Upper(name + (empty ? " Empty" : level == 1 ? " Weak" : " Strong")) + "\r\n" + Text(c.Topic, k, level) + "\r\n";
  }
  if (!any) {
    std::string label = c.Label;
    for (char& ch : label) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    body += "The " + label + "s are balanced in this chart.\r\n";
  }
  return body;
}

// Takes a code of the program's active aspect set. FileAspectName takes the file's own number
// instead, and InterpAspectMap leads from the first to the second.
std::string AspectSetName(int code) {
  const AspectSet& set = AspectTables().Active;
  if (code < 1 || code > set.Count()) return "";
  return Trimmed(set.Aspects[static_cast<std::size_t>(code - 1)].Name);
}
std::string AspectSetAbbr(int code) {
  const AspectSet& set = AspectTables().Active;
  // Blank or real, the abbreviation is four characters wide, which keeps the columns of the aspect
  // lines even; longer ones are cut.
  if (code < 1 || code > set.Count()) return "    ";
  std::string a = set.Aspects[static_cast<std::size_t>(code - 1)].Abbrev;
  a.resize(4, ' ');
  return a;
}
std::string FileAspectName(int number) {
  const InterpFileState& f = InterpFiles();
  return number >= 1 && number <= f.InterpAspectCount ? Trimmed(f.InterpAspectNames[static_cast<std::size_t>(number)]) : "";
}

// True for two different charts. A second slot equal to the first, or not valid, means the aspects
// lie within one chart.
bool IsPair(const InterpSelectionState& s) { return s.InterpChart1 != s.InterpChart2 && IsValidSlot(s.InterpChart2); }

// One found aspect between point A of chart 1 and point B of chart 2.
struct FoundAspect {
  int Code = 0;
  float Orb = 0;
  bool Applying = false;
};
// Code stays 0 when a slot is not valid or no aspect is found, so callers test the code alone.
FoundAspect AspectBetween(const InterpSelectionState& s, int a, int b) {
  FoundAspect f;
  if (!IsValidSlot(s.InterpChart1) || !IsValidSlot(s.InterpChart2)) return f;
  f.Code = FindAspect(s.InterpChart1, s.InterpChart2, a, b, kOrbNatal, false, f.Orb, f.Applying);
  return f;
}

// The orb may carry a sign; only its size is printed, as applying or separating is written out
// separately.
std::string OrbText(float orb) { return FormatDegMin(std::fabs(orb)); }

// Aspect lines of a data sheet: " abbr<TAB>other<TAB>Orb 2°57'(S)".
std::string AspectLine(int code, int other, float orb, bool applying) {
  return "\r\n " + AspectSetAbbr(code) + "\t" + Abbr(other) + "\tOrb " + OrbText(orb) + (applying ? "(A)" : "(S)");
}

// Houses whose cusp sign the point rules, and the houses of intercepted signs it rules: from the
// chart, or, without one, the natural wheel (Aries on the 1st house).
HouseRulings RulingsOf(const InterpSelectionState& s, int point) {
  if (IsValidSlot(s.InterpChart1)) return HouseSignRulers(ChartTable(s.InterpChart1), point, Scheme());
  HouseRulings r;
  // In the natural wheel house and sign share one number, so a ruled sign is entered directly as a
  // house.
  for (int sign = 1; sign <= 12; ++sign)
    if (SignRuler(sign) == point) r.Cusps.push_back(sign);
  return r;
}

std::string RulingText(const InterpSelectionState& s, int point) {
  const HouseRulings r = RulingsOf(s, point);
  if (r.Cusps.empty() && r.Intercepted.empty()) return "Has No Rulerships";
  std::string out;
  for (int h : r.Cusps) out += OrdinalText(h) + " ";
  for (int h : r.Intercepted) out += OrdinalText(h) + " (Intercepted) ";
  return out + "House";
}

// Where a point stands: the chart's house and sign, or the natural wheel's for a sign's ruler.
void PlaceOf(const InterpSelectionState& s, int point, int& house, int& sign) {
  // 0 means "not known" and is what the caller gets if neither the chart nor the wheel places the
  // point.
  house = 0;
  sign = 0;
  if (IsValidSlot(s.InterpChart1) && point >= 1 && point <= kMaxPoints) {
    const ChartSlot& chart = ChartTable(s.InterpChart1);
    const double lon = chart.Longitude[static_cast<std::size_t>(point)];
    if (lon >= 0) sign = SignOf(lon);
    house = chart.House[static_cast<std::size_t>(point)];
    // A valid chart settles the matter even when the point has no longitude; the natural wheel is
    // not used to fill the gap.
    return;
  }
  // The first sign that matches wins: a point ruling signs 3 and 6 is placed in 3.
  for (int k = 1; k <= 12; ++k)
    if (SignRuler(k) == point) {
      sign = house = k;
      return;
    }
}

// Reads longitude, house and sign from the selection, so GenerateChartInterp must have copied the
// chart's placement of the point there first.
std::string ChartPointSheet(const InterpSelectionState& s, int a) {
  std::string body = "Position: " + FormatZodiacPos(s.InterpLongitude) + " in the " + OrdinalText(s.InterpHouse) + " House";
  body += "\r\nRuling: " + RulingText(s, a);
  const int ruler = SignRuler(s.InterpSign);
  int house = 0, sign = 0;
  PlaceOf(s, ruler, house, sign);
  body += "\r\n" + InterpSchemeName() + " Dispositor: (" + Abbr(ruler) + ") in " + OrdinalText(house) + " House in " +
          (sign >= 1 ? SignAbbrevs()[static_cast<std::size_t>(sign - 1)] : std::string());
  body += "\r\nLIST OF ASPECTS";
  for (int b : DisplayedPoints(s.InterpChart2)) {
    // Within one chart a point is not compared with itself. Between two charts the same point
    // number stands for two positions and is kept.
    if (b == a && !IsPair(s)) continue;
    const FoundAspect f = AspectBetween(s, a, b);
    if (f.Code > 0) body += AspectLine(f.Code, b, f.Orb, f.Applying);
  }
  return body;
}

// Note on the aspects point A forms: every displayed point of chart 2 (after A with
// InterpSubsequentOnly), each found aspect with its heading and the file's text.
std::string ChartAspectsText(InterpSelectionState& s, bool to_window) {
  const InterpFileState& file = InterpFiles();
  const InterpPersons& people = InterpPeople();
  const bool pair = IsPair(s);
  const int a = s.InterpPointA;
  std::string body;
  bool found_any = false;
  for (int b : DisplayedPoints(s.InterpChart2)) {
    // With InterpSubsequentOnly an aspect between points 3 and 7 is listed under 3 and skipped
    // under 7, so notes on successive points do not repeat it. The comparison is by point number,
    // not by display order.
    if (!pair && (b == a || (s.InterpSubsequentOnly && b < a))) continue;
    const FoundAspect f = AspectBetween(s, a, b);
    // The map covers codes 1 to 26; a higher code must not reach the lookup below.
    if (f.Code < 1 || f.Code > kInterpMaxAspects) continue;
    // Set before the map is checked, so that the closing sentence can tell "no aspects" from
    // "aspects without a text".
    found_any = true;
    const int mapped = file.InterpAspectMap[static_cast<std::size_t>(f.Code)];
    if (mapped <= 0) continue;
    s.InterpAspect = f.Code;
    std::string heading;
    if (pair) {
      heading = people.InterpNames[0] + "'s " + LongName(a) + " " + AspectSetName(f.Code) + " " + people.InterpNames[1] +
                "'s " + LongName(b) + "\r\nOrb " + OrbText(f.Orb) + (f.Applying ? " Applying" : " Separating");
      // The marks are turned into RTF later by InterpTagsToRtf; text for the window goes without
      // them.
      if (!to_window) heading = "<ITALICON>" + heading + "<ITALICOFF>";
    } else {
      heading = Upper(AspectSetName(f.Code) + " " + Name(b)) + "  Orb " + OrbText(f.Orb) + (f.Applying ? " Applying" : " Separating");
    }
    std::string text;
    bool no_text = false;
    ReadInterpText(19, a, mapped, b, text, no_text);
    // A document leaves out aspects without text, while the window shows the heading followed by
    // the reason.
    if (no_text && !to_window) continue;
    body += heading + "\r\n" + (text.empty() ? "" : text + "\r\n") + "\r\n";
  }
  s.InterpPointB = a;
  if (!body.empty()) return body;
  if (!s.InterpSubsequentOnly) return Name(a) + " is unaspected.";
  return Name(a) + (found_any ? " has no text available for aspects to subsequent chart points."
                              : " has no aspects to subsequent chart points.");
}

// The title is set before the early return, so a point that rules nothing still gets its heading.
// Houses ruled through an intercepted sign follow those ruled by their cusp.
std::string RulesHousesText(const InterpSelectionState& s, int a, std::string& title) {
  const HouseRulings r = RulingsOf(s, a);
  const std::size_t count = r.Cusps.size() + r.Intercepted.size();
  title = (count == 1 ? "House ruled by " : "Houses ruled by ") + Name(a);
  if (count == 0) return "Has No " + InterpSchemeName() + " Rulerships.";
  std::string body;
  for (std::size_t i = 0; i < r.Cusps.size(); ++i) {
    const int h = r.Cusps[i];
    if (i > 0) body += "\r\n";
    // Only the first part is put in capitals; the scheme's name keeps its own spelling.
    body += Upper("Rules " + OrdinalText(h) + " House (") + InterpSchemeName() + ")\r\n" + Text(13, h, 0);
  }
  for (int h : r.Intercepted) {
    body += Upper("Rules " + OrdinalText(h) + " House by Interception") + "\r\n";
    if (!r.Cusps.empty()) body += "\r\n\r\n";
    body += Text(13, h, 0);
  }
  return body;
}

// The dispositor is the ruler of the selected sign. PlaceOf finds where that ruler stands, and the
// house and sign texts describe its place, not that of the original point.
std::string DispositorText(const InterpSelectionState& s, std::string& title) {
  const int d = SignRuler(s.InterpSign);
  title = InterpSchemeName() + " Dispositor: " + Name(d);
  int house = 0, sign = 0;
  PlaceOf(s, d, house, sign);
  return Upper("Dispositor's House: " + OrdinalText(house) + " House") + "\r\n" + Text(13, house, 0) + "\r\n\r\n" +
         Upper("Dispositor's Sign: " + SignName(sign)) + "\r\n" + Text(14, sign, 0);
}

std::string RaysText(InterpSelectionState& s, int a, std::string& title) {
  const int r = PointRay(a);
  // A known ray is remembered in the selection; for a point without one the earlier choice is
  // kept.
  s.InterpRay = r != 0 ? r : s.InterpRay;
  title = "Rays relating to " + Name(a);
  std::string body = r != 0 ? "Ray of " + Name(a) + " is the " + OrdinalText(r) + "\r\n" + Text(10, r, 0) : "Own Ray not known";
  // The sign's rays and the dispositor's ray need a real placement, so they are added in chart
  // mode alone.
  if (s.InterpChartMode && s.InterpSign >= 1) {
    body += "\r\n\r\nRays of " + Name(a) + "'s Sign (" + SignName(s.InterpSign) + ")";
    for (const auto& [ray, factor] : SignRays(s.InterpSign)) body += "\r\n" + OrdinalText(ray) + " Ray\r\n" + Text(10, ray, 0);
    const int ruler = SignRuler(s.InterpSign);
    const int ruler_ray = PointRay(ruler);
    body += "\r\n\r\nRay of " + InterpSchemeName() + " Dispositor (" + Name(ruler) + ") is the " + OrdinalText(ruler_ray) +
            "\r\n" + Text(10, ruler_ray, 0);
  }
  return body;
}

// Needs a valid first chart, which its caller ensures by calling it in chart mode only.
std::string MidpointSheet(const InterpSelectionState& s) {
  const ChartSlot& chart = ChartTable(s.InterpChart1);
  // Clamped so that a selected number beyond the chart's arrays, such as an extra ring point,
  // cannot index outside them.
  const double la = chart.Longitude[static_cast<std::size_t>(std::clamp(s.InterpPointA, 1, kMaxPoints))];
  const double lb = chart.Longitude[static_cast<std::size_t>(std::clamp(s.InterpPointB, 1, kMaxPoints))];
  // A negative longitude marks a point without a position, and no midpoint can be taken from it.
  if (la < 0 || lb < 0) return "No position.";
  const double mid = NearMidpoint(la, lb);
  std::string body = "Position: " + FormatZodiacPos(mid) + " in the " + OrdinalText(HouseOfLongitude(mid, chart.Cusps)) + " House";
  body += "\r\nLIST OF ASPECTS";
  // The midpoint is handed to the aspect test as a body of its own with just its longitude filled
  // in. The loop does not skip the two points that form it.
  BodyPosition m;
  m.Longitude = mid;
  AspectTestOptions options;
  for (int p : DisplayedPoints(s.InterpChart1)) {
    BodyPosition pos;
    pos.Longitude = chart.Longitude[static_cast<std::size_t>(p)];
    pos.LongitudeSpeed = chart.LongitudeSpeed[static_cast<std::size_t>(p)];
    const AspectResult r = FindAspectCore(AspectTables().Active, false, 0, p, m, pos, options);
    if (r.Code > 0) body += AspectLine(r.Code, p, r.Orb, r.Applying);
  }
  return body;
}

}  // namespace

InterpSelectionState& InterpSelectionFields() {
  static InterpSelectionState state;
  return state;
}

// An information type outside the table gives an empty caption, not an out-of-range read.
const char* InterpInfoTypeCaption(int info_type) {
  return info_type >= 1 && info_type <= kInterpInfoTypeCount ? kCaptions[info_type] : "";
}

std::vector<int> InterpDisplayedPoints(int slot) { return DisplayedPoints(slot); }

std::string InterpSchemeName() { return Trimmed(Scheme().Name); }

// Picks the interpretation kind, and with it the file. One chart, or the same slot twice, goes by
// its own type; for two charts the order of the tests decides, so transits with a progressed chart
// give 7, not 8.
int InterpKindOfCharts(int slot1, int slot2) {
  // Types without a case, transits and directed charts among them, count as kind 1 when they stand
  // alone.
  auto kind_of = [](int type) {
    switch (type) {
      case ChartType::kSecondaryProgressed: case ChartType::kTertiaryProgressed: case ChartType::kMinorProgressed:
      case ChartType::kUserProgressed: case ChartType::kTertiaryProgressedTrue: return 2;
      case ChartType::kReturn: return 3;
      case ChartType::kCombined: return 4;
      case ChartType::kPreNatal: return 5;
      default: return 1;
    }
  };
  if (!IsValidSlot(slot1)) return 1;
  const int type1 = ChartTable(slot1).Record.ChartType;
  if (slot2 == 0 || slot2 == slot1 || !IsValidSlot(slot2)) return kind_of(type1);
  const int type2 = ChartTable(slot2).Record.ChartType;
  if (type1 == ChartType::kTransits || type2 == ChartType::kTransits) return 7;
  if (kind_of(type1) == 2 || kind_of(type2) == 2) return 8;
  if (type1 == ChartType::kDirected || type2 == ChartType::kDirected) return 9;
  return 6;
}

int InterpHouseOfPoint(const InterpSelectionState& s, int point) {
  if (!IsValidSlot(s.InterpChart1) || point < 1 || point > kMaxPoints) return s.InterpHouse;
  const ChartSlot& chart = ChartTable(s.InterpChart1);
  // With kind 6 a point of the first chart is placed in the houses of the second; otherwise the
  // house is the one stored with its own chart.
  if (IsPair(s) && InterpFiles().CurrentInterpKind == 6)
    return HouseOfLongitude(chart.Longitude[static_cast<std::size_t>(point)], ChartTable(s.InterpChart2).Cusps);
  return chart.House[static_cast<std::size_t>(point)];
}

// n counts from 1 in display order. Outside the list the answer is point 1, so callers get a
// usable number even from an empty list.
int NthInterpPoint(int slot, int n) {
  const std::vector<int> points = DisplayedPoints(slot);
  return n >= 1 && n <= static_cast<int>(points.size()) ? points[static_cast<std::size_t>(n - 1)] : 1;
}

std::optional<ExtraRingPoint> InterpExtraRingPoint(const InterpSelectionState& s, int point) {
  if (!s.InterpChartMode || !IsValidSlot(s.InterpChart1) || point < kFirstExtraRingPoint) return std::nullopt;
  const std::vector<ExtraRingPoint> ring = ExtraRingPointsOf(s.InterpChart1);
  // The lower bound was tested above, so the subtraction cannot go negative before the cast to an
  // unsigned type.
  const std::size_t entry = static_cast<std::size_t>(point - kFirstExtraRingPoint);
  if (entry >= ring.size()) return std::nullopt;
  return ring[entry];
}

// Returns -1 when found and 0 when not; index then holds the place in the display list, or 1 as a
// default.
int InterpPointIndex(int slot, int point, int& index) {
  index = 1;
  if (!IsValidSlot(slot)) return 0;
  const ChartSlot& chart = ChartTable(slot);
  for (int i = 1; i <= chart.DisplayedCount && i <= kMaxPoints; ++i)
    if (chart.DisplayList[static_cast<std::size_t>(i)] == point) {
      index = i;
      return -1;
    }
  if (point > 100) {
    // Points above 100 that are not in the list come after it: with 12 displayed points, 103 gets
    // index 15.
    index = chart.DisplayedCount + point - 100;
    return -1;
  }
  return 0;
}

void GenerateChartInterp(std::string& body, std::string& title, bool to_window) {
  InterpSelectionState& s = InterpSelectionFields();
  // Topics and table entries count from 1, so an unset 0 becomes 1. Without this, expressions such
  // as (sign - 1) % 4 would index below the arrays.
  for (int* field : {&s.InterpPointA, &s.InterpPointB, &s.InterpPointC, &s.InterpHouse, &s.InterpSign, &s.InterpAspect,
                     &s.InterpLunarPhase, &s.InterpRay})
    if (*field == 0) *field = 1;
  // An unset second chart means aspects within the first one.
  if (s.InterpChart2 == 0) s.InterpChart2 = s.InterpChart1;
  const int a = s.InterpPointA;
  const int type = s.InterpInfoType;
  const bool chart_mode = s.InterpChartMode && IsValidSlot(s.InterpChart1);
  // In chart mode the house and sign are the chart's own placement of point A (for the types about
  // a point); a house cusp's sign is the sign of the chart's cusp.
  const bool point_type = type == 2 || type == 3 || (type >= 14 && type <= 19);
  if (type == 13 && chart_mode && s.InterpHouse >= 1 && s.InterpHouse <= 12)
    s.InterpSign = SignOf(ChartTable(s.InterpChart1).Cusps[static_cast<std::size_t>(s.InterpHouse)]);
  if (point_type && OnChartPoint(s, a)) {
    const ChartSlot& chart = ChartTable(s.InterpChart1);
    const double lon = chart.Longitude[static_cast<std::size_t>(a)];
    // A point without a position leaves the selection's earlier longitude and sign in place.
    if (lon >= 0) {
      s.InterpLongitude = lon;
      s.InterpSign = SignOf(lon);
    }
    // Goes through InterpHouseOfPoint rather than the chart's own table, so that with kind 6 the
    // house is the one in the other person's chart.
    const int house = InterpHouseOfPoint(s, a);
    if (house >= 1 && house <= 12) s.InterpHouse = house;
  } else if (const std::optional<ExtraRingPoint> extra = point_type ? InterpExtraRingPoint(s, a) : std::nullopt) {
    s.InterpLongitude = extra->Longitude;
    s.InterpSign = SignOf(extra->Longitude);
    if (extra->House >= 1 && extra->House <= 12) s.InterpHouse = extra->House;
  }
  const std::string suffix = to_window && chart_mode ? " (" + Name(a) + ")" : "";
  body.clear();
  title.clear();
  switch (type) {
    case 1:
      title = "Introduction";
      body = Text(1) + "\r\n\r\n(c) " + Text(2) + "\r\n\r\n" + Text(3);
      break;
    case 2: {
      // Degrees count from 1 to 360: 95.5 gives 96, titled as degree 95 % 30 + 1 = 6 of its sign,
      // while the file is asked for entry 96.
      const int d = std::clamp(static_cast<int>(std::floor(FMod(s.InterpLongitude, 360.0))) + 1, 1, 360);
      title = OrdinalText((d - 1) % 30 + 1) + " Degree of " + SignName(s.InterpSign) + suffix;
      body = Text(4, d);
      break;
    }
    case 3: {
      // Ten degrees to a decanate, 36 in all: 95.5 gives 10, which is the first of sign 4.
      const int d = std::clamp(static_cast<int>(std::floor(FMod(s.InterpLongitude, 360.0) / 10.0)) + 1, 1, 36);
      title = OrdinalText((d - 1) % 3 + 1) + " Decanate of " + SignName(s.InterpSign) + suffix;
      body = InterpSchemeName() + " decanate ruler is " + Name(Scheme().DecanRulers[static_cast<std::size_t>(d)]) + "\r\n";
      std::string text;
      bool no_text = false;
      ReadInterpText(5, d, 0, 0, text, no_text);
      // The ruler's line is worth showing by itself, so a missing text is left out instead of
      // being replaced by its reason.
      if (!no_text) body += text;
      break;
    }
    case 4: case 5: case 6: case 7: case 8: case 9: case 11: {
      // With a chart these types report how its points are spread over the whole category; without
      // one they show the text of the single selected item at the selected level.
      if (chart_mode) {
        const BalanceCategory c = CategoryOf(type);
        title = std::string("Balance of ") + c.Label + "s";
        body = BalanceInterpText(s, c);
        break;
      }
      const int sign = s.InterpSign, house = s.InterpHouse;
      switch (type) {
        case 4: title = "Sign " + SignName(sign); body = Text(14, sign, s.InterpLevel); break;
        case 5: title = std::string(kElements[(sign - 1) % 4]) + " Element"; body = Text(8, (sign - 1) % 4 + 1, s.InterpLevel); break;
        case 6: title = std::string(kModes[(sign - 1) % 3]) + " Mode"; body = Text(9, (sign - 1) % 3 + 1, s.InterpLevel); break;
        case 7: title = OrdinalText(house) + " House"; body = Text(13, house, s.InterpLevel); break;
        case 8: title = OrdinalText((house - 1) / 3 + 1) + " Quadrant"; body = Text(6, (house - 1) / 3 + 1, s.InterpLevel); break;
        // Here each block of three houses has one hemisphere, houses 10 to 12 being Southern,
        // unlike the overlapping halves counted by CalcBalanceScores.
        case 9: title = std::string(kHemispheres[(house - 1) / 3]) + " Hemisphere"; body = Text(7, (house - 1) / 3 + 1, s.InterpLevel); break;
        default:
          s.InterpRay = std::clamp(s.InterpRay, 1, 7);
          title = OrdinalText(s.InterpRay) + " Ray";
          body = Text(10, s.InterpRay, s.InterpLevel);
          break;
      }
      title += suffix;
      break;
    }
    case 10: {
      if (!chart_mode) {
        title = AspectSetName(s.InterpAspect) + " Aspect";
        body = Text(11, s.InterpAspect);
        break;
      }
      const int b = s.InterpPointB;
      const FoundAspect f = AspectBetween(s, a, b);
      if (f.Code < 1) {
        title = Name(a) + " to " + Name(b);
        body = "No aspect found.";
        break;
      }
      s.InterpAspect = f.Code;
      title = Name(a) + " " + AspectSetName(f.Code) + " " + Name(b);
      body = "Orb " + OrbText(f.Orb) + (f.Applying ? " Applying" : " Separating");
      // A code beyond the map is treated as unmapped, which leads to the "not included" sentence.
      // The file's number goes second in topic 19, between the two points.
      const int mapped = f.Code <= kInterpMaxAspects ? InterpFiles().InterpAspectMap[static_cast<std::size_t>(f.Code)] : 0;
      if (mapped > 0)
        body += "\r\nAspect is " + FileAspectName(mapped) + "\r\n" + Text(19, a, mapped, b);
      else
        body += "\r\nThis aspect is not included in this set of interpretations.\r\n";
      break;
    }
    case 12: {
      static const char* const kPhases[] = {"New Moon", "Crescent", "First Quarter", "Gibbous",
                                            "Full Moon", "Disseminating", "Third Quarter", "Balsamic"};
      const int phase = std::clamp(s.InterpLunarPhase, 1, 8);
      title = std::string("Lunar Phase: ") + kPhases[phase - 1];
      body = Text(12, phase);
      break;
    }
    case 13:
      title = SignName(s.InterpSign) + " on " + OrdinalText(s.InterpHouse) + " House Cusp";
      // The file keeps 12 houses per sign: sign 2 on house 3 is entry 12 + 3 - 1 = 14.
      body = Text(18, s.InterpSign, s.InterpHouse);
      break;
    case 14:
      title = Name(a);
      // The calculated sheet needs a chart point; the general text on the point follows either
      // way.
      if (OnChartPoint(s, a)) body = ChartPointSheet(s, a) + "\r\n\r\n";
      body += Text(15, a);
      break;
    case 15: {
      const std::string house_title = Name(a) + " in the " + OrdinalText(s.InterpHouse) + " House";
      const std::string sign_title = Name(a) + " in " + SignName(s.InterpSign);
      std::string topic = Name(a);
      // An extra ring point reads the topics of point numbers 51 onward.
      const int topic_point = a >= kFirstExtraRingPoint ? a - kFirstExtraRingPoint + 51 : a;
      // Numbers from 51 on exceed what the files hold and read as empty text, so an extra ring
      // point shows its headings with nothing beneath.
      body = ReadExtraInterp(topic) + Upper(house_title) + "\r\n" + Text(16, topic_point, s.InterpHouse) +
             "\r\n\r\n" + Upper(sign_title) + "\r\n" + Text(17, topic_point, s.InterpSign);
      title = Name(a) + " in " + OrdinalText(s.InterpHouse) + " House / " + SignName(s.InterpSign);
      break;
    }
    case 16:
      body = RulesHousesText(s, a, title);
      break;
    case 17:
      body = DispositorText(s, title);
      break;
    case 18:
      if (chart_mode) {
        // For two charts the heading of each aspect already names both persons and points, so the
        // note has no title.
        title = IsPair(s) ? "" : "Aspects of " + Name(a);
        body = ChartAspectsText(s, to_window);
        break;
      } else {
        // The general text of an aspect between two points: the file's own aspect number.
        if (s.InterpAspect > InterpFiles().InterpAspectCount) s.InterpAspect = 1;
        title = Name(a) + " " + FileAspectName(s.InterpAspect) + " " + Name(s.InterpPointB);
        body = Text(19, a, s.InterpAspect, s.InterpPointB);
      }
      break;
    case 19:
      body = RaysText(s, a, title);
      break;
    case 20:
      title = LongName(a) + "/" + LongName(s.InterpPointB) + " Midpoint";
      // The order of the two points does not matter for the text, as the index sorts them.
      body = chart_mode ? MidpointSheet(s) : Text(20, a, s.InterpPointB);
      break;
    case 21:
      title = Name(a) + " to " + Abbr(s.InterpPointB) + "/" + Abbr(s.InterpPointC);
      if (!chart_mode) body = Text(21, a, s.InterpPointB, s.InterpPointC);
      break;
    case 22:
      title = Abbr(a) + "/" + Abbr(s.InterpPointB) + " to " + Name(s.InterpPointC);
      // The pair comes first and the single point last, the reverse of type 21, matching how
      // InterpRecordIndex lays out the two types.
      if (!chart_mode) body = Text(22, a, s.InterpPointB, s.InterpPointC);
      break;
    default:
      break;
  }
}

std::string ShowChartInterp() {
  std::string body, title;
  GenerateChartInterp(body, title, false);
  // Escaping comes first; the tag and line-break steps insert RTF codes, which would otherwise be
  // escaped themselves.
  std::string text = RtfEscape(body);
  InterpTagsToRtf(text);
  RtfLineBreaks(text);
  // Capitals are applied before escaping, since RTF control words are case-sensitive.
  std::string heading = RtfEscape(Upper(title));
  return RtfBold(heading) + RtfLineEnd() + text + RtfLineEnd();
}

void WriteChartInterp(int info_type, std::string& document) {
  // The type stays selected after the call, so a later ShowChartInterp without a new type repeats
  // this kind of note.
  InterpSelectionFields().InterpInfoType = info_type;
  document += ShowChartInterp() + RtfLineEnd();
}

}  // namespace hy
