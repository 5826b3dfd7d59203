#include "halcyra/pages/page_drawers.h"

#include <QFont>
#include <QLocale>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/rect_class.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "platform/cp1252.h"

namespace hy {
namespace {

QColor Rgb(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QColor ForeColour() { return Rgb(PageOutput().OutputForeColour); }

}  // namespace

int ReportTable::BeginReportTable(int lines, int blocks) {
  Lines = lines;
  Blocks = blocks;
  return 1;
}

void ReportTable::SetTableColumn(int, int column, double relative_width, int alignment, int) {
  if (column < 1) return;
  if (static_cast<int>(ColumnWidths.size()) < column) {
    ColumnWidths.resize(column, 1.0);
    ColumnAlignments.resize(column, 0);
  }
  ColumnWidths[column - 1] = relative_width;
  ColumnAlignments[column - 1] = alignment;
}

void ReportTable::AddTableCell(int, int row, int column, const std::string& text, int font, std::uint32_t colour,
                               int alignment) {
  Cells.push_back({row, column, text, font, colour, alignment});
  RowCount = std::max(RowCount, row);
}

ReportTable& PageReportTable() {
  static ReportTable table;
  return table;
}

void SetPageObjectDrawers(PageObjectDrawers drawers) { InstalledPageObjectDrawers() = std::move(drawers); }

PageObjectDrawers& InstalledPageObjectDrawers() {
  static PageObjectDrawers drawers;
  return drawers;
}

int TextOutAdvance(QPainter& painter, int x, int y, int line_height, int justify, bool bottom_up,
                   const std::string& text) {
  const QString s = QString::fromStdString(text);
  const QFontMetricsF m(painter.font());
  const double w = m.horizontalAdvance(s);
  double left = x;
  if (justify == 1) left = x - w;
  if (justify == 2) left = x - w / 2;
  const double baseline = bottom_up ? y - m.descent() : y + m.ascent();
  painter.drawText(QPointF(left, baseline), s);
  const int step = static_cast<int>(std::lround(line_height / 1.1));
  return bottom_up ? y - step : y + step;
}

RectClass DrawObjectFrame(QPainter& painter, const PageFormat& format, const PageObject& object,
                          const RectClass& rect) {
  RectClass area(PageOutput().DrawLeft, PageOutput().DrawTop, PageOutput().DrawWidth, PageOutput().DrawHeight);
  const int kind = object.FrameType();
  int f = format.GetFrameSize(&object, nullptr, area, false);
  if (kind != 0 && f < 1) f = 1;
  painter.save();
  painter.setBrush(Qt::NoBrush);
  QPen pen(ForeColour());
  pen.setJoinStyle(Qt::MiterJoin);
  if (kind == 1) {
    pen.setWidthF(std::max(1.0, f / 2.0));
    painter.setPen(pen);
    painter.drawRect(QRectF(rect.Left(), rect.Top(), rect.Width(), rect.Height()));
  } else if (kind == 2) {
    // A heavy outer line and a thin inner one, the width of the frame apart.
    pen.setWidthF(std::max(1.0, f / 3.0));
    painter.setPen(pen);
    painter.drawRect(QRectF(rect.Left(), rect.Top(), rect.Width(), rect.Height()));
    pen.setWidthF(std::max(0.6, f / 6.0));
    painter.setPen(pen);
    painter.drawRect(QRectF(rect.Left() + f, rect.Top() + f, rect.Width() - 2.0 * f, rect.Height() - 2.0 * f));
  }
  painter.restore();
  RectClass inner = rect;
  if (kind != 0) inner.GrowBy(-(f + 1));
  return inner;
}

void RenderReportTable(QPainter& painter, const PageObject& object, const RectClass& inner) {
  const ReportTable& t = PageReportTable();
  if (t.Cells.empty() || inner.IsEmpty()) return;
  const int rows = std::max(1, t.RowCount);
  const double line = static_cast<double>(inner.Height()) / rows;
  double pixel = std::min(line * 0.75, PagePointsToPixels(object.FontSize()));
  if (pixel < 1) pixel = 1;
  painter.save();
  QFont font = painter.font();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixel))));
  painter.setFont(font);
  const int columns = std::max<int>(1, static_cast<int>(t.ColumnWidths.size()));
  double total = 0;
  for (int c = 0; c < columns; ++c) total += c < static_cast<int>(t.ColumnWidths.size()) ? t.ColumnWidths[c] : 1.0;
  if (total <= 0) total = columns;
  for (const ReportCell& cell : t.Cells) {
    double left = inner.Left();
    for (int c = 1; c < cell.Column && c <= columns; ++c) left += inner.Width() * t.ColumnWidths[c - 1] / total;
    const double width =
        inner.Width() * (cell.Column <= static_cast<int>(t.ColumnWidths.size()) ? t.ColumnWidths[cell.Column - 1] : 1.0) /
        total;
    const int align = cell.Column <= static_cast<int>(t.ColumnAlignments.size()) ? t.ColumnAlignments[cell.Column - 1]
                                                                                   : cell.Alignment;
    const QRectF box(left + 2, inner.Top() + (cell.Row - 1) * line, width - 4, line);
    Qt::Alignment flags = Qt::AlignVCenter;
    flags |= align == 1 ? Qt::AlignRight : align == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    painter.setPen(cell.Colour == 0 ? ForeColour() : Rgb(cell.Colour));
    const QString text = painter.fontMetrics().elidedText(QString::fromStdString(cell.Text), Qt::ElideRight,
                                                          static_cast<int>(box.width()));
    painter.drawText(box, static_cast<int>(flags), text);
  }
  painter.restore();
}

