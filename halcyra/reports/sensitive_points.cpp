// Report 8, "Sensitive Points": the degrees the chart's points reach by the aspects of the active
// set, sorted by position, with chart B's points among them in a two-chart report.
#include <algorithm>
#include <cmath>
#include <vector>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_headers.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

struct Sensitive {
  int point;
  float position;
  int aspect;  // -1: a point of chart B
};

float Wrap(double d) {
  d = std::fmod(d, 360.0);
  return static_cast<float>(d < 0 ? d + 360.0 : d);
}

}  // namespace

void SensitivePointsReport() {
  const ReportState& r = Reports();
  const bool two = r.SecondChart >= 1;
  const int glyph_font = ReportGlyphFont();
  InitReportFonts();
  AddReportLine(true, two ? "*** SYNASTRY SENSITIVE POINTS LISTING ***" : "*** SENSITIVE POINTS LISTING ***",
                kReportTextFont, 0, 0.01f);
  CloseReportLine();
  if (two) {
    AddReportLine(true, "CHART A", kReportTextFont, 0, 0.01f);
    ReportChartHeader(CurrentChart(), false);
    CloseReportLine();
    AddReportLine(true, "CHART B", kReportTextFont, 0, 0.01f);
    ReportChartHeader(r.SecondChart, false);
  } else {
    ReportChartHeader(CurrentChart(), false);
  }
  CloseReportLine();

  std::vector<Sensitive> entries;
  const ChartSlot& a = ChartTable(CurrentChart());
  const auto& aspects = AspectTables().Active.Aspects;
  for (int p = 1; p <= NumPoints(); ++p) {
    if (!r.ReportPointSel[1][p]) continue;
    // Declination aspects (parallels) reach no zodiacal degree: only the longitude aspects count.
    const int longitude_aspects = std::min<int>(AspectTables().NumLongitudeAspects, static_cast<int>(aspects.size()));
    for (int k = 1; k <= longitude_aspects; ++k) {
      if (!aspects[k - 1].Enabled) continue;
      const double angle = aspects[k - 1].Angle;
      entries.push_back({p, Wrap(a.Longitude[p] - angle), k});
      if (k > 2) entries.push_back({p, Wrap(a.Longitude[p] + angle), k});
    }
  }
  if (two) {
    const ChartSlot& b = ChartTable(r.AspectChartB ? r.AspectChartB : r.SecondChart);
    for (int p = 1; p <= NumPoints(); ++p)
      if (r.ReportPointSel[2][p]) entries.push_back({p, Wrap(b.Longitude[p]), -1});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Sensitive& x, const Sensitive& y) { return x.position < y.position; });

  if (entries.empty()) {
    AddReportLine(true, "No points are selected for this report.", kReportTextFont, 0, 0.01f);
    EndReport();
    return;
  }
  const int columns = ReportStyleSwitches().GlyphsOn ? 4 : 3;
  const int rows = (static_cast<int>(entries.size()) - 1) / columns + 1;
  CloseReportLine();
  for (int c = 0; c < columns; ++c) {
    const float left = static_cast<float>(c) / columns;
    AddReportLine(false, "Position", kReportTextFont, 0, left + 0.02f);
    AddReportLine(false, "Contact", kReportTextFont, 0, left + 0.15f);
  }
  CloseReportLine();
  for (int row = 0; row < rows; ++row) {
    CloseReportLine();
    for (int c = 0; c < columns; ++c) {
      const int i = c * rows + row;
      if (i >= static_cast<int>(entries.size())) break;
      const Sensitive& e = entries[i];
      const float left = static_cast<float>(c) / columns;
      AddPointPositionCells(false, e.position, true, "", kReportTextFont, glyph_font, left + 0.02f);
      if (e.aspect > 0) {
        AddGlyphCell(false, AspectGlyphBase, e.aspect, kReportTextFont, glyph_font, aspects[e.aspect - 1].Colour,
                     left + 0.15f);
      } else {
        AddReportLine(false, ReportStyleSwitches().GlyphsOn ? "B" : "*B*", kReportTextFont, 0, left + 0.15f);
      }
      AddGlyphCell(false, PointGlyphBase, e.point, kReportTextFont, glyph_font, FontManager().GetPointColor(e.point),
                   left + (ReportStyleSwitches().GlyphsOn ? 0.19f : 0.21f));
    }
  }
  EndReport();
}

}  // namespace hy
