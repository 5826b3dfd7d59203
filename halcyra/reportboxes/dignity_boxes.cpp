// The dignity boxes of a chart page (essential dignities, house cusps and almutens, mutual
// receptions, hyleg, the almuten scores of a scheme file) and the planetary day and hour box, over
// the scheme-driven dignity engine.
#include "halcyra/reportboxes/report_boxes.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "halcyra/program/program_tables.h"
#include "halcyra/program/rays_table.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/reportboxes/box_layout.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/reports/dignity_engine.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

using namespace box_layout;

namespace {

// Displayed in the program's displayed-point selection, in the chart's coordinates.
bool IsDisplayed(const ChartSlot& slot, int p) {
  const int column = slot.Record.Coordinates == 2 ? 2 : 1;
  return PointSelections().DisplayedPoints.IsSelected(p, column);
}

int CountDisplayed(const ChartSlot& slot) {
  int n = 0;
  for (int i = 1; i <= 50; ++i) {
    const int p = MapPointIndex(i);
    if (IsValidPointNumber(p) && p <= 50 && IsDisplayed(slot, p)) ++n;
  }
  return n;
}

}  // namespace

void DrawEssentialDignitiesBox(int slot, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot)) return;
  const ChartSlot& chart = ChartTable(slot);
  const int blocks = std::max<int>(1, object.HorzBlocks());
  const int title = TitleTable(1);
  const float w[17] = {5, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 5, 3};
  int a[17], r[17];
  for (int k = 1; k <= 17; ++k) {
    a[k - 1] = k == 1 ? 2 : (k % 2 == 0) ? 1 : 0;
    r[k - 1] = (k == 1 || (k % 2 == 1)) ? 1 : 0;
  }
  const BlockColumns cols(17, blocks, w, a, r);
  // A heading over each pair of columns: its right edge is that of the pair's second column.
  const int heading = BeginReportTable(9 * blocks, 0);
  for (int b = 0; b < blocks; ++b)
    for (int i = 1; i <= 9; ++i) {
      const std::size_t data = static_cast<std::size_t>(b * 17 + (i == 1 ? 1 : 2 * i - 1));
      SetTableColumn(heading, b * 9 + i, cols.width[data], 2, cols.rule[data]);
    }
  const int data = BeginReportTable(17 * blocks, 0);
  cols.Set(data, 17 * blocks);
  const BoxFonts f = CatalogueFonts();
  AlmutenScheme scheme;
  if (!ReadFirstScheme(AlmutenSchemePath(object.GenericFile(), "essdig.alm"), scheme)) return;
  std::string title_text = AsciiUpper(scheme.SchemeDescription);
  if (title_text.empty()) title_text = "ESSENTIAL DIGNITIES";
  AddTableCell(title, 1, 1, ChartLabel(title_text, "", page_chart_count, object), f.text, 0);
  const char* heads[9] = {"Pt", "Ruler", "Exalt", "Trip", "Term", "Face", "Detri", "Fall", "Score"};
  for (int b = 0; b < blocks; ++b)
    for (int i = 1; i <= 9; ++i) AddTableCell(heading, 2, static_cast<float>(b * 9 + i), heads[i - 1], f.text, 0);
  SetTableValue(2, 1);
  const int rows_per_block = static_cast<int>(std::floor(CountDisplayed(chart) / static_cast<double>(blocks) - 0.01)) + 1 + 2;
  ReportTableData().RowsPerBlock = rows_per_block;
  AlmutenResult table;
  CalcAlmutens(chart, scheme, table, slot, 7);
  int row = 2, block = 0;
  for (int i = 1; i <= 50; ++i) {
    const int p = MapPointIndex(i);
    if (!IsValidPointNumber(p) || p > 50 || !IsDisplayed(chart, p)) continue;
    if (++row > rows_per_block) {
      ++block;
      row = 3;
      if (block >= blocks) break;
    }
    const int base = block * 17;
    const auto& entry = table.Dignitaries[static_cast<std::size_t>(p)];
    const auto& mark = table.Marks[static_cast<std::size_t>(p)];
    AddTableCell(data, row, static_cast<float>(base + 1), Glyphs().Point(p), f.bold_glyph, PointColour(p));
    for (int k = 2; k <= 15; ++k) {
      int kind = k % 2 == 0 ? k / 2 : (k - 1) / 2;
      if (kind > 3) kind += 2;
      const int who = entry[static_cast<std::size_t>(kind)];
      if (k % 2 == 0) {
        if (who < 1) AddTableCell(data, row, static_cast<float>(base + k), "--", f.glyph, 0);
        else AddTableCell(data, row, static_cast<float>(base + k), Glyphs().Point(who), f.glyph, PointColour(who));
      } else if (mark[static_cast<std::size_t>(kind)] != '\0') {
        AddTableCell(data, row, static_cast<float>(base + k), std::string(1, mark[static_cast<std::size_t>(kind)]), f.glyph, 0);
      }
    }
    const int score = table.Scores[static_cast<std::size_t>(p)];
    char text[16];
    std::snprintf(text, sizeof text, "%+d", score);
    AddTableCell(data, row, static_cast<float>(base + 16), score == -99 ? std::string("--") : std::string(text), f.glyph, 0);
    if (mark[10] != '\0') AddTableCell(data, row, static_cast<float>(base + 17), std::string(1, mark[10]), f.glyph, 0);
  }
}

