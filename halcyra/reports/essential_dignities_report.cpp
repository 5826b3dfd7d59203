// Report 3, "Essential Dignities": planetary day and hour, the almutens of the houses, the table of
// each point's dignities with its score, and the hyleg.
#include <array>
#include <cstdio>
#include <string>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/reports/dignity_engine.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_headers.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/reports/rulerships_report.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

void Text(bool new_row, const std::string& t, float x) { AddReportLine(new_row, t, kReportTextFont, 0, x); }

void Glyph(bool new_row, int p, float x) {
  AddGlyphCell(new_row, PointGlyphBase, p, kReportTextFont, ReportGlyphFont(), FontManager().GetPointColor(p), x);
}

}  // namespace

std::string ScoreText(int score) {
  if (score == -99) return "--";
  char buf[16];
  if (score == 0) return "0";
  std::snprintf(buf, sizeof buf, "%+d", score);
  return buf;
}

void EssentialDignitiesReport() {
  const ReportState& r = Reports();
  InitReportFonts();
  Text(true, "*** ESSENTIAL DIGNITIES REPORT ***", 0.01f);
  const bool two = r.SecondChart >= 1;
  for (int c = 1; c <= (two ? 2 : 1); ++c) {
    const int slot_number = c == 1 ? CurrentChart() : r.SecondChart;
    const ChartSlot& slot = ChartTable(slot_number);
    CloseReportLine();
    if (two) Text(true, c == 1 ? "CHART A" : "CHART B", 0.01f);
    ReportChartHeader(slot_number, false);
    CloseReportLine();

    if (!IsDerivedPositionChart(slot_number)) {
      const PlanetaryHour ph = CalcPlanetaryHour(slot);
      if (ph.DayRuler >= 1) {
        Text(true, "Day of ", 0.01f);
        Glyph(false, ph.DayRuler, -1.0f);
        Text(false, "Hour of ", 0.34f);
        Glyph(false, ph.HourRuler, -1.0f);
        const bool night = ph.Hour >= 12;
        Text(false, OrdinalText(night ? ph.Hour - 11 : ph.Hour + 1) + " Hour of " + (night ? "Night" : "Day"), 0.67f);
      } else {
        Text(true, "No Planetary Day or Hour (Sun does not cross horizon)", 0.01f);
      }
      CloseReportLine();
    }

    Text(true, "Almutens of Houses ", 0.01f);
    for (int h = 1; h <= 12; ++h) {
      const std::vector<int> almutens = HouseAlmutensOf(slot, slot.Cusps[h]);
      const float x = 0.01f + static_cast<float>((h - 1) % 4) / 4.0f;
      Text((h - 1) % 4 == 0, std::to_string(h) + ". ", x);
      for (int p : almutens) Glyph(false, p, -1.0f);
    }

    // The essential dignities by the program's "essdig.alm" scheme, every point in its own place.
    AlmutenResult table;
    AlmutenScheme essential;
    if (ReadFirstScheme(FolderPath(kFolderProgram) + "essdig.alm", essential)) CalcAlmutens(slot, essential, table);
    CloseReportLine();
    const char* heads[] = {"Pnt", "Ruler", "Exalt", "Trip", "Term", "Face", "Detri", "Fall", "Score"};
    const float xs[] = {0.02f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    for (int k = 0; k < 9; ++k) Text(k == 0, heads[k], xs[k]);
    constexpr int kEntries[9] = {0, 1, 2, 3, 6, 7, 8, 9, 10};
    for (int i = 1; i <= 50; ++i) {
      const int p = MapPointIndex(i);
      if (!IsValidPointNumber(p) || p > 50 || !r.ReportPointSel[c][p]) continue;
      Glyph(true, p, 0.02f);
      for (int col = 1; col <= 8; ++col) {
        const int e = kEntries[col];
        const int v = e == 10 ? table.Scores[static_cast<std::size_t>(p)]
                              : table.Dignitaries[static_cast<std::size_t>(p)][static_cast<std::size_t>(e)];
        const float x = 0.1f * static_cast<float>(col);
        if (col == 8) {
          Text(false, ScoreText(v), x);
        } else if (v == 0) {
          Text(false, "--", x);
          continue;
        } else {
          Glyph(false, v, x);
        }
        const char mark = table.Marks[static_cast<std::size_t>(p)][static_cast<std::size_t>(e)];
        if (mark != '\0' && v != -99) Text(false, std::string(1, mark), -1.0f);
      }
    }

    CloseReportLine();
    // The hyleg by each of the three methods of the hyleg schemes (method 2 with its night scheme).
    const std::array<AlmutenScheme, 4> schemes = ReadHylegSchemes();
    for (int m = 0; m <= 2; ++m) {
      const HylegResult hyleg =
          CalcHylegCandidates(slot, m, schemes[static_cast<std::size_t>(m)], schemes[3]);
      Text(true, "Hyleg (" + hyleg.MethodName + "):  ", 0.01f);
      Text(false, "   " + (hyleg.Code ? hyleg.Name + " " : std::string("None")), 0.36f);
      if (hyleg.Code != 0)
        AddPointPositionCells(false, hyleg.Position, true, "", kReportTextFont, ReportGlyphFont(), -1.0f);
    }
  }
  EndReport();
}

}  // namespace hy
