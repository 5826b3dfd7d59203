#include "halcyra/reportboxes/report_boxes.h"
#include "halcyra/reportboxes/extra_list_boxes.h"
#include "halcyra/reportboxes/extra_points_box.h"
#include "halcyra/reportboxes/points_list_box.h"
#include "halcyra/reportboxes/graph_boxes.h"
#include "halcyra/reportboxes/square_chart.h"

#include <QPainter>

#include <cstring>
#include <vector>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/rect_class.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/reportboxes/report_table_render.h"
#include "halcyra/reports/temperaments.h"
#include "halcyra/reports/zodiacal_releasing.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

constexpr std::uint32_t kRed = 0x0000FF;  // red in the low byte

std::string PlaceText(const ChartDetails& d) {
  std::string place = TrimBlanks(d.Place);
  const std::string country = TrimBlanks(d.Country);
  if (!country.empty()) place += (place.empty() ? "" : ", ") + country;
  return place;
}

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == sep) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

int ToInt(const std::string& text) {
  try {
    return std::stoi(TrimBlanks(text));
  } catch (...) {
    return 0;
  }
}

}  // namespace

// ---- Chart data box ----

void FormatChartDataLines(int slot, std::string (&lines)[13]) {
  for (std::string& l : lines) l.clear();
  if (!IsValidSlot(slot)) return;
  const ChartSlot& s = ChartTable(slot);
  const ChartRecord& r = s.Record;
  const ChartDetails& d = r.Details;
  int n = 1;
  lines[1] = ChartNameText(slot);
  // The box heads its chart with a name: one without (a chart made without one) is named by its kind
  // and date, so that no chart of a page stands there unnamed.
  if (TrimBlanks(lines[1]).empty()) lines[1] = TrimBlanks(ChartTypeText(r)) + " of " + DateText(d.Moment, d.CalendarFlag);
  const std::string own = TrimBlanks(ChartOwnNameText(slot));
  if (!own.empty() && own != lines[1]) lines[++n] = own;
  lines[++n] = TrimBlanks(ChartTypeText(r));
  std::string marks;
  if (IsConverse(r)) marks += "Conv. ";
  if (IsPrecessionCorrected(r)) marks += "Prec.";
  if (!marks.empty()) lines[++n] = marks;
  int date_line = 3, time_line = 4, house_line = 7;
  if (n == 3) date_line = 4, time_line = 8, house_line = 7;
  if (n == 4) date_line = 6, time_line = 7, house_line = 8;
  lines[date_line] = DateText(d.Moment, d.CalendarFlag);
  std::string time = TimeText(d.Moment);
  if (r.ChartType == 4) {
    std::string rate = ChartRateText(slot);
    while (!rate.empty() && rate.back() == ' ') rate.pop_back();
    if (!rate.empty()) time += "  " + rate;
  }
  lines[time_line] = time + " " + ZoneText(d.Zone);
  lines[house_line] = std::string(HouseSystemName(r.HouseSystem));
  lines[9] = PlaceText(d);
  lines[10] = FormatLatitude(d.Latitude) + "  " + FormatLongitude(d.Longitude);
  lines[11] = std::string(r.Coordinates == 2 ? "Heliocentric" : "Geocentric") + ", " + std::string(ZodiacName(r.Zodiac));
  lines[12] = s.ParallaxMoon ? "Parallax Moon" : s.TrueNode ? "True Node" : "Mean Node";
}

void DrawChartDataBox(int slot, const PageClass& page, const PageObject& object) {
  const int kind = object.POClass() ? object.POClass()->ObjectType() : 11;
  int t = 0;
  if (kind == 11) {
    t = BeginReportTable(3, 0);
    SetTableColumn(t, 1, 0.333f, 0, 0);
    SetTableColumn(t, 2, 0.667f, 2, 0);
    SetTableColumn(t, 3, 1.0f, 1, 0);
  } else {
    t = BeginReportTable(1, 0);
    SetTableColumn(t, 1, 1.0f, 0, 0);
  }
  const int font = FontManager().CatalogFont("", 9, false, false);
  if (kind == 13) {
    std::string text = page.ChartPlacementDesc(object.ChartNum(1));
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    AddTableCell(t, 1, 1, TrimBlanks(text), font, 0);
    return;
  }
  std::string lines[13];
  FormatChartDataLines(slot, lines);
  AddTableCell(t, 1, 1, lines[1], font, 0);
  if (kind == 12) return;
  // Rows in order: each row's cells go in before the next row opens.
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 3; ++column) {
      const int i = (column - 1) * 4 + row;
      if (i == 1) continue;
      AddTableCell(t, row, static_cast<float>(column), lines[i], font, 0);
    }
  }
}