void DrawHouseAlmutensBox(int slot, const PageObject& object) {
  if (!IsValidSlot(slot)) return;
  const ChartSlot& chart = ChartTable(slot);
  const int type = object.POClass() ? object.POClass()->ObjectType() : 14;
  const int blocks = std::max<int>(1, object.HorzBlocks());
  const float w[2] = {4, type == 14 ? 9.0f : 5.0f};
  const int a[2] = {2, 2}, r[2] = {1, 2};
  const BlockColumns cols(2, blocks, w, a, r);
  const int heading = BeginReportTable(2 * blocks, 0);
  cols.Set(heading, 2 * blocks);
  const int data = CloneReportTable(heading);
  const BoxFonts f = CatalogueFonts();
  for (int b = 0; b < blocks; ++b) {
    AddTableCell(heading, 1, static_cast<float>(2 * b + 1), "Hs", f.text, 0);
    AddTableCell(heading, 1, static_cast<float>(2 * b + 2), type == 14 ? "Long." : "Alm.", f.text, 0);
  }
  SetTableValue(1, 1);
  const int rows_per_block = static_cast<int>(std::floor(12.0 / blocks - 0.01)) + 1 + 1;
  ReportTableData().RowsPerBlock = rows_per_block;
  // The house almutens' scheme: a missing "house.alm" is reported and leaves the heading row alone.
  AlmutenScheme scheme;
  if (type == 15 && !ReadFirstScheme(AlmutenSchemePath(object.GenericFile(), "house.alm"), scheme)) return;
  int row = 1, block = 0;
  for (int h = 1; h <= 12; ++h) {
    if (++row > rows_per_block) {
      ++block;
      row = 2;
    }
    const float c = static_cast<float>(2 * block + 1);
    AddTableCell(data, row, c, std::to_string(h), f.text, 0);
    const double cusp = chart.Cusps[static_cast<std::size_t>(h)];
    if (type == 14) {
      AddLongitudeCell(data, row, static_cast<int>(c) + 1, cusp, false, true, f.text, "");
      continue;
    }
    const std::vector<int> winners = CalcDignityScores(chart, cusp, scheme);
    if (winners.empty()) continue;
    if (winners.size() < 2) {
      AddTableCell(data, row, c + 1, Glyphs().Point(winners[0]), f.glyph, PointColour(winners[0]));
    } else {
      // A tie: the first two almutens side by side.
      AddTableCell(data, row, c + 1, Glyphs().Point(winners[0]) + "    ", f.glyph, PointColour(winners[0]));
      AddTableCell(data, row, c + 1, "    " + Glyphs().Point(winners[1]), f.glyph, PointColour(winners[1]));
    }
  }
}

