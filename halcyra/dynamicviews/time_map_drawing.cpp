/*
 * Draws one row of the time map, on screen or on paper: frame, date ticks, label, then the events
 * along the bar with markers, annotations and joining lines. The row number leads through the line
 * order to a map line, whose range in the hit list names the report's events, so those tables must
 * be built beforehand. Joining lines start where the previous marker ended, which makes the order
 * of the events matter. The row's top is moved down on return, ready for the next row.
 */
#include "halcyra/dynamicviews/time_map_drawing.h"

#include <cmath>
#include <string>

#include <QString>

#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamicviews/time_map_output.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {
std::uint32_t RetrogradeColour() { return ColourTables().SignColours[13]; }
QString TwoDigit(int v) { return QString("%1").arg(v, 2, 10, QChar('0')); }
}  // namespace

// The zone is looked up at the event itself, so hits on either side of a clock change each get
// their own local time. Up to 7 days the text is a time with the minutes cut, not rounded (day
// 14.604 gives 14:29); up to 3650 days it is day and month, beyond that month and year.
std::string MapHitDateText(DynamicReportClass& report, int line, int period_days, bool month_first) {
  const DynamicEvent& ev = report.Event(line);
  const float zone = report.ZoneHoursAt(ev.TrJulDay);
  const double local = ev.TrJulDay - static_cast<double>(zone / 24.0f);
  double day = 0;
  int month = 1, year = 2000;
  JulianDayToDate(local, day, month, year, false);
  const int whole_day = static_cast<int>(std::floor(day));
  QString text;
  if (period_days <= 7) {
    const double hours = (day - whole_day) * 24.0;
    const int h = static_cast<int>(std::floor(hours));
    const int m = static_cast<int>(std::floor((hours - h) * 60.0));
    text = QString::number(h) + ":" + TwoDigit(m);
  } else if (period_days <= 3650) {
    text = month_first ? QString("%1/%2").arg(month).arg(whole_day) : QString("%1/%2").arg(whole_day).arg(month);
  } else {
    // The remainder of a negative year is negative in C++, so 100 is added before the second
    // modulo: -43 gives 57.
    text = QString::number(month) + "/" + TwoDigit(((year % 100) + 100) % 100);
  }
  return text.toStdString();
}

