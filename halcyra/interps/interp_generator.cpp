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
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_text.h"

namespace hy {
namespace {

const char* const kCaptions[kInterpInfoTypeCount + 1] = {
    "",           "Introduction",        "Degree",      "Decanate",           "Sign",
    "Element",    "Mode",                "House",       "Quadrant",           "Hemisphere",
    "Aspect",     "Ray",                 "Lunar Phase", "Sign on House Cusp", "Chart Point",
    "Point in House/Sign", "Point Ruling House", "Dispositor's House/Sign", "Point's Aspects",
    "Point's Rays", "Midpoint",          "Point to Midpoint", "Midpoint to Point"};

std::string Text(int type, int a = 0, int b = 0, int c = 0) {
  std::string text;
  bool no_text = false;
  ReadInterpText(type, a, b, c, text, no_text);
  return text;
}

std::string Upper(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

std::string SignName(int sign) { return sign >= 1 && sign <= 12 ? SignNames()[static_cast<std::size_t>(sign - 1)] : ""; }

bool OnChartPoint(const InterpSelectionState& s, int point) {
  return s.InterpChartMode && IsValidSlot(s.InterpChart1) && point >= 1 && point <= kMaxPoints;
}

const char* const kHemispheres[] = {"Eastern", "Northern", "Western", "Southern"};
const char* const kElements[] = {"Fire", "Earth", "Air", "Water"};
const char* const kModes[] = {"Cardinal", "Fixed", "Mutable"};

// A balance category: its number (quadrants 1, hemispheres 2, elements 3, modes 4, houses 6,
// signs 7), item count, topic type, label and item names.
struct BalanceCategory {
  int Category, Items, Topic;
  const char* Label;
  std::vector<std::string> Names;
};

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
    default: return {2, 4, 7, "Hemisphere", {kHemispheres, kHemispheres + 4}};
  }
}

// Counts (mode 0) or weighted sums of the chart's displayed points per item, and a level per item:
// 1 weak when the share is below weak / n, 2 strong when it reaches strong / n.
void CalcBalanceScores(int slot, const BalanceCategory& c, const InterpBalanceLimit& limit, std::vector<int>& scores,
                       std::vector<int>& levels) {
  const ChartSlot& chart = ChartTable(slot);
  const auto& weights = RulershipTables().PointWeights;
  std::vector<double> count(static_cast<std::size_t>(c.Items + 1)), weighted(count.size());
  double total_count = 0, total_weight = 0;
  for (int i = 1; i <= chart.DisplayedCount && i <= kMaxPoints; ++i) {
    const int p = chart.DisplayList[static_cast<std::size_t>(i)];
    if (p < 1 || p > kMaxPoints) continue;
    const double lon = chart.Longitude[static_cast<std::size_t>(p)];
    if (lon < 0) continue;
    const int sign = static_cast<int>(std::floor(lon / 30.0)) % 12 + 1;
    const int house = chart.House[static_cast<std::size_t>(p)];
    const bool angle = p == 22 || p == 23;
    std::vector<int> hits;
    switch (c.Category) {
      case 1: if (!angle && house >= 1) hits.push_back((house - 1) / 3 + 1); break;
      case 2:
        if (!angle && house >= 1) {
          hits.push_back(house >= 10 || house <= 3 ? 1 : 3);
          hits.push_back(house <= 6 ? 2 : 4);
        }
        break;
      case 3: hits.push_back((sign - 1) % 4 + 1); break;
      case 4: hits.push_back((sign - 1) % 3 + 1); break;
      case 6: if (!angle && house >= 1) hits.push_back(house); break;
      default: hits.push_back(sign); break;
    }
    const double w = p <= 100 ? weights[static_cast<std::size_t>(p - 1)] : 0;
    for (int item : hits) {
      count[static_cast<std::size_t>(item)] += 1;
      weighted[static_cast<std::size_t>(item)] += w;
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
      share = total_weight != 0 ? weighted[ks] / total_weight : 0;
      scores[ks] = static_cast<int>(std::lround(weighted[ks]));
    } else {
      share = total_count != 0 ? count[ks] / total_count : 0;
      scores[ks] = static_cast<int>(count[ks]);
    }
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
  if (file.InterpTypeBases[static_cast<std::size_t>(c.Topic)] == 0) return body;
  bool any = false;
  for (int k = 1; k <= c.Items; ++k) {
    const int level = levels[static_cast<std::size_t>(k)];
    if (level == 0) continue;
    any = true;
    const std::string& name = c.Names[static_cast<std::size_t>(k - 1)];
    const bool empty = (c.Category == 6 || c.Category == 7) && scores[static_cast<std::size_t>(k)] == 0;
    body += "\r\n" + Upper(name + (empty ? " Empty" : level == 1 ? " Weak" : " Strong")) + "\r\n" + Text(c.Topic, k, level) + "\r\n";
  }
  if (!any) {
    std::string label = c.Label;
    for (char& ch : label) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    body += "The " + label + "s are balanced in this chart.\r\n";
  }
  return body;
}

// The aspects point A forms in the chart, each with its orb and the file's text of the aspect.
std::string ChartAspectsText(InterpSelectionState& s) {
  const ChartSlot& chart = ChartTable(s.InterpChart1);
  const InterpFileState& file = InterpFiles();
  const AspectSet& set = AspectTables().Active;
  const int a = s.InterpPointA;
  std::string body;
  for (int i = 1; i <= chart.DisplayedCount && i <= kMaxPoints; ++i) {
    const int b = chart.DisplayList[static_cast<std::size_t>(i)];
    if (b < 1 || b > 50 || b == a) continue;
    float orb = 0;
    bool applying = false;
    const int code = FindAspect(s.InterpChart1, s.InterpChart2, a, b, kOrbNatal, false, orb, applying);
    if (code < 1 || code > kInterpMaxAspects || code > set.Count()) continue;
    const int mapped = file.InterpAspectMap[static_cast<std::size_t>(code)];
    if (mapped <= 0) continue;
    s.InterpAspect = code;
    std::string name = set.Aspects[static_cast<std::size_t>(code - 1)].Name;
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
    const std::string heading = Upper(name + " " + PointName(b)) + "  Orb " + FormatDegMin(std::fabs(orb)) +
                                (applying ? " Applying" : " Separating");
    const std::string text = Text(19, a, mapped, b);
    body += heading + "\r\n" + (text.empty() ? "" : text + "\r\n") + "\r\n";
  }
  s.InterpPointB = a;
  return body.empty() ? PointName(a) + " is unaspected." : body;
}

}  // namespace

InterpSelectionState& InterpSelectionFields() {
  static InterpSelectionState state;
  return state;
}

const char* InterpInfoTypeCaption(int info_type) {
  return info_type >= 1 && info_type <= kInterpInfoTypeCount ? kCaptions[info_type] : "";
}

bool InterpInfoTypeBuilt(int info_type, bool chart_mode) {
  return info_type == 1 || (info_type >= 4 && info_type <= 9) || info_type == 12 || info_type == 13 || info_type == 14 || info_type == 15 ||
         (info_type == 18 && chart_mode);
}

void GenerateChartInterp(std::string& body, std::string& title) {
  InterpSelectionState& s = InterpSelectionFields();
  for (int* field : {&s.InterpPointA, &s.InterpPointB, &s.InterpPointC, &s.InterpHouse, &s.InterpSign, &s.InterpAspect,
                     &s.InterpLunarPhase, &s.InterpRay})
    if (*field == 0) *field = 1;
  if (s.InterpChart2 == 0) s.InterpChart2 = s.InterpChart1;
  const int a = s.InterpPointA;
  // In chart mode the house and sign are the chart's own placement of point A (for the types about
  // a point); a house cusp's sign is the sign of the chart's cusp.
  const bool point_type = s.InterpInfoType == 14 || s.InterpInfoType == 15 || s.InterpInfoType == 18;
  if (s.InterpInfoType == 13 && s.InterpChartMode && IsValidSlot(s.InterpChart1) && s.InterpHouse >= 1 &&
      s.InterpHouse <= 12) {
    const double cusp = ChartTable(s.InterpChart1).Cusps[static_cast<std::size_t>(s.InterpHouse)];
    s.InterpSign = static_cast<int>(std::floor(std::fmod(cusp + 360.0, 360.0) / 30.0)) % 12 + 1;
  }
  if (point_type && OnChartPoint(s, a)) {
    const ChartSlot& chart = ChartTable(s.InterpChart1);
    const double lon = chart.Longitude[static_cast<std::size_t>(a)];
    if (lon >= 0) {
      s.InterpLongitude = lon;
      s.InterpSign = static_cast<int>(std::floor(lon / 30.0)) % 12 + 1;
    }
    const int house = chart.House[static_cast<std::size_t>(a)];
    if (house >= 1 && house <= 12) s.InterpHouse = house;
  }
  body.clear();
  title.clear();
  switch (s.InterpInfoType) {
    case 1:
      title = "Introduction";
      body = Text(1) + "\r\n\r\n(c) " + Text(2) + "\r\n\r\n" + Text(3);
      break;
    case 4: case 5: case 6: case 7: case 8: case 9: {
      if (s.InterpChartMode && IsValidSlot(s.InterpChart1)) {
        const BalanceCategory c = CategoryOf(s.InterpInfoType);
        title = std::string("Balance of ") + c.Label + "s";
        body = BalanceInterpText(s, c);
        break;
      }
      const int sign = s.InterpSign, house = s.InterpHouse;
      switch (s.InterpInfoType) {
        case 4: title = "Sign " + SignName(sign); body = Text(14, sign, s.InterpLevel); break;
        case 5: title = std::string(kElements[(sign - 1) % 4]) + " Element"; body = Text(8, (sign - 1) % 4 + 1, s.InterpLevel); break;
        case 6: title = std::string(kModes[(sign - 1) % 3]) + " Mode"; body = Text(9, (sign - 1) % 3 + 1, s.InterpLevel); break;
        case 7: title = OrdinalText(house) + " House"; body = Text(13, house, s.InterpLevel); break;
        case 8: title = OrdinalText((house - 1) / 3 + 1) + " Quadrant"; body = Text(6, (house - 1) / 3 + 1, s.InterpLevel); break;
        default: title = std::string(kHemispheres[(house - 1) / 3]) + " Hemisphere"; body = Text(7, (house - 1) / 3 + 1, s.InterpLevel); break;
      }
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
      body = Text(18, s.InterpSign, s.InterpHouse);
      break;
    case 14:
      title = PointName(a);
      if (OnChartPoint(s, a)) {
        body = "Position: " + FormatZodiacPos(s.InterpLongitude) + " in the " + OrdinalText(s.InterpHouse) + " House" +
               "\r\n\r\n";
      }
      body += Text(15, a);
      break;
    case 15: {
      const std::string house_title = PointName(a) + " in the " + OrdinalText(s.InterpHouse) + " House";
      const std::string sign_title = PointName(a) + " in " + SignName(s.InterpSign);
      std::string topic = PointName(a);
      body = ReadExtraInterp(topic) + Upper(house_title) + "\r\n" + Text(16, a, s.InterpHouse) + "\r\n\r\n" +
             Upper(sign_title) + "\r\n" + Text(17, a, s.InterpSign);
      title = PointName(a) + " in " + OrdinalText(s.InterpHouse) + " House / " + SignName(s.InterpSign);
      break;
    }
    case 18:
      if (OnChartPoint(s, a)) {
        title = "Aspects of " + PointName(a);
        body = ChartAspectsText(s);
        break;
      }
      [[fallthrough]];
    default:
      title = InterpInfoTypeCaption(s.InterpInfoType);
      body = "This program does not assemble this kind of interpretation yet.";
      break;
  }
}

}  // namespace hy
