// Midpoint and difference lists, midpoint trees, and reports 9 "MidPoint Listing", 12 "MidPoint
// Modes" and 20 "Difference Listing".
#include "halcyra/reports/midpoints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>

#include "halcyra/program/main_settings.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/reports/aspect_reports.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_headers.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

using calc_math::FMod;

// The points of report chart `chart` in the first 50 display places, in display order.
std::vector<int> TakenPoints(int chart) {
  std::vector<int> points;
  const ReportState& r = Reports();
  for (int i = 1; i <= std::min(50, NumPoints()); ++i) {
    // The place is mapped to a point number first, and the range is checked before that number
    // indexes the selection.
    const int p = MapPointIndex(i);
    if (p >= 1 && p <= kMaxPoints && r.ReportPointSel[chart][p]) points.push_back(p);
  }
  return points;
}

// Adds one item to the four parallel lists, which must stay the same length because callers use
// one index for all of them. The full longitude is kept beside the position in the dial: 275
// degrees with modulus 90 is stored as 275 and 5.
void Add(MidpointList& list, int a, int b, double longitude, float modulus) {
  list.PointA.push_back(a);
  list.PointB.push_back(b);
  list.Longitude.push_back(static_cast<float>(longitude));
  list.Position.push_back(static_cast<float>(FMod(longitude, modulus)));
}

}  // namespace

// One switch shared by both list builders, off at the start and set through the returned
// reference. When on, point number 0 stands for the vernal point at 0 degrees.
bool& ReportVernalPoint() {
  static bool on = false;
  return on;
}

// Replaces `list` with the points and midpoints of one chart. `chart` chooses the selection and
// `slot` the longitudes. The pair of numbers tells what an item is: (p, p) is a point itself, (a,
// b) a midpoint, (p, -p) a point of the second chart, and 0 the vernal point. The tree builder and
// the listing rely on this coding.
void BuildMidpointList(bool synastry, int chart, int slot, int second_slot, MidpointList& list, float modulus) {
  list = MidpointList{};
  const ChartSlot& c = ChartTable(slot);
  const std::vector<int> points = TakenPoints(chart);
  if (ReportVernalPoint()) {
    Add(list, 0, 0, 0.0, modulus);
    for (int p : points) Add(list, 0, p, NearMidpoint(0.0, c.Longitude[p]), modulus);
  }
  // The inner loop starts at `i` and not after it, so each point also enters as a pair with
  // itself; three points give six items.
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t j = i; j < points.size(); ++j)
      Add(list, points[i], points[j], NearMidpoint(c.Longitude[points[i]], c.Longitude[points[j]]), modulus);
  // Points of the second chart enter alone, without midpoints of their own, and the negative
  // second number sets them apart. `second_slot` is used only here.
  if (synastry) {
    const ChartSlot& b = ChartTable(second_slot);
    for (int p : TakenPoints(2)) Add(list, p, -p, b.Longitude[p], modulus);
  }
}

// Lists the way from the first point forward to the second, so each pair appears in both
// directions: points at 10 and 40 degrees give 30 and 330. A point is not paired with itself, so
// this list has no (p, p) items.
void BuildDifferenceList(int chart, int slot, MidpointList& list, float modulus) {
  list = MidpointList{};
  const ChartSlot& c = ChartTable(slot);
  const std::vector<int> points = TakenPoints(chart);
  const bool vp = ReportVernalPoint();
  if (vp)
    for (int p : points) Add(list, 0, p, FMod(c.Longitude[p], 360.0), modulus);
  for (int a : points) {
    // The way from a point on to the vernal point is what is left of the circle: 350 for a point
    // at 10 degrees.
    if (vp) Add(list, a, 0, FMod(-c.Longitude[a], 360.0), modulus);
    for (int b : points)
      if (b != a) Add(list, a, b, FMod(c.Longitude[b] - c.Longitude[a], 360.0), modulus);
  }
}