void DrawPlaceholder(QPainter& painter, const RectClass& rect, int shape, const std::string& label) {
  if (rect.IsEmpty()) return;
  painter.save();
  QPen pen(QColor(0x80, 0x80, 0x80));
  pen.setStyle(Qt::DashLine);
  pen.setWidthF(std::max(1.0, PageOutput().OutputScale));
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  if (shape == 1) {
    const double r = rect.CircleRadius();
    const QPointF c(rect.CenterX(), rect.CenterY());
    painter.drawEllipse(c, r, r);
    painter.drawEllipse(c, r * 0.3, r * 0.3);
  } else if (shape == 2) {
    painter.drawLine(rect.Left(), rect.Top(), rect.Right(), rect.Bottom());
    painter.drawLine(rect.Right(), rect.Bottom(), rect.Left(), rect.Bottom());
    painter.drawLine(rect.Left(), rect.Bottom(), rect.Left(), rect.Top());
  } else {
    painter.drawRect(QRectF(rect.Left(), rect.Top(), rect.Width(), rect.Height()));
  }
  QFont font = painter.font();
  font.setItalic(true);
  font.setPixelSize(std::max(8, static_cast<int>(std::lround(PagePointsToPixels(9)))));
  painter.setFont(font);
  painter.setPen(QColor(0x60, 0x60, 0x60));
  painter.drawText(QRectF(rect.Left(), rect.Top(), rect.Width(), rect.Height()), Qt::AlignCenter | Qt::TextWordWrap,
                   QString::fromStdString(label));
  painter.restore();
}

// A slot with no chart: neither listed (no id) nor calculated in place (the animation's work slots
// hold charts without an id).
static bool IsEmptyChartSlot(int slot) { return ChartTable(slot).ChartId == 0 && ChartTable(slot).Record.ChartType == 0; }

