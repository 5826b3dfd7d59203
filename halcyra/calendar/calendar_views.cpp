#include "halcyra/calendar/calendar_views.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPolygon>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calendar/calendar_request.h"
#include "halcyra/calendar/calendar_settings.h"
#include "halcyra/calendar/calendar_text.h"
#include "halcyra/calendar/gardening.h"
#include "halcyra/calendar/lunar_days.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

// The least text size the screen's day boxes draw their texts in, in pixels.
constexpr double kLeastScreenPixels = 11.0;

// Drawing coordinates are whole device units, halves rounded to the even one.
int R(double x) { return static_cast<int>(std::nearbyint(x)); }

CalendarProgressHooks& ProgressHooks() {
  static CalendarProgressHooks hooks;
  return hooks;
}

enum class Align { Left, Centre, Right };

// Text with its top at y, its left, centre or right at x.
void TextAt(QPainter& p, int x, int y, const QString& text, Align align) {
  const QFontMetrics fm(p.font());
  const int w = fm.horizontalAdvance(text);
  const int left = align == Align::Left ? x : (align == Align::Centre ? x - w / 2 : x - w);
  p.drawText(left, y + fm.ascent(), text);
}

QFont TextFont(double pixels, bool bold) {
  QFont f;
  f.setPixelSize(std::max(1, R(pixels)));
  f.setBold(bold);
  return f;
}
QFont Glyph(double pixels, bool bold) {
  QFont f = GlyphFont(10, bold);
  f.setPixelSize(std::max(1, R(pixels)));
  return f;
}

// The glyph font at `pixels`, made smaller when one of `texts` is wider than `width` or a line is
// higher than `height`.
QFont FittedGlyph(double pixels, std::initializer_list<QString> texts, int width, int height) {
  QFont f = Glyph(pixels, false);
  auto fits = [&] {
    const QFontMetrics fm(f);
    if (fm.height() > height) return false;
    for (const QString& text : texts)
      if (fm.horizontalAdvance(text) > width) return false;
    return true;
  };
  while (f.pixelSize() > 1 && !fits()) f.setPixelSize(f.pixelSize() - 1);
  return f;
}

}  // namespace

QFont LunarPhaseLineFont(double pixels, const QString& line1, const QString& line2, int width, int height) {
  // The strip's height bounds one line: the eclipse line above it is drawn in the same size.
  return FittedGlyph(pixels, {line1, line2}, width, height);
}

namespace {

// Restores the painter's pen, brush and font after one drawer.
class PainterState {
 public:
  explicit PainterState(QPainter& p) : p_(p) { p_.save(); }
  ~PainterState() { p_.restore(); }
  PainterState(const PainterState&) = delete;
  PainterState& operator=(const PainterState&) = delete;