// ---- Temperaments box ----

void DrawTemperamentsBox(int slot, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot)) return;
  FontManagerClass& fm = FontManager();
  const int text_font = fm.CatalogFont("", 14, false, false);
  const int bold_font = fm.CatalogFont("", 14, true, false);
  const int glyph_font = fm.CatalogFont(FontManagerClass::StdTTFont(), 14, true, false);
  const int title = BeginReportTable(1, 0);
  SetTableColumn(title, 1, 1.0f, 2, 1);
  AddTableCell(title, 1, 1, ChartLabel("Temperaments", "", page_chart_count, object), text_font, 0);
  SetTableValue(1, 1);

  const int blocks = std::max<int>(1, object.HorzBlocks());
  const int n = 6;
  std::vector<float> widths(static_cast<std::size_t>(n * blocks) + 1, 0.0f);
  std::vector<int> align(widths.size(), 0), rule(widths.size(), 0), spare(widths.size(), 0);
  const float w[7] = {0, 15, 7, 3, 3, 3, 3};
  for (int c = 1; c <= n; ++c) {
    widths[static_cast<std::size_t>(c)] = w[c];
    align[static_cast<std::size_t>(c)] = c <= 2 ? 0 : 2;
    rule[static_cast<std::size_t>(c)] = 2;
  }
  ReplicateBlockColumns(n, blocks, widths, align, rule, spare);
  DistributeColumnWidths(n, blocks, widths);
  const int t = BeginReportTable(n * blocks, 0);
  for (int c = 1; c <= n * blocks; ++c)
    SetTableColumn(t, c, widths[static_cast<std::size_t>(c)], align[static_cast<std::size_t>(c)],
                   rule[static_cast<std::size_t>(c)]);
  const char* qualities[4] = {"Hot", "Wet", "Cold", "Dry"};
  for (int q = 0; q < 4; ++q) AddTableCell(t, 2, static_cast<float>(q + 3), qualities[q], bold_font, 0);
  SetTableValue(2, 1);

  CalcTemperaments(slot, object.Rulerships());
  const ColourTablesRecord& colours = ColourTables();
  int counts[4] = {0, 0, 0, 0};  // hot, wet, cold, dry
  int row = 3;
  const auto& factors = TemperamentFactors();
  for (int f = 1; f <= 8; ++f) {
    const TemperamentRow& factor = factors[static_cast<std::size_t>(f)];
    if (TrimBlanks(factor.Label).empty()) continue;
    std::vector<std::string> marks = Split(factor.Pattern.empty() ? ",,," : factor.Pattern, ',');
    marks.resize(4);
    if (f <= 4) {
      AddTableCell(t, row, 1, factor.Label, text_font, 0);
    } else {
      const std::vector<std::string> parts = Split(factor.Label, '|');
      const int a = parts.size() > 0 ? ToInt(parts[0]) : 0;
      const int aspect = parts.size() > 1 ? ToInt(parts[1]) : 0;
      const int b = parts.size() > 2 ? ToInt(parts[2]) : 0;
      AddTableCell(t, row, 1, Glyphs().Point(a), glyph_font, colours.PointColours[static_cast<std::size_t>(std::clamp(a, 0, 100))]);
      AddTableCell(t, row, 1, Glyphs().Aspect(aspect), glyph_font,
                   colours.AspectColours[static_cast<std::size_t>(std::clamp(aspect, 0, 26))]);
      AddTableCell(t, row, 1, Glyphs().Point(b), glyph_font, colours.PointColours[static_cast<std::size_t>(std::clamp(b, 0, 100))]);
    }
    const int value = ToInt(factor.Sign);
    if (f == 4)
      AddTableCell(t, row, 2, Glyphs().Point(value), glyph_font,
                   colours.PointColours[static_cast<std::size_t>(std::clamp(value, 0, 100))]);
    else
      AddTableCell(t, row, 2, Glyphs().Sign(value), glyph_font,
                   colours.SignColours[static_cast<std::size_t>(std::clamp(value, 0, 14))]);
    std::string description = TrimBlanks(factor.Name);
    if (description.size() > 9) description = description.substr(0, 9) + "...";
    AddTableCell(t, row, 2, description, text_font, 0);
    const int field_of_column[4] = {0, 2, 1, 3};  // hot, wet, cold, dry from hot, cold, wet, dry
    for (int q = 0; q < 4; ++q) {
      const std::string& mark = marks[static_cast<std::size_t>(field_of_column[q])];
      AddTableCell(t, row, static_cast<float>(q + 3), mark, bold_font, 0);
      if (!TrimBlanks(mark).empty()) ++counts[q];
    }
    SetTableValue(row, 1);
    ++row;
  }
  AddTableCell(t, row, 1, "", text_font, 0);
  SetTableValue(row, 1);
  ++row;
  AddTableCell(t, row, 1, "Total Score.....", bold_font, 0);
  AddTableCell(t, row, 2, " ", bold_font, 0);
  for (int q = 0; q < 4; ++q) AddTableCell(t, row, static_cast<float>(q + 3), std::to_string(counts[q]), bold_font, 0);
  ++row;
  // Two one-column tables whose text starts at the box's left edge.
  const int blank = BeginReportTable(1, 0);
  AddTableCell(blank, row++, 1, " ", bold_font, 0);
  const int balance = BeginReportTable(1, 0);
  AddTableCell(balance, row, 1, TemperamentBalanceText(counts[0], counts[1], counts[2], counts[3]), bold_font, kRed);
}

