// The sky events around a chart's moment: the eclipses of the half year either side, and a run of
// lunar phases, with a rule between the events before the chart and those after it.
#include "halcyra/reportboxes/report_boxes.h"

#include <cmath>
#include <vector>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/search/eclipse_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

constexpr double kHalfYear = 182.621099535;
constexpr double kSynodicMonth = 29.53059027778;

struct Luminaries {
  double moon = 0, sun = 0, moon_speed = 13, sun_speed = 1;
};

// The Moon and the Sun at a moment (ephemeris time) in the chart's zodiac.
Luminaries LuminariesAt(double jd_et, double zodiac_offset) {
  Luminaries l;
  double xx[6] = {0, 0, 0, 0, 0, 0};
  if (SwissCalc(jd_et, SwissBodyOfPoint(1, false, false), kSweFlagSpeed, xx, true) >= 0) {
    l.moon = Norm360(xx[0] + zodiac_offset);
    l.moon_speed = xx[3];
  }
  if (SwissCalc(jd_et, SwissBodyOfPoint(3, false, false), kSweFlagSpeed, xx, true) >= 0) {
    l.sun = Norm360(xx[0] + zodiac_offset);
    l.sun_speed = xx[3];
  }
  return l;
}

// Date and time texts of a universal-time moment in the chart's zone; minutes truncated.
void LocalTexts(double jd_ut, double zone_hours, std::string& date, std::string& time) {
  double day = 0;
  int month = 0, year = 0;
  JulianDayToDate(jd_ut - zone_hours / 24.0, day, month, year, false);
  const double minutes = std::floor((day - std::floor(day)) * 1440.0 + 1e-7);
  date = FormatDate(static_cast<int>(std::floor(day)), month, year, 0, true);
  time = FormatTime(static_cast<int>(minutes) / 60, static_cast<int>(minutes) % 60, 0, false, false, false);
}

int BeginColumns(const std::vector<float>& relative, const std::vector<int>& alignment) {
  const int n = static_cast<int>(relative.size());
  std::vector<float> w(static_cast<std::size_t>(n) + 1, 0.0f);
  for (int c = 1; c <= n; ++c) w[static_cast<std::size_t>(c)] = relative[static_cast<std::size_t>(c - 1)];
  DistributeColumnWidths(n, 1, w);
  const int t = BeginReportTable(n, 0);
  for (int c = 1; c <= n; ++c) SetTableColumn(t, c, w[static_cast<std::size_t>(c)], alignment[static_cast<std::size_t>(c - 1)], 0);
  return t;
}

}  // namespace

void DrawNearestEclipsesBox(int slot_number, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot_number)) return;
  const ChartSlot& slot = ChartTable(slot_number);
  const int title = BeginReportTable(1, 0);
  SetTableColumn(title, 1, 1.0f, 2, 0);
  const int data = BeginColumns({6, 12, 10, 10, 10, 6}, {2, 2, 2, 0, 2, 2});
  FontManagerClass& fm = FontManager();
  const int text = fm.CatalogFont("", 9, false, false);
  const int glyph = fm.CatalogFont(FontManagerClass::StdTTFont(), 9, false, false);
  AddTableCell(title, 1, 1,
               ChartLabel(std::string("NEAREST ECLIPSES") + (EclipsePhaseTimes() ? " (NM/FM)" : ""), "", page_chart_count,
                          object),
               text, 0);
  // The eclipse files are in universal time; the chart's moment too, for the comparison.
  const double jd0 = slot.JulianDayET - slot.DeltaTHours / 24.0;
  double search = jd0 - kHalfYear, previous = search;
  int row = 1;
  for (int guard = 0; guard < 20; ++guard) {
    double e = 0;
    std::int32_t kind = 0, number = 0;
    SolarEclipseRecord solar;
    LunarEclipseRecord lunar;
    bool failed = false;
    FindNearestEclipse(search, e, kind, solar, lunar, number, failed, false);
    if (failed || e > jd0 + kHalfYear) break;
    std::string date, time;
    LocalTexts(e, slot.Record.Details.Zone.ZoneHours, date, time);
    const Luminaries l = LuminariesAt(e + GetDeltaT(e), slot.ZodiacOffset);
    const bool is_solar = kind == kSolarEclipseKind;
    if (e > jd0 && previous <= jd0) SetTableValue(row, 1);
    ++row;
    AddTableCell(data, row, 1,
                 Glyphs().Point(is_solar ? 3 : 1) + " " + (is_solar ? Glyphs().SolarEclipse() : Glyphs().LunarEclipse()),
                 glyph, 0);
    AddTableCell(data, row, 2, date, text, 0);
    AddTableCell(data, row, 3, time, text, 0);
    AddLongitudeCell(data, row, 4, is_solar ? l.sun : l.moon, false, true, text, "");
    const int code = is_solar ? solar.TypeCode : lunar.TypeCode;
    const std::string word = is_solar ? (code <= 3 ? GetResString(1302 + code, 0) : "") : (code <= 2 ? GetResString(1307 + code, 0) : "");
    AddTableCell(data, row, 5, word, text, 0);
    AddTableCell(data, row, 6, "S" + std::to_string((is_solar ? solar.SarosTimesTen : lunar.SarosTimesTen) / 10), text, 0);
    previous = e;
    search = e + 1.0;
  }
}