 private:
  QPainter& p_;
};

struct DayContext {
  int Slot = 0;
  bool Screen = true;
  double FontSize = 0;  // the day box's text size in device units
};

void DrawDayNumber(QPainter& p, const DayContext& c, const QRect& box, const DateTimeRecord& date) {
  PainterState keep(p);
  p.setFont(TextFont(0.2 * c.FontSize, true));
  p.setPen(CalendarInk());
  TextAt(p, R(box.left() + box.width() * 0.5), R(box.top() + box.height() * 0.05), QString::number(date.Day),
         Align::Centre);
}

QString TimeHM(const DateTimeRecord& t, bool short_suffix) { return QString::fromStdString(TimeTextHM(t, short_suffix)); }

void DrawMoonIngressLine(QPainter& p, const DayContext& c, const QRect& a, const MoonDayRecord& moon,
                         const ZoneRecord& zone) {
  PainterState keep(p);
  const int l = a.left(), t = a.top(), r = a.left() + a.width(), w = a.width(), h = a.height();
  const double s1 = 0.1 * c.FontSize, s2 = 0.07 * c.FontSize;
  p.setFont(Glyph(s1, true));
  const int y = R(t + 0.05 * h);
  const ColourTablesRecord& colours = ColourTables();
  auto sign_colour = [&](int sign) { return CalendarInk(colours.SignColours[static_cast<std::size_t>(std::clamp(sign, 1, 14))]); };
  p.setPen(CalendarInk(colours.PointColours[1]));
  TextAt(p, R(l + 0.2 * w), y, GlyphText(Glyphs().Point(1)), Align::Left);
  const int x2 = R(l + 0.7 * w);
  p.setPen(sign_colour(moon.SignAtStart));
  if (moon.SignChanges) {
    TextAt(p, x2, y, GlyphText(Glyphs().Sign(moon.SignAtStart)), Align::Right);
    p.setPen(sign_colour(moon.SignAtEnd));
    TextAt(p, x2, y, GlyphText(Glyphs().Sign(moon.SignAtEnd)), Align::Left);
  } else {
    TextAt(p, x2, y, GlyphText(Glyphs().Sign(moon.SignAtStart)), Align::Centre);
  }
  const int x3 = R(r - 0.1 * w);
  p.setPen(CalendarInk());
  p.setFont(Glyph(s2, false));
  int yy = R(y + 1.2 * s1);
  if (moon.SignChanges) {
    TextAt(p, x3, yy, "Ing " + TimeHM(moon.IngressTime, true), Align::Right);
    yy += R(1.2 * s2);
  }
  if (moon.VoidStarts) {
    TextAt(p, x3, yy, "v/c " + TimeHM(moon.VoidStartTime, true), Align::Right);
    yy += R(1.2 * s2);
  } else if (moon.SignChanges) {
    TextAt(p, x3, yy, "v/c -> Ing", Align::Right);
    yy += R(1.2 * s2);
  }
  p.setFont(Glyph(0.8 * s2, false));
  TextAt(p, x3, yy, QString::fromStdString(TrimBlanks(ZoneText(zone))), Align::Right);
}

void DrawDayDynamicEvents(QPainter& p, const DayContext& c, const QRect& a, const DateTimeRecord& date,
                          double day_offset) {
  const CalendarSettings& s = CalSettings();
  const int l = a.left(), t = a.top(), r = a.left() + a.width(), b = a.top() + a.height();
  int lh = R(CalendarEventPixels(c.FontSize, s.FontSizeIndex, c.Screen) / 0.92);
  if (lh <= 0) return;  // no room for a single row
  double pixel = lh * 0.92;
  PainterState keep(p);
  p.setPen(CalendarInk());
  DynamicReportClass& report = DynamicReport(kCalendarRequestKind);
  const double j0 = JulianDayAt0h(date.Day, date.Month, date.Year) + day_offset;
  report.FilterDynamicRep(j0, j0 + 1, "", 0, 0, true);

  const double width = r - l;
  const double C = R(0.6 * width);
  double cf, df, cs, ds;
  if (s.ExactTimes) {
    cf = C; df = 1.54; cs = R(C * 0.97 / 1.54); ds = 0.97;
  } else {
    cf = R(C * 1.04 / 1.54); df = 1.04; cs = R(cf * 0.47 / 1.04); ds = 0.47;
  }
  CalendarLineLayout full, brief;
  full.Cells = {{10, 0}, {0, 0.5 * cf / df}, {3, 0.67 * cf / df}, {4, 0.84 * cf / df}};
  brief.Cells = {{-1, 0}, {3, 0.1 * cs / ds}, {4, 0.27 * cs / ds}};
  if (s.ExactTimes) {
    full.Cells.push_back({13, 1.04 * cf / df});
    brief.Cells.push_back({13, 0.47 * cs / ds});
  }
  full.End = cf;
  brief.End = cs;
  const int per_row = cs > 0 ? static_cast<int>(std::floor((width - cf) / cs)) + 1 : 1;
  // A day whose widest line would run past the box's edge at the readable size gets a smaller
  // size: each row starts with a whole entry.
  for (;;) {
    int widest = 0;
    for (int i = 1; i <= report.TranLines(); ++i) {
      const int line = report.TrIndex(i);
      if (line > 0 && !report.Event(line).TrFiltered)
        widest = std::max(widest, CalendarEventLineWidth(line, full, pixel, TextFont(pixel, false)));
    }
    if (widest <= width || lh <= 1) break;
    lh = std::max(1, std::min(lh - 1, static_cast<int>(std::floor(pixel * width / widest / 0.92))));
    pixel = lh * 0.92;
  }
  const int max_rows = (b - t) / lh;
  p.setFont(TextFont(pixel, false));

  // Sign ingresses are listed with the transits to transits (type 2) in their own group, but the
  // line keeps its type: a progressed ingress stays progressed in the type cell.
  auto group_of = [](const DynamicEvent& e) { return e.TrEventSym == 'S' && e.TrType == 1 ? 2 : e.TrType; };
  const std::vector<int> passes = s.ExactTimes ? std::vector<int>{0} : std::vector<int>{1, 2, 5, 6, 7, 8, 9};
  // Lays the events out in `rows` rows from the bottom up, drawing them when asked; true when some
  // did not fit.
  auto lay_out = [&](int rows, bool draw) {
    int row = 0, k = 0;
    int row_end = l;  // where the row's entries drawn so far end
    for (int pass : passes) {
      if (row >= rows) return true;
      int last_point = -1;
      for (int i = 1; i <= report.TranLines(); ++i) {
        const int line = report.TrIndex(i);
        if (line <= 0) continue;
        const DynamicEvent& e = report.Event(line);
        if (e.TrFiltered || (pass != 0 && group_of(e) != pass)) continue;
        const DynamicPoint* dp = report.PointSet().DynP(e.TranPoint);
        const int point = dp ? dp->P1() : 0;
        if (point != last_point && k > 0) {
          ++row;
          k = 0;
        }
        last_point = point;
        // A short entry follows the one before it, even where that one's texts ran past its room;
        // one that would pass the box's right edge goes to the next row.
        int x = k == 0 ? l : std::max(R(l + cf + (k - 1) * cs), row_end);
        int line_width = CalendarEventLineWidth(line, k == 0 ? full : brief, pixel, p.font());
        if (k > 0 && x + line_width > r) {
          ++row;
          k = 0;
          x = l;
          line_width = CalendarEventLineWidth(line, full, pixel, p.font());
        }
        if (row >= rows) return true;
        row_end = x + line_width;
        if (draw) {
          const int y = b - (row + 1) * lh;
          if (k > 0) TextAt(p, x, y, ",", Align::Left);
          QRect box;
          DrawCalendarEventLine(p, x, y, line, k == 0 ? full : brief, pixel, lh, true, box);
          if (c.Screen && box.left() != 99999) AddCalendarHotSpot(box, line);
          p.setPen(CalendarInk());
          p.setFont(TextFont(pixel, false));
        }
        if (++k >= per_row) {
          ++row;
          k = 0;
        }
      }
    }
    return false;
  };
  // A full box keeps its top row for the mark that more events were left out, inside the events'
  // area and so clear of the day's number above it.
  if (!lay_out(max_rows, false)) {
    lay_out(max_rows, true);
  } else if (max_rows > 0) {
    lay_out(max_rows - 1, true);
    TextAt(p, l, b - max_rows * lh, " - - -", Align::Left);
  }
}

void DrawPictureFitted(QPainter& p, const std::string& file, const QRect& box) {
  const QImage picture(QString::fromStdString(FolderPath(kFolderProgram) + file));
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return;
  const int w = box.width(), h = box.height();
  const double sx = static_cast<double>(w) / picture.width(), sy = static_cast<double>(h) / picture.height();
  int dw, dh, ox, oy;
  if (sy < sx) {
    dw = R(sy * picture.width()); dh = h; ox = (w - dw) / 2; oy = 0;
  } else {
    dw = w; dh = R(sx * picture.height()); ox = 0; oy = (h - dh) / 2;
  }
  p.drawImage(QRect(box.left() + ox, box.top() + oy, dw, dh), picture);
}

void DrawGardeningAdvice(QPainter& p, const DayContext& c, const QRect& a, const PhaseDayRecord& phase,
                         const MoonDayRecord& moon) {
  if (CalSettings().GardenType == 0) return;
  const GardenAdvice advice = GardenAdviceRow(CalSettings().GardenType, phase, moon);
  const int l = a.left(), t = a.top(), r = a.left() + a.width(), b = a.top() + a.height();
  int text_left = l;
  if (!advice.Picture.empty()) {
    const int half = (l + r) / 2;
    DrawPictureFitted(p, advice.Picture, QRect(l, t, half - l, b - t));
    text_left = half;
  }
  {
    PainterState keep(p);
    p.setPen(CalendarInk(0x00AA00));
    const double size = 0.06 * c.FontSize;
    p.setFont(Glyph(size, false));
    const int x = (text_left + r) / 2;
    const int y1 = R(t + 0.1 * (b - t));
    const int y2 = R(y1 + 1.2 * size);
    TextAt(p, x, y1, QString::fromStdString(advice.Title), Align::Centre);
    TextAt(p, x, y2, QString::fromStdString(advice.Heading), Align::Centre);
    if (!advice.ThirdWord.empty()) TextAt(p, x, R(y2 + 1.2 * size), QString::fromStdString(advice.ThirdWord), Align::Centre);
  }
  if (c.Screen && !advice.Description.empty()) AddCalendarHotSpotText(a, advice.Description);
}

// On the screen the phase line keeps the events' readable least size, as far as its strip is high.
double PhaseLineLeast(const DayContext& c, int strip_height) {
  return c.Screen ? std::min(kLeastScreenPixels, 0.8 * strip_height) : 0.0;
}

// The phase line in its pieces: the text before the sign glyph, the glyph, the text after it. The
// glyph is measured alone, in the font it is drawn in, and given room for its whole ink: a
// symbol's ink may reach past its advance, and set in one run with the digits it would run into
// the minutes after it at some sizes.
struct PhaseLineText {
  QString Head, Sign, Tail;
  QString Whole() const { return Head + Sign + Tail; }
};

// The room of the sign glyph: any ink left of its start, its advance or ink, whichever reaches
// further right, and a pixel's gap on each side.
struct SignRoom {
  int Before = 0;  // from the head's end to where the glyph is drawn
  int Width = 0;   // from the head's end to where the tail starts
};

SignRoom SignRoomOf(const QFont& font, const QString& sign) {
  if (sign.isEmpty()) return {};
  const QFontMetrics fm(font);
  const QRect ink = fm.tightBoundingRect(sign);
  const int before = 1 + std::max(0, -ink.left());
  const int reach = std::max(fm.horizontalAdvance(sign), ink.right() + 1);
  return {before, before + reach + 1};
}

int PhaseLineWidth(const QFont& font, const PhaseLineText& line) {
  const QFontMetrics fm(font);
  return fm.horizontalAdvance(line.Head) + SignRoomOf(font, line.Sign).Width + fm.horizontalAdvance(line.Tail);
}

// Centred on x, the top of the line at y.
void DrawPhaseLineText(QPainter& p, int x, int y, const PhaseLineText& line) {
  const QFontMetrics fm(p.font());
  int left = x - PhaseLineWidth(p.font(), line) / 2;
  TextAt(p, left, y, line.Head, Align::Left);
  left += fm.horizontalAdvance(line.Head);
  if (!line.Sign.isEmpty()) {
    const SignRoom room = SignRoomOf(p.font(), line.Sign);
    TextAt(p, left + room.Before, y, line.Sign, Align::Left);
    left += room.Width;
  }
  TextAt(p, left, y, line.Tail, Align::Left);
}

void DrawLunarPhaseLine(QPainter& p, const DayContext& c, const QRect& a, const PhaseDayRecord& phase, bool southern) {
  const int l = a.left(), t = a.top(), r = a.left() + a.width(), b = a.top() + a.height();
  const int w = r - l, h = b - t;
  const int q = std::clamp(static_cast<int>(phase.ElongationAtEnd / 90.0), 0, 3);
  const std::string name = LunarPhaseName(2 * q);
  double angle;
  PhaseLineText line1;
  std::string line2;
  if (phase.PhaseChanges) {
    // The Moon's place: degrees, the sign's glyph, minutes.
    // Rounded or cut as every shown position is, so the grid and the exported calendar agree.
    std::int16_t sign = 1, degree = 0, minute = 0;
    SplitLongitude(phase.MoonAtPhase, sign, degree, minute);
    line1.Head = QString::fromStdString(name + " " + TimeTextHM(phase.PhaseTime, false) + " " + std::to_string(degree));
    line1.Sign = GlyphText(Glyphs().Sign(sign));
    line1.Tail = QString("%1'").arg(minute, 2, 10, QChar('0'));
    angle = q * 90.0;
    if (phase.EclipseToday) {
      std::string suffix;
      line2 = (phase.EclipseKind == 1 ? SolarEclipseTypeText(phase.SolarEclipse.TypeCode, suffix, true)
                                      : LunarEclipseTypeText(phase.LunarEclipse.TypeCode, suffix, false)) +
              " Eclipse" + suffix;
    }
  } else {
    angle = (phase.ElongationAtStart + phase.ElongationAtEnd) / 2.0;
    line1.Head = QString::fromStdString(LunarPhaseInPhaseText(name, angle));
  }
  // The disc sits in a square at the left end; in a narrow box the square is narrower than the
  // line's height, and the texts move right of it rather than under it.
  const int side = std::min(h, R(0.3 * w));
  {
    PainterState keep(p);
    // On the screen the line keeps the events' readable least size, as far as its strip is high.
    const double least = PhaseLineLeast(c, h);
    const QString second = QString::fromStdString(line2);
    const int lines = line2.empty() ? 1 : 2;
    // The lines keep within their strip: beside the disc, and no lower than the box's bottom.
    // An eclipse's second line shares the strip, not the size: both lines keep the size of every
    // other day's phase line.
    QFont font = LunarPhaseLineFont(std::max(0.07 * c.FontSize, least), line1.Whole(), second, w - side - 4, h);
    // The sign glyph's own room may make the line wider than its text in one run.
    while (font.pixelSize() > 1 && PhaseLineWidth(font, line1) > w - side - 4) font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.setPen(CalendarInk());
    const QFontMetrics fm(p.font());
    const int widest = std::max(PhaseLineWidth(font, line1), fm.horizontalAdvance(second));
    const int x = std::max(R(l + 0.5 * w), l + side + widest / 2 + 2);
    // The phase line keeps above the box's bottom; an eclipse line too tall for the strip rises
    // above it into the box rather than shrinking.
    const int y = std::min(R(t + 0.45 * h), b - fm.height());
    DrawPhaseLineText(p, x, y, line1);
    if (lines > 1) TextAt(p, x, std::min(R(y - 0.4 * h), y - fm.height()), second, Align::Centre);
  }
  // The Moon's picture: a yellow disc with the dark part drawn over it, waxing dark on the left in
  // the northern hemisphere and mirrored in the southern.
  const int shrink = R(side / 3.33);
  const int top = t + (h - side) / 2;
  const int dl = l + shrink, dt = top + shrink, dr = l + side - shrink, db = top + side - shrink;
  if (dr <= dl || db <= dt) return;
  PainterState keep(p);
  // A picture in its own colours on every background: the dark part stays dark.
  p.setPen(QPen(QColor(Qt::black), 1));
  p.setBrush(QColor(255, 255, 0));
  p.drawEllipse(QRect(dl - 1, dt - 1, dr - dl + 1, db - dt + 1));
  const int n = c.Screen ? 40 : 80;
  const int rad = R((dr - dl) / 2.0), cx = R(dl + (dr - dl) / 2.0), y0 = dt - 1;
  const double s1 = angle < 180 ? 1 : -1, s2 = angle < 180 ? -1 : 1, m = southern ? 1 : -1;
  const double pi = std::acos(-1.0), half = n / 2.0;
  QPolygon shadow;
  for (int i = 0; i <= n / 2; ++i) {
    const double th = pi * i / half;
    shadow << QPoint(R(cx + m * rad * std::sqrt(std::max(0.0, std::sin(th))) * s1), R(y0 + 2.0 * rad * i / half));
  }
  const double ca = std::cos(angle * pi / 180.0);
  for (int j = n / 2 + 1; j <= n; ++j) {
    const double th = pi * (n - j) / half;
    shadow << QPoint(R(cx + m * rad * std::sqrt(std::max(0.0, std::sin(th))) * ca * s2), R(y0 + 2.0 * rad * (n - j) / half));
  }
  p.setBrush(QColor(Qt::black));
  p.drawPolygon(shadow);
}

// A shown day's zone, Moon and phase. Their searches let events pass: they are found while the
// view is gathered, before a painter is begun, and the day box draws what was found.
struct CalendarDayFacts {
  ZoneRecord Zone;
  MoonDayRecord Moon;
  PhaseDayRecord Phase;
};

struct HeldDayFacts {
  int ChartId = 0;
  std::map<long, CalendarDayFacts> Days;  // by the day's Julian day number
};

HeldDayFacts& HeldDays() {
  static HeldDayFacts held;
  return held;
}

long DayNumber(const DateTimeRecord& date) {
  return static_cast<long>(std::floor(JulianDayAt0h(date.Day, date.Month, date.Year) + 0.5));
}

CalendarDayFacts FindDayFacts(int radix_slot, const DateTimeRecord& date) {
  CalendarDayFacts facts;
  // The calendar run's own place and zone, in force at noon of the day.
  facts.Zone = CalendarZoneAt(JulianDayAt0h(date.Day, date.Month, date.Year) + 0.5);
  const double zone_days = facts.Zone.ZoneHours / 24.0;
  FindMoonSignAndVoidForDay(radix_slot, date, zone_days, facts.Moon);
  FindLunarPhaseForDay(radix_slot, date, zone_days, facts.Phase);
  return facts;
}

// The facts gathered for the day; a day drawn without a gathered view finds its own.
CalendarDayFacts DayFacts(int radix_slot, const DateTimeRecord& date) {
  const HeldDayFacts& held = HeldDays();
  if (held.ChartId == ChartTable(radix_slot).ChartId) {
    const auto day = held.Days.find(DayNumber(date));
    if (day != held.Days.end()) return day->second;
  }
  return FindDayFacts(radix_slot, date);
}

}  // namespace