// ---- Zodiacal releasing table ----

int FillReleasingTable(int page_chart_count, const PageObject& object, int& text_font, int& bold_font) {
  FontManagerClass& fm = FontManager();
  text_font = fm.CatalogFont("", 12, false, false);
  bold_font = fm.CatalogFont("", 12, true, false);
  const int title = BeginReportTable(1, 0);
  SetTableColumn(title, 1, 1.0f, 2, 1);
  AddTableCell(title, 1, 1, ChartLabel("Zodiacal Releasing Periods", "", page_chart_count, object), text_font, 0);
  SetTableValue(1, 1);

  // The heading and period columns share one set of edges, so each level's heading stands over its
  // periods: 20, 20, 24, 24 parts of the width.
  const int heading = BeginReportTable(4, 0);
  const float level_widths[5] = {0, 20, 20, 24, 24};
  float edge = 0;
  for (int c = 1; c <= 4; ++c) {
    edge += level_widths[c] / 88.0f;
    SetTableColumn(heading, c, c == 4 ? 1.0f : edge, 2, 1);
  }
  for (int c = 1; c <= 4; ++c) AddTableCell(heading, 2, static_cast<float>(c), "Level " + std::to_string(c), text_font, 0);
  SetTableValue(2, 1);

  const int blocks = 4;
  std::vector<float> widths(9, 0.0f);
  std::vector<int> align(9, 0), rule(9, 0), spare(9, 0);
  widths[1] = 4, align[1] = 1, rule[1] = 0;
  widths[2] = 16, align[2] = 0, rule[2] = 1;
  ReplicateBlockColumns(2, blocks, widths, align, rule, spare);
  widths[6] = 20;
  widths[8] = 20;
  // The widths of all eight columns make up the whole box (88 parts).
  DistributeColumnWidths(8, 1, widths);
  const int periods = BeginReportTable(2 * blocks, 0);
  for (int c = 1; c <= 2 * blocks; ++c)
    SetTableColumn(periods, c, c == 8 ? 1.0f : widths[static_cast<std::size_t>(c)], align[static_cast<std::size_t>(c)],
                   rule[static_cast<std::size_t>(c)]);
  return periods;
}

namespace {
int& ReleasingSlot() {
  static int slot = 0;
  return slot;
}
}  // namespace

