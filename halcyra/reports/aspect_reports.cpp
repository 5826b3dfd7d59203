// Reports 4 "Aspects List" and 5 "Sorted Aspects", the aspect list they share with the other
// aspect reports, and the description of the active aspect set.
#include "halcyra/reports/aspect_reports.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "halcyra/program/main_settings.h"
#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/chartfiles/chart_text_export.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pagedraw/aspect_filter.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_headers.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Strips blanks at both ends but leaves tabs and inner blanks alone. A text of nothing but blanks
// returns early, because substr with a start of npos would throw. For "  Wide  " the first and
// last kept positions are 2 and 5, giving a length of 4.
std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

// Walks chart B's selected points on the outside and chart A's on the inside, testing longitude in
// pass 1 and declination or latitude in pass 2. AspectsListReport depends on this order, as it
// starts a new group whenever PointsB changes. The old content of list is discarded. unique_pairs
// matters for a single chart alone; without it a pair is tried under both of its points.
void ListChartAspects(int chart_a, int chart_b, float orb_limit, bool three_d, bool with_declination,
                      bool unique_pairs, ChartAspectList& list, bool use_filter, bool transit_orbs) {
  list = ChartAspectList{};
  const ReportState& r = Reports();
  const bool two = chart_a != chart_b;
  const int outer = two ? 2 : 1;
  const ChartSlot& a = ChartTable(chart_a);
  const ChartSlot& b = ChartTable(chart_b);
  // Two charts with different coordinates are treated as code 2, so the parallel test below gets
  // false as its last argument.
  const int coordinates = a.Record.Coordinates == b.Record.Coordinates ? a.Record.Coordinates : 2;
  const int passes = with_declination && !three_d ? 2 : 1;
  const int base_class = OrbKindByChartType(b.Record.ChartType);
  int pass1_class = base_class;
  // Transiting orbs replace the class for pass 1 alone; pass 2 keeps the class of chart B's type.
  if (two && transit_orbs && IsEventOrTransitChart(chart_b) && AspectOptions().UseTranOrbsForTranCharts)
    pass1_class = kOrbTransiting;
  const auto& set = AspectTables().Active;
  // The page boxes' lists hide what the aspect filter hides: a filter that picks the aspects looks
  // at disabled ones too, "one aspect" asks the finder for that aspect alone, a pattern filter
  // keeps the pairs of the chosen pattern.
  const AspectFilterRecord filter = AspectFilter();
  const bool filtering = use_filter && filter.Algorithm != 0;
  // Algorithms 4 to 6 choose aspects themselves, which is why disabled ones are requested from the
  // finder and exempted from the Enabled test further down.
  const bool picks = filtering && filter.Algorithm >= 4 && filter.Algorithm <= 6;
  std::vector<PointPair> pattern_pairs;
  if (filtering && filter.Algorithm == 6) {
    int count = 0;
    std::vector<PatternPointPair> pairs;
    FindChartPatterns(chart_a, chart_b, filter.AspectPattern, count, pairs, true);
    // Stops at the smaller of the reported count and the vector's size, so a larger count cannot
    // read past the end.
    for (int k = 0; k < count && k < static_cast<int>(pairs.size()); ++k)
      pattern_pairs.emplace_back(pairs[static_cast<std::size_t>(k)].P1, pairs[static_cast<std::size_t>(k)].P2);
  }
  const int n = NumPoints();
  for (int i = 1; i <= n; ++i) {
    const int pb = MapPointIndex(i);
    // The loop index is a place in the display order, while the mapped number is what selection
    // and lookups use. The range test has to come first because that number indexes the selection
    // array.
    if (pb < 1 || pb > kMaxPoints || !r.ReportPointSel[outer][pb]) continue;
    // Starting at i + 1 compares places in the loop, not point numbers, so a reordering by
    // MapPointIndex does not bring a pair of places up twice. With three points the visits are
    // 1-2, 1-3 and 2-3.
    for (int j = (!two && unique_pairs) ? i + 1 : 1; j <= n; ++j) {
      const int pa = MapPointIndex(j);
      if (pa < 1 || pa > kMaxPoints || !r.ReportPointSel[1][pa]) continue;
      for (int pass = 1; pass <= passes; ++pass) {
        int code = 0;
        float orb = 0;
        bool applying = false;
        if (pass == 1) {
          AspectTestOptions o;
          o.Kind = pass1_class;
          o.IncludeDisabled = picks;
          o.OnlyAspect = filtering && filter.Algorithm == 5 ? filter.Aspect : 0;
          const AspectResult found = FindAspectActive(chart_a, chart_b, pa, pb, o);
          code = found.Code;
          orb = found.Orb;
          applying = found.Applying;
          // A zero allowed orb skips the filter, since the ratio below divides by it. The test is
          // on use_filter and not on filtering, so a disabled aspect is dropped even when the
          // filter's algorithm is 0.
          if (code > 0 && use_filter && found.OrbAllowed != 0) {
            const AspectDefinition* def = set.At(code);
            const float ratio = std::fabs(found.Orb / found.OrbAllowed);
            if (def && !def->Enabled && !picks) {
              code = 0;
            } else if (IsAspectFilteredOut(filter, code, found.Orb, ratio, applying, pattern_pairs, pb, pa)) {
              code = 0;
            }
          }
        } else {
          // Aspects of this pass are not put through the aspect filter; apart from the finder, the
          // orb limit below is what can drop them.
          const ParallelResult found =
              FindParallelAspect(chart_a, chart_b, pa, pb, base_class, false, coordinates == 1);
          code = found.Code;
          orb = found.Orb;
          applying = found.Applying;
        }
        // Compared in single precision: an orb equal to the limit stays.
        const float absolute = std::fabs(orb);
        // Moves on to the next pass, not the next pair, so a pair without a longitude aspect can
        // still be listed for declination.
        if (code == 0 || absolute > orb_limit) continue;
        // The sign carries the motion, as the orb is stored without one: aspect 3 is kept as 3
        // when applying and as -3 when separating. Readers must take the absolute value before
        // looking the aspect up. The four lists grow together so that one index serves them all.
        list.Codes.push_back(applying ? code : -code);
        list.Orbs.push_back(absolute);
        list.PointsA.push_back(pa);
        list.PointsB.push_back(pb);
      }
    }
  }
}