// Collects, for each point, the items that lie within `orb` of it in the dial. The list is sorted
// by position and treated as a ring, and the search walks outwards from the focal point in both
// directions. The trees stand one after another in `Entries`, with `TreeStart` marking where each
// begins. An empty selection leaves `trees` empty.
void BuildMidpointTree(int slot, int chart, float modulus, float orb, MidpointTrees& trees, bool enabled_only,
                       bool allow_own, bool order_by_sign) {
  trees = MidpointTrees{};
  MidpointList list;
  BuildMidpointList(false, chart, slot, 0, list, modulus);
  // The list's own count: selected points beyond the first 50 places are not in it.
  const int n = list.Count();
  if (n == 0) return;
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return list.Position[x] < list.Position[y]; });
  const auto& set = AspectTables().Active;
  const float half = modulus / 2;
  for (int k = 0; k < n; ++k) {
    const int f = order[static_cast<std::size_t>(k)];
    // Only a point itself can head a tree; midpoints are found as members.
    if (list.PointA[f] != list.PointB[f]) continue;
    const std::size_t tree_first = trees.Entries.size();
    for (int direction : {-1, 1}) {
      int pos = k;
      for (;;) {
        // Adding `n` before the second remainder turns -1 into the last item, so the walk crosses
        // the end of the dial.
        pos = ((pos + direction) % n + n) % n;
        // Back at the focal item: every item was in orb (an orb of half the modulus or more).
        if (pos == k) break;
        const int c = order[static_cast<std::size_t>(pos)];
        // The signed distance by the shorter way round: with modulus 90, a focal point at 89 and
        // an item at 1 give 2, not -88.
        const float item_orb = static_cast<float>(FMod(list.Position[c] - list.Position[f] + half, modulus) - half);
        const bool own = !allow_own && (list.PointA[c] == list.PointA[f] || list.PointB[c] == list.PointA[f]);
        // An item that contains the focal point is passed over before the orb is tested, so it
        // does not end the walk.
        if (own) continue;
        // The positions are sorted, so the first item out of orb ends this direction.
        if (std::fabs(item_orb) > orb) break;
        const double lf = list.Longitude[f], lc = list.Longitude[c];
        // Adding the orb back removes the inexact part and leaves a multiple of the modulus. The
        // contact is direct when that is a multiple of 180: longitudes 100 and 281 with an orb of
        // 1 give -180.
        const bool direct = std::fabs(FMod(lf - lc + item_orb + 90.0, 180.0) - 90.0) < 0.001;
        // The same exact angle, folded into 0 to 180, is looked up in the active aspect set: 270
        // becomes 90. The small tolerance absorbs the rounding of the stored floats, and 0 means
        // that no aspect has this angle.
        double s = std::fabs(lf - lc + item_orb);
        if (s > 180) s = 360 - s;
        int aspect = 0;
        for (int a = 1; a <= set.Count(); ++a) {
          if (std::fabs(set.At(a)->Angle - s) < 0.0001) {
            aspect = a;
            break;
          }
        }
        if (enabled_only && (aspect == 0 || !set.At(aspect)->Enabled)) continue;
        MidpointTreeEntry e{list.PointA[f], list.PointA[c], list.PointB[c], item_orb, direct, aspect};
        // Within its tree by orb (signed or absolute); ties stay after the earlier entries.
        auto place = trees.Entries.begin() + static_cast<std::ptrdiff_t>(tree_first);
        for (; place != trees.Entries.end(); ++place) {
          const bool later = order_by_sign ? place->Orb > e.Orb : std::fabs(place->Orb) > std::fabs(e.Orb);
          if (later) break;
        }
        trees.Entries.insert(place, e);
      }
    }
    const int size = static_cast<int>(trees.Entries.size() - tree_first);
    // A point without members gets no start entry, so each recorded tree has at least one entry
    // and its focal point can be read from the first.
    if (size > 0) {
      trees.TreeStart.push_back(static_cast<int>(tree_first));
      trees.LargestTree = std::max(trees.LargestTree, size);
    }
  }
  // The extra start at the end closes the last tree, so tree t runs from TreeStart[t] up to
  // TreeStart[t + 1]. If it is the only one there are no trees, and the list is cleared.
  trees.TreeStart.push_back(static_cast<int>(trees.Entries.size()));
  if (trees.TreeStart.size() == 1) trees.TreeStart.clear();
}