std::string LunarPhaseInPhaseText(const std::string& phase_name, double angle) {
  // The angle's degrees and mark: the first four characters of the absolute angle in three digits.
  const QString degrees = QString::fromStdString(FormatPosition(angle, 0, 3, true, true, false, false, false, false)).left(4);
  return "In " + phase_name + " phase (" + degrees.toStdString() + ")";
}

void SetCalendarProgressHooks(CalendarProgressHooks hooks) { ProgressHooks() = std::move(hooks); }

int CalendarDaysInMonth(int year, int month) {
  const int next_month = month == 12 ? 1 : month + 1, next_year = month == 12 ? year + 1 : year;
  return static_cast<int>(std::lround(JulianDayAt0h(1, next_month, next_year) - JulianDayAt0h(1, month, year)));
}

int CalendarDayOfWeek(const DateTimeRecord& d) {
  return static_cast<int>(static_cast<long>(std::floor(JulianDayAt0h(d.Day, d.Month, d.Year) + 1.5)) % 7);
}

DateTimeRecord AddCalendarDays(const DateTimeRecord& d, int days) {
  DateTimeRecord out;
  JulianDayToDateTime(JulianDayAt0h(d.Day, d.Month, d.Year) + days + 0.5, out);
  out.Hour = out.Minute = out.Second = 0;
  return out;
}

