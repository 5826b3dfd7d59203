// The horary considerations box and the test it needs of whether the chart's Moon is void of
// course (no counted aspect perfected before the Moon leaves its sign).
#include "halcyra/reportboxes/report_boxes.h"

#include <cmath>

#include "halcyra/app/main_settings.h"
#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/wheel/font_manager.h"

namespace hy {

namespace {

// Longitude of a point at a moment (ephemeris time) in the slot's zodiac; -1 when it fails.
double LongitudeAt(const ChartSlot& slot, int point, double jd_et) {
  double xx[6] = {0, 0, 0, 0, 0, 0};
  const int body = SwissBodyOfPoint(point, slot.TrueNode, false);
  if (SwissCalc(jd_et, body, kSweFlagSpeed, xx, true) < 0 || !std::isfinite(xx[0])) return -1.0;
  return Norm360(xx[0] + slot.ZodiacOffset);
}

}  // namespace

bool IsMoonVoidOfCourse(int slot_number, int rule) {
  if (!IsValidSlot(slot_number)) return false;
  const ChartSlot& slot = ChartTable(slot_number);
  const double start_jd = slot.JulianDayET;
  const double start_moon = slot.Longitude[1];
  if (start_moon < 0) return false;
  const int sign = SignOfLongitude(start_moon);
  if (rule == 2 && (sign == 2 || sign == 4 || sign == 9 || sign == 12)) return false;
  const double sign_end = 30.0 * sign;
  // The Moon's ingress: a few Newton steps on its longitude (it moves 12 to 15 degrees a day).
  double ingress = start_jd + Norm360(sign_end - start_moon) / 13.2;
  for (int i = 0; i < 8; ++i) {
    const double lon = LongitudeAt(slot, 1, ingress);
    if (lon < 0) return false;
    const double miss = Norm180(sign_end - lon);
    ingress += miss / 13.2;
    if (std::fabs(miss) < 1.8e-5) break;
  }
  const int last = rule != 0 ? 9 : 12;
  const double moon_mid = (sign_end + start_moon) * 0.5;
  for (int p = 3; p <= last; ++p) {
    if (p == 4) continue;  // never tested
    const double p0 = slot.Longitude[static_cast<std::size_t>(p)];
    const double p1 = LongitudeAt(slot, p, ingress);
    if (p0 < 0 || p1 < 0) continue;
    const double d = Norm180(MidpointLong(p0, p1) - moon_mid);
    const int n = static_cast<int>(std::floor((std::fabs(d) + 15) / 30));
    if (n == 1 || n == 5) continue;  // semi-sextiles and quincunxes never count
    const double angle = d > 0 ? -30.0 * n : 30.0 * n;
    const double e0 = Norm180(start_moon - (p0 + angle));
    const double e1 = Norm180(sign_end - (p1 + angle));
    if (e0 < 0 && e1 > 0) return false;  // an aspect perfected before the ingress
  }
  return true;
}

void DrawConsiderationsBox(int slot_number, int page_chart_count, const PageObject& object) {
  if (!IsValidSlot(slot_number)) return;
  const ChartSlot& slot = ChartTable(slot_number);
  const int title = BeginReportTable(1, 0);
  SetTableColumn(title, 1, 1.0f, 2, 0);
  const int data = BeginReportTable(1, 0);
  SetTableColumn(data, 1, 1.0f, 0, 0);
  const int font = FontManager().CatalogFont("", 9, false, false);
  AddTableCell(title, 1, 1, ChartLabel("CONSIDERATIONS", "", page_chart_count, object), font, 0);
  int r = 1;
  auto line = [&](const std::string& text) { AddTableCell(data, ++r, 1, text, font, 0); };
  const std::string asc = PointName(22), moon = PointName(1), saturn = PointName(9);
  const double a = FMod(slot.Longitude[22], 30.0);
  if (a < 3 || a > 27) line(asc + " near sign boundary");
  if (slot.Record.ChartType != 5 && IsMoonVoidOfCourse(slot_number, MainSettings().VoidOfCourseType))
    line(moon + " void of course");
  if (FMod(slot.Longitude[1] - 195.0, 360.0) < 30) line(moon + " in via combusta");
  if (FMod(slot.Longitude[22] - 195.0, 360.0) < 30) line(asc + " in via combusta");
  float orb = 0;
  bool applying = false;
  const int aspect = FindAspect(slot_number, slot_number, 22, 9, slot.Record.ChartType, false, orb, applying);
  if (aspect == 2) line(saturn + " conjunct Dsc");
  else if (slot.House[9] == 7) line(saturn + " in 7th House");
  line(moon + " is " + (slot.LongitudeSpeed[1] < 13.176389 ? "Slow" : "Fast"));
}

}  // namespace hy
