#include "halcyra/interps/interp_generator.h"

#include <cmath>

#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_set.h"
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
  return info_type == 1 || info_type == 4 || info_type == 7 || info_type == 14 || info_type == 15 ||
         (info_type == 18 && chart_mode);
}

void GenerateChartInterp(std::string& body, std::string& title) {
  InterpSelectionState& s = InterpSelectionFields();
  for (int* field : {&s.InterpPointA, &s.InterpPointB, &s.InterpPointC, &s.InterpHouse, &s.InterpSign, &s.InterpAspect,
                     &s.InterpLunarPhase, &s.InterpRay})
    if (*field == 0) *field = 1;
  if (s.InterpChart2 == 0) s.InterpChart2 = s.InterpChart1;
  const int a = s.InterpPointA;
  // In chart mode the house and sign are the chart's own placement of point A.
  if (OnChartPoint(s, a)) {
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
    case 4:
      title = "Sign " + SignName(s.InterpSign);
      body = Text(14, s.InterpSign, s.InterpLevel);
      break;
    case 7:
      title = OrdinalText(s.InterpHouse) + " House";
      body = Text(13, s.InterpHouse, s.InterpLevel);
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