double CalendarEventPixels(double box_font_size, int font_size_index, bool screen) {
  const double factor = font_size_index == 0 ? 0.06 : (font_size_index == 1 ? 0.07 : 0.09);
  // A large screen's boxes are wide but short: in proportion alone the text would be too small to
  // read, so the screen keeps a readable least size (paper keeps the proportion).
  const double pixels = factor * box_font_size;
  return screen && box_font_size > 0 ? std::max(pixels, kLeastScreenPixels) : pixels;
}

std::vector<std::string> CalendarRadixLines(const ChartRecord& radix) {
  std::vector<std::string> lines{"Radix Chart:", TrimBlanks(radix.Details.Name)};
  if (radix.ChartType != ChartType::kNatal) {
    const std::string kind = TrimBlanks(ChartTypeText(radix));
    if (!kind.empty()) lines.push_back("(" + kind + ")");
  }
  return lines;
}

void DrawCalendarDayBox(QPainter& p, int radix_slot, bool screen, QRect& box, double row_height,
                        const DateTimeRecord& date, bool draw_border, int kind) {
  const int L = box.left(), T = box.top(), Rt = box.left() + box.width();
  if (draw_border) {
    PainterState keep(p);
    p.setPen(QPen(CalendarInk(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(L - 1, T - 1, Rt - L, box.height()));
  }
  if (kind == -1) return;
  const int H = static_cast<int>(std::floor(row_height));
  const int W = Rt - L;
  const int B = T + H;
  box.setBottom(B - 1);
  DayContext c;
  c.Slot = radix_slot;
  c.Screen = screen;
  c.FontSize = 0.8 * W >= H ? H : 0.8 * W;
  if (kind == 1) {
    if (!RadixEventsChosen()) return;
    PainterState keep(p);
    const std::vector<std::string> lines = CalendarRadixLines(ChartTable(radix_slot).Record);
    // A long chart name is written smaller rather than past the cell's sides.
    QFont font = TextFont(0.07 * H, true);
    auto widest = [&lines](const QFont& f) {
      int most = 0;
      for (const std::string& line : lines) most = std::max(most, QFontMetrics(f).horizontalAdvance(QString::fromStdString(line)));
      return most;
    };
    while (font.pixelSize() > 1 && widest(font) > W - 4) font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.setPen(CalendarInk());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      TextAt(p, R(L + 0.5 * W), R(T + (0.2 + 0.1 * static_cast<double>(i)) * H), QString::fromStdString(lines[i]),
             Align::Centre);
    }
    return;
  }
  const int top_band = R(0.2 * H);
  const QRect number_area(L, T, R(0.25 * W), top_band);
  const QRect moon_area(Rt - R(0.3 * W), T, R(0.3 * W), R(0.3 * H));
  const QRect garden_area(L + R(0.25 * W), T, (Rt - R(0.3 * W)) - (L + R(0.25 * W)), top_band);
  const int ev_l = R(L + 0.02 * W), ev_t = R(T + 1.1 * top_band), ev_r = R(Rt - 0.02 * W), ev_b = B - R(0.15 * H);
  const QRect events_area(ev_l, ev_t, ev_r - ev_l, ev_b - ev_t);
  const QRect phase_area(L, B - R(0.15 * H), W, R(0.15 * H));

  const CalendarDayFacts facts = DayFacts(radix_slot, date);
  // An eclipse's line stands above the phase line at the same size: the events end above it.
  QRect day_events = events_area;
  if (facts.Phase.PhaseChanges && facts.Phase.EclipseToday) {
    const int strip = phase_area.height();
    const QFontMetrics eclipse_line(Glyph(std::max(0.07 * c.FontSize, PhaseLineLeast(c, strip)), false));
    day_events.setBottom(std::max(day_events.top(), day_events.bottom() - std::max(0, eclipse_line.height() * 2 - strip)));
  }
  DrawDayNumber(p, c, number_area, date);
  DrawMoonIngressLine(p, c, moon_area, facts.Moon, facts.Zone);
  DrawDayDynamicEvents(p, c, day_events, date, DynamicReport(kCalendarRequestKind).JulDayTrOffSet());
  DrawGardeningAdvice(p, c, garden_area, facts.Phase, facts.Moon);
  DrawLunarPhaseLine(p, c, phase_area, facts.Phase, ChartTable(radix_slot).Record.Details.Latitude < 0);
}

namespace {

void HeaderCell(QPainter& p, int x1, int y1, int x2, int y2, const QString& text) {
  p.drawRect(QRect(x1 - 1, y1 - 1, x2 - x1, y2 - y1));
  PainterState keep(p);
  QFont font = TextFont((y2 - y1) * 0.8, true);
  // A tall, narrow cell (a week in a small window) keeps the text within the cell's width.
  const int advance = QFontMetrics(font).horizontalAdvance(text);
  if (advance > 0.9 * (x2 - x1) && advance > 0) font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * 0.9 * (x2 - x1) / advance)));
  p.setFont(font);
  p.setPen(CalendarInk());
  TextAt(p, x1 + (x2 - x1) / 2, R(y1 + 0.05 * (y2 - y1)), text, Align::Centre);
}