std::vector<ChartDetailsLine> ChartDetailsTextLines(int slot, int variant, bool with_source) {
  std::vector<ChartDetailsLine> lines;
  if (!IsValidSlot(slot) || IsEmptyChartSlot(slot)) return lines;
  const ChartSlot& s = ChartTable(slot);
  const ChartRecord& r = s.Record;
  const ChartDetails& d = r.Details;
  auto add = [&lines](std::string text, int style) { lines.push_back({std::move(text), style}); };
  auto cut = [](const std::string& text) { return TrimBlanks(text.substr(0, text.find('\0'))); };
  const std::string kind = ChartTypeText(r);
  // The base chart's name first (a transit or progression is named by it), then the chart's own
  // when it differs.
  const std::string base_name = cut(r.BaseDetails.Name);
  const std::string name = cut(d.Name);
  if (!base_name.empty()) add(base_name, kDetailsName);
  if (!name.empty() && name != base_name) add(name, kDetailsName);
  // A chart with no name at all is still headed by a name, its kind and date, where an empty name
  // would leave it out: an unnamed chart (a moving animation wheel, a cleared name) is never untitled.
  if (base_name.empty() && name.empty()) add(TrimBlanks(kind) + " of " + DateText(d.Moment, d.CalendarFlag), kDetailsName);
  if (!kind.empty()) add(kind, kDetailsBold);
  if (IsConverse(r) || IsPrecessionCorrected(r)) {
    add(std::string(IsConverse(r) ? "Converse " : "") + (IsPrecessionCorrected(r) ? "Precession Corrected" : ""),
        kDetailsBold);
  }
  if (variant < 0) return lines;
  if (!(r.ChartType == 5 && r.Method != 15)) {
    std::string date = FormatDateCustom(d.Moment, d.CalendarFlag, MainSettings().CaptionDateFormat);
    if (r.ChartType == 4) {
      std::string rate = ChartRateText(slot);
      while (!rate.empty() && rate.back() == ' ') rate.pop_back();
      date += "  " + rate;
    }
    add(date, kDetailsPlain);
    add(TimeText(d.Moment) + "  " + ZoneText(d.Zone), kDetailsPlain);
  }
  if (!(r.ChartType == 5 && r.Method == 2)) {
    // "place, country" while it stays within 24 characters, else the place alone.
    const std::string place = cut(d.Place), country = cut(d.Country);
    const std::string joined = place + ", " + country;
    add(!country.empty() && Utf8Length(joined) <= 24 ? joined : place, kDetailsPlain);
    add(ChartLatitudeText(d.Latitude, s.GeocentricLat) + " " + FormatLongitude(d.Longitude), kDetailsPlain);
  }
  if (variant == 1) return lines;
  const ProgramTablesRecord& tables = ProgramTables();
  auto named = [](const std::vector<std::string>& table, std::size_t index, std::string_view fallback) {
    return index < table.size() && !table[index].empty() ? table[index] : std::string(fallback);
  };
  const std::size_t coords = r.Coordinates == 2 ? 1 : 0;
  add(named(tables.CoordinateNames, coords, coords == 1 ? "Heliocentric" : "Geocentric"), kDetailsItalic);
  const std::size_t zodiac = r.Zodiac;
  add(zodiac < tables.ZodiacNames.size() && !tables.ZodiacNames[zodiac].empty() ? tables.ZodiacNames[zodiac]
                                                                                : std::string(ZodiacName(r.Zodiac)),
      kDetailsItalic);
  add(named(tables.HouseSystemNames, r.HouseSystem, HouseSystemName(r.HouseSystem)), kDetailsItalic);
  add(s.TrueNode ? "True Node" : "Mean Node", kDetailsItalic);
  if (s.ParallaxMoon) add("Parallax Moon", kDetailsItalic);
  if (with_source) {
    const std::string rating = cut(r.Rating);
    const std::string source = cut(r.Source);
    if (!rating.empty()) add("Rating: " + rating, kDetailsPlain);
    if (!source.empty()) add(source, kDetailsPlain);
  }
  return lines;
}

std::vector<std::string> PlainChartDetailsLines(int slot, int variant, bool with_source) {
  std::vector<std::string> texts;
  for (const ChartDetailsLine& line : ChartDetailsTextLines(slot, variant, with_source)) texts.push_back(line.text);
  return texts;
}

namespace {

// The calculation settings of a chart, each dimmed where it is the program's default; a parallax
// Moon that is off leaves its line blank.
void AddBoxSettings(std::vector<ChartDetailsBoxLine>& lines, int slot) {
  if (!IsValidSlot(slot) || IsEmptyChartSlot(slot)) return;
  const ChartSlot& s = ChartTable(slot);
  const ChartRecord& r = s.Record;
  const ProgramTablesRecord& tables = ProgramTables();
  auto named = [](const std::vector<std::string>& table, std::size_t index, std::string_view fallback) {
    return index < table.size() && !table[index].empty() ? table[index] : std::string(fallback);
  };
  auto add = [&lines](std::string text, bool dim) { lines.push_back({std::move(text), kDetailsItalic, dim}); };
  const std::size_t coords = r.Coordinates == 2 ? 1 : 0;
  add(" " + named(tables.CoordinateNames, coords, coords == 1 ? "Heliocentric" : "Geocentric"),
      r.Coordinates == MainSettings().Coords);
  add(" " + (r.Zodiac < tables.ZodiacNames.size() && !tables.ZodiacNames[r.Zodiac].empty()
                 ? tables.ZodiacNames[r.Zodiac]
                 : std::string(ZodiacName(r.Zodiac))),
      r.Zodiac == CalcOptions().Ayanamsa);
  add(" " + named(tables.HouseSystemNames, r.HouseSystem, HouseSystemName(r.HouseSystem)),
      r.HouseSystem == DefaultHouseSystem(CalcOptions().Ayanamsa));
  add(s.TrueNode ? "True Node " : "Mean Node ", s.TrueNode == CalcOptions().TrueNodeFlag);
  add(s.ParallaxMoon ? "Parallax Moon " : "", s.ParallaxMoon == CalcOptions().ParallaxMoonFlag);
}

// The lines of one chart's block. `counter` counts the lines written so far in the whole panel: the
// first block, while it is short, gives the date its weekday and the time its zone on the next line;
// later the time goes with the date and the zone has a line of its own.
void AddBoxChartLines(std::vector<ChartDetailsBoxLine>& lines, int slot, int& counter) {
  if (!IsValidSlot(slot) || IsEmptyChartSlot(slot)) return;
  const ChartSlot& s = ChartTable(slot);
  const ChartRecord& r = s.Record;
  const ChartDetails& d = r.Details;
  auto add = [&](std::string text, int style) {
    lines.push_back({std::move(text), style, false});
    ++counter;
  };
  auto cut = [](const std::string& text) { return TrimBlanks(text.substr(0, text.find('\0'))); };
  const std::string base_name = cut(r.BaseDetails.Name), name = cut(d.Name);
  if (!base_name.empty()) add(base_name, kDetailsName);
  if (!name.empty() && name != base_name) add(name, kDetailsName);
  add(ChartTypeText(r), kDetailsBold);
  if (IsConverse(r) || IsPrecessionCorrected(r)) {
    add(std::string(IsConverse(r) ? "Converse " : "") + (IsPrecessionCorrected(r) ? "Precession Corrected" : ""),
        kDetailsBold);
  }
  if (!(r.ChartType == 5 && r.Method != 15)) {
    const std::string date = DateText(d.Moment, d.CalendarFlag);
    if (counter < 3) {
      const int dow = datecalc::DayOfWeek(d.Moment.Year, d.Moment.Month, d.Moment.Day);  // 0 = Sunday
      const QString weekday = QLocale().dayName(dow == 0 ? 7 : dow, QLocale::ShortFormat);
      add(date + ", " + weekday.toStdString(), kDetailsPlain);
      add(TimeText(d.Moment) + "  " + ZoneText(d.Zone), kDetailsPlain);
    } else {
      add(date + ", " + TimeText(d.Moment), kDetailsPlain);
      add(ZoneText(d.Zone), kDetailsPlain);
    }
  }
  if (!(r.ChartType == 5 && r.Method == 2)) {
    const std::string place = cut(d.Place), country = cut(d.Country);
    const std::string joined = place + ", " + country;
    const std::string p = !country.empty() && Utf8Length(joined) <= 24 ? joined : place;
    if (Utf8Length(p) > 16) {
      add(TrimBlanks(Utf8Left(place, 16)), kDetailsPlain);
      // An empty country leaves no blank line between the place and the coordinates.
      if (!country.empty()) add(TrimBlanks(Utf8Left(country, 16)), kDetailsPlain);
    } else {
      add(p, kDetailsPlain);
    }
    add(ChartLatitudeText(d.Latitude, s.GeocentricLat), kDetailsPlain);
    add(FormatLongitude(d.Longitude), kDetailsPlain);
  }
}

}  // namespace