void AddReleasingPeriodCell(int level, int table, int glyph_font, int text_font, int bold_font) {
  const ReleasingLevel& lv = Releasing().Levels[static_cast<std::size_t>(level)];
  const ChartSlot& slot = ChartTable(ReleasingSlot());
  for (int p = 1; p <= lv.Count; ++p) {
    const ReleasingPeriod& period = lv.Periods[static_cast<std::size_t>(p)];
    const int row = 2 + p;
    AddTableCell(table, row, static_cast<float>(2 * level - 1), Glyphs().Sign(period.Sign), glyph_font,
                 ColourTables().SignColours[static_cast<std::size_t>(std::clamp(period.Sign, 0, 14))]);
    std::string text = ReleasingDateText(period.Start, level >= 3, slot);
    if (period.Loosed) text += " (L)";
    const bool selected = p == lv.Selected;
    AddTableCell(table, row, static_cast<float>(2 * level), text, selected ? bold_font : text_font, selected ? kRed : 0,
                 !selected && level <= 3);
  }
}

void DrawReleasingTable(int slot, const PageClass& page, const PageObject& object) {
  if (!IsValidSlot(slot)) return;
  ReleasingSlot() = slot;
  const ChartSlot& chart = ChartTable(slot);
  const double target = ReleasingTargetFor(chart);
  int text_font = 0, bold_font = 0;
  const int table = FillReleasingTable(page.NumCharts(), object, text_font, bold_font);
  CalcReleasingPeriods(chart, target);
  const int glyph_font = FontManager().CatalogFont(FontManagerClass::StdTTFont(), 12, false, false);
  // Rows open in order: the longest level first would leave no gaps either, but every level starts at
  // row 3, so filling level by level keeps the rows contiguous.
  for (int level = 1; level <= 4; ++level) AddReleasingPeriodCell(level, table, glyph_font, text_font, bold_font);
}

// ---- The family ----

bool FillReportBoxOfKind(int kind, int slot, int page_chart_count, const PageClass& page, const PageObject& object,
                         int second_slot) {
  ClearReportTable();
  if (FillExtraListBox(kind, slot, page_chart_count, object, second_slot)) {
    NewTableRow();
    return true;
  }
  switch (kind) {
    case 9:
      DrawPlanetarySectBox(slot, page_chart_count, object);
      break;
    case 10: {
      int rows = 0;
      DrawPointsListBox(slot, object, rows, false);
      break;
    }
    case 11: case 12: case 13:
      DrawChartDataBox(slot, page, object);
      break;
    case 14: case 15:
      DrawHouseAlmutensBox(slot, object);
      break;
    case 16:
      DrawEssentialDignitiesBox(slot, page_chart_count, object);
      break;
    case 17:
      DrawSignListBox(slot, object);
      break;
    case 19: case 32: {
      int second = second_slot > 0 ? second_slot : slot;
      DrawAspectsBox(slot, second, page_chart_count, object);
      break;
    }
    case 21: case 22: case 23: case 24: case 25: case 26:
      DrawElementsModesBox(slot, page_chart_count, object);
      break;
    case 27:
      DrawAspectStatsBox(slot, second_slot, object);
      break;
    case 29:
      DrawMidpointTreesBox(slot, page_chart_count, object);
      break;
    case 30:
      DrawDignityScoresBox(slot, page_chart_count, object);
      break;
    case 31: case 54:
      DrawPlanetaryPeriodsBox(slot, object, kind == 54);
      break;
    case 33:
      DrawMutualReceptionsBox(slot, page_chart_count, object);
      break;
    case 34: case 35: case 36: {
      int aspect_count = 0;
      DrawExtraPointsBox(slot, page_chart_count, object, aspect_count);
      break;
    }
    case 37:
      DrawConsiderationsBox(slot, page_chart_count, object);
      break;
    case 39: case 40: case 53: case 58:
      DrawDasasBox(slot, page_chart_count, object);
      break;
    case 47:
      DrawNearestEclipsesBox(slot, page_chart_count, object);
      break;
    case 48:
      DrawNearestLunarPhasesBox(slot, page_chart_count, object);
      break;
    case 56: case 71: case 72:
      DrawLunarMansionsBox(slot, page_chart_count, object);
      break;
    case 66:
      DrawHylegBox(slot, page_chart_count, object);
      break;
    case 70:
      DrawPlanetHoursBox(slot, page_chart_count, object);
      break;
    case 73:
      DrawChineseYearBox(slot, page_chart_count, object);
      break;
    case 74: case 75: case 76: case 77: case 78: case 79: case 80: case 81:
      DrawAstrodynesBox(slot, page_chart_count, object);
      break;
    case 82:
      DrawTemperamentsBox(slot, page_chart_count, object);
      break;
    case 83:
      DrawUserDefinedPointsBox(slot, page_chart_count, object);
      break;
    case 85:
      DrawReleasingTable(slot, page, object);
      break;
    default:
      return false;
  }
  NewTableRow();
  return true;
}

