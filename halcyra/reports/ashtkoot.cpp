#include "halcyra/reports/ashtkoot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_headers.h"
#include "halcyra/reports/report_run.h"

namespace hy {

namespace {

const char* const kKootaNames[9] = {"", "Varna", "Vasya", "Tara", "Yoni", "Graha Maitri", "Gana", "Rasi", "Nadi"};
const char* const kKootaMeanings[9] = {"",
                                       "Working capabilities",
                                       "Mutual relations",
                                       "Understanding each other ",
                                       "Sexual compatibility",
                                       "Nature, friendliness",
                                       "Temperament",
                                       "Daily life, love",
                                       "Issues about children, health"};
const char* const kVarna[5] = {"", "Brahmin", "Kshtriya", "Vaishya", "Sudra"};
const char* const kVasya[5] = {"", "BiPed/Dwipada", "Quadruped/Chatushpada", "Jalachara", "Keeta"};
const char* const kGana[4] = {"", "Deva", "Rakshasa", "Manushya"};
const char* const kYoni[15] = {"",    "Horse",   "Elephant", "Sheep",  "Serpent", "Dog",  "Cat",     "Rat",
                               "Cow", "Buffalo", "Tiger",    "Hare",   "Monkey",  "Lion", "Mongoose"};
const char* const kNadi[4] = {"", "Adi", "Madhya", "Antya"};
const char* const kLords[8] = {"", "Sun", "Moon", "Mars", "Mercury", "Jupiter", "Venus", "Saturn"};
const char* const kNakshatras[28] = {"",
    "Ashwini", "Bharani", "Krittika", "Rohini", "Mrigashira", "Ardra", "Punarvasu", "Pushya", "Ashlesha",
    "Magha", "Purva Phalguni", "Uttara Phalguni", "Hasta", "Chitra", "Swati", "Vishakha", "Anuradha", "Jyeshtha",
    "Mula", "Purva Ashadha", "Uttara Ashadha", "Shravana", "Dhanishtha", "Shatabhisha", "Purva Bhadrapada",
    "Uttara Bhadrapada", "Revati"};

struct SignRow {
  int start, varna, vasya, lord;
};
constexpr SignRow kSigns[15] = {{0, 0, 0, 0},     {0, 3, 2, 3},   {30, 4, 2, 6},  {60, 3, 1, 4},
                                {90, 1, 4, 2},    {120, 2, 2, 1}, {150, 4, 1, 4}, {180, 2, 1, 6},
                                {210, 1, 4, 3},   {240, 2, 1, 5}, {270, 4, 2, 7}, {300, 3, 1, 7},
                                {330, 1, 3, 5},   {240, 2, 2, 5}, {270, 4, 3, 7}};
struct NakRow {
  int yoni, gana, nadi;
};
constexpr NakRow kNak[28] = {{0, 0, 0},  {1, 1, 1},  {2, 3, 2},  {3, 2, 3},  {4, 3, 3},  {4, 1, 2},  {5, 3, 1},
                             {6, 1, 1},  {3, 1, 2},  {6, 2, 3},  {7, 2, 3},  {7, 3, 2},  {8, 3, 1},  {9, 1, 1},
                             {10, 2, 2}, {9, 1, 3},  {10, 2, 3}, {11, 1, 2}, {11, 2, 1}, {5, 2, 1},  {12, 3, 2},
                             {14, 3, 3}, {12, 1, 3}, {13, 2, 2}, {1, 2, 1},  {13, 3, 1}, {8, 3, 2},  {2, 1, 3}};
constexpr double kVasyaPts[5][5] = {
    {0, 0, 0, 0, 0}, {0, 2, 0.5, 0.5, 1}, {0, 0.5, 2, 2, 2}, {0, 0.5, 2, 2, 2}, {0, 1, 2, 2, 2}};
constexpr int kYoniPts[15][15] = {
    {0},
    {0, 4, 2, 2, 3, 2, 2, 2, 1, 0, 1, 3, 3, 1, 2}, {0, 2, 4, 3, 3, 2, 2, 2, 2, 3, 1, 2, 3, 0, 2},
    {0, 2, 3, 4, 2, 1, 2, 1, 3, 3, 1, 2, 0, 1, 3}, {0, 3, 3, 2, 4, 2, 1, 1, 1, 1, 2, 2, 2, 2, 0},
    {0, 2, 2, 1, 2, 4, 2, 1, 2, 2, 1, 0, 2, 1, 1}, {0, 2, 2, 2, 1, 2, 4, 0, 2, 2, 1, 3, 3, 1, 2},
    {0, 2, 2, 1, 1, 1, 0, 4, 2, 2, 2, 2, 2, 2, 1}, {0, 1, 2, 3, 1, 2, 2, 2, 4, 3, 0, 3, 2, 1, 2},
    {0, 0, 3, 3, 1, 2, 2, 2, 3, 4, 1, 2, 2, 1, 2}, {0, 1, 1, 1, 2, 1, 1, 2, 0, 1, 4, 1, 1, 1, 2},
    {0, 1, 2, 2, 2, 0, 3, 2, 3, 2, 1, 4, 2, 1, 2}, {0, 3, 3, 0, 2, 2, 3, 2, 2, 2, 1, 2, 4, 2, 3},
    {0, 1, 0, 1, 2, 1, 1, 2, 1, 2, 1, 1, 2, 4, 2}, {0, 2, 2, 3, 0, 1, 2, 1, 2, 2, 2, 2, 3, 2, 4}};
constexpr double kMaitri[8][8] = {{0},
                                  {0, 5, 5, 5, 4, 5, 0, 0},       {0, 5, 5, 4, 1, 4, 0.5, 0.5},
                                  {0, 5, 4, 5, 0.5, 5, 3, 0.5},   {0, 4, 1, 0.5, 5, 0.5, 5, 4},
                                  {0, 5, 4, 5, 0.5, 5, 0.5, 3},   {0, 0, 0.5, 3, 5, 0.5, 5, 5},
                                  {0, 0, 0.5, 0.5, 4, 3, 5, 5}};
constexpr int kGanaPts[4][4] = {{0}, {0, 6, 1, 6}, {0, 1, 6, 0}, {0, 6, 0, 6}};

double Tara(int n) {
  const int t = (n - 1) % 9 + 1;
  return t == 3 || t == 5 || t == 7 ? 0.0 : 1.0;
}

std::string PointsText(double v, const char* format) {
  char buf[16];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

}  // namespace

AshtkootMoon AshtkootMoonOf(double longitude, double zodiac_offset) {
  AshtkootMoon m;
  double lon = std::fmod(longitude, 360.0);
  if (lon < 0) lon += 360.0;
  // The table's position: degrees and minutes rounded to the minute, minutes as hundredths.
  int total_minutes = static_cast<int>(std::lround(lon * 60.0)) % (360 * 60);
  m.Sign = total_minutes / 1800 + 1;
  const int in_sign = total_minutes % 1800;
  m.Position = in_sign / 60 + std::round(in_sign % 60 / 0.6) / 100.0 + zodiac_offset;
  if (m.Position < 0) {
    m.Position += 30.0;
    m.Sign = m.Sign == 1 ? 12 : m.Sign - 1;
  }
  m.Longitude = std::fmod(lon + zodiac_offset + 360.0, 360.0);
  return m;
}

int NakshatraOf(double sidereal_longitude) {
  double lon = std::fmod(sidereal_longitude, 360.0);
  if (lon < 0) lon += 360.0;
  // Within a hair of a boundary (13 deg 20' given to the minute) the later mansion holds it.
  return std::min(27, static_cast<int>((lon + 1e-9) / (360.0 / 27.0)) + 1);
}

std::string NakshatraName(int n) {
  if (n < 1 || n > 27) return {};
  const std::string res = GetResString(700, n);
  const std::string name = res.substr(0, res.find('|'));
  return TrimBlanks(name).empty() || res.rfind("Bad Res", 0) == 0 ? kNakshatras[n] : name;
}

double YoniPoints(int male_yoni, int female_yoni) {
  if (male_yoni < 1 || male_yoni > 14 || female_yoni < 1 || female_yoni > 14) return 0;
  return kYoniPts[male_yoni][female_yoni];
}

AshtkootScore ScoreAshtkoot(const AshtkootMoon& male, const AshtkootMoon& female) {
  AshtkootScore s;
  if (male.Sign < 1 || male.Sign > 12 || female.Sign < 1 || female.Sign > 12) {
    s.Error = "The Moon of one of the two charts is not among its displayed points, so it cannot be scored.";
    return s;
  }
  const AshtkootMoon* m[3] = {nullptr, &male, &female};
  int row[3]{}, nak[3]{};
  for (int c = 1; c <= 2; ++c) {
    row[c] = m[c]->Sign;
    if ((row[c] == 9 || row[c] == 10) && m[c]->Position > 15.0) row[c] += 4;
    // From the full sidereal position, so a Moon at 13 deg 20' is in Bharani.
    nak[c] = NakshatraOf(m[c]->Longitude);
    s.Names[5][c] = kVarna[kSigns[row[c]].varna];
    s.Names[6][c] = kVasya[kSigns[row[c]].vasya];
    s.Names[7][c] = NakshatraName(nak[c]);
    s.Names[8][c] = kYoni[kNak[nak[c]].yoni];
    s.Names[9][c] = kLords[kSigns[row[c]].lord];
    s.Names[10][c] = kGana[kNak[nak[c]].gana];
    s.Names[11][c] = SignNames()[static_cast<std::size_t>(m[c]->Sign - 1)];
    s.Names[12][c] = kNadi[kNak[nak[c]].nadi];
  }
  s.Points[1] = kSigns[row[2]].varna >= kSigns[row[1]].varna ? 1 : 0;
  s.Points[2] = kVasyaPts[kSigns[row[1]].vasya][kSigns[row[2]].vasya];
  s.Points[3] = 1.5 * (Tara(nak[1]) + Tara(nak[2]));
  s.Points[4] = YoniPoints(kNak[nak[1]].yoni, kNak[nak[2]].yoni);
  s.Points[5] = kMaitri[kSigns[row[1]].lord][kSigns[row[2]].lord];
  s.Points[6] = kGanaPts[kNak[nak[1]].gana][kNak[nak[2]].gana];
  const int d = ((female.Sign - male.Sign) % 12 + 12) % 12 + 1;
  s.Points[7] = d == 1 || d == 3 || d == 4 || d == 7 || d == 10 || d == 11 ? 7 : 0;
  s.Points[8] = kNak[nak[1]].nadi == kNak[nak[2]].nadi ? 0 : 8;
  for (int k = 1; k <= 8; ++k) s.Total += s.Points[static_cast<std::size_t>(k)];
  s.Ok = true;
  return s;
}

AshtkootChartTable& AshtkootChartData() {
  static AshtkootChartTable table;
  return table;
}

void ClearAshtkootNames() {
  for (int column = 1; column <= 2; ++column)
    for (int row : {1, 2, 3, 4, 13}) AshtkootChartData().At(row, column).clear();
}

int AshtkootChartSlot(int column) {
  if (column < 1 || column > 2) return 0;
  const int id = std::atoi(TrimBlanks(AshtkootChartData().At(4, column)).c_str());
  return id > 0 ? std::max(0, GetChartSlot(id)) : 0;
}

AshtkootMoon AshtkootMoonOfColumn(int column) {
  AshtkootMoon m;
  if (column < 1 || column > 2) return m;
  const AshtkootChartTable& data = AshtkootChartData();
  m.Sign = std::atoi(data.At(2, column).c_str());
  m.Position = std::atof(data.At(1, column).c_str());
  // The mansion is counted from the sign's start and the position within it.
  m.Longitude = m.Sign >= 1 && m.Sign <= 12 ? (m.Sign - 1) * 30.0 + m.Position : 0.0;
  return m;
}

int& ChosenChartCount() {
  static int count = 0;
  return count;
}

std::string AshtkootRoleOf(int slot) {
  if (!IsValidSlot(slot)) return {};
  return AsciiUpper(TrimBlanks(std::string(EventTypeName(ChartTable(slot).Record.EventType))));
}

void SetAshtkootCharts(int slot, bool, const std::string& gender) {
  if (slot == 0 || !IsValidSlot(slot)) return;
  std::string role = AsciiUpper(TrimBlanks(gender));
  if (role != "MALE" && role != "FEMALE") role = AshtkootRoleOf(slot);
  if (role != "MALE" && role != "FEMALE") return;
  const int column = role == "MALE" ? 1 : 2;
  ChartSlot& chart = ChartTable(slot);
  if (chart.DisplayedCount < 1) BuildDisplayedPoints(chart, false);
  bool has_moon = false;
  for (int i = 1; i <= chart.DisplayedCount; ++i)
    if (chart.DisplayList[static_cast<std::size_t>(i)] == 1) has_moon = true;
  AshtkootChartTable& data = AshtkootChartData();
  data.At(1, column).clear();
  data.At(2, column).clear();
  if (has_moon && chart.Longitude[1] >= 0) {
    const double offset =
        chart.Record.Zodiac == 1 ? CalcZodiacOffset(MainSettings().SidAyanamsa, chart.JulianDayET, chart.TrueNode) : 0.0;
    const AshtkootMoon moon = AshtkootMoonOf(chart.Longitude[1], offset);
    data.At(1, column) = PointsText(moon.Position, "%.2f");
    data.At(2, column) = std::to_string(moon.Sign);
  }
  std::int16_t year = 0, month = 0, day = 0;
  GetDate(chart.Record.Details.Moment, year, month, day);
  data.At(3, column) = std::to_string(year);
  data.At(4, column) = std::to_string(chart.ChartId);
  data.At(13, column) = chart.Record.Details.Name;
}

bool AshtkootFromWheels(int slot1, int slot2, const AshtkootGenderQuestion& ask) {
  ClearAshtkootNames();
  const std::string g1 = AshtkootRoleOf(slot1), g2 = AshtkootRoleOf(slot2);
  const bool known1 = g1 == "MALE" || g1 == "FEMALE";
  const bool known2 = g2 == "MALE" || g2 == "FEMALE";
  auto other = [](const std::string& g) { return g == "MALE" ? std::string("Female") : std::string("Male"); };
  if (known1 && known2) {
    // Two charts of one gender still make a pair: the first is taken as the male.
    SetAshtkootCharts(slot1, true, "Male");
    SetAshtkootCharts(slot2, true, "Female");
  } else if (known1) {
    SetAshtkootCharts(slot1, true, g1);
    SetAshtkootCharts(slot2, true, other(g1));
  } else if (known2) {
    SetAshtkootCharts(slot1, true, other(g2));
    SetAshtkootCharts(slot2, true, "");
  } else {
    std::string gender1, gender2;
    if (!ask || !ask(slot1, slot2, gender1, gender2)) return false;
    if (gender1.empty() && gender2.empty()) return false;
  }
  ChosenChartCount() = 2;
  return true;
}

void AshtkootReport(int variant) {
  InitReportFonts();
  auto text = [](bool new_row, const std::string& t, float x, int font = kReportTextFont, std::uint32_t colour = 0) {
    AddReportLine(new_row, t, font, colour, x);
  };
  if (ChosenChartCount() < 2) {
    text(true, " ", 0);
    text(true, "Ashtkoot Compatibility requires two charts for comparision", 0);
    text(true, " ", 0);
    EndReport();
    return;
  }
  // The pair is the one stored for these reports, the male across and the female down, whichever
  // charts the report window holds as A and B.
  AshtkootChartTable& data = AshtkootChartData();
  if (TrimBlanks(data.At(4, 1)).empty() || TrimBlanks(data.At(4, 2)).empty()) return;
  const bool headers = ReportStyleSwitches().HeaderOn;
  if (headers) {
    text(true, "CHART A - Across", 0.01f);
    if (const int male = AshtkootChartSlot(1); male > 0) ReportChartHeader(male, false);
    CloseReportLine();
    text(true, "CHART B - Down", 0.01f);
    if (const int female = AshtkootChartSlot(2); female > 0) ReportChartHeader(female, false);
  }
  std::string names[3];
  for (int c = 1; c <= 2; ++c) {
    const std::string& stored = data.At(13, c);
    names[c] = TrimBlanks(stored.substr(0, stored.find('\0')));
  }
  const AshtkootScore score = ScoreAshtkoot(AshtkootMoonOfColumn(1), AshtkootMoonOfColumn(2));
  if (score.Ok)
    for (int row = 5; row <= 12; ++row)
      for (int c = 1; c <= 2; ++c) data.At(row, c) = score.Names[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
  // With the headers above it, the summary's title stands two lines below them.
  if (variant == 0 && headers) {
    CloseReportLine();
    CloseReportLine();
  }
  text(true,
       std::string(variant == 0 ? "*** Ashtkoot Summary Report ***" : "*** Ashtkoot Detailed Report ***") +
           "          (sidereal Moon position)",
       0.01f);
  text(true, " ", 0.01f);
  CloseReportLine();
  if (!score.Ok) {
    text(true, score.Error, 0.01f);
    EndReport();
    return;
  }
  text(true, " ", 0.01f);
  text(false, "Koot", 0.06f);
  if (variant == 0) {
    text(false, "Description", 0.25f);
    text(false, "Max.", 0.65f);
    text(false, "Score", 0.75f);
  } else {
    text(false, names[1], 0.22f);
    text(false, names[2], 0.55f);
    text(false, "Score", 0.9f);
  }
  text(true, std::string(75, '='), 0.03f);
  for (int k = 1; k <= 8; ++k) {
    const auto& n = score.Names[static_cast<std::size_t>(k + 4)];
    text(true, std::to_string(k) + ".", 0.01f);
    text(false, kKootaNames[k], 0.05f);
    if (variant == 0) {
      text(false, kKootaMeanings[k], 0.25f);
      text(false, std::to_string(k), 0.65f);
      text(false, PointsText(score.Points[static_cast<std::size_t>(k)], "%.1f"), 0.75f);
    } else {
      text(false, n[1], 0.22f);
      text(false, n[2], 0.55f);
      text(false, PointsText(score.Points[static_cast<std::size_t>(k)], "%.1f"), 0.9f);
    }
    text(true, " ", 0.57f);
  }
  text(true, std::string(75, '='), 0.03f);
  if (variant == 0) {
    text(true, "Total ..................", 0.06f);
    text(false, "36", 0.64f);
    text(false, PointsText(score.Total, "%.1f"), 0.742f);
  } else {
    text(true, "(Max. 36) Total ..................", 0.06f);
    text(false, PointsText(score.Total, "%.1f"), 0.89f);
  }
  EndReport();
}

}  // namespace hy
