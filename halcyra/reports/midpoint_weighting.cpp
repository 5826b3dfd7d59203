// Report 19 "MWA": every midpoint of the selected points scored against every point in the
// harmonics of "MWA.INI", summed by midpoint, point, sign pair, house pair and harmonic.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/reports/midpoints.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_headers.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"
#include "platform/folders.h"
#include "platform/profile.h"

namespace hy {

namespace {

using calc_math::FMod;

std::string Three(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

}  // namespace

// Reads the sections Harm1, Harm2 and so on, and stops at the first one whose "Harmonic" is blank,
// so a gap in the numbering hides the sections after it. Each number in a comma list becomes an
// entry of its own with the section's weight and orb: "5,7" gives two entries. No more than 20
// entries are kept.
std::vector<MwaHarmonic> ReadMwaHarmonics(const std::string& path) {
  std::vector<MwaHarmonic> out;
  for (int section = 1; out.size() < 20; ++section) {
    const std::string name = "Harm" + std::to_string(section);
    const std::string list = ProfileReadString(path, name, "Harmonic", "");
    if (TrimBlanks(list).empty()) break;
    const float weight = static_cast<float>(ParseNumber(ProfileReadString(path, name, "Weight", "")));
    const float orb = static_cast<float>(ParseNumber(ProfileReadString(path, name, "Orb", "")));
    std::size_t start = 0;
    // The last item has no comma after it, so the end of the text stands in for one; `start` then
    // passes the size and ends the loop.
    while (start <= list.size() && out.size() < 20) {
      auto comma = list.find(',', start);
      if (comma == std::string::npos) comma = list.size();
      const std::string item = TrimBlanks(list.substr(start, comma - start));
      if (!item.empty()) out.push_back({static_cast<int>(std::nearbyint(ParseNumber(item))), weight, orb});
      start = comma + 1;
    }
  }
  return out;
}

// Tells whether the distance `d` is a contact of this harmonic, and leaves the signed distance
// from the nearest exact angle in `deviation`. A contact counts only where its fraction of the
// circle is in lowest terms, so 120 degrees belongs to harmonic 3 and is not counted again under
// 6.
bool MwaContact(double d, int harmonic, const std::vector<MwaHarmonic>& all, float orb, double& deviation) {
  int h = harmonic;
  bool doubled = false;
  // An odd harmonic also takes in its double when the list has no entry for that. With 3 listed
  // and 6 not, steps of 60 degrees are tested, and 2/6 reduces to 1/3, which the last line accepts
  // as half of 6.
  if (h % 2 != 0) {
    const bool twice = std::any_of(all.begin(), all.end(), [&](const MwaHarmonic& m) { return m.Harmonic == 2 * h; });
    if (!twice) {
      h *= 2;
      doubled = true;
    }
  }
  // A harmonic of 0 would divide by zero below.
  if (h == 0) return false;
  const double s = d > 180.0 ? 360.0 - d : d;
  const double t = 360.0 / h;
  // Adding half a step before the remainder and taking it off afterwards centres the result on 0:
  // with steps of 60, a distance of 123 gives 3 and 117 gives -3.
  deviation = FMod(d + t / 2, t) - t / 2;
  // The comparison is strict, so an orb of 0 matches nothing. Callers may therefore divide by the
  // orb after a hit.
  if (!(static_cast<float>(std::fabs(deviation)) < orb)) return false;
  if (h <= 1) return true;
  // `s` is the shorter way round, so 240 degrees is judged as 120. Step 0 is a conjunction, which
  // has no fraction to reduce and is rejected here.
  const int a = static_cast<int>(s / t + 0.5);
  if (a == 0) return false;
  std::int32_t num = 0, den = 0;
  ReduceFraction(a, h, num, den);
  return den == h || (doubled && den == h / 2);
}

// Handles each chart in two passes: the first scores all midpoints and fills the sums, the second
// prints them. The tables stand side by side, so one loop over the lines writes the left and the
// right cells of each row together.
void MidpointWeightingReport() {
  const ReportState& r = Reports();
  const bool two = r.SecondChart >= 1;
  const int glyph_font = ReportGlyphFont();
  InitReportFonts();
  AddReportLine(true, "*** DAZADUVI MIDPOINT WEIGHTING ANALYSIS ***", kReportTextFont, 0, 0.01f);
  std::vector<int> points;
  // When points 20 and 21 are both selected, 21 is left out so that the pair is not scored twice.
  const bool both_nodes = r.ReportPointSel[1][20] && r.ReportPointSel[1][21];
  for (int p = 1; p <= 50; ++p)
    if (r.ReportPointSel[1][p] && !(p == 21 && both_nodes)) points.push_back(p);
  const int np = static_cast<int>(points.size());
  // Cell positions, counted from 1: 1 to 6 for the midpoint table, 7 to 9 for the hit list, 10 to
  // 12 for the right-hand tables.
  const float col[13] = {0,      0.01f,  0.0867f, 0.187f, 0.246f, 0.3345f, 0.4702f,
                         0.01f,  0.128f, 0.305f,  0.6f,   0.72f,  0.84f};
  auto point_glyph = [&](int p, float x) {
    AddGlyphCell(false, PointGlyphBase, p, kReportTextFont, glyph_font, FontManager().GetPointColor(p), x);
  };
  auto sign_glyph = [&](int s, float x) {
    AddGlyphCell(false, SignGlyphBase, s, kReportTextFont, glyph_font, ColourTables().SignColours[static_cast<std::size_t>(s)], x);
  };
  auto text = [&](const std::string& t, int c) { AddReportLine(false, t, kReportTextFont, 0, col[c]); };

  for (int c = 1; c <= (two ? 2 : 1); ++c) {
    const int slot_number = c == 1 ? CurrentChart() : r.SecondChart;
    const ChartSlot& chart = ChartTable(slot_number);
    const std::vector<MwaHarmonic> harmonics = ReadMwaHarmonics(FolderPath(kFolderProgram) + "MWA.INI");
    // `order` lists the harmonics in rising order without moving them, because `harm_sum` is
    // indexed by their place in the file.
    std::vector<int> order(harmonics.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int x, int y) { return harmonics[x].Harmonic < harmonics[y].Harmonic; });
    struct Sum {
      float weight = 0;
      int hits = 0;
    };
    std::vector<Sum> harm_sum(harmonics.size()), point_sum(static_cast<std::size_t>(np));
    std::array<Sum, 13> signs{}, houses{};
    struct Mid {
      int a, b;
      double lon;
      Sum sum;
      float score = 0;
    };
    std::vector<Mid> mids;
    // Each pair is taken once and no point is paired with itself, so 10 points give 45 midpoints.
    for (int i = 0; i < np; ++i)
      for (int j = i + 1; j < np; ++j)
        mids.push_back({points[i], points[j], NearMidpoint(chart.Longitude[points[i]], chart.Longitude[points[j]]), {}});
    struct Hit {
      float w;
      int a, b, k, h;
    };
    std::vector<Hit> strongest;
    int total = 0;
    for (Mid& m : mids) {
      for (int k = 0; k < np; ++k) {
        const double d = FMod(chart.Longitude[points[k]] - m.lon, 360.0);
        for (int e : order) {
          const MwaHarmonic& hm = harmonics[static_cast<std::size_t>(e)];
          double dev = 0;
          if (!MwaContact(d, hm.Harmonic, harmonics, hm.Orb, dev)) continue;
          // The weight falls off as a bell curve: an exact contact gets the full weight, half the
          // orb gives about a half, and the edge of the orb about a sixteenth.
          const float w = static_cast<float>(std::pow(1.3608, -std::pow(3.0 * std::fabs(dev) / hm.Orb, 2.0)) * hm.Weight);
          auto add = [&](Sum& s) { s.weight += w; ++s.hits; };
          add(m.sum);
          add(point_sum[static_cast<std::size_t>(k)]);
          add(harm_sum[static_cast<std::size_t>(e)]);
          // Signs are numbered from 1, so 95 degrees falls in 4; the minimum keeps a longitude of
          // 360 within the array.
          add(signs[static_cast<std::size_t>(std::min(12, static_cast<int>(m.lon / 30.0) + 1))]);
          const int house = HouseOfLongitude(m.lon, chart.Cusps);
          if (house >= 1 && house <= 12) add(houses[static_cast<std::size_t>(house)]);
          ++total;
          // The list stays sorted by falling weight and holds at most 22 hits. A new hit goes
          // before the first weaker one, so equal weights keep the order in which they were found.
          auto at = std::find_if(strongest.begin(), strongest.end(), [&](const Hit& x) { return x.w < w; });
          if (at != strongest.end() || strongest.size() < 22) {
            strongest.insert(at, {w, m.a, m.b, points[k], hm.Harmonic});
            if (strongest.size() > 22) strongest.pop_back();
          }
        }
      }
      // The number of hits counts beside their weight, so many loose contacts can outrank one
      // close one.
      m.score = m.sum.weight * 1.3f + static_cast<float>(m.sum.hits);
    }
    std::vector<int> mid_order(mids.size()), point_order(static_cast<std::size_t>(np));
    std::iota(mid_order.begin(), mid_order.end(), 0);
    std::iota(point_order.begin(), point_order.end(), 0);
    std::stable_sort(mid_order.begin(), mid_order.end(), [&](int x, int y) { return mids[x].score > mids[y].score; });
    std::stable_sort(point_order.begin(), point_order.end(),
                     [&](int x, int y) { return point_sum[x].weight > point_sum[y].weight; });

    CloseReportLine();
    if (two) AddReportLine(true, std::string("CHART ") + static_cast<char>('A' + c - 1), kReportTextFont, 0, 0.01f);
    ReportChartHeader(slot_number, false);
    CloseReportLine();
    AddReportLine(true, "Total Hits: " + std::to_string(total), kReportTextFont, 0, 0.01f);
    CloseReportLine();

    const int m_count = static_cast<int>(mids.size());
    const int n30 = std::min(m_count, 30);
    const int left_end = n30 + 5 + static_cast<int>(strongest.size());
    const int e_count = static_cast<int>(harmonics.size());
    const int right_end = np + 20 + e_count;
    for (int line = 1; line <= std::max(left_end, right_end); ++line) {
      CloseReportLine();
      // Left part.
      if (line == 1) {
        text("Midpoints in Weighted Order", 1);
      } else if (line == 2) {
        text("No.", 1), text("Wgt", 2), text("Hts", 3), text("MP", 4), text("Posn", 5), text("Hs", 6);
      } else if (line <= n30 + 2) {
        int q = line - 2;
        // With more than 30 midpoints the table shows the 22 highest and the 8 lowest: of 45, row
        // 23 jumps to number 38 and row 30 shows number 45.
        if (q > 22) q += m_count - n30;
        const Mid& m = mids[static_cast<std::size_t>(mid_order[static_cast<std::size_t>(q - 1)])];
        text(std::to_string(q), 1);
        text(Three(m.score), 2);
        text(std::to_string(m.sum.hits), 3);
        point_glyph(m.a, col[4]);
        AddReportLine(false, "/", glyph_font, 0, -1);
        point_glyph(m.b, -1);
        AddPointPositionCells(false, m.lon, true, "", kReportTextFont, glyph_font, col[5]);
        text(std::to_string(HouseOfLongitude(m.lon, chart.Cusps)), 6);
      } else if (line == n30 + 4) {
        text("Hits in Weighted Order", 1);
      } else if (line == n30 + 5) {
        text("Wgt", 7), text("Picture", 8), text("Hrm", 9);
      } else if (line > n30 + 5 && line <= left_end) {
        const Hit& h = strongest[static_cast<std::size_t>(line - n30 - 6)];
        text(Three(h.w), 7);
        point_glyph(h.a, col[8]);
        AddReportLine(false, "/", glyph_font, 0, -1);
        point_glyph(h.b, -1);
        AddReportLine(false, "=", glyph_font, 0, -1);
        point_glyph(h.k, -1);
        text(std::to_string(h.h), 9);
      }
      // Right part.
      if (line == 1) {
        text("Planets in Weighted Order", 10);
      } else if (line == 2) {
        text("Point", 10), text("Wgt", 11), text("Hts", 12);
      } else if (line <= np + 2) {
        const int k = point_order[static_cast<std::size_t>(line - 3)];
        point_glyph(points[static_cast<std::size_t>(k)], col[10]);
        text(Three(point_sum[static_cast<std::size_t>(k)].weight), 11);
        text(std::to_string(point_sum[static_cast<std::size_t>(k)].hits), 12);
      } else if (line == np + 4) {
        text("Sign Weights", 10);
      } else if (line >= np + 5 && line <= np + 10) {
        // Lines np + 5 to np + 10 give signs 1 to 6, each added to the sign opposite it, six
        // further on.
        const int s = line - np - 4;
        sign_glyph(s, col[10]);
        AddReportLine(false, "/", glyph_font, 0, -1);
        sign_glyph(s + 6, -1);
        text(Three(signs[s].weight + signs[s + 6].weight), 11);
        text(std::to_string(signs[s].hits + signs[s + 6].hits), 12);
      } else if (line == np + 12) {
        text("House Weights", 10);
      } else if (line >= np + 13 && line <= np + 18) {
        const int h = line - np - 12;
        text(std::to_string(h) + "/" + std::to_string(h + 6), 10);
        text(Three(houses[h].weight + houses[h + 6].weight), 11);
        text(std::to_string(houses[h].hits + houses[h + 6].hits), 12);
      } else if (line == np + 20) {
        text("Harmonic Weights", 10);
      } else if (line > np + 20 && line <= right_end) {
        // The sums are found through `order`, so the rows run by rising harmonic while the index
        // still refers to the file's order.
        const int e = order[static_cast<std::size_t>(line - np - 21)];
        text(std::to_string(harmonics[static_cast<std::size_t>(e)].Harmonic), 10);
        text(Three(harm_sum[static_cast<std::size_t>(e)].weight), 11);
        text(std::to_string(harm_sum[static_cast<std::size_t>(e)].hits), 12);
      }
    }
  }
  EndReport();
}

}  // namespace hy