QString WeekdayName(int n) {  // 1 Sunday .. 7 Saturday
  return QLocale().dayName(n == 1 ? 7 : n - 1, QLocale::ShortFormat);
}

// Steps 1..8 of every view: the request, the engine unless the held events cover the period, the
// sort and the held period. Returns false when the run was refused.
void PrepareView(int radix_slot, const DateTimeRecord& start, int days, const DateTimeRecord& first_cached,
                 const DateTimeRecord& last_cached, bool sort, CalendarOutput& out) {
  CalendarModuleState& st = CalendarState();
  DynamicRequestRecord& request = DynamicRequest(kCalendarRequestKind);
  PrepareCalendarRequest(request, start.Year, start.Month, start.Day, days, CalSettings());
  // The request reaches the engine's selection inside the run itself, so that a view drawn from
  // the held events leaves the dynamic report's own selection as the user left it.
  const long saved_mode = DynamicRunMode();
  DynamicRunMode() = 3;
  const int chart_id = ChartTable(radix_slot).ChartId;
  const bool cached = IsDateInCachedPeriod(first_cached, chart_id) && IsDateInCachedPeriod(last_cached, chart_id) &&
                      !st.CalendarPlaceChanged;
  if (!cached) {
    st.CalendarPlaceChanged = false;
    DynamicServices saved_hooks = DynamicHooks();
    DynamicServices hooks = saved_hooks;
    const CalendarProgressHooks progress = ProgressHooks();
    hooks.ShowProgress = [progress](const std::string&, const std::string&, double fraction) {
      if (progress.Step) progress.Step(std::min(1.0, fraction));
    };
    DynamicHooks() = hooks;
    if (progress.Begin) progress.Begin();
    CalcDynamicForSlots(kCalendarRequestKind, radix_slot, radix_slot, false);
    if (progress.End) progress.End();
    DynamicHooks() = saved_hooks;
    out.Calculated = true;
    out.Cancelled = DynamicRunStopped() || CancelRequested();
    CancelRequested() = false;
    DynamicReportClass& report = DynamicReport(kCalendarRequestKind);
    if (sort) report.Sort(CalSettings().ExactTimes ? 0 : 2, request.Period, request.OptDMY & 15);
    CopyDynamicSettingsList(st.CalendarRunSettings);
    // A stopped run holds only part of the period: it is not kept as the period's events.
    if (out.Cancelled) {
      ResetCalendarCache();
    } else {
      st.CachedStartDate = first_cached;
      st.CachedEndDate = last_cached;
    }
    st.CachedChartId = chart_id;
  }
  DynamicRunMode() = saved_mode;
}