void DrawMutualReceptionsBox(int slot, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot)) return;
  const ChartSlot& chart = ChartTable(slot);
  const int title = TitleTable(0);
  const int data = BeginReportTable(3, 0);
  SetTableColumn(data, 1, 0.2f, 2, 0);
  SetTableColumn(data, 2, 0.35f, 2, 0);
  SetTableColumn(data, 3, 1.0f, 0, 0);
  const BoxFonts f = CatalogueFonts();
  AlmutenScheme scheme;
  if (!ReadFirstScheme(AlmutenSchemePath(object.GenericFile(), "essdig.alm"), scheme)) return;
  AddTableCell(title, 1, 1, ChartLabel("MUT. RECEPTIONS", "", page_chart_count, object), f.text, 0);
  AlmutenResult table;
  CalcAlmutens(chart, scheme, table, slot, 7);
  auto K = [](int n) { return n <= 3 ? n : n + 2; };
  struct Reception {
    int p, q, x, y;
  };
  std::vector<Reception> found;
  for (int x = 1; x <= 5 && found.size() < 20; ++x)
    for (int y = x; y <= 5 && found.size() < 20; ++y)
      for (int p = 1; p <= 50 && found.size() < 20; ++p) {
        if (!IsDisplayed(chart, p)) continue;
        const int q = table.Dignitaries[static_cast<std::size_t>(p)][static_cast<std::size_t>(K(x))];
        if (q < 1 || q > 50 || q == p || !IsDisplayed(chart, q)) continue;
        if (table.Dignitaries[static_cast<std::size_t>(q)][static_cast<std::size_t>(K(y))] != p) continue;
        if (x == y && q < p) continue;  // recorded already from q
        found.push_back({p, q, x, y});
      }
  if (object.TextLines() > 0 && static_cast<int>(found.size()) > object.TextLines())
    found.resize(static_cast<std::size_t>(object.TextLines()));
  const char* names[6] = {"", "Ruler", "Exalt", "Trip", "Term", "Face"};
  int row = 1;
  for (const Reception& r : found) {
    ++row;
    AddTableCell(data, row, 1, Glyphs().Point(r.p), f.glyph, PointColour(r.p));
    AddTableCell(data, row, 2, Glyphs().Point(r.q), f.glyph, PointColour(r.q));
    AddTableCell(data, row, 3, std::string(names[r.x]) + "-" + names[r.y], f.text, 0);
  }
}

int DrawDignityScoresBox(int slot, int page_chart_count, const PageObject& object, bool count_only) {
  if (!IsValidSlot(slot)) return 0;
  const ChartSlot& chart = ChartTable(slot);
  std::vector<AlmutenScheme> schemes;
  // A missing "general.alm" is reported; the box stays empty rather than creating the file.
  if (!ReadAlmutenSchemeFile(AlmutenSchemePath(object.GenericFile(), "general.alm"), schemes)) return 0;
  // The ranking fills one block of eight columns: the label and seven points.
  const float w[8] = {10, 5, 5, 5, 5, 5, 5, 5};
  const int a[8] = {0, 2, 2, 2, 2, 2, 2, 2}, r[8] = {2, 1, 1, 1, 1, 1, 1, 1};
  const BlockColumns cols(8, 1, w, a, r);
  const int title = TitleTable(1);
  const BoxFonts f = CatalogueFonts();
  int row = 0;
  if (object.TitleOn() && !count_only) {
    AddTableCell(title, ++row, 1, ChartLabel("DIGNITY/ALMUTEN SCORES", "", page_chart_count, object), f.text, 0);
    SetTableValue(row, 1);
  }
  const int data = BeginReportTable(8, 0);
  cols.Set(data, 8);
  int lines = 0;
  for (AlmutenScheme& scheme : schemes) {
    AlmutenResult result;
    if (!CalcAlmutens(chart, scheme, result, slot, 7) || result.Ranking.empty() || result.Ranking[0] < 1) continue;
    lines += 3;
    if (count_only) continue;
    AddTableCell(title, ++row, 1, scheme.SchemeDescription, f.text, 0);
    AddTableCell(data, ++row, 1, "Planet", f.text, 0);
    const int points_row = row;
    AddTableCell(data, ++row, 1, "Score", f.text, 0);
    SetTableValue(row, 1);
    for (std::size_t i = 0; i < result.Ranking.size() && i < 7; ++i) {
      // Seven points in their ranking order, those the scheme gave nothing with their 0 too.
      const int p = result.Ranking[i];
      if (p < 1) break;
      const float c = static_cast<float>(i + 2);
      AddTableCell(data, points_row, c, Glyphs().Point(p), f.bold_glyph, PointColour(p));
      AddTableCell(data, row, c, std::to_string(result.Scores[static_cast<std::size_t>(p)]), f.text, 0);
    }
  }
  return lines;
}

