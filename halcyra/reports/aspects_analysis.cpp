// Report 6 "Aspects Analysis": the aspects the set uses, unaspected points, the points taken, a
// grid of aspects between the point groups, and each aspect's count against its chance figure.
#include <algorithm>
#include <cmath>
#include <vector>

#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/aspects/pattern_groups.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/reports/aspect_reports.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

// How loose an occurrence is: the mean of |orb| / orb allowed over the aspects of its chain, taken
// between the first point of each place.
float PatternOrbRatio(int chart, const AspectPattern& pattern, const PatternGroup& group) {
  const int n = group.NumPositions();
  // A closed pattern also links its last place back to the first, for which the modulo below wraps
  // the index: 4 places give 4 links when closed and 3 when open.
  const int links = pattern.IsClosed ? n : n - 1;
  AspectTestOptions o;
  o.Kind = OrbKindByChartType(ChartTable(chart).Record.ChartType);
  float sum = 0;
  int counted = 0;
  for (int k = 0; k < links; ++k) {
    const auto& from = group.Positions[static_cast<std::size_t>(k)].Points;
    const auto& to = group.Positions[static_cast<std::size_t>((k + 1) % n)].Points;
    if (from.empty() || to.empty()) continue;
    const AspectResult r = FindAspectWithSet(AspectTables().Active, chart, chart, from.front(), to.front(), o);
    // A link without an aspect or without an allowed orb stays out of both the sum and the count,
    // which also avoids a division by zero.
    if (r.Code <= 0 || r.OrbAllowed <= 0) continue;
    // Capped at 1, so a link cannot weigh more than a fully used orb. Ratios of 0.2, 0.3 and 0.4
    // average to 0.3.
    sum += std::min(1.0f, std::fabs(r.Orb) / r.OrbAllowed);
    ++counted;
  }
  return counted > 0 ? sum / static_cast<float>(counted) : 0.0f;
}

// Builds the aspect grid once and searches it for each enabled pattern, then merges the matches
// into groups before printing. A pattern without a match leaves no heading.
void WriteAspectPatterns(int chart, const PointArray<bool>& selection) {
  const int glyph_font = ReportGlyphFont();
  PatternAspectGrid grid;
  BuildPatternGrid(chart, chart, selection, selection, grid, false);
  for (const AspectPattern& pattern : PatternTable().Patterns) {
    if (!pattern.Enabled) continue;
    int match_count = 0;
    std::vector<PatternMatch> matches;
    if (!SearchAspectPatterns(pattern, grid, true, match_count, matches)) continue;
    int group_count = 0;
    std::vector<PatternGroup> groups;
    GroupPatternMatches(match_count, matches, grid, group_count, groups, pattern.HasConjunction);
    AddReportLine(true, pattern.Name, kReportTextFont, 0, 0.02f);
    for (int g = 0; g < group_count && g < static_cast<int>(groups.size()); ++g) {
      const PatternGroup& group = groups[static_cast<std::size_t>(g)];
      CloseReportLine();
      // The group's first point opens the row and the later ones continue on it. Points sharing a
      // place are parted by commas, the places by blanks.
      bool first = true;
      for (int k = 0; k < group.NumPositions(); ++k) {
        const auto& points = group.Positions[static_cast<std::size_t>(k)].Points;
        if (k > 0) AddReportLine(false, " ", kReportTextFont, 0, -1);
        for (std::size_t i = 0; i < points.size(); ++i) {
          if (i > 0) AddReportLine(false, ",", kReportTextFont, 0, -1);
          AddGlyphCell(first, PointGlyphBase, points[i], kReportTextFont, glyph_font,
                       FontManager().GetPointColor(points[i]), first ? 0.05f : -1);
          first = false;
        }
      }
      // Turns looseness into tightness: a mean ratio of 0.3 becomes 70%, and orbs used to the full
      // become 0%.
      const long tight = std::lround((1.0f - PatternOrbRatio(chart, pattern, group)) * 100.0f);
      AddReportLine(false, "Orb Tightness = " + std::to_string(tight) + "%", kReportTextFont, 0, 0.33f);
    }
  }
}