void WriteAspectSetHeader(int coordinates, int chart_type, bool sorted) {
  const AspectSet& set = AspectTables().Active;
  const AspectSetHeader& h = set.Header;
  // The low two bits of OrbType give the method: 2 is by sign, while 1 and 3 scale the orbs by
  // point ratios. An OrbType of 6 gives 6 & 3 = 2, by sign and without ratios.
  const int method = h.OrbType & 3;
  const bool ratios = (method & 1) != 0;
  std::string kind;
  if (method == 2) {
    kind = "Aspects By Sign";
  } else {
    if (h.TrueBody) {
      kind = "3-D (True Body) Aspects";
    } else {
      kind = "Aspects of Longitude";
      // The sorted report asks for no declination pass, so its kind line stops at longitude.
      if (!sorted) kind += coordinates == 1 ? " and Declination" : " and Latitude";
    }
    if (ratios && h.Moieties) kind += " - Moeities";
    if (h.Unidirectional) kind += " - Unidirectional";
  }
  AddReportLine(true, "Aspect Set: " + Trimmed(h.Description), kReportTextFont, 0, 0.01f);
  AddReportLine(true, kind, kReportTextFont, 0, 0.01f);
  if (!ReportStyleSwitches().HeaderOn) return;

  const int glyph_font = ReportGlyphFont();
  CloseReportLine();
  AddReportLine(true, "Aspect", kReportTextFont, 0, 0.01f);
  // With ratios in use the luminary orbs are the base that the points' ratios multiply, so the
  // same columns get other titles.
  AddReportLine(false, ratios ? "Base Orb" : "Lumin Orb", kReportTextFont, 0, 0.25f);
  AddReportLine(false, ratios ? " Planet Orb" : " Other Orb", kReportTextFont, 0, 0.51f);
  AddReportLine(false, "Aspect", kReportTextFont, 0, 0.78f);
  AddReportLine(true, "Abbr", kReportTextFont, 0, 0.01f);
  const std::pair<const char*, float> heads[] = {{" Angle", 0.1f}, {" Apply", 0.25f}, {" Sep", 0.37f},
                                                 {" Apply", 0.51f}, {" Sep", 0.63f},  {"Name", 0.78f}};
  for (const auto& [text, x] : heads) AddReportLine(false, text, kReportTextFont, 0, x);
  CloseReportLine();

  const int k = OrbKindByChartType(chart_type);
  // True-body and sorted lists run without the declination pass, and the table leaves off the
  // set's last two entries in the same cases. A set of 12 then shows at most 10 rows; with two
  // entries or fewer the loop does not run.
  const int count = (h.TrueBody || sorted) ? set.Count() - 2 : set.Count();
  for (int i = 1; i <= count; ++i) {
    const AspectDefinition* d = set.At(i);
    if (!d || !d->Enabled) continue;
    if (method == 2 && !IsMajorAspectCode(i)) continue;
    AddGlyphCell(true, AspectGlyphBase, i, kReportTextFont, glyph_font, d->Colour, 0.01f);
    AddReportLine(false, FormatDeclination(d->Angle, false), kReportTextFont, 0, 0.1f);
    AddReportLine(false, FormatDeclination(d->OrbOf(k, kOrbLuminary, kOrbApplying), false), kReportTextFont, 0, 0.25f);
    AddReportLine(false, FormatDeclination(d->OrbOf(k, kOrbLuminary, kOrbSeparating), false), kReportTextFont, 0, 0.37f);
    // The orb for a planet depends on its ratio, so no single figure fits these columns; the ratio
    // table below works out examples.
    if (ratios) {
      AddReportLine(false, "Varies", kReportTextFont, 0, 0.51f);
      AddReportLine(false, "Varies", kReportTextFont, 0, 0.63f);
    } else {
      AddReportLine(false, FormatDeclination(d->OrbOf(k, kOrbOther, kOrbApplying), false), kReportTextFont, 0, 0.51f);
      AddReportLine(false, FormatDeclination(d->OrbOf(k, kOrbOther, kOrbSeparating), false), kReportTextFont, 0, 0.63f);
    }
    AddReportLine(false, Trimmed(d->Name), kReportTextFont, d->Colour, 0.78f);
  }
  if (!ratios) return;

  CloseReportLine();
  AddReportLine(true, "Planet Orb Ratios", kReportTextFont, 0, 0.01f);
  const int per_row = ReportStyleSwitches().GlyphsOn ? 18 : 12;
  const AspectDefinition* first = set.At(1);
  const ReportState& r = Reports();
  // Marks points already printed under a ratio, so that a later point with the same ratio does not
  // open a second group.
  PointArray<bool> listed{};
  for (int p = 1; p <= NumPoints(); ++p) {
    if (!r.ReportPointSel[1][p] || listed[p]) continue;
    listed[p] = true;
    const float ratio = set.Ratios[p];
    AddReportLine(true, "Ratio: " + Fixed(ratio, 3) + "   (eg. ", kReportTextFont, 0, 0.01f);
    if (first) {
      AddGlyphCell(false, AspectGlyphBase, 1, kReportTextFont, kReportGlyphFont, first->Colour, -1);
      // Applies the ratio to aspect 1's base orbs: a ratio of 0.5 on an applying base of 8 degrees
      // prints 4 degrees.
      AddReportLine(false,
                    " App " + FormatDeclination(ratio * first->OrbOf(k, kOrbLuminary, kOrbApplying), false) +
                        "  Sep " + FormatDeclination(ratio * first->OrbOf(k, kOrbLuminary, kOrbSeparating), false) +
                        ")",
                    kReportTextFont, 0, -1);
    }
    AddGlyphCell(true, PointGlyphBase, p, kReportTextFont, kReportGlyphFont, FontManager().GetPointColor(p), 0.1f);
    int m = 0;
    for (int q = p + 1; q <= NumPoints(); ++q) {
      // Ratios are grouped by exact equality, so values that merely print alike to three decimals
      // stay in separate groups.
      if (!r.ReportPointSel[1][q] || listed[q] || set.Ratios[q] != ratio) continue;
      listed[q] = true;
      ++m;
      // m counts the points after the group's first one. With 12 to a row, the first row holds the
      // leading point and 11 followers; follower 12 starts the next row, where the empty text sets
      // the indent.
      if (m % per_row != 0) {
        AddReportLine(false, ", ", kReportTextFont, 0, -1);
      } else {
        AddReportLine(true, "", kReportTextFont, 0, 0.1f);
      }
      AddGlyphCell(false, PointGlyphBase, q, kReportTextFont, kReportGlyphFont, FontManager().GetPointColor(q), -1);
    }
  }
}