void DrawHylegBox(int slot, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot)) return;
  const int title = TitleTable(1);
  const int data = BeginReportTable(3, 0);
  SetTableColumn(data, 1, 0.375f, 0, 1);
  SetTableColumn(data, 2, 0.75f, 0, 0);
  SetTableColumn(data, 3, 1.0f, 0, 0);
  const BoxFonts f = CatalogueFonts();
  AddTableCell(title, 1, 1, ChartLabel("HYLEG", "", page_chart_count, object), f.text, 0);
  // Rows 2..4: methods 0, 1 and 2 of the hyleg schemes (method 2 with its night scheme).
  const std::array<AlmutenScheme, 4> schemes = ReadHylegSchemes();
  for (int m = 0; m <= 2; ++m) {
    const int row = m + 2;
    const HylegResult h = CalcHylegCandidates(ChartTable(slot), m, schemes[static_cast<std::size_t>(m)], schemes[3]);
    AddTableCell(data, row, 1, h.MethodName, f.text, 0);
    AddTableCell(data, row, 2, h.Code ? h.Name : std::string("None"), f.text, 0);
    if (h.Code) AddLongitudeCell(data, row, 3, h.Position, false, true, f.text, " ");
    SetTableValue(row, 1);
  }
}

void GetCycle36Data(int year, int& cycle_ruler, int& year_ruler) {
  // The seven planets rule 36-year cycles in turn in the Chaldean order from Saturn, the first
  // cycle beginning with the year 1; inside a cycle the years follow the same order, the first year
  // ruled by the cycle's own planet. The count runs on through negative years without a gap.
  static const int kChaldeanFromSaturn[7] = {kSaturn, kJupiter, kMars, kSun, kVenus, kMercury, kMoon};
  const long long from_start = static_cast<long long>(year) - 1;
  const long long cycle = from_start >= 0 ? from_start / 36 : -((-from_start + 35) / 36);
  const long long in_cycle = from_start - cycle * 36;
  const int first = static_cast<int>(((cycle % 7) + 7) % 7);
  cycle_ruler = kChaldeanFromSaturn[first];
  year_ruler = kChaldeanFromSaturn[(first + in_cycle) % 7];
}