// Kind 0 lists midpoints, 1 sorts them by mode and 2 lists differences. All three build one list
// and print it through the same `grid`, which takes the order of the items and a function for the
// position cell.
void MidpointListingReport(int kind) {
  const ReportState& r = Reports();
  const bool synastry = r.SecondChart >= 1;
  const int glyph_font = ReportGlyphFont();
  static const char* kTitles[] = {" MIDPOINT LISTING ***", " MIDPOINT MODAL SORT ***", " DIFFERENCE LISTING ***"};
  InitReportFonts();
  AddReportLine(true, std::string(synastry ? "*** SYNASTRY" : "***") + kTitles[std::clamp(kind, 0, 2)],
                kReportTextFont, 0, 0.01f);
  CloseReportLine();
  ReportChartPair charts = ReportCharts(false);
  // Each listing opens with its own blank line, so none follows the headers here.
  WriteReportChartHeadings(charts, false);

  const double rep_modulus = MainSettings().RepModulus;
  // The number of digits before the decimal point: 90 gives 2 and 360 gives 3.
  const int digits = static_cast<int>(std::log10(std::fabs(rep_modulus + 0.01))) + 1;
  // The modal sort needs the 90-degree dial whatever the setting is, because its three modes are
  // 30-degree parts of it.
  float modulus = kind == 1 ? 90.0f : static_cast<float>(rep_modulus);
  if (modulus == 0) modulus = 90.0f;
  // Opposite points say nothing new in a dial whose modulus divides 180.
  const double ratio = 180.0 / (rep_modulus == 0 ? 90.0 : rep_modulus);
  // A modulus of 90 gives 2 and passes; 360 gives 0.5 and does not. The tolerance allows for
  // rounding in the division.
  const bool exclude = std::fabs(ratio - std::round(ratio)) < 1e-9;
  PointArray<bool> dropped_a{}, dropped_b{};
  int count_a = r.ReportPointCount[1], count_b = r.ReportPointCount[2];
  // The list builders read the shared selection, so they must run between this block and the
  // matching one with `false` below, which gets the same `dropped` arrays.
  if (exclude) {
    ExcludeOppositePoints(true, 1, dropped_a, count_a);
    if (synastry) ExcludeOppositePoints(true, 2, dropped_b, count_b);
  }
  MidpointList list;
  if (kind == 2)
    BuildDifferenceList(1, charts.A, list, modulus);
  else
    BuildMidpointList(synastry, 1, charts.A, r.SecondChart, list, modulus);
  if (exclude) {
    ExcludeOppositePoints(false, 1, dropped_a, count_a);
    if (synastry) ExcludeOppositePoints(false, 2, dropped_b, count_b);
  }

  const bool glyphs = ReportStyleSwitches().GlyphsOn;
  const int columns = glyphs ? 5 : 4;
  const float width = glyphs ? 0.08f : 0.13f;
  constexpr std::uint32_t kRed = 255;
  auto colour = [](int p) { return p == 0 ? 0u : FontManager().GetPointColor(p); };
  // `position` writes the item's position cell at x.
  auto grid = [&](const std::vector<int>& items, const auto& position) {
    const int k = static_cast<int>(items.size());
    if (k == 0) return;
    // Items run down the columns, not across: 11 items in 5 columns take 3 rows, and the first row
    // holds items 1, 4, 7 and 10. Places past the end are skipped.
    const int rows = (k - 1) / columns + 1;
    for (int j = 1; j <= rows; ++j) {
      CloseReportLine();
      float o = 0;
      for (int i = 1; i <= columns; ++i, o += 1.0f / columns) {
        const int m = (i - 1) * rows + j;
        if (m > k) continue;
        const int it = items[static_cast<std::size_t>(m - 1)];
        const int a = list.PointA[it], b = list.PointB[it];
        const float x = o + 0.015f;
        bool red = false;
        // This test must come before the one for the second chart: the vernal point's own item is
        // (0, 0), which would pass both.
        if (a == b) {
          AddReportLine(false, "*", kReportTextFont, colour(a), x);
          AddGlyphCell(false, PointGlyphBase, a, kReportTextFont, glyph_font, colour(a), -1);
          AddReportLine(false, "*", kReportTextFont, colour(a), -1);
        } else if (b == -a) {
          red = true;
          AddReportLine(false, "B ", kReportTextFont, kRed, x);
          AddGlyphCell(false, PointGlyphBase, a, kReportTextFont, glyph_font, colour(a), -1);
          AddReportLine(false, " B", kReportTextFont, kRed, -1);
        } else {
          AddGlyphCell(false, PointGlyphBase, a, kReportTextFont, glyph_font, colour(a), x);
          AddReportLine(false, "/", glyph_font, 0, -1);
          AddGlyphCell(false, PointGlyphBase, b, kReportTextFont, glyph_font, colour(b), -1);
        }
        position(it, x + width, red);
      }
    }
  };
  auto angle_text = [](double v, int d) { return FormatPosition(v, 0, d, true, true, false, false, false, false); };

  if (kind == 0 || kind == 2) {
    const std::string mod_text = FormatPosition(rep_modulus, 0, 1, true, false, false, false, false, false);
    auto position = [&](int it, float x, bool red) {
      // On the full circle the position is the longitude itself and can be shown with its sign; a
      // smaller dial has only the reduced angle.
      if (kind == 0 && rep_modulus == 360.0) {
        AddPointPositionCells(false, list.Longitude[it], true, "", kReportTextFont, glyph_font, x);
      } else {
        AddReportLine(false, angle_text(list.Position[it], digits), kReportTextFont, red ? kRed : 0, x);
      }
    };
    std::vector<int> items(static_cast<std::size_t>(list.Count()));
    std::iota(items.begin(), items.end(), 0);
    CloseReportLine();
    AddReportLine(true, "In Planetary Sequence - Modulus " + mod_text, kReportTextFont, 0, 0.01f);
    CloseReportLine();
    grid(items, position);
    CloseReportLine();
    AddReportLine(true, "Sorted by Angle - Modulus " + mod_text, kReportTextFont, 0, 0.01f);
    // Only the indices are sorted, so the first grid's order and the list itself are not needed
    // again; items at equal positions keep their planetary sequence.
    std::stable_sort(items.begin(), items.end(), [&](int x, int y) { return list.Position[x] < list.Position[y]; });
    CloseReportLine();
    grid(items, position);
  } else {
    static const char* kModes[] = {"Cardinal", "Fixed", "Mutable"};
    for (int mode = 0; mode < 3; ++mode) {
      const double offset = 30.0 * mode;
      std::vector<int> members;
      std::vector<float> keys(static_cast<std::size_t>(list.Count()));
      std::vector<double> xs(static_cast<std::size_t>(list.Count()));
      for (int i = 0; i < list.Count(); ++i) {
        const double x = FMod(list.Position[i] - offset, 90.0);
        // Takes the items in the mode's own signs (x below 30) and those 45 degrees from them (45
        // to 75). Each position passes for two of the three modes: 10 is cardinal directly, and
        // fixed with x = 70.
        if (!(x < 30 || (x >= 45 && x < 75))) continue;
        // Brings both groups to one scale of 0 to 30 so that they sort together: x = 50 gets the
        // key 5 and stands beside a point at 5 degrees of the sign.
        keys[static_cast<std::size_t>(i)] = static_cast<float>(x < 30 ? x : FMod(x + 15, 30.0));
        xs[static_cast<std::size_t>(i)] = x;
        members.push_back(i);
      }
      std::stable_sort(members.begin(), members.end(), [&](int x, int y) { return keys[x] < keys[y]; });
      CloseReportLine();
      AddReportLine(true, std::string(kModes[mode]) + " Points - ", kReportTextFont, 0, 0.01f);
      // Adding the mode to 1, 4, 7 and 10 gives its four signs, so the second mode shows 2, 5, 8
      // and 11.
      for (int s : {1, 4, 7, 10}) {
        const int sign = mode + s;
        AddGlyphCell(false, SignGlyphBase, sign, kReportTextFont, glyph_font, ColourTables().SignColours[static_cast<std::size_t>(sign)], -1);
      }
      CloseReportLine();
      grid(members, [&](int it, float x, bool red) {
        // An item 45 degrees away is not in one of the mode's signs, so it shows the shared degree
        // without a sign.
        if (xs[static_cast<std::size_t>(it)] < 30) {
          AddPointPositionCells(false, list.Longitude[it], true, "", kReportTextFont, glyph_font, x);
        } else {
          AddReportLine(false, angle_text(keys[static_cast<std::size_t>(it)], 2), kReportTextFont, red ? kRed : 0, x);
        }
      });
    }
  }
  EndReport();
}