void WriteDays(int radix_slot, const DateTimeRecord& first, int count, CalendarOutput& out) {
  const bool with_interps = out.Mode == kCalReport || CalSettings().ExportWithInterps;
  for (int i = 0; i < count; ++i) WriteCalendarDayEvents(AddCalendarDays(first, i), radix_slot, with_interps, out.Mode, out.Text);
}

bool DrawingMode(int mode) {
  return mode == kCalScreen || mode == kCalPrinter || mode == kCalMetafile || mode == kCalSvg;
}
bool Drawing(const CalendarOutput& out) { return out.Painter && DrawingMode(out.Mode); }

}  // namespace

namespace {

// The period a view runs the engine for, and the days it shows.
struct ViewPeriod {
  DateTimeRecord First;       // the request's first day
  int Days = 0;               // the request's length
  DateTimeRecord LastCached;  // the last day the held events must cover
  bool Sort = false;
  DateTimeRecord FirstShown;
  int Shown = 0;
};

ViewPeriod PeriodOfView(int view, const DateTimeRecord& date) {
  ViewPeriod p;
  if (view == kCalDayView) {
    const DateTimeRecord d{date.Year, date.Month, date.Day, 0, 0, 0};
    p = ViewPeriod{d, 1, d, false, d, 1};
  } else if (view == kCalWeekView) {
    const DateTimeRecord first = AddCalendarDays(date, -3);
    p = ViewPeriod{first, 7, AddCalendarDays(date, 3), true, first, 7};
  } else {
    const DateTimeRecord first{date.Year, date.Month, 1, 0, 0, 0};
    p = ViewPeriod{first, 31, DateTimeRecord{date.Year, date.Month, 31, 0, 0, 0}, true, first,
                   CalendarDaysInMonth(date.Year, date.Month)};
  }
  return p;
}

void DrawCalendarDay(int radix_slot, const DateTimeRecord& date, CalendarOutput& out) {
  const DateTimeRecord d{date.Year, date.Month, date.Day, 0, 0, 0};
  if (out.Mode == kCalScreen) ClearCalendarHotSpots();
  QRect box = out.Area;
  DrawCalendarDayBox(*out.Painter, radix_slot, out.Mode == kCalScreen, box, out.Area.height(), d,
                     out.Mode != kCalScreen, 0);
}

void DrawCalendarWeek(int radix_slot, const DateTimeRecord& date, CalendarOutput& out) {
  const DateTimeRecord first = AddCalendarDays(date, -3);
  QPainter& p = *out.Painter;
  const bool screen = out.Mode == kCalScreen;
  if (screen) ClearCalendarHotSpots();
  const int L = out.Area.left(), T = out.Area.top(), W = out.Area.width(), H = out.Area.height();
  PainterState keep(p);
  p.setPen(QPen(CalendarInk(), 1));
  p.setBrush(Qt::NoBrush);
  const int F = CalendarDayOfWeek(first);
  const int yh = R(T + H * 0.2 / 1.2);
  for (int c = 0; c < 7; ++c) {
    const int x1 = R(L + W * c / 7.0), x2 = R(L + W * (c + 1) / 7.0);
    HeaderCell(p, x1, T, x2, yh, WeekdayName((F + c) % 7 + 1));
  }
  for (int k = 0; k < 7; ++k) {
    const int x1 = R(L + W * k / 7.0), x2 = R(L + W * (k + 1) / 7.0);
    const int y2 = R(T + H * 1.2 / 1.2);
    QRect box(x1, yh, x2 - x1, y2 - yh);
    DrawCalendarDayBox(p, radix_slot, screen, box, y2 - yh, AddCalendarDays(first, k), true, 0);
  }
}

void DrawCalendarMonth(int radix_slot, const DateTimeRecord& date, CalendarOutput& out) {
  const DateTimeRecord first{date.Year, date.Month, 1, 0, 0, 0};
  const int N = CalendarDaysInMonth(date.Year, date.Month);
  QPainter& p = *out.Painter;
  const bool screen = out.Mode == kCalScreen;
  if (screen) ClearCalendarHotSpots();
  const int L = out.Area.left(), T = out.Area.top(), W = out.Area.width(), H = out.Area.height();
  PainterState keep(p);
  p.setPen(QPen(CalendarInk(), 1));
  p.setBrush(Qt::NoBrush);
  const QString title = QString::fromStdString(TrimBlanks(MonthNames()[static_cast<std::size_t>(date.Month - 1)])) +
                        " " + QString::number(date.Year);
  HeaderCell(p, L, T, L + W, R(T + H * 0.3 / 5.5), title);
  for (int c = 0; c < 7; ++c)
    HeaderCell(p, R(L + W * c / 7.0), R(T + H * 0.3 / 5.5), R(L + W * (c + 1) / 7.0), R(T + H * 0.5 / 5.5),
               WeekdayName(c + 1));
  const int F = CalendarDayOfWeek(first);
  for (int k = 0; k <= 34; ++k) {
    const int row = static_cast<int>(std::floor(k / 7 + 0.1)), col = k % 7;
    int day = k - F + 1;
    if (day <= 0 && day + 35 <= N) day += 35;
    const int x1 = R(L + W * col / 7.0), x2 = R(L + W * (col + 1) / 7.0);
    const int y1 = R(T + H * (row + 0.5) / 5.5), y2 = R(T + H * (row + 1.5) / 5.5);
    int kind = -1;
    if (day >= 1 && day <= N) kind = 0;
    else if (day == 0 || (F == 0 && day == N + 1)) kind = 1;
    QRect box(x1, y1, x2 - x1, y2 - y1);
    const DateTimeRecord d{date.Year, date.Month, static_cast<std::uint8_t>(kind == 0 ? day : 1), 0, 0, 0};
    DrawCalendarDayBox(p, radix_slot, screen, box, H / 5.5, d, true, kind);
  }
}

}  // namespace