void DrawPlanetaryPeriodsBox(int slot, const PageObject& object, bool cycle36) {
  (void)object;
  if (!IsValidSlot(slot)) return;
  const int periods = BeginReportTable(4, 0);
  SetTableColumn(periods, 1, 0.38f, 1, 0);
  SetTableColumn(periods, 2, 0.5f, 2, 0);
  SetTableColumn(periods, 3, 0.88f, 1, 0);
  SetTableColumn(periods, 4, 1.0f, 2, 0);
  const int line = BeginReportTable(1, 0);
  SetTableColumn(line, 1, 1.0f, 2, 0);
  const int change = BeginReportTable(3, 0);
  SetTableColumn(change, 1, 0.43f, 1, 0);
  SetTableColumn(change, 2, 0.55f, 2, 0);
  SetTableColumn(change, 3, 1.0f, 0, 0);
  const PlanetaryHour ph = CalcPlanetaryHour(ChartTable(slot));
  const BoxFonts f = CatalogueFonts();
  int row = 0;
  if (cycle36) {
    // The astronomical year begins with the Sun's ingress into Aries: a chart before June with the
    // Sun still in the second half of the zodiac belongs to the year before.
    const ChartSlot& chart = ChartTable(slot);
    std::int16_t y = 0, month = 0, day = 0;
    GetDate(chart.Record.Details.Moment, y, month, day);
    int year = y;
    if (month < 6 && chart.Longitude[kSun] >= 180.0) --year;
    int cycle_ruler = 0, year_ruler = 0;
    GetCycle36Data(year, cycle_ruler, year_ruler);
    ++row;
    AddTableCell(periods, row, 1, "36Yr of", f.text, 0);
    AddTableCell(periods, row, 2, Glyphs().Point(cycle_ruler), f.bold_glyph, PointColour(cycle_ruler));
    AddTableCell(periods, row, 3, "Year of", f.text, 0);
    AddTableCell(periods, row, 4, Glyphs().Point(year_ruler), f.bold_glyph, PointColour(year_ruler));
    SetTableValue(row, 1);
  }
  if (ph.DayRuler > 0) {
    ++row;
    AddTableCell(periods, row, 1, "Day of", f.text, 0);
    AddTableCell(periods, row, 2, Glyphs().Point(ph.DayRuler), f.bold_glyph, PointColour(ph.DayRuler));
    AddTableCell(periods, row, 3, "Hour of", f.text, 0);
    AddTableCell(periods, row, 4, Glyphs().Point(ph.HourRuler), f.bold_glyph, PointColour(ph.HourRuler));
    SetTableValue(row, 1);
    const int n = ph.Hour;
    const std::string ordinal = n <= 11 ? OrdinalText(n + 1) + " Hour of Day" : OrdinalText(n - 11) + " Hour of Night";
    AddTableCell(line, ++row, 1, ordinal, f.text, 0);
    SetTableValue(row, 1);
    static const int kChaldean[7] = {3, 6, 5, 1, 9, 8, 7};
    int k = 1;
    for (int i = 0; i < 7; ++i)
      if (kChaldean[i] == ph.HourRuler) k = i + 1;
    const int previous = kChaldean[(k + 5) % 7];
    const int next = kChaldean[k % 7];
    AddTableCell(change, ++row, 1, "Last Hr", f.text, 0);
    AddTableCell(change, row, 2, Glyphs().Point(previous), f.glyph, PointColour(previous));
    AddTableCell(change, row, 3, "-" + std::to_string(ph.MinutesElapsed) + " mins", f.text, 0);
    AddTableCell(change, ++row, 1, "Next Hr", f.text, 0);
    AddTableCell(change, row, 2, Glyphs().Point(next), f.glyph, PointColour(next));
    AddTableCell(change, row, 3, "+" + std::to_string(ph.MinutesRemaining) + " mins", f.text, 0);
  } else {
    for (const char* text : {"No Planetary Day", "- Sun does not", "cross horizon"}) AddTableCell(line, ++row, 1, text, f.text, 0);
  }
}

bool CalcPlanetaryHourTable(int slot, int& day_ruler, std::array<int, 24>& rulers, std::array<float, 24>& starts) {
  if (!IsValidSlot(slot)) return false;
  const ChartSlot& s = ChartTable(slot);
  const double jd = s.JulianDayET - s.DeltaTHours / 24.0;
  const double zone = s.Record.Details.Zone.ZoneHours;
  int w = static_cast<int>(std::floor(jd - zone / 24.0 + 1.5)) % 7;
  const double h = Norm180(s.RAMC - s.RightAscension[3]);
  const double x = TanD(s.Record.Details.Latitude) * TanD(s.Declination[3]);
  if (std::fabs(x) > 1) return false;  // the Sun neither rises nor sets
  const double ad = std::atan2(x, std::sqrt(1 - x * x)) * 180.0 / M_PI;
  const double sda = ad + 90.0, sna = 180.0 - sda;
  // Before sunrise the planetary day is still the previous one.
  const bool below = !(-sda < h && h <= sda);
  if (below && FMod(jd - zone / 24.0 + 0.5, 1.0) < 0.5) w = (w + 6) % 7;
  static const int kDayRulers[7] = {3, 1, 7, 5, 8, 6, 9};
  static const int kFirstPosition[7] = {0, 3, 6, 2, 5, 1, 4};
  static const int kChaldean[7] = {3, 6, 5, 1, 9, 8, 7};
  day_ruler = kDayRulers[w];
  const int d = kFirstPosition[w];
  const DateTimeRecord& m = s.Record.Details.Moment;
  const double t = m.Hour + m.Minute / 60.0 + m.Second / 3600.0;
  const double sunrise = FMod(t - FMod(sda + h, 360.0) / 15.0, 24.0);
  const double sunset = FMod(2 * sda / 15.0 + sunrise, 24.0);
  for (int i = 0; i < 24; ++i) {
    rulers[static_cast<std::size_t>(i)] = kChaldean[(d + i) % 7];
    starts[static_cast<std::size_t>(i)] = static_cast<float>(
        i <= 11 ? FMod(2 * sda / 180.0 * i + sunrise, 24.0) : FMod(2 * sna / 180.0 * (i - 12) + sunset, 24.0));
  }
  return true;
}