// Kind 1 prints each focal point with its entries running across, three to a line; other kinds
// print the trees as columns, four side by side. Each chart gets its own heading, trees and
// selection count.
void MidpointTreesReport(int kind) {
  const ReportState& r = Reports();
  const bool two = r.SecondChart >= 1;
  const int glyph_font = ReportGlyphFont();
  const bool glyphs = ReportStyleSwitches().GlyphsOn;
  InitReportFonts();
  AddReportLine(true, kind == 1 ? "*** MIDPOINT AXES ***" : "*** MIDPOINT TREES ***", kReportTextFont, 0, 0.01f);
  const double rep_modulus = MainSettings().RepModulus == 0 ? 90.0 : MainSettings().RepModulus;
  const double ratio = 180.0 / rep_modulus;
  const bool exclude = std::fabs(ratio - std::round(ratio)) < 1e-9;
  auto colour = [](int p) { return p == 0 ? 0u : FontManager().GetPointColor(p); };
  // `new_row` takes effect only for a point itself, which is how the axes layout starts each tree
  // on a new row.
  auto point_cell = [&](int a, int b, float x, bool new_row = false) {
    if (a == b) {
      AddReportLine(new_row, "*", kReportTextFont, colour(a), x);
      AddGlyphCell(false, PointGlyphBase, a, kReportTextFont, glyph_font, colour(a), -1);
      AddReportLine(false, "*", kReportTextFont, colour(a), -1);
    } else {
      AddGlyphCell(false, PointGlyphBase, a, kReportTextFont, glyph_font, colour(a), x);
      AddReportLine(false, "/", glyph_font, 0, -1);
      AddGlyphCell(false, PointGlyphBase, b, kReportTextFont, glyph_font, colour(b), -1);
    }
  };
  auto orb_cell = [&](const MidpointTreeEntry& e, float x) {
    AddReportLine(false,
                  FormatPosition(e.Orb, 0, 1, true, true, false, true, false, false) + (e.Direct ? " d" : ""),
                  kReportTextFont, 0, x);
  };
  for (int c = 1; c <= (two ? 2 : 1); ++c) {
    const int slot = c == 1 ? CurrentChart() : r.SecondChart;
    CloseReportLine();
    if (two) AddReportLine(true, std::string("CHART ") + static_cast<char>('A' + c - 1), kReportTextFont, 0, 0.01f);
    ReportChartHeader(slot, false);
    CloseReportLine();
    AddReportLine(true,
                  "Modulus " + FormatPosition(rep_modulus, 0, 1, true, false, false, false, false, true) +
                      " - Max Orb " + FormatPosition(MainSettings().RepOrb, 0, 1, true, false, false, false, false, true),
                  kReportTextFont, 0, 0.01f);
    PointArray<bool> dropped{};
    int count = r.ReportPointCount[c];
    // The tree builder reads the selection, so it has to stay between this call and the matching
    // one with `false`.
    if (exclude) ExcludeOppositePoints(true, c, dropped, count);
    MidpointTrees trees;
    BuildMidpointTree(slot, c, static_cast<float>(rep_modulus), static_cast<float>(MainSettings().RepOrb), trees,
                      false, MainSettings().AllowOwnTreeMPs, MainSettings().TreeMPOrderUseSign);
    if (exclude) ExcludeOppositePoints(false, c, dropped, count);
    const int tree_count = trees.TreeCount();
    // This also works for the last tree, because the builder closes `TreeStart` with the end of
    // the entries.
    auto size = [&](int t) { return trees.TreeStart[t + 1] - trees.TreeStart[t]; };
    if (kind == 1) {
      CloseReportLine();
      for (int t = 0; t < tree_count; ++t) {
        const MidpointTreeEntry& first = trees.Entries[static_cast<std::size_t>(trees.TreeStart[t])];
        point_cell(first.Focal, first.Focal, 0.02f, true);
        int column = 0;
        for (int e = trees.TreeStart[t]; e < trees.TreeStart[t + 1]; ++e) {
          // The fourth entry starts a new line in the first column; the space under the focal
          // point stays empty.
          if (++column > 3) {
            CloseReportLine();
            column = 1;
          }
          const float x = 0.13f + (1.0f - 0.13f) * static_cast<float>(column - 1) / 3.0f;
          const MidpointTreeEntry& entry = trees.Entries[static_cast<std::size_t>(e)];
          point_cell(entry.PointA, entry.PointB, x);
          orb_cell(entry, x + 0.13f);
        }
      }
    } else {
      const float orb_x = glyphs ? 0.10f : 0.14f;
      // Nine trees make three groups. Without trees there is still one group, which prints only
      // empty rows.
      const int groups = tree_count == 0 ? 1 : (tree_count - 1) / 4 + 1;
      for (int g = 0; g < groups; ++g) {
        CloseReportLine();
        int rows = 0;
        for (int k = 0; k < 4; ++k)
          if (g * 4 + k < tree_count) rows = std::max(rows, size(g * 4 + k));
        // The tallest tree of the group sets the height, with one row more for the focal points.
        ++rows;
        for (int row = 1; row <= rows; ++row) {
          CloseReportLine();
          for (int k = 0; k < 4; ++k) {
            const int t = g * 4 + k;
            // A shorter tree leaves its quarter of the row blank once its entries are used up.
            if (t >= tree_count || row > size(t) + 1) continue;
            const float o = static_cast<float>(k) / 4.0f;
            const MidpointTreeEntry& first = trees.Entries[static_cast<std::size_t>(trees.TreeStart[t])];
            if (row == 1) {
              point_cell(first.Focal, first.Focal, o + 0.02f);
              AddReportLine(false, "(Orb)", kReportTextFont, 0, o + orb_x);
            } else {
              // Row 1 holds the focal point, so row 2 shows the tree's first entry.
              const MidpointTreeEntry& entry = trees.Entries[static_cast<std::size_t>(trees.TreeStart[t] + row - 2)];
              point_cell(entry.PointA, entry.PointB, o + 0.02f);
              orb_cell(entry, o + orb_x);
            }
          }
        }
      }
    }
  }
  EndReport();
}