// Rows count from 1. A row outside the line order draws nothing and leaves row_top as it was.
void DrawMapLine(DynamicReportClass& report, const TimeMapView& view, MapOutput& out, bool to_printer, int row,
                 double& row_top, bool marked, double page_width) {
  if (row < 1 || row >= static_cast<int>(view.Order.LineOrder.size())) return;
  const bool colours = !to_printer || view.PrintColourCount > 2;
  double bar_left, bar_width, bar_right, h;
  if (to_printer) {
    out.SetFontSize(view.ReportFontSize);
    h = std::nearbyint(out.TextHeight("X"));
    bar_left = page_width * 0.12;
    bar_width = page_width * 0.88;
  } else {
    h = std::floor(view.TextHeightX);
    bar_left = view.TimeLeft;
    bar_width = view.TimeWidth;
  }
  bar_right = to_printer ? bar_width + bar_left : view.TimeRight;
  // Starting at the bar's left edge lets the line of an event already in force when the period
  // begins run in from there.
  double previous_right = bar_left;

  // The row's frame; on the screen its background also erases what the row showed before.
  if (to_printer) {
    out.Box(0, row_top + 1, page_width - 1, 2 * h, 0);
  } else {
    const std::uint32_t back = marked ? MapDeviceColor(Rgb(128, 255, 255), out.BackColor()) : out.BackColor();
    out.FillBox(0, row_top + 1, view.MapWidth, view.LinePitch - 1, back);
  }

  // Dotted date marks at the ticks of the scale.
  if (!to_printer) {
    out.SetForeColor(MapDeviceColor(Rgb(128, 128, 0), out.BackColor()));
    out.SetDrawStyle(2);
  } else if (colours) {
    out.SetForeColor(MapDeviceColor(0, out.BackColor()));
    out.SetDrawStyle(2);
  }
  out.Line(bar_left, row_top, bar_left, row_top + 2 * h);
  for (int i = 1; i <= view.MarkCount && i < static_cast<int>(view.MarkFractions.size()); ++i) {
    const double x = bar_width * view.MarkFractions[static_cast<std::size_t>(i)] + bar_left;
    out.Line(x, row_top, x, row_top + 2 * h);
  }

  out.SetDrawStyle(0);
  out.CurrentX = 0;
  out.CurrentY = row_top;
  const double font_size = to_printer ? view.ReportFontSize : 9;
  out.SetFontSize(font_size);
  out.CurrentY = h * 0.5 + row_top;
  if (to_printer) out.SetLineWidth(2);

  const int k = view.Order.LineOrder[static_cast<std::size_t>(row)];
  MapLabelStyle style;
  style.TextHeightX = view.TextHeightX;
  style.ReportFontSize = view.ReportFontSize;
  style.PrintColourCount = view.PrintColourCount;
  DrawMapLineLabel(report, report.PointSet(), to_printer, out, view.RadixChartType, MapLineFirstReportLine(k), style);
  out.SetFontSize(font_size);
  out.SetDrawStyle(0);

  const std::vector<int>& first = MapLineFirstHit();
  const std::vector<int>& hits = MapHitLines();
  // The range stays empty unless both k and k + 1 are in the table, since a line's hits end just
  // before the next line's first: starts of 7 and 10 give hits 7 to 9.
  int from = 0, to = -1;
  if (k >= 1 && k + 1 < static_cast<int>(first.size())) {
    from = first[static_cast<std::size_t>(k)];
    to = std::min(first[static_cast<std::size_t>(k + 1)] - 1, static_cast<int>(hits.size()) - 1);
  }

  // Markers on the upper text line, annotations on the lower; in hit-number mode a row without a
  // numbered exact hit has its markers centred.
  double y_offset = view.AnnotationType == 0 ? h / 2 : 0;
  for (int j = from; j <= to; ++j) {
    const int i = hits[static_cast<std::size_t>(j)];
    if (i < 1 || i > report.TranEvents()) continue;
    const DynamicEvent& e = report.Event(i);
    if (e.TrEventSym == 'X' && e.TrHitNo > 0) {
      y_offset = 0;
      break;
    }
  }
  row_top += y_offset;

  const std::uint32_t black = to_printer ? 0u : MapDeviceColor(0, out.BackColor());
  double line_gap = 0, y_middle = h * 0.5 + row_top;
  bool line_open = false;
  int last = 0;
  for (int j = from; j <= to; ++j) {
    const int i = hits[static_cast<std::size_t>(j)];
    if (i < 1 || i > report.TranEvents()) continue;
    last = i;
    const DynamicEvent& e = report.Event(i);
    // Time maps linearly to the bar: 90 days into a 360-day period, on a bar 880 wide starting at
    // 120, falls at 220 + 120 = 340.
    const double x = view.PeriodDays > 0
                         ? static_cast<float>((e.TrJulDay - report.JulDayStart()) * bar_width / view.PeriodDays + bar_left)
                         : bar_left;
    std::uint32_t point_colour = MapDeviceColor(Rgb(128, 128, 128), out.BackColor());
    if (const DynamicPoint* d = report.PointSet().DynP(e.TranPoint);
        d && (d->PType() == kDynChartPoint || d->PType() == kDynMidpoint) && d->P1() >= 0 && d->P1() <= 100)
      point_colour = MapDeviceColor(ColourTables().PointColours[static_cast<std::size_t>(d->P1())], out.BackColor());

    const char s = e.TrEventSym;
    QString marker;
    std::uint32_t colour = point_colour;
    // 'B' gets no marker, only its line. 'H' and 'S' carry their number in TrRaPoint with 100 or
    // 200 added, so an 'H' with 107 prints 7.
    switch (s) {
      case 'X': case 'E': case 'L': case 'V': marker = QString(QChar(s)); break;
      case 'B': break;
      case 'R': marker = GlyphText(Glyphs().Retrograde()); colour = MapDeviceColor(RetrogradeColour(), out.BackColor()); break;
      case 'D': marker = GlyphText(Glyphs().Direct()); colour = black; break;
      case 'O':
        marker = GlyphText(e.TrAspect == 1 ? Glyphs().SolarEclipse() : Glyphs().LunarEclipse());
        colour = black;
        break;
      case 'H': marker = QString::number(e.TrRaPoint - 100); colour = black; break;
      case 'S':
        marker = GlyphText(Glyphs().Sign(e.TrRaPoint - 200));
        colour = e.TranRetro ? MapDeviceColor(RetrogradeColour(), out.BackColor()) : black;
        break;
      default: break;
    }
    if (colours) out.SetForeColor(colour);

    const double w = out.TextWidth(marker);
    const double marker_left = x - w / 2;
    const double marker_right = w + marker_left;
    out.CurrentX = marker_left;
    out.CurrentY = row_top;
    // A QString also contains the empty string, so a 'B' event counts as enter or leave text here
    // and therefore gets no date below.
    const bool enter_leave_text = QString("EL").contains(marker);
    if (enter_leave_text) out.SetBold(false);
    out.Print(marker);
    if (enter_leave_text) out.SetBold(true);

    bool annotate = false;
    if (view.AnnotationType == 1)
      annotate = (marker == "L" && view.EventDates[2]) || (marker == "E" && view.EventDates[1]) || !enter_leave_text;
    else
      annotate = s == 'X' && e.TrHitNo > 0;
    if (annotate) {
      out.SetBold(false);
      // TrHitNo packs the hit and the number of hits into two digits, so 23 prints as 2:3, the
      // second of three.
      const QString text = view.AnnotationType == 0
                               ? QString("%1:%2").arg(e.TrHitNo / 10).arg(e.TrHitNo % 10)
                               : QString::fromStdString(MapHitDateText(report, i, view.PeriodDays, view.MonthFirstDates));
      out.CurrentX = x - out.TextWidth(text) / 2;
      out.CurrentY = row_top + h;
      out.Print(text);
      out.SetBold(true);
    }
    line_gap = h;

    line_open = false;
    y_middle = h * 0.5 + row_top;
    switch (s) {
      case 'X': case 'E': case 'L': case 'B':
        line_open = true;
        // With enter and leave events a line leads up to each of these events but the entry.
        // Without them, only the second and later hits are joined to what came before.
        if (report.EnterLeave ? s != 'E' : e.TrHitNo / 10 > 1) out.Line(previous_right, y_middle, marker_left, y_middle);
        break;
      // The line up to a station shows the motion before it, so the stretch before 'D' takes the
      // retrograde colour and the one before 'R' is black.
      case 'D':
        if (!to_printer) out.SetForeColor(RetrogradeColour());
        else if (colours) out.SetForeColor(MapDeviceColor(RetrogradeColour(), out.BackColor()));
        out.Line(previous_right, y_middle, marker_left, y_middle);
        break;
      case 'R':
        if (!to_printer) out.SetForeColor(MapDeviceColor(0, out.BackColor()));
        else if (colours) out.SetForeColor(0);
        out.Line(previous_right, y_middle, marker_left, y_middle);
        break;
      default: break;
    }
    // The next line starts at the marker's right side instead of at x, so that it does not run
    // through the marker.
    previous_right = marker_right;
  }

  // The event still in force at the end of the period runs on to the end of the bar.
  if (last > 0) {
    const DynamicEvent& e = report.Event(last);
    // In force means not yet closed by an 'L', or, without enter and leave events, a hit with more
    // to come: 13 runs on, 33 does not.
    if (line_open && (report.EnterLeave ? e.TrEventSym != 'L'
                                        : e.TrEventSym == 'X' && e.TrHitNo / 10 < e.TrHitNo % 10))
      out.Line(previous_right, y_middle, bar_right, y_middle);
    // The colours are the reverse of those in the loop, because this stretch shows the motion
    // after the last station.
    if (e.TrEventSym == 'D') {
      if (!to_printer) out.SetForeColor(MapDeviceColor(0, out.BackColor()));
      else if (colours) out.SetForeColor(0);
      out.Line(previous_right, y_middle, bar_right, y_middle);
    } else if (e.TrEventSym == 'R') {
      if (colours) out.SetForeColor(MapDeviceColor(RetrogradeColour(), out.BackColor()));
      out.Line(previous_right, y_middle, bar_right, y_middle);
    }
  }

  // Takes the centring shift off again, so that the row's height does not depend on it. A row with
  // events advances by two text heights, one without by a single one.
  row_top = row_top - y_offset + line_gap + h;
  if (to_printer) {
    out.SetLineWidth(1);
  } else {
    out.SetForeColor(Rgb(192, 192, 192));
    out.Line(0, row_top, bar_width + bar_left, row_top);
  }
}

}  // namespace hy