ReportChartPair ReportCharts(bool use_aspect_chart_b) {
  const ReportState& r = Reports();
  ReportChartPair c;
  c.A = CurrentChart();
  c.Two = r.SecondChart >= 1;
  // With one chart B equals A, which ListChartAspects takes as the sign of a single chart.
  // AspectChartB, when set and asked for, stands in for the second chart in the aspect search.
  c.B = c.Two ? (use_aspect_chart_b && r.AspectChartB > 0 ? r.AspectChartB : r.SecondChart) : c.A;
  const ChartSlot& a = ChartTable(c.A);
  const ChartSlot& b = ChartTable(c.B);
  // Chart B's type decides when it is 2 or 3; otherwise chart A's does.
  c.ChartType = (b.Record.ChartType == 2 || b.Record.ChartType == 3) ? b.Record.ChartType : a.Record.ChartType;
  c.Coordinates = a.Record.Coordinates == b.Record.Coordinates ? a.Record.Coordinates : 2;
  return c;
}

void WriteReportChartHeadings(const ReportChartPair& charts, bool blank_line_after) {
  if (charts.Two) {
    AddReportLine(true, "CHART A", kReportTextFont, 0, 0.01f);
    ReportChartHeader(charts.A, false);
    CloseReportLine();
    AddReportLine(true, "CHART B", kReportTextFont, 0, 0.01f);
    // Uses SecondChart, not charts.B, so the heading describes the selected second chart even when
    // the aspects are taken from AspectChartB.
    ReportChartHeader(Reports().SecondChart, false);
  } else {
    ReportChartHeader(charts.A, false);
  }
  if (blank_line_after) CloseReportLine();
}

