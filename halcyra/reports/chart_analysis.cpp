// Report 1, "Chart Analysis": the astronomical frame, angles, cusps, the point table with
// equatorial and horizontal coordinates, stations, the lunar phase, distributions and the shape.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "halcyra/program/rulerships.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/equation_of_time.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/stations.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/search/chart_shape.h"
#include "halcyra/reports/firdaria.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_headers.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

// The order is fixed by the arithmetic in ChartSection, which turns an angle, a sign or a house
// into a position in these lists.
constexpr const char* kPhaseNames[] = {"New Moon", "Crescent", "First Quarter", "Gibbous", "Full Moon", "Disseminating",
                                       "Third Quarter", "Balsamic"};
constexpr const char* kModalities[] = {"Cardinal", "Fixed", "Mutable"};
constexpr const char* kElements[] = {"Fire", "Earth", "Air", "Water"};
constexpr const char* kHouseModalities[] = {"Angular", "Succedent", "Cadent"};

// std::fmod keeps the sign of a, so -30 with 360 first gives -30; adding b makes it 330. b is
// expected to be positive.
double FMod(double a, double b) {
  double r = std::fmod(a, b);
  if (r < 0) r += b;
  return r;
}
double Rad(double d) { return d * std::numbers::pi / 180.0; }
double Deg(double r) { return r * 180.0 / std::numbers::pi; }