void DrawPlanetHoursBox(int slot, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot)) return;
  const int title = TitleTable(1);
  const int blocks = std::max<int>(1, object.HorzBlocks());
  const float w[3] = {11, 5, 5};
  const int a[3] = {2, 2, 2}, r[3] = {1, 1, 2};
  const BlockColumns cols(3, blocks, w, a, r);
  const int data = BeginReportTable(3 * blocks, 0);
  cols.Set(data, 3 * blocks);
  const BoxFonts f = CatalogueFonts();
  AddTableCell(title, 1, 1, ChartLabel("PLANET HOURS", "", page_chart_count, object), f.text, 0);
  for (int b = 0; b < blocks; ++b) {
    AddTableCell(data, 2, static_cast<float>(3 * b + 1), "Time", f.text, 0);
    AddTableCell(data, 2, static_cast<float>(3 * b + 2), "Hr", f.text, 0);
    AddTableCell(data, 2, static_cast<float>(3 * b + 3), "Dy", f.text, 0);
  }
  SetTableValue(2, 1);
  const int n = object.POClass() ? object.POClass()->DefaultTextLines() : 24;
  const int rows_per_block = static_cast<int>(std::floor(n / static_cast<double>(blocks) - 0.01)) + 1 + 2;
  ReportTableData().RowsPerBlock = rows_per_block;
  int day_ruler = 0;
  std::array<int, 24> rulers{};
  std::array<float, 24> starts{};
  if (!CalcPlanetaryHourTable(slot, day_ruler, rulers, starts)) {
    // No sunrise or sunset that day: no hours to list.
    AddTableCell(data, 3, 1, "No Planetary Day", f.text, 0);
    return;
  }
  int row = 2, block = 0;
  for (int i = 1; i <= std::min(n, 24); ++i) {
    if (++row > rows_per_block) {
      ++block;
      row = 3;
      if (block >= blocks) break;
    }
    const double start = starts[static_cast<std::size_t>(i - 1)];
    int hours = static_cast<int>(std::floor(start));
    int minutes = static_cast<int>(std::lround((start - hours) * 60.0));
    if (minutes == 60) minutes = 0, hours = (hours + 1) % 24;
    const float c = static_cast<float>(3 * block);
    AddTableCell(data, row, c + 1, FormatTime(hours, minutes, 0, false, false, false), f.glyph, 0);
    const int ruler = rulers[static_cast<std::size_t>(i - 1)];
    AddTableCell(data, row, c + 2, Glyphs().Point(ruler), f.bold_glyph, PointColour(ruler));
    AddTableCell(data, row, c + 3, Glyphs().Point(day_ruler), f.bold_glyph, PointColour(day_ruler));
  }
}