// Takes a fraction, not a percentage: 0.25 gives "+25%" and -0.4 gives "(-40%)". Zero counts as
// positive.
std::string Percent(float d) {
  const long v = std::lround(std::fabs(d) * 100.0f);
  return d >= 0 ? "+" + std::to_string(v) + "%" : "(-" + std::to_string(v) + "%)";
}

std::string OneDecimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

}  // namespace

// Adds up, over the selected pairs, the arc in which the aspect would hold, then divides by the
// full circle. This treats a position as equally likely anywhere on it. When the set has no
// definition for the number, the result is 0.
float ExpectedAspectCount(int aspect_number, int selection_column, int orb_class) {
  const AspectSet& set = AspectTables().Active;
  const AspectDefinition* d = set.At(aspect_number);
  if (!d) return 0.0f;
  const ReportState& r = Reports();
  const int method = set.Header.OrbType & 3;
  float s = 0.0f;
  for (int i = 1; i <= NumPoints(); ++i) {
    if (!r.ReportPointSel[1][i]) continue;
    // Within chart A a pair is taken once, from j = i + 1. Against chart B the two orders are
    // different pairs, so j starts at 1.
    for (int j = selection_column == 1 ? i + 1 : 1; j <= NumPoints(); ++j) {
      if (!r.ReportPointSel[selection_column][j] || IsLinkedPointPair(i, j)) continue;
      bool luminary = false;
      float ratio = 0.0f;
      if (method == 2) {
        // By sign, a major aspect holds through a whole sign of 30 degrees whatever the orbs are;
        // other aspects add nothing.
        if (IsMajorAspectCode(aspect_number)) s += 30.0f;
        continue;
      }
      if (method & 1) {
        // Every method with bit 1 set scales the base orbs by the points' ratios.
        luminary = true;
        // Moieties take the mean of the two ratios, two-way sets the larger one, and
        // unidirectional sets the ratio of the point with the higher number. Ratios of 1.0 for
        // point 3 and 0.5 for point 8 give 0.75, 1.0 and 0.5 in turn.
        const float ri = set.Ratios[i], rj = set.Ratios[j];
        if (set.Header.Moieties)
          ratio = (ri + rj) / 2.0f;
        else if (!set.Header.Unidirectional)
          ratio = std::max(ri, rj);
        else
          ratio = i > j ? ri : rj;
      } else {
        // Without ratios the luminary orbs apply when point i is 1 or 3, the Moon or the Sun.
        // Point j being one of them counts too, unless the set is unidirectional.
        luminary = i == 1 || i == 3 || (!set.Header.Unidirectional && (j == 1 || j == 3));
        ratio = 1.0f;
      }
      const int column = luminary ? kOrbLuminary : kOrbOther;
      // The aspect holds on both sides of exactness, so the two orbs are added: 6 applying and 5
      // separating give an arc of 11 degrees.
      s += static_cast<float>(ratio * d->OrbOf(orb_class, column, kOrbApplying)) +
           static_cast<float>(ratio * d->OrbOf(orb_class, column, kOrbSeparating));
    }
  }
  // Aspects 1 and 2 count their arc once, the others twice because they can fall on either side of
  // a point. One pair with a 12 degree arc gives 12 / 360 = 0.033 for aspect 1 and 24 / 360 =
  // 0.067 for aspect 3.
  return aspect_number == 1 || aspect_number == 2 ? s / 360.0f : 2.0f * s / 360.0f;
}