ChartDetailsBoxText ChartDetailsBoxLines(const std::vector<int>& chart_slots, int num_charts) {
  ChartDetailsBoxText box;
  const int inner = chart_slots.empty() ? 0 : chart_slots[0];
  const int outer = chart_slots.size() > 1 ? chart_slots[1] : 0;
  int counter = 0;
  if (num_charts > 1) {
    box.top_left.push_back({"Inner Wheel", kDetailsPlain, false});
    ++counter;
  }
  AddBoxChartLines(box.top_left, inner, counter);
  if (num_charts == 1) {
    if (IsValidSlot(inner) && !IsEmptyChartSlot(inner)) {
      auto cut = [](const std::string& text) { return TrimBlanks(text.substr(0, text.find('\0'))); };
      const std::string rating = cut(ChartTable(inner).Record.Rating), source = cut(ChartTable(inner).Record.Source);
      if (!source.empty()) box.bottom_left.push_back({source, kDetailsPlain, false});
      if (!rating.empty()) box.bottom_left.push_back({"Rating: " + rating, kDetailsPlain, false});
    }
    AddBoxSettings(box.top_right, inner);
    return box;
  }
  AddBoxSettings(box.bottom_left, inner);
  if (num_charts > 1) {
    box.top_right.push_back({"Outer Wheel", kDetailsPlain, false});
    ++counter;
  }
  AddBoxChartLines(box.top_right, outer, counter);
  return box;
}

std::vector<std::string> PlainCuspLines(int slot) {
  std::vector<std::string> lines;
  // A chart without cusps has none to list (twelve times 0 Aries would be made up).
  if (!IsValidSlot(slot) || IsEmptyChartSlot(slot) || !ChartHasHouses(ChartTable(slot))) return lines;
  static const char* const kSigns[12] = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi", "Li", "Sc", "Sg", "Cp", "Aq", "Pi"};
  for (int h = 1; h <= 12; ++h) {
    // Rounded or cut by the one rule of every shown position.
    std::int16_t sign = 1, deg = 0, min = 0;
    SplitLongitude(Norm360(ChartTable(slot).Cusps[h]), sign, deg, min);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%2d  %02d %s %02d'", h, static_cast<int>(deg), kSigns[(sign + 11) % 12],
                  static_cast<int>(min));
    lines.push_back(buf);
  }
  return lines;
}

}  // namespace hy
