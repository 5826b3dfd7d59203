// Report 2, "Rulerships": the points in their own sign, exaltation, accidental dignity, detriment
// and fall, the final dispositor, mutual receptions and the table of houses ruled, by the current
// rulership set.
#include "halcyra/reports/rulerships_report.h"

#include <algorithm>
#include <cctype>

#include "halcyra/program/rulerships.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/reports/ashtkoot.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_headers.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

// The set chosen by the rulership level, which counts from 1 and is clamped, so level 0 gives the
// first set and a level past the end gives the last. With no sets loaded it falls back to the
// modern set, kept static because a reference is returned. The reference otherwise points into the
// loaded tables and must not be held across a reload.
const RulershipSet& CurrentSet() {
  const RulershipTablesRecord& t = RulershipTables();
  static const RulershipSet modern = ModernRulershipSet();
  if (t.Sets.empty()) return modern;
  const int level = std::clamp(t.RulershipLevel, 1, static_cast<int>(t.Sets.size()));
  return t.Sets[static_cast<std::size_t>(level - 1)];
}

// 0 stands for "no ruler" and is also the answer for a sign outside 1..12, so the sign 0 of an
// unknown point can be passed in without a check.
int Ruler(const RulershipSet& set, int sign) {
  return sign >= 1 && sign <= 12 ? set.SignRulers[static_cast<std::size_t>(sign)] : 0;
}

void Text(bool new_row, const std::string& t, float x) { AddReportLine(new_row, t, kReportTextFont, 0, x); }

// A point's glyph, followed (unless bare) by a blank in the glyph font.
void PointCell(bool new_row, int p, float x, bool bare = false) {
  AddGlyphCell(new_row, PointGlyphBase, p, kReportTextFont, ReportGlyphFont(), FontManager().GetPointColor(p), x);
  if (!bare) AddReportLine(false, " ", ReportGlyphFont(), 0, -1.0f);
}

// Writes `title` at x, then each point of `points`, or "None".
void PointList(bool new_row, const std::string& title, float x, const std::vector<int>& points) {
  Text(new_row, title, x);
  if (points.empty()) Text(false, "None", -1.0f);
  for (int p : points) PointCell(false, p, -1.0f);
}

}  // namespace

// Collects the houses that `point` rules: those with one of its signs on the cusp, and those that
// enclose one of its signs whole. A house appears twice under Intercepted when it encloses two
// signs of the same ruler.
HouseRulings HouseSignRulers(const ChartSlot& slot, int point, const RulershipSet& set) {
  HouseRulings out;
  std::array<int, 13> cusp_sign{};
  for (int h = 1; h <= 12; ++h) cusp_sign[static_cast<std::size_t>(h)] = SignOfLongitude(slot.Cusps[h]);
  for (int h = 1; h <= 12; ++h)
    if (set.SignRulers[static_cast<std::size_t>(cusp_sign[static_cast<std::size_t>(h)])] == point) out.Cusps.push_back(h);
  // A sign lying wholly between cusp h and cusp h + 1 is intercepted in house h.
  for (int h = 1; h <= 12; ++h) {
    const int from = cusp_sign[static_cast<std::size_t>(h)];
    const int to = cusp_sign[static_cast<std::size_t>(h % 12 + 1)];
    // Both cusps in one sign enclose no whole sign; without this test the walk below would go
    // round the zodiac and count the other eleven.
    if (from == to) continue;
    // Walks the signs between the two cusps, with 12 followed by 1. With cusps in signs 12 and 2,
    // only sign 1 is visited.
    for (int s = from % 12 + 1; s != to && s != from; s = s % 12 + 1)
      if (set.SignRulers[static_cast<std::size_t>(s)] == point) out.Intercepted.push_back(h);
  }
  return out;
}