// One sweep over the points fills the grid and the hit counts, and the later sections read them:
// the unaspected points and the distribution use the grid, the frequency table uses the counts.
// The sweep therefore has to stay ahead of them.
void AspectsAnalysisReport() {
  const ReportState& r = Reports();
  const int glyph_font = ReportGlyphFont();
  const ReportChartPair charts = ReportCharts(true);
  const int column = charts.Two ? 2 : 1;
  const ChartSlot& a = ChartTable(charts.A);
  const ChartSlot& b = ChartTable(charts.B);
  // True for two charts unless both are of type 1; a single chart gives false.
  const bool cross = charts.Two && !(a.Record.ChartType == 1 && b.Record.ChartType == 1);
  InitReportFonts();
  AddReportLine(true, charts.Two ? "*** SYNASTRY ASPECTS ANALYSIS REPORT ***" : "*** ASPECTS ANALYSIS REPORT ***",
                kReportTextFont, 0, 0.01f);
  CloseReportLine();
  WriteReportChartHeadings(charts);
  AddReportLine(true, "ASPECTS USED", kReportTextFont, 0, 0.01f);
  WriteAspectSetHeader(charts.Coordinates, charts.ChartType, false);

  const AspectSet& set = AspectTables().Active;
  const int n_points = NumPoints();
  // One element larger than the number of points, so that point numbers, which start at 1, index
  // directly; the hit counts do the same with aspect numbers. A 0 in the grid means no aspect.
  std::vector<std::vector<int>> grid(static_cast<std::size_t>(n_points + 1), std::vector<int>(n_points + 1, 0));
  std::vector<float> actual(static_cast<std::size_t>(set.Count() + 1), 0.0f);
  const int orb_class_b = OrbKindByChartType(b.Record.ChartType);
  for (int i = 1; i <= n_points; ++i) {
    const int p1 = MapPointIndex(i);
    // The upper bound is n_points here because the mapped number indexes the grid.
    if (p1 < 1 || p1 > n_points || !r.ReportPointSel[1][p1]) continue;
    for (int j = 1; j <= n_points; ++j) {
      const int p2 = MapPointIndex(j);
      if (p2 < 1 || p2 > n_points || !r.ReportPointSel[column][p2]) continue;
      float orb = 0;
      bool applying = false;
      const int n = FindAspect(charts.A, charts.B, p1, p2, orb_class_b, cross, orb, applying);
      if (n <= 0) continue;
      grid[p1][p2] = n;
      actual[n] += 1;
      // The sweep meets a pair of a single chart in both orders. The grid is mirrored, and the hit
      // is taken back when p2 is not above p1: for points 4 and 9, the visit 4-9 counts, while 9-4
      // adds one and removes it.
      if (!charts.Two) {
        grid[p2][p1] = n;
        if (p2 <= p1) actual[n] -= 1;
      }
    }
  }

  if (!charts.Two) {
    CloseReportLine();
    AddReportLine(true, "ASPECT PATTERNS", kReportTextFont, 0, 0.01f);
    AddReportLine(true, "Unaspected Points", kReportTextFont, 0, 0.02f);
    bool any = false;
    for (int i = 1; i <= n_points; ++i) {
      const int p = MapPointIndex(i);
      if (p < 1 || p > n_points || !r.ReportPointSel[1][p]) continue;
      bool aspected = false;
      // One row of the grid is enough because a single chart's grid was mirrored above. The search
      // stops at the first aspect.
      for (int q = 1; q <= n_points && !aspected; ++q) aspected = r.ReportPointSel[1][q] && grid[p][q] > 0;
      if (aspected) continue;
      AddGlyphCell(true, PointGlyphBase, p, kReportTextFont, glyph_font, FontManager().GetPointColor(p), 0.1f);
      any = true;
    }
    if (!any) AddReportLine(true, "None", kReportTextFont, 0, 0.05f);
    WriteAspectPatterns(charts.A, r.ReportPointSel[1]);
  }

  CloseReportLine();
  AddReportLine(true, "POINTS USED", kReportTextFont, 0, 0.01f);
  // These ranges serve both the list of points and the distribution grid, so a change here alters
  // both. Points above 26 appear in neither.
  const std::pair<const char*, std::pair<int, int>> groups[] = {
      {"Inners: ", {1, 7}}, {"Outers: ", {8, 19}}, {"Angles: ", {20, 26}}};
  for (const auto& [label, range] : groups) {
    AddReportLine(true, label, kReportTextFont, 0, 0.02f);
    for (int p = range.first; p <= range.second; ++p) {
      if (!r.ReportPointSel[1][p]) continue;
      AddGlyphCell(false, PointGlyphBase, p, kReportTextFont, glyph_font, FontManager().GetPointColor(p), -1);
      AddReportLine(false, " ", kReportTextFont, 0, -1);
    }
  }

  CloseReportLine();
  AddReportLine(true, "ASPECT DISTRIBUTION GRID", kReportTextFont, 0, 0.01f);
  const float xs[3] = {0.2f, 0.35f, 0.5f};
  const char* names[3] = {"Inners", "Outers", "Angles"};
  for (int c = 0; c < 3; ++c) AddReportLine(c == 0, names[c], kReportTextFont, 0, xs[c]);
  for (int row = 0; row < 3; ++row) {
    AddReportLine(true, names[row], kReportTextFont, 0, 0.02f);
    for (int c = 0; c < 3; ++c) {
      // The upper half of a single chart's mirrored grid would repeat the lower half, so those
      // cells stay blank.
      if (!charts.Two && c > row) continue;
      int count = 0;
      // Rows are chart B's points and columns chart A's, hence grid[q][p]. The bounds test keeps a
      // range that goes past the number of points from reading outside the grid.
      for (int p = groups[row].second.first; p <= groups[row].second.second; ++p)
        for (int q = groups[c].second.first; q <= groups[c].second.second; ++q)
          if (p <= n_points && q <= n_points && grid[q][p] > 0) ++count;
      AddReportLine(false, std::to_string(count), kReportTextFont, 0, xs[c]);
    }
    CloseReportLine();
  }

  AddReportLine(true, "ASPECT FREQUENCY ANALYSIS", kReportTextFont, 0, 0.01f);
  AddReportLine(true, "Aspect", kReportTextFont, 0, 0.02f);
  AddReportLine(false, "Actual", kReportTextFont, 0, 0.2f);
  AddReportLine(false, "Likely", kReportTextFont, 0, 0.4f);
  AddReportLine(true, "Type", kReportTextFont, 0, 0.02f);
  AddReportLine(false, "Hits", kReportTextFont, 0, 0.2f);
  AddReportLine(false, "Hits", kReportTextFont, 0, 0.4f);
  AddReportLine(false, "Dif", kReportTextFont, 0, 0.6f);
  CloseReportLine();
  int total_actual = 0;
  float total_likely = 0;
  const int orb_class = OrbKindByChartType(charts.ChartType);
  // Stays within both the longitude aspects and the set, so the index fits the set and the hit
  // counts.
  for (int n = 1; n <= std::min(AspectTables().NumLongitudeAspects, set.Count()); ++n) {
    const AspectDefinition* d = set.At(n);
    if (!d || !d->Enabled) continue;
    const float likely = ExpectedAspectCount(n, column, orb_class);
    // A zero expectation has no percentage, so such an aspect gets no row, but its hits still go
    // into the total.
    if (likely > 0) {
      AddGlyphCell(true, AspectGlyphBase, n, kReportTextFont, glyph_font, d->Colour, 0.02f);
      AddReportLine(false, std::to_string(std::lround(actual[n])), kReportTextFont, 0, 0.2f);
      AddReportLine(false, OneDecimal(likely), kReportTextFont, 0, 0.4f);
      // The difference is relative to the expected count: 6 hits against 4.0 likely give +50%.
      AddReportLine(false, Percent((actual[n] - likely) / likely), kReportTextFont, 0, 0.6f);
    }
    total_actual += static_cast<int>(std::lround(actual[n]));
    total_likely += likely;
  }
  if (total_likely > 0) {
    CloseReportLine();
    AddReportLine(true, "Total", kReportTextFont, 0, 0.02f);
    AddReportLine(false, std::to_string(total_actual), kReportTextFont, 0, 0.2f);
    AddReportLine(false, OneDecimal(total_likely), kReportTextFont, 0, 0.4f);
    AddReportLine(false, Percent((total_actual - total_likely) / total_likely), kReportTextFont, 0, 0.6f);
  }
  EndReport();
}

}  // namespace hy