// Merges the selected points of one or two charts into a single list ordered by position in the
// dial, and prints it in two blocks side by side.
void ChartPointSortReport() {
  const ReportState& r = Reports();
  const bool synastry = r.SecondChart >= 1;
  const int glyph_font = ReportGlyphFont();
  InitReportFonts();
  AddReportLine(true, synastry ? "*** SYNASTRY CHART POINT SORT ***" : "*** CHART POINT SORT ***", kReportTextFont, 0,
                0.01f);
  CloseReportLine();
  const ReportChartPair charts = ReportCharts(false);
  WriteReportChartHeadings(charts);

  const double modulus = MainSettings().RepModulus == 0 ? 90.0 : MainSettings().RepModulus;
  const double ratio = 180.0 / modulus;
  const bool exclude = std::fabs(ratio - std::round(ratio)) < 1e-9;
  PointArray<bool> dropped_a{}, dropped_b{};
  int count_a = r.ReportPointCount[1], count_b = r.ReportPointCount[2];
  // The entries are gathered from the shared selection, so that loop must stay between this block
  // and the one with `false` after it.
  if (exclude) {
    ExcludeOppositePoints(true, 1, dropped_a, count_a);
    if (synastry) ExcludeOppositePoints(true, 2, dropped_b, count_b);
  }
  struct Entry {
    int point, chart;
    float position;
    double longitude;
  };
  std::vector<Entry> entries;
  // Reads the selection directly up to `NumPoints`, so the limit of 50 display places in the
  // midpoint lists does not apply here.
  for (int c = 1; c <= (synastry ? 2 : 1); ++c) {
    const ChartSlot& slot = ChartTable(c == 1 ? charts.A : r.SecondChart);
    for (int p = 1; p <= NumPoints(); ++p)
      if (r.ReportPointSel[c][p])
        entries.push_back({p, c, static_cast<float>(FMod(slot.Longitude[p], modulus)), slot.Longitude[p]});
  }
  if (exclude) {
    ExcludeOppositePoints(false, 1, dropped_a, count_a);
    if (synastry) ExcludeOppositePoints(false, 2, dropped_b, count_b);
  }
  // The sort is stable, so at equal positions chart A comes before B and lower point numbers come
  // first.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.position < b.position; });

  AddReportLine(true, "Sort Modulus " + FormatPosition(modulus, 0, 1, true, false, false, false, false, false),
                kReportTextFont, 0, 0.01f);
  CloseReportLine();
  const int digits = static_cast<int>(std::log10(std::fabs(modulus + 0.01))) + 1;
  const int n = static_cast<int>(entries.size());
  // The left block takes the extra entry when the number is odd: 7 entries make 4 rows, and row 1
  // shows entries 1 and 5.
  const int rows = n == 0 ? 0 : (n - 1) / 2 + 1;
  const char* row1[3] = {"Chart", "Modulus", "Zodiac"};
  const char* row2[3] = {"Point", "Position", "Position"};
  const float offs[3] = {0.02f, 0.15f, 0.3f};
  // The two heading lines stand together, each continuing the row its CloseReportLine began.
  for (const char** heads : {row1, row2}) {
    CloseReportLine();
    for (int b = 0; b < 2; ++b)
      for (int k = 0; k < 3; ++k)
        AddReportLine(false, heads[k], kReportTextFont, 0, 0.5f * static_cast<float>(b) + offs[k]);
  }
  CloseReportLine();
  for (int j = 1; j <= rows; ++j) {
    CloseReportLine();
    for (int b = 0; b < 2; ++b) {
      const int k = b * rows + j;
      // With an odd number of entries the last row has no right-hand half.
      if (k > n) continue;
      const Entry& e = entries[static_cast<std::size_t>(k - 1)];
      const float o = 0.5f * static_cast<float>(b);
      const std::uint32_t colour = FontManager().GetPointColor(e.point);
      AddGlyphCell(false, PointGlyphBase, e.point, kReportTextFont, glyph_font, colour, o + 0.02f);
      if (synastry) AddReportLine(false, e.chart == 1 ? " A" : " B", kReportTextFont, colour, -1);
      AddReportLine(false, FormatPosition(e.position, 0, digits, true, true, false, false, false, false),
                    kReportTextFont, 0, o + 0.15f);
      // The zodiac position uses the full longitude, since the reduced one no longer tells the
      // sign.
      AddPointPositionCells(false, e.longitude, true, "", kReportTextFont, glyph_font, o + 0.3f);
    }
  }
  EndReport();
}

}  // namespace hy