// Returns the one point to which the rulers of all signs lead, or 0. This needs exactly one point
// in its own sign and no closed circle elsewhere. If 6 stands in a sign of 5 and 5 in a sign of 6,
// the chain 6, 5 leads back to 6 and the answer is 0. A chain that reaches a sign without a ruler
// just ends.
int FinalDispositor(const RulershipSet& set, const std::function<int(int)>& sign_of_point, int own_sign_count,
                    int own_sign_point) {
  if (own_sign_count != 1) return 0;
  for (int s = 1; s <= 12; ++s) {
    std::vector<int> chain{Ruler(set, s)};
    for (int k = 0; k < 10 && chain.back() > 0; ++k) {
      const int next = Ruler(set, sign_of_point(chain.back()));
      if (next == chain.back()) break;  // a point in its own sign ends the chain
      if (std::find(chain.begin(), chain.end(), next) != chain.end()) return 0;  // a cycle
      chain.push_back(next);
    }
  }
  return own_sign_point;
}

void RulershipsReport() {
  // Must come before CurrentSet, whose result refers into the tables that this call loads.
  LoadRulerships();
  const RulershipSet& set = CurrentSet();
  const ReportState& r = Reports();
  InitReportFonts();
  std::string level = set.Name;
  while (!level.empty() && level.back() == ' ') level.pop_back();
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold.
  std::transform(level.begin(), level.end(), level.begin(), [](unsigned char c) { return std::toupper(c); });
  Text(true, "*** " + level + " RULERSHIPS REPORT ***", 0.01f);

  const bool two = r.SecondChart >= 1;
  for (int c = 1; c <= (two ? 2 : 1); ++c) {
    const int slot_number = c == 1 ? CurrentChart() : r.SecondChart;
    ChartSlot& slot = ChartTable(slot_number);
    CloseReportLine();
    if (two) Text(true, c == 1 ? "CHART A" : "CHART B", 0.01f);
    ReportChartHeader(slot_number, false);
    if (c == 2) {
      CloseReportLine();
      Text(true, "House positions are relative to Chart A", 0.02f);
    }
    CloseReportLine();

    std::vector<int> points;
    for (int i = 1; i <= NumPoints(); ++i) {
      const int p = MapPointIndex(i);
      if (IsValidPointNumber(p) && r.ReportPointSel[c][p]) points.push_back(p);
    }
    // Gives 0 for numbers outside the point range, among them the ruler 0, so chains and
    // receptions stop there and do not read outside the table.
    auto sign_of = [&](int p) { return p >= 1 && p <= NumPoints() ? SignOfPosition(slot.Longitude[p]) : 0; };

    std::vector<int> own, exalted, accidental, detriment, fall;
    for (int p : points) {
      const int s = sign_of(p);
      if (Ruler(set, s) == p) own.push_back(p);
      if (set.SignExaltations[static_cast<std::size_t>(s)] == p) exalted.push_back(p);
      // Detriment is the sign opposite a point's own, so the ruler of the opposite sign is
      // compared: sign 1 gives 7, and sign 8 gives 13 % 12 + 1 = 2.
      if (Ruler(set, (s + 5) % 12 + 1) == p) detriment.push_back(p);
      if (set.SignFalls[static_cast<std::size_t>(s)] == p) fall.push_back(p);
    }
    PointList(true, "In Rulership: ", 0.01f, own);
    PointList(false, "In Exaltation: ", 0.51f, exalted);

    // Chart B's points are placed in chart A's houses for this report only; its own houses come back.
    const auto own_houses = slot.House;
    CalcHousePlacements(slot_number, CurrentChart());
    // A house is read as the sign of the same number: a point in house 7 counts when it rules sign
    // 7. This has to follow the placement above, which sets the houses being read.
    for (int p : points)
      if (Ruler(set, slot.House[p]) == p) accidental.push_back(p);
    PointList(true, "Acc. Dignity: ", 0.01f, accidental);
    Text(false, "Final Dispositor: ", 0.51f);
    // The empty case is taken first because back() needs at least one element.
    const int final_dispositor = own.empty() ? 0
                                             : FinalDispositor(set, sign_of, static_cast<int>(own.size()), own.back());
    if (final_dispositor > 0) PointCell(false, final_dispositor, -1.0f, true);
    else Text(false, "None", -1.0f);
    PointList(true, "In Detriment: ", 0.01f, detriment);
    PointList(false, "In Fall: ", 0.51f, fall);

    Text(true, "In Mutual Reception: ", 0.01f);
    bool any = false;
    for (int p : points) {
      const int ruler = Ruler(set, sign_of(p));
      // Lists a pair once, from its lower number: 5 and 6 appear at 5 and are passed over at 6.
      // The same test drops a point in its own sign and a sign without a ruler. Both partners must
      // be selected.
      if (ruler <= p || std::find(points.begin(), points.end(), ruler) == points.end()) continue;
      if (Ruler(set, sign_of(ruler)) != p) continue;
      if (any) Text(false, ", ", -1.0f);
      PointCell(false, p, -1.0f, true);
      Text(false, " & ", -1.0f);
      PointCell(false, ruler, -1.0f, true);
      any = true;
    }
    if (!any) Text(false, "None", -1.0f);

    CloseReportLine();
    const char* head1[] = {"Chart", "Is In", "Is In", "Rules", "Disp-", "Is In"};
    const char* head2[] = {"Point", "Sign", "House", "House", "ositor", "House"};
    const float cols[] = {0.02f, 0.17f, 0.34f, 0.51f, 0.68f, 0.85f};
    for (int k = 0; k < 6; ++k) Text(k == 0, head1[k], cols[k]);
    for (int k = 0; k < 6; ++k) Text(k == 0, head2[k], cols[k]);
    CloseReportLine();
    for (int p : points) {
      const int s = sign_of(p);
      PointCell(true, p, 0.02f, true);
      AddGlyphCell(false, SignGlyphBase, s, kReportTextFont, ReportGlyphFont(),
                   ColourTables().SignColours[static_cast<std::size_t>(s)], 0.17f);
      Text(false, std::to_string(slot.House[p]), 0.34f);
      // The cusps are chart A's for both charts, to match the house positions, which are also
      // relative to chart A.
      const HouseRulings rules = HouseSignRulers(ChartTable(CurrentChart()), p, set);
      std::string ruled;
      // Cusp houses come first, then intercepted ones in brackets: cusps 1 and 8 with an
      // interception in 3 give "1, 8, (3)".
      for (std::size_t k = 0; k < rules.Cusps.size(); ++k) ruled += (k ? ", " : "") + std::to_string(rules.Cusps[k]);
      for (int h : rules.Intercepted) ruled += (ruled.empty() ? "(" : ", (") + std::to_string(h) + ")";
      Text(false, ruled.empty() ? "-" : ruled, 0.51f);
      const int dispositor = Ruler(set, s);
      // A sign without a ruler leaves the last two columns empty.
      if (dispositor > 0) {
        PointCell(false, dispositor, 0.68f, true);
        Text(false, std::to_string(slot.House[dispositor]), 0.85f);
      }
    }
    // Comes after the table, which still reads the houses placed in chart A.
    slot.House = own_houses;
  }
  CloseReportLine();
  Text(true, "(X) Denotes that rulership is of an intercepted sign in house X.", 0.02f);
  EndReport();
}

}  // namespace hy

namespace hy {

// Call this before running any of these numbers, since RunReport fails for a number without a
// writer. Numbers 22 and 23 share one function, so lambdas supply the argument that a writer's
// signature has no room for.
void RegisterTraditionalReports() {
  RegisterReportWriter(2, &RulershipsReport);
  RegisterReportWriter(3, &EssentialDignitiesReport);
  RegisterReportWriter(22, [] { AshtkootReport(0); });
  RegisterReportWriter(23, [] { AshtkootReport(1); });
}

}  // namespace hy