void GatherCalendarView(int view, int radix_slot, const DateTimeRecord& date, CalendarOutput& out) {
  const ViewPeriod period = PeriodOfView(view, date);
  PrepareView(radix_slot, period.First, period.Days, period.First, period.LastCached, period.Sort, out);
  HeldDayFacts& held = HeldDays();
  held = HeldDayFacts{};
  if (!DrawingMode(out.Mode)) return;
  HeldDayFacts found;
  found.ChartId = ChartTable(radix_slot).ChartId;
  for (int i = 0; i < period.Shown; ++i) {
    const DateTimeRecord day = AddCalendarDays(period.FirstShown, i);
    found.Days[DayNumber(day)] = FindDayFacts(radix_slot, day);
  }
  held = std::move(found);
}

void DrawCalendarView(int view, int radix_slot, const DateTimeRecord& date, CalendarOutput& out) {
  if (Drawing(out)) {
    // The window's picture is drawn on the screen's background colour, paper and pictures on white.
    const std::uint32_t kept = CalendarBackground();
    CalendarBackground() = out.Mode == kCalScreen ? BackgroundColour() & 0xFFFFFFu : 0xFFFFFFu;
    struct Restore {
      std::uint32_t colour;
      ~Restore() { CalendarBackground() = colour; }
    } restore{kept};
    if (view == kCalDayView) DrawCalendarDay(radix_slot, date, out);
    else if (view == kCalWeekView) DrawCalendarWeek(radix_slot, date, out);
    else if (view == kCalMonthView) DrawCalendarMonth(radix_slot, date, out);
  } else if (IsCalendarEventMode(out.Mode)) {
    const ViewPeriod period = PeriodOfView(view, date);
    WriteDays(radix_slot, period.FirstShown, period.Shown, out);
  }
}

void ShowCalendarView(int view, int radix_slot, const DateTimeRecord& date, CalendarOutput& out) {
  if (view != kCalDayView && view != kCalWeekView && view != kCalMonthView) return;
  GatherCalendarView(view, radix_slot, date, out);
  DrawCalendarView(view, radix_slot, date, out);
}

void ShowCalendarDay(int radix_slot, const DateTimeRecord& date, CalendarOutput& out) {
  ShowCalendarView(kCalDayView, radix_slot, date, out);
}
void ShowCalendarWeek(int radix_slot, const DateTimeRecord& date, CalendarOutput& out) {
  ShowCalendarView(kCalWeekView, radix_slot, date, out);
}
void ShowCalendarMonth(int radix_slot, const DateTimeRecord& date, CalendarOutput& out) {
  ShowCalendarView(kCalMonthView, radix_slot, date, out);
}

}  // namespace hy