void DrawElementsModesBox(int slot, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot)) return;
  const ChartSlot& chart = ChartTable(slot);
  const int type = object.POClass() ? object.POClass()->ObjectType() : 21;
  const bool graph = type >= 24;
  const int kind = (type - 21) % 3;  // 0 elements, 1 modes, 2 rays
  const ProgramTablesRecord& tables = ProgramTables();
  const RaysTableRecord& rays = RaysTable();
  const std::vector<std::string>& names = kind == 0 ? tables.ElementNames : kind == 1 ? tables.ModeNames : tables.RayNames;
  const int n = kind == 0 ? 4 : kind == 1 ? 3 : 7;
  std::string heading = kind == 0 ? (type == 21 ? "ELEM" : "ELEMENTS") : kind == 1 ? "MODES" : "RAYS";
  const bool weighted = object.Weighted();
  if (weighted) {
    LoadWeightsFile();
    heading += "*";
  }
  std::vector<int> count(static_cast<std::size_t>(n) + 1, 0);
  for (int p = 1; p <= NumPoints(); ++p) {
    if (!IsDisplayed(chart, p) || chart.Longitude[static_cast<std::size_t>(p)] < 0) continue;
    const int w = weighted ? RulershipTables().PointWeights[static_cast<std::size_t>(p - 1)] : 1;
    const int sign = SignOfLongitude(chart.Longitude[static_cast<std::size_t>(p)]);
    if (kind == 0) {
      count[static_cast<std::size_t>((sign - 1) % 4 + 1)] += w;
    } else if (kind == 1) {
      count[static_cast<std::size_t>((sign - 1) % 3 + 1)] += w;
    } else {
      const std::size_t si = static_cast<std::size_t>(sign - 1);
      const int rays_of_sign = std::clamp(rays.SignRayCount[si], 0, 3);
      auto add = [&](int k) {
        const int ray = rays.SignRays[si][static_cast<std::size_t>(k)];
        if (ray < 1 || ray > 7) return;
        int& c = count[static_cast<std::size_t>(ray)];
        c = static_cast<int>(std::nearbyint(w * rays.SignRayRatios[si][static_cast<std::size_t>(k)] + c));
      };
      for (int k = 1; k < rays_of_sign; ++k) add(k);
      if (rays_of_sign >= 1) add(0);
    }
  }
  int most = 1;
  for (int i = 1; i <= n; ++i) most = std::max(most, count[static_cast<std::size_t>(i)]);
  auto name_of = [&](int i) {
    return static_cast<std::size_t>(i - 1) < names.size() ? TrimBlanks(names[static_cast<std::size_t>(i - 1)]) : std::to_string(i);
  };
  std::size_t longest = 0;
  for (int i = 1; i <= n; ++i) longest = std::max(longest, name_of(i).size());
  const int blocks = std::max<int>(1, object.HorzBlocks());
  const float w[2] = {static_cast<float>(longest + 1), graph ? 10.0f : 3.0f};
  const int a[2] = {2, 2}, r[2] = {1, 2};
  const BlockColumns cols(2, blocks, w, a, r);
  const BoxFonts f = CatalogueFonts();
  const int t = object.TitleOn() ? 1 : 0;
  if (t) {
    const int title = TitleTable(1);
    AddTableCell(title, 1, 1, ChartLabel(heading, "", page_chart_count, object), f.text, 0);
  }
  const int data = BeginReportTable(2 * blocks, 0);
  cols.Set(data, 2 * blocks);
  const int rows_per_block = t + static_cast<int>(std::floor(n / static_cast<double>(blocks) - 0.01)) + 1;
  ReportTableData().RowsPerBlock = rows_per_block;
  const std::uint32_t kBars[4] = {0x0000FF, 0x00FF00, 0xFFFF00, 0xFF0000};  // red, green, cyan, blue
  int row = t, block = 0;
  for (int i = 1; i <= n; ++i) {
    if (++row > rows_per_block) {
      ++block;
      row = t + 1;
    }
    AddTableCell(data, row, static_cast<float>(2 * block + 1), name_of(i), f.text, 0);
    if (!graph) {
      AddTableCell(data, row, static_cast<float>(2 * block + 2), std::to_string(count[static_cast<std::size_t>(i)]), f.text, 0);
      continue;
    }
    // The bar's row needs a cell of its own to exist; the bar is drawn over it.
    AddTableCell(data, row, static_cast<float>(2 * block + 2), "", f.text, 0);
    const std::uint32_t colour = kind == 2 ? rays.RayColours[static_cast<std::size_t>(i)] : kBars[i - 1];
    AddCellShape(1, row, 2 * block + 2, colour, static_cast<float>(count[static_cast<std::size_t>(i)]) / most);
  }
}