std::string Two(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

// An angle written to the nearest minute whatever the display rounding setting: the value is
// rounded here to a whole minute, which the formatter then shows as it stands (its own half
// minute, when the setting adds one, stays within that minute).
std::string DegreesToNearestMinute(double degrees, int degree_digits, bool wrap) {
  // Takes 12.3456 degrees to 741 minutes, or 12.35 degrees. Wrapping comes after the rounding
  // because rounding can reach the full circle: 359.999 becomes 360 and then 0.
  double minute = std::round(degrees * 60.0) / 60.0;
  if (wrap) minute = FMod(minute, 360.0);
  return FormatPosition(minute, 0, degree_digits, true, true, false, false, false, false);
}

// Hours divide into sixtieths just as degrees do, so the degree splitter serves for time as well.
std::string Hms(double hours) {
  std::int16_t h = 0, m = 0, s = 0;
  SplitDegrees(hours, h, m, s);
  return Two(h) + ":" + Two(m) + ":" + Two(s);
}

void Text(bool new_row, const std::string& t, float x, std::uint32_t colour = 0) {
  AddReportLine(new_row, t, kReportTextFont, colour, x);
}

void Position(bool new_row, double longitude, float x) {
  AddPointPositionCells(new_row, longitude, false, "", kReportTextFont, ReportGlyphFont(), x);
}

void PointGlyph(bool new_row, int p, float x) {
  AddGlyphCell(new_row, PointGlyphBase, p, kReportTextFont, ReportGlyphFont(), FontManager().GetPointColor(p), x);
}

// Here chart is the selection column, 1 or 2, not a place in the chart table. Points come out in
// display order, and the validity test precedes the array access.
std::vector<int> SelectedPoints(int chart) {
  std::vector<int> out;
  for (int i = 1; i <= NumPoints(); ++i) {
    const int p = MapPointIndex(i);
    if (IsValidPointNumber(p) && Reports().ReportPointSel[chart][p]) out.push_back(p);
  }
  return out;
}

// One distribution section: the categories, each point's category (0 = not counted).
template <typename CategoryOf>
void Distribution(const char* title, const char* const* names, int n, const std::vector<int>& points,
                  CategoryOf category_of) {
  // The loop below goes through the points afresh for each category, which keeps them in display
  // order inside it. A point whose category is 0 matches no row.
  CloseReportLine();
  Text(true, title, 0.01f);
  for (int c = 1; c <= n; ++c) {
    Text(true, std::string(names[c - 1]) + " ", 0.02f);
    int count = 0, score = 0;
    for (int p : points) {
      if (category_of(p) != c) continue;
      AddReportLine(false, " ", ReportGlyphFont(), 0, count == 0 ? 0.2f : -1.0f);
      PointGlyph(false, p, -1.0f);
      ++count;
      // The weights count from 0 while points count from 1.
      score += RulershipTables().PointWeights[p - 1];
    }
    Text(true, "\tTotal Points: " + std::to_string(count) + "\tWeighted Score: " + std::to_string(score), 0.01f);
  }
}

// Writes the whole analysis of one chart. chart tells its role, 1 for A and 2 for B, and picks the
// headings and the selection column; slot is its place in the chart table. s is a reference into
// that table, so the house changes made below reach the stored chart until they are undone.
void ChartSection(int chart, int slot) {
  ChartSlot& s = ChartTable(slot);
  const ChartRecord& rec = s.Record;
  const bool two = Reports().SecondChart >= 1;
  const bool geo = rec.Coordinates != 2;
  CloseReportLine();
  if (two) Text(true, chart == 1 ? "CHART A" : "CHART B", 0.01f);
  ReportChartHeader(slot, false);
  CloseReportLine();
  if (s.GeocentricLat) Text(true, "Geocentric latitude used: " + FormatLatitude(s.LatitudeUsed), 0.02f);

  // Time frame.
  std::int16_t yy = 0, mo = 0, dd = 0, hh = 0, mi = 0, ss = 0;
  GetDate(rec.Details.Moment, yy, mo, dd);
  GetTime(rec.Details.Moment, hh, mi, ss);
  // The zone is added to clock time, so zones west of Greenwich are positive: 14:30 with a zone of
  // 5 gives 19.5. The sum may pass 24 or fall below 0 while the date stays the local one.
  const double ut = hh + mi / 60.0 + ss / 3600.0 + rec.Details.Zone.ZoneHours;
  const double jd = JulianDayAtTime(dd, mo, yy, ut);
  const double delta_days = GetDeltaT(jd);
  // Rounds down, not towards zero: 69.7 seconds shows as 69 and -0.5 as -1. The sidereal time
  // below uses this whole number too.
  const int delta_secs = static_cast<int>(std::floor(delta_days * 86400.0));
  // Starts from UT on the local date and hands hour and date to AddHoursToDate together, since ET
  // can fall on another day.
  double et_hours = ut;
  int et_day = dd, et_month = mo, et_year = yy;
  AddHoursToDate(delta_days * 24.0, et_hours, et_day, et_month, et_year);
  std::int16_t th = 0, tm = 0, ts = 0;
  SplitDegrees(et_hours, th, tm, ts);
  char jde[40];
  std::snprintf(jde, sizeof jde, "%.6f", s.JulianDayET);
  Text(true,
       std::string("DeltaT = ") + (delta_secs >= 0 ? "+" : "") + std::to_string(delta_secs) + "s; ET = " +
           FormatTime(th, tm, ts, true, true, false) + " " + FormatDate(et_day, et_month, et_year, rec.Details.CalendarFlag, false) +
           "; JDE = " + jde,
       0.02f);

  // Sidereal time runs on UT, so DeltaT is taken off again, while the date stays the one that
  // belongs to et_hours.
  const double gst = SiderealTimeAtUT(SiderealTime0h(JulianDayAt0h(et_day, et_month, et_year)), et_hours - delta_secs / 3600.0);
  // Longitude counts west as positive, and 15 degrees make an hour: a GST of 2 at longitude 75
  // gives 2 - 5 = -3, which wraps to 21.
  const double lst = FMod(gst - rec.Details.Longitude / 15.0, 24.0);
  std::string line = "ST(0" + AngleMarkGlyphs().Degree + ") = " + Hms(gst) + "; LST = " + Hms(lst) + "; Ob = " +
                     FormatPosition(s.Obliquity, 0, 2, true, false, true, false, false, false);
  // In the heliocentric case the Sun's right ascension is that of point 2 turned by half a circle:
  // 200 becomes 380 and then 20.
  const double sun_ra = geo ? s.RightAscension[3] : FMod(s.RightAscension[2] + 180.0, 360.0);
  // The equation of time needs the Sun's place; a Sun the ephemeris could not give has none.
  const bool sun_computed = s.Longitude[geo ? 3 : 2] >= 0;
  const double e = sun_computed ? EquationOfTime(s.JulianDayET, sun_ra, s.Obliquity) : 0.0;
  // The equation of time stays within about 17 minutes in our era, so a result beyond 20 is not
  // printed.
  if (sun_computed && std::fabs(e) <= 20.0) {
    // Rounds to whole seconds before splitting, so 3.999 minutes becomes 240 seconds and prints as
    // 4m00s, not as 3m60s.
    const double total = std::nearbyint(std::fabs(e) * 60.0);  // half to even
    const int m = static_cast<int>(total / 60.0);
    const int sec = static_cast<int>(total - m * 60.0);
    line += std::string("; Eq.Time = ") + (e < 0 ? "-" : "+") + std::to_string(m) + "m" + Two(sec) + "s";
  }
  Text(true, line, 0.02f);
  if (rec.Zodiac != 1)
    Text(true, "Ayanamsa of date = " + FormatZodiacPosSecs(s.ZodiacOffset) + "; SVP 1900 = " +
                   FormatZodiacPosSecs(AyanamsaAtEpoch(rec.Zodiac)), 0.02f);
  const int type = rec.ChartType;
  if (type == 2 || type == 11 || type == 12 || type == 13 || type == 15) {
    double day = 0;
    int month = 0, year = 0;
    // Takes the stored ET back to UT, with DeltaT looked up at the ET day number. The fraction of
    // the day then gives the time: 15.75 is the 15th at 18:00.
    JulianDayToDate(s.JulianDayET - GetDeltaT(s.JulianDayET), day, month, year, false);
    std::int16_t ph = 0, pm = 0, ps = 0;
    SplitDegrees((day - std::floor(day)) * 24.0, ph, pm, ps);
    Text(true, "Derived Progression Date = " + FormatTime(ph, pm, ps, true, true, false) + " " +
                   FormatDate(static_cast<int>(day), month, year, rec.Details.CalendarFlag, false) + " UT", 0.02f);
  }
  if (type == 1)
    Text(true, "ACD(0h) = " + DateText(ChartDateShift(s, false), 0) + "; ACD(12h) = " + DateText(ChartDateShift(s, true), 0),
         0.02f);
  CloseReportLine();

  if (type == 6 && rec.Method == 38) {
    const double arc = rec.Rate;
    Text(true, "Planetary Arc: " + DegreesToNearestMinute(arc, 1, false), 0.02f);
    char h[32];
    // The harmonic is 360 over the arc, so an arc of 72 gives 5. Arcs below 0.0001 show 1, which
    // keeps zero out of the division.
    std::snprintf(h, sizeof h, "%g", arc >= 0.0001 ? static_cast<float>(360.0 / arc) : 1.0f);
    Text(false, std::string("Harmonic: ") + h, 0.5f);
    CloseReportLine();
  }

  // Angles.
  Text(true, "CHART ANGLES", 0.01f);
  Text(true, PointName(22), 0.02f);
  Position(false, s.Longitude[22], 0.2f);
  Text(false, PointName(23), 0.42f);
  Position(false, s.Longitude[23], 0.6f);
  // These two angles are worked out from the chart's own RAMC and latitude, and are written just
  // for charts that IsMomentChart accepts.
  if (IsMomentChart(rec.ChartType, rec.Method)) {
    double co = 0, cos = 0, polar = 0, ps = 0;
    CalcCoAndPolarAscendant(s.RAMC, s.Obliquity, s.LatitudeUsed, s.ZodiacOffset, false, co, cos, polar, ps);
    Text(true, "Co-Asc.", 0.02f);
    Position(false, co, 0.2f);
    Text(false, "Polar Asc.", 0.42f);
    Position(false, polar, 0.6f);
  }

  CloseReportLine();
  Text(true, "HOUSE CUSPS (" + TrimBlanks(std::string(HouseSystemName(rec.HouseSystem))) + ")", 0.01f);
  if (chart == 1) {
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 4; ++c) {
        // Numbers run down the columns: row 1 shows cusps 1, 4, 7 and 10.
        const int n = 3 * (c - 1) + r;
        Text(c == 1, std::to_string(n) + " ", 0.02f + (c - 1) / 4.2f);
        Position(false, s.Cusps[n], -1.0f);
      }
  } else {
    // Chart B's points are placed in chart A's houses, so its own cusps are not listed.
    CloseReportLine();
    Text(true, "House positions are relative to Chart A", 0.02f);
  }

  // Points.
  CloseReportLine();
  Text(true, "CHART POINTS", 0.01f);
  Text(true, "Point", 0.02f);
  Text(false, "Longitude", 0.1f);
  Text(false, "Travel", 0.29f);
  Text(false, "Latitude", 0.41f);
  if (geo) {
    Text(false, " Rt.Asc.", 0.53f);
    Text(false, "  Decl.", 0.65f);
    Text(false, "Azi(0" + AngleMarkGlyphs().Degree + "N)", 0.77f);
    Text(false, "   Alti.", 0.88f);
  } else {
    Text(false, "House", 0.55f);
  }
  // Chart B's houses are counted by chart A's cusps for this report only.
  const auto own_houses = s.House;
  // Overwrites the houses in the chart table itself. For chart B they are put back after the house
  // modalities, the last section here that reads them, so a new section that needs chart A's
  // houses belongs before that point. The current chart is placed by its own cusps and needs no
  // restoring.
  CalcHousePlacements(slot, CurrentChart());
  const std::vector<int> points = SelectedPoints(chart);
  bool stations = false;
  const double phi = s.LatitudeUsed;
  for (int p : points) {
    std::string motion = s.RetroFlag[p] ? Glyphs().Retrograde() : "";
    int which = 0;
    double days = 0;
    if (StationProximity(slot, p, which, days)) {
      // A direct point normally shows no mark, but near a station it gets one for the station mark
      // to stand beside. The station mark follows the motion when the station lies ahead and
      // precedes it when the station has passed.
      if (motion.empty()) motion = Glyphs().Direct();
      motion = days > 0 ? motion + Glyphs().Station() : Glyphs().Station() + motion;
      stations = true;
    }
    // Without glyphs the marks are written in the text font, so as their text equivalents.
    if (!ReportStyleSwitches().GlyphsOn) {
      std::string text;
      for (char ch : motion) {
        // A character without a text equivalent is kept as it is.
        const std::string t = Glyphs().GlyphToText(std::string(1, ch));
        text += t.empty() ? std::string(1, ch) : t;
      }
      motion = text;
    }
    motion = " " + motion;
    PointGlyph(true, p, 0.02f);
    Position(false, s.Longitude[p], 0.1f);
    AddReportLine(false, motion, ReportGlyphFont(), s.RetroFlag[p] ? ColourTables().SignColours[13] : 0, -1.0f);
    Text(false, FormatSignedDMS(s.LongitudeSpeed[p]), 0.29f);
    Text(false, FormatDeclination(s.Latitude[p], false), 0.41f);
    if (geo) {
      const double dec = s.Declination[p], ra = s.RightAscension[p];
      Text(false, DegreesToNearestMinute(ra, 3, true), 0.53f);
      Text(false, FormatDeclination(dec, false), 0.65f, OutOfBoundsColor(s, dec, 0));
      // The hour angle, positive to the west, is folded into the range from -180 to 180: 350
      // becomes -10.
      double h = FMod(s.RAMC - ra, 360.0);
      if (h > 180) h -= 360;
      // This formula counts azimuth from the south, and the next step adds 180 to count from the
      // north; atan2 keeps the quadrant. A point on the meridian with declination 0 at latitude 50
      // has h = 0 and a = 0, so its azimuth is 180 and its altitude 40.
      const double a = Deg(std::atan2(std::sin(Rad(h)), std::cos(Rad(h)) * std::sin(Rad(phi)) -
                                                            std::tan(Rad(dec)) * std::cos(Rad(phi))));
      const double azimuth = FMod(a + 180.0, 360.0);
      const double alt = Deg(std::asin(std::sin(Rad(dec)) * std::sin(Rad(phi)) +
                                       std::cos(Rad(dec)) * std::cos(Rad(phi)) * std::cos(Rad(h))));
      Text(false, FormatPosition(azimuth, 0, 3, true, true, false, false, false, false), 0.77f);
      Text(false, FormatDeclination(alt, false), 0.88f);
    } else {
      Text(false, std::to_string(s.House[p]), 0.57f);
    }
  }

  // The point table set this flag, so the heading appears when at least one row will follow it.
  // StationProximity is asked again below because its answers were not kept.
  if (stations) {
    CloseReportLine();
    Text(true, "STATIONARY POINTS (" + StationText(StationOptions()) + ")", 0.01f);
    for (int p : points) {
      int which = 0;
      double days = 0;
      if (!StationProximity(slot, p, which, days)) continue;
      const StationRecord& st = s.StationData[p];
      PointGlyph(true, p, 0.02f);
      const bool retro = s.RetroFlag[p];
      // A station at or before the chart's moment has already brought the present motion, and one
      // still ahead will reverse it. A retrograde point therefore either turned retrograde or will
      // turn direct.
      std::string t = days <= 0 ? "Turned " + std::string(retro ? "retrograde" : "direct") + " " + DurationText(days, false) + " ago"
                                : "Will turn " + std::string(retro ? "direct" : "retrograde") + " in " + DurationText(days, false);
      Text(false, t + " at ", 0.1f);
      Position(false, which == 0 ? st.BeforeLon : st.AfterLon, -1.0f);
      // Method 3 also shows the present speed as a share of the average, whatever the direction:
      // 0.05 against 0.5 gives 10%. A zero average is skipped because it is the divisor.
      if (StationOptions().Method == 3 && st.AverageMotion != 0) {
        char pct[32];
        std::snprintf(pct, sizeof pct, " (%.0f%% of avg)", 100.0 * std::fabs(s.LongitudeSpeed[p]) / std::fabs(st.AverageMotion));
        Text(false, pct, -1.0f);
      }
    }
  }

  // The phase is the Moon's angle from the Sun: without either of them there is no phase to tell.
  if (geo && s.Longitude[1] >= 0 && s.Longitude[3] >= 0) {
    CloseReportLine();
    Text(true, "LUNAR PHASE", 0.01f);
    const double angle = FMod(s.Longitude[1] - s.Longitude[3], 360.0);
    // Eight phases of 45 degrees: 100 / 45 = 2.2, so phase 3, First Quarter. The cap keeps an
    // angle that rounds up to 360 inside the name list.
    const int k = std::min(8, static_cast<int>(angle / 45.0) + 1);
    // 28 parts of 90 / 7 degrees, about 12.86 each: 100 degrees gives 7.78 and so part 8.
    const int j = std::min(28, static_cast<int>(angle * 7.0 / 90.0) + 1);
    Text(true, "Angle: " + FormatDeclination(angle, false), 0.01f);
    Text(false, std::string("Phase:  ") + kPhaseNames[k - 1] + " (" + OrdinalText(static_cast<double>(k)) + " of 8, and " +
                    OrdinalText(static_cast<double>(j)) + " of 28)",
         0.31f);
  }

  // Modalities repeat every three signs and elements every four: sign 5 gives 4 % 3 + 1 = 2,
  // Fixed, and in the next section (4 & 3) + 1 = 1, Fire.
  Distribution("SIGN MODALITIES", kModalities, 3, points,
               [&](int p) { return (SignOfPosition(s.Longitude[p]) - 1) % 3 + 1; });
  Distribution("SIGN ELEMENTS", kElements, 4, points,
               [&](int p) { return ((SignOfPosition(s.Longitude[p]) - 1) & 3) + 1; });
  Distribution("HOUSE MODALITIES", kHouseModalities, 3, points, [&](int p) {
    // The two points listed under the chart angles are not counted, nor is a point without a house
    // from 1 to 12. House 5 gives 4 % 3 + 1 = 2, Succedent. For chart B these are still the houses
    // by chart A's cusps.
    if (p == 22 || p == 23 || s.House[p] < 1 || s.House[p] > 12) return 0;
    return (s.House[p] - 1) % 3 + 1;
  });
  // Chart B keeps its own houses after the report.
  if (slot != CurrentChart()) s.House = own_houses;

  CloseReportLine();
  Text(true, "CHART SHAPE", 0.01f);
  ChartShape shape;
  ClassifyChartShape(slot, shape);
  const ShapeTablesRecord& names = ShapeTables();
  const std::size_t k = static_cast<std::size_t>(ShapeNameIndex(shape.Code));
  Text(true, names.ShapeNames[k], 0.01f);
  // The role is written when the name table gives the shape one and the classifier found points
  // for it. Focal is read from position 1 on.
  if (names.ShapeHasFocal[k] && shape.FocalCount > 0) {
    Text(false, " with " + names.ShapeFocalRole[k] + ":", -1.0f);
    for (int i = 1; i <= shape.FocalCount; ++i) {
      AddReportLine(false, " ", ReportGlyphFont(), 0, -1.0f);
      PointGlyph(false, shape.Focal[static_cast<std::size_t>(i)], -1.0f);
    }
  }
}

}  // namespace

void ChartAnalysisReport() {
  InitReportFonts();
  Text(true, "*** CHART ANALYSIS REPORT ***", 0.01f);
  // Must come before the sections, whose weighted scores read these weights.
  LoadWeightsFile();
  ChartSection(1, CurrentChart());
  // Chart B's section relies on the current chart for its houses. The aspect chart, when set,
  // takes the place of the second chart.
  if (Reports().SecondChart >= 1) ChartSection(2, Reports().AspectChartB ? Reports().AspectChartB : Reports().SecondChart);
  EndReport();
}

}  // namespace hy