void DrawNearestLunarPhasesBox(int slot_number, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot_number)) return;
  const ChartSlot& slot = ChartTable(slot_number);
  const int title = BeginReportTable(1, 0);
  SetTableColumn(title, 1, 1.0f, 2, 0);
  const int data = BeginColumns({8, 12, 10, 10, 3}, {2, 2, 2, 0, 2});
  FontManagerClass& fm = FontManager();
  const int text = fm.CatalogFont("", 9, false, false);
  const int glyph = fm.CatalogFont(FontManagerClass::StdTTFont(), 9, false, false);
  AddTableCell(title, 1, 1, ChartLabel("NEAREST LUNAR PHASES", "", page_chart_count, object), text, 0);
  const double jd0 = slot.JulianDayET;
  const Luminaries at_chart = LuminariesAt(jd0, slot.ZodiacOffset);
  const double e0 = FMod(at_chart.moon - at_chart.sun, 360.0);
  const int n = std::max<int>(1, object.TextLines());
  const int before = n == 1 ? 1 : n <= 4 ? n - 1 : n <= 8 ? 4 : (n + 1) / 2;
  const int q = static_cast<int>(FMod(e0 - 180.0, 360.0) / 90.0);
  const int k = (q + 4 - before) & 3;
  static const char* kNames[5] = {"", "Full", "3rd Q", "New", "1st Q"};
  const double start = jd0 - ((before - 1) * 90.0 + FMod(e0, 90.0)) / 360.0 * kSynodicMonth;
  double previous = 0;
  int row = 1;
  for (int i = 0; i < n; ++i) {
    double t = start + i * kSynodicMonth / 4.0;
    Luminaries l = LuminariesAt(t, slot.ZodiacOffset);
    for (int step = 0; step < 30; ++step) {
      const double err = FMod(l.moon - l.sun + 45.0, 90.0) - 45.0;
      if (std::fabs(err) <= 0.00001) break;
      t -= err / (l.moon_speed - l.sun_speed);
      l = LuminariesAt(t, slot.ZodiacOffset);
    }
    const double ut = t - GetDeltaT(t);
    std::string date, time;
    LocalTexts(ut, slot.Record.Details.Zone.ZoneHours, date, time);
    if (t > jd0 && previous < jd0) SetTableValue(row, 1);
    ++row;
    AddTableCell(data, row, 1, kNames[(k + i + 1) % 4 + 1], text, 0);
    AddTableCell(data, row, 2, date, text, 0);
    AddTableCell(data, row, 3, time, text, 0);
    AddLongitudeCell(data, row, 4, l.moon, false, true, text, "");
    double e = 0;
    std::int32_t kind = 0, number = 0;
    SolarEclipseRecord solar;
    LunarEclipseRecord lunar;
    bool failed = false;
    FindNearestEclipse(ut - 2.0, e, kind, solar, lunar, number, failed, false);
    if (!failed && std::fabs(e - ut) < 1.0)
      AddTableCell(data, row, 5, kind == kSolarEclipseKind ? Glyphs().SolarEclipse() : Glyphs().LunarEclipse(), glyph, 0);
    previous = t;
  }
}

}  // namespace hy