void DrawPlanetarySectBox(int slot, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot)) return;
  const ChartSlot& chart = ChartTable(slot);
  const int title = TitleTable(1);
  const int data = BeginReportTable(7, 0);
  const float edges[7] = {0.125f, 0.125f, 0.25f, 0.38f, 0.51f, 0.64f, 1.0f};
  const int aligns[7] = {1, 2, 0, 2, 2, 2, 2};
  const int rules[7] = {0, 0, 2, 1, 1, 1, 1};
  for (int c = 1; c <= 7; ++c) SetTableColumn(data, c, edges[c - 1], aligns[c - 1], rules[c - 1]);
  const BoxFonts f = CatalogueFonts();
  AddTableCell(title, 1, 1, ChartLabel("PLANETARY SECT", "", page_chart_count, object), f.text, 0);
  const char* heads[7] = {nullptr, "Planet", nullptr, "Cht", "Plc", "Sgn", "Condition"};
  for (int c = 1; c <= 7; ++c)
    if (heads[c - 1]) AddTableCell(data, 2, static_cast<float>(c), heads[c - 1], f.text, 0);
  SetTableValue(2, 1);
  auto lon = [&](int p) { return chart.Longitude[static_cast<std::size_t>(p)]; };
  const double sun = lon(3), asc = lon(22);
  const bool day = FMod(sun - asc, 360.0) > 180.0;
  auto letter = [](bool diurnal) { return std::string(diurnal ? "D" : "N"); };
  constexpr std::uint32_t kBlue = 0xFF0000, kRed = 0x0000FF;
  const int planets[7] = {3, 1, 5, 6, 7, 8, 9};
  int row = 2;
  for (int p : planets) {
    bool own = p == 3 || p == 8 || p == 9;
    if (p == 5) own = FMod(lon(5) - sun + 180.0, 360.0) - 180.0 <= 0;  // Mercury rising before the Sun
    const bool above = FMod(lon(p) - asc, 360.0) > 180.0;
    const bool placement = p == 3 ? day : above == day;
    const bool sign = SignOfLongitude(lon(p)) % 2 == 1;
    ++row;
    AddTableCell(data, row, 1, Glyphs().Point(p), f.bold_glyph, PointColour(p));
    AddTableCell(data, row, 3, letter(own), f.text, 0);
    const bool tests[3] = {day, placement, sign};
    for (int k = 0; k < 3; ++k) AddTableCell(data, row, static_cast<float>(4 + k), letter(tests[k]), f.text, tests[k] == own ? kBlue : kRed);
    if (day == own && placement == own && sign == own) AddTableCell(data, row, 7, "In Hayz", f.text, kBlue);
    else if (day != own && placement != own && sign != own) AddTableCell(data, row, 7, "Ex Cond", f.text, kRed);
  }
  AddTableCell(title, row + 1, 1, "D=Diurnal, N=Nocturnal", f.text, 0);
}

void DrawSignListBox(int, const PageObject& object) {
  const int blocks = std::max<int>(1, object.HorzBlocks());
  const float w[2] = {4, 12};
  const int a[2] = {2, 0}, r[2] = {1, 2};
  const BlockColumns cols(2, blocks, w, a, r);
  const int heading = BeginReportTable(2 * blocks, 0);
  for (int c = 1; c <= 2 * blocks; ++c)
    SetTableColumn(heading, c, cols.width[static_cast<std::size_t>(c)], 2, cols.rule[static_cast<std::size_t>(c)]);
  const int data = CloneReportTable(heading);
  for (int b = 0; b < blocks; ++b)
    SetTableColumn(data, 2 * b + 2, cols.width[static_cast<std::size_t>(2 * b + 2)], 0, cols.rule[static_cast<std::size_t>(2 * b + 2)]);
  FontManagerClass& fm = FontManager();
  const int text = fm.CatalogFont("", 9, false, false);
  const int glyph = fm.CatalogFont(FontManagerClass::StdTTFont(), 9, true, false);
  for (int b = 0; b < blocks; ++b) {
    AddTableCell(heading, 1, static_cast<float>(2 * b + 1), "Sg", text, 0);
    AddTableCell(heading, 1, static_cast<float>(2 * b + 2), "Name", text, 0);
  }
  SetTableValue(1, 1);
  const int rows_per_block = static_cast<int>(std::floor(12.0 / blocks - 0.01)) + 1 + 1;
  ReportTableData().RowsPerBlock = rows_per_block;
  int row = 1, block = 0;
  for (int s = 1; s <= 12; ++s) {
    if (++row > rows_per_block) {
      ++block;
      row = 2;
    }
    const std::uint32_t colour = ColourTables().SignColours[static_cast<std::size_t>(s)];
    AddTableCell(data, row, static_cast<float>(2 * block + 1), Glyphs().Sign(s), glyph, colour);
    AddTableCell(data, row, static_cast<float>(2 * block + 2), " " + TrimBlanks(SignNames()[static_cast<std::size_t>(s - 1)]), text, colour);
  }
}

}  // namespace hy