void InstallReportBoxes() {
  // Extra points placed by their semi-arcs (mundane positions) ask the semi-arc routine for the
  // point's place on its diurnal circle.
  ExtraPointHooks points = ExtraPointServices();
  points.CalcHorizonCrossing = [](double ramc, double latitude, double ra, double decl, double& angle) {
    return CalcSemiArcPosition(ramc, latitude, ra, decl, angle);
  };
  SetExtraPointHooks(std::move(points));
  PageObjectDrawers drawers = InstalledPageObjectDrawers();
  drawers.FillReportBox = [](const PageDrawArgs& args, int kind, int slot, int second, ReportTable& table) {
    bool filled = true;
    try {
      filled = FillReportBoxOfKind(kind, slot, args.page.NumCharts(), args.page, args.object, second);
    } catch (const std::exception&) {
      ClearReportTable();  // a box that failed half-way shows an empty frame, never half a table
      NewTableRow();
    }
    // The rows the box needs, for the renderer to fit the object to them.
    if (filled) table.RowCount = ReportTableData().RowCount;
    return filled;
  };
  drawers.DrawReportBox = [](const PageDrawArgs& args, int kind, int, const RectClass& frame, RectClass& inner) {
    const QRect object_rect(frame.Left(), frame.Top(), frame.Width(), frame.Height());
    // Without user-defined points their box is its heading alone, with no frame around it.
    const bool frameless = kind == 83 && NumPoints() <= kFixedPointCount;
    const QRect content = frameless ? object_rect.adjusted(1, 1, -1, -1)
                                    : DrawObjectFrame(args.painter, args.object, object_rect);
    RenderReportTable(args.painter, args.device_kind, content, args.object.YRatio());
    if (ReportTableData().ShapeCount > 0) DrawCellShapes(args.painter, content);
    inner = RectClass(content.left(), content.top(), content.width(), content.height());
  };
  // The square charts (kinds 49 to 52), the quadrants graph (20), the modulus strip (28), the
  // declination and latitude strips
  // (68, 69) and the comment object (kind 55) are drawn here; other graphs go to whoever drew them
  // before.
  drawers.DrawGraph = [previous = drawers.DrawGraph](const PageDrawArgs& args, int kind, int slot,
                                                      const RectClass& inner) {
    if (kind == 20) {
      DrawQuadrantsGraph(args.painter, args.device_kind, slot,
                         args.object, QRect(inner.Left(), inner.Top(), inner.Width(), inner.Height()));
      return true;
    }
    if (kind >= 49 && kind <= 52) {
      DrawSquareChart(args.painter, args.device_kind, slot,
                      QRect(inner.Left(), inner.Top(), inner.Width(), inner.Height()), kind);
      return true;
    }
    if (kind == 28) {
      DrawModulusGraph(args.painter, args.device_kind, slot, args.object,
                       QRect(inner.Left(), inner.Top(), inner.Width(), inner.Height()));
      return true;
    }
    if (kind == 68 || kind == 69) {
      DrawLatDeclGraph(args.painter, args.device_kind, slot, args.object,
                       QRect(inner.Left(), inner.Top(), inner.Width(), inner.Height()), kind);
      return true;
    }
    if (kind != 55) return previous ? previous(args, kind, slot, inner) : false;
    QRect rect(inner.Left() - 1, inner.Top() - 1, inner.Width() + 2, inner.Height() + 2);
    DrawObjectText(slot, args.painter, args.object, rect);
    return true;
  };
  SetPageObjectDrawers(std::move(drawers));
}

}  // namespace hy