// Both layouts write through the entry lambda and differ in how they walk the list: the unsorted
// one runs in list order with a heading for each of chart B's points, the sorted one goes through
// an index ordered by orb.
void AspectsListReport(bool sorted) {
  const int glyph_font = ReportGlyphFont();
  const ReportChartPair charts = ReportCharts(true);
  InitReportFonts();
  AddReportLine(true, charts.Two ? "*** SYNASTRY ASPECTS LIST REPORT ***" : "*** ASPECTS LIST REPORT ***",
                kReportTextFont, 0, 0.01f);
  CloseReportLine();
  WriteReportChartHeadings(charts);
  WriteAspectSetHeader(charts.Coordinates, charts.ChartType, sorted);

  // Without sorting, the limit is so wide that in practice the set's own orbs decide what is
  // listed.
  float orb_limit = 99.0f;
  if (sorted) {
    CloseReportLine();
    AddReportLine(true,
                  "Sorted by Orb - Maximum Aspect Orb " +
                      FormatPosition(MainSettings().RepOrb, 0, 1, true, false, false, false, false, false),
                  kReportTextFont, 0, 0.01f);
    orb_limit = static_cast<float>(MainSettings().RepOrb);
  }
  CloseReportLine();
  if (charts.Two) AddReportLine(true, "Aspects from Chart B to Chart A", kReportTextFont, 0, 0.01f);

  const bool three_d = AspectTables().Active.Header.TrueBody;
  ChartAspectList list;
  // A single unsorted chart asks for both directions of a pair, so the group under each point is
  // complete by itself; sorted lists want a pair once. The filter is off, and transit orbs are
  // requested for the unsorted list.
  ListChartAspects(charts.A, charts.B, orb_limit, three_d, !three_d && !sorted, sorted || charts.Two, list, false,
                   !sorted);
  const int count = list.Count();
  if (count == 0) {
    AddReportLine(true, "No Aspects Found", kReportTextFont, 0, 0.01f);
    EndReport();
    return;
  }
  // Sorting an index leaves the four parallel lists in step. The stable sort keeps entries with
  // equal orbs in list order.
  std::vector<int> index(static_cast<std::size_t>(count));
  std::iota(index.begin(), index.end(), 0);
  if (sorted)
    std::stable_sort(index.begin(), index.end(), [&](int x, int y) { return list.Orbs[x] < list.Orbs[y]; });

  const bool glyphs = ReportStyleSwitches().GlyphsOn;
  const int columns = glyphs ? 4 : 3;
  const float offsets_glyph[4] = {0.02f, 0.06f, 0.1f, 0.14f};
  const float offsets_text[4] = {0.02f, 0.09f, 0.16f, 0.23f};
  const float* off = glyphs ? offsets_glyph : offsets_text;
  const auto& set = AspectTables().Active;
  auto entry = [&](int k, int column) {
    // Columns divide the width evenly and the offsets place the parts inside one: with glyphs,
    // column 1 of 4 starts at 0.25 and its orb at 0.39.
    const float x = static_cast<float>(column) / columns;
    const int code = std::abs(list.Codes[k]);
    const AspectDefinition* d = set.At(code);
    AddGlyphCell(column == 0, PointGlyphBase, list.PointsB[k], kReportTextFont, glyph_font,
                 FontManager().GetPointColor(list.PointsB[k]), x + off[0]);
    AddGlyphCell(false, AspectGlyphBase, code, kReportTextFont, glyph_font, d ? d->Colour : 0, x + off[1]);
    AddGlyphCell(false, PointGlyphBase, list.PointsA[k], kReportTextFont, glyph_font,
                 FontManager().GetPointColor(list.PointsA[k]), x + off[2]);
    AddReportLine(false, FormatDegMin(list.Orbs[k]) + " " + (list.Codes[k] >= 1 ? "A" : "S"), kReportTextFont, 0,
                  x + off[3]);
  };
  if (!sorted) {
    int counter = 0;
    for (int k = 0; k < count; ++k) {
      // Relies on the list being grouped by chart B's point. Resetting the counter puts the next
      // entry in column 0, which starts a new row below the heading.
      if (k == 0 || list.PointsB[k] != list.PointsB[k - 1]) {
        AddReportLine(true, charts.Two ? "Aspects from Chart B " : "Aspects of ", kReportTextFont, 0, 0.01f);
        AddGlyphCell(false, PointGlyphBase, list.PointsB[k], kReportTextFont, glyph_font,
                     FontManager().GetPointColor(list.PointsB[k]), -1);
        counter = 0;
      }
      entry(k, counter % columns);
      ++counter;
    }
  } else {
    // Rounds up: 10 entries in 4 columns give 9 / 4 + 1 = 3 rows. The count is at least 1 here
    // because an empty list has already returned.
    const int rows = (count - 1) / columns + 1;
    for (int row = 1; row <= rows; ++row) {
      for (int c = 1; c <= columns; ++c) {
        // Fills down the columns, so a column is read from tighter to looser orbs. With 10 entries
        // and 3 rows, row 1 shows entries 1, 4, 7 and 10, and row 2 shows 2, 5 and 8, as there is
        // no entry 11. k counts from 1 and the index from 0.
        const int k = (c - 1) * rows + row;
        if (k <= count) entry(index[static_cast<std::size_t>(k - 1)], c - 1);
      }
    }
  }
  EndReport();
}

}  // namespace hy
