// Reports 13 "Arabic Parts" and 16 "Planetary Nodes": extra positions of a chart with the aspects
// the chart's points (or a second chart's) make to them; and the planets' node positions the
// engine's extra points of kind 9 take.
#include <cmath>
#include <stdexcept>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/extra_point_files.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/user_points.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/folder_table.h"
#include "platform/folders.h"
#include "halcyra/reports/aspect_reports.h"
#include "halcyra/reports/extra_point_reports.h"
#include "halcyra/reports/midpoints.h"
#include "halcyra/reports/star_reports.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {

namespace {

using calc_math::FMod;

// The aspect set the report made current goes back to the base set on every path.
struct PartsAspectSetGuard {
  // Has to be constructed before the aspect set header is written and before
  // WriteExtraPointAspects reads the active set.
  PartsAspectSetGuard() { AspectManager().SetCurrentFileType(3, true); }
  ~PartsAspectSetGuard() { AspectManager().ResetAspectFile(true); }
};

}  // namespace

// Writes the aspects three to a row and returns how many it wrote. `counter` is the number of
// cells taken before the first aspect: 0 starts a new row at the left, while 2 puts the first
// aspect in the third column of the current line and the next one on a new row.
int WriteExtraPointAspects(double longitude, double speed, int chart_b, int column, int orb_class, int counter,
                           bool with_motion) {
  // The extra position is aspected as point 1 of a chart of its own; its position is handed to the
  // aspect finder directly, so no work slot is taken.
  BodyPosition own;
  own.Longitude = longitude;
  own.LongitudeSpeed = speed;
  AspectTestOptions options;
  options.Kind = orb_class;
  options.FirstPointFixed = true;
  const ReportState& r = Reports();
  const AspectSet& set = AspectTables().Active;
  const ChartSlot& b = ChartTable(chart_b);
  const int glyph_font = ReportGlyphFont();
  int written = 0;
  for (int j = 1; j <= std::min(50, NumPoints()); ++j) {
    const int q = MapPointIndex(j);
    // The range test comes first because q indexes the selection table. `column` picks whose
    // selection counts: 1 for the chart itself, 2 for the second chart of a synastry.
    if (q < 1 || q > kMaxPoints || !r.ReportPointSel[column][q]) continue;
    const BodyPosition other = GetPointPosition(b, q);
    // A negative longitude marks a point without a position.
    if (other.Longitude < 0) continue;
    const AspectResult found = FindAspectCore(set, false, 1, q, own, other, options);
    if (found.Code <= 0) continue;
    ++counter;
    ++written;
    // The columns start at 0, 0.333 and 0.666. A counter of 3 gives 2 % 3 = 2, so 0.666; a counter
    // of 4 gives 0 and, as 4 % 3 = 1, opens a new row.
    const float x = 0.333f * static_cast<float>((counter - 1) % 3);
    const AspectDefinition* d = set.At(found.Code);
    AddGlyphCell(counter % 3 == 1, AspectGlyphBase, found.Code, kReportTextFont, glyph_font, d ? d->Colour : 0,
                 x + 0.05f);
    AddGlyphCell(false, PointGlyphBase, q, kReportTextFont, glyph_font, FontManager().GetPointColor(q), x + 0.12f);
    // The orb is printed without its sign; applying or separating is told by the letter alone, and
    // just for callers that pass a real speed.
    std::string text = FormatDegMin(std::fabs(found.Orb));
    if (with_motion) text += std::string(" (") + (found.Applying ? "A" : "S") + ")";
    AddReportLine(false, text, kReportTextFont, 0, x + 0.19f);
  }
  return written;
}

// The comparison ignores case: "Part of Fortune" gives "Fortune", and a bare "part of" gives an
// empty string. Other names come back as they are, untrimmed.
std::string StripPartOfPrefix(const std::string& name) {
  if (name.size() >= 7 && AsciiLower(name.substr(0, 7)) == "part of") return TrimBlanks(name.substr(7));
  return name;
}

// Writes the title and headings, loads the parts file named in the settings, then gives one line
// to each part that applies to chart A by day or night, with the aspects chart B's points make to
// it in a synastry.
void ArabicPartsReport() {
  const ReportChartPair charts = ReportCharts(false);
  const int glyph_font = ReportGlyphFont();
  InitReportFonts();
  std::string level;
  const RulershipTablesRecord& rulers = RulershipTables();
  // RulershipLevel counts from 1; a value outside the loaded sets, 0 included, falls back to the
  // modern set's name.
  if (rulers.RulershipLevel >= 1 && rulers.RulershipLevel <= static_cast<int>(rulers.Sets.size()))
    level = rulers.Sets[static_cast<std::size_t>(rulers.RulershipLevel - 1)].Name;
  else
    level = ModernRulershipSet().Name;
  level = AsciiUpper(TrimBlanks(level));
  AddReportLine(true, std::string("*** ") + (charts.Two ? "SYNASTRY " : "") + "ARABIC PARTS - " + level +
                          " RULERSHIPS ***",
                kReportTextFont, 0, 0.01f);
  CloseReportLine();
  WriteReportChartHeadings(charts);

  // Lives to the end of the function, so the base set also comes back when a part without a
  // position throws.
  PartsAspectSetGuard aspect_set;
  WriteAspectSetHeader(charts.Coordinates, charts.ChartType, true);
  CloseReportLine();
  const std::string base = TrimBlanks(MainSettings().PartsFileName);
  AddReportLine(true, "Arabic Parts File: " + AsciiLower(base) + ".arp", kReportTextFont, 0, 0.01f);
  if (charts.Two) {
    CloseReportLine();
    AddReportLine(true, "Aspects from Chart B to Arabic Parts in Chart A", kReportTextFont, 0, 0.01f);
  }
  // Has to come before the table's size is read below. The path keeps the name's own case; just
  // the heading shows it in lower case.
  LoadArabicPartsFile(FolderPath(kFolderPointsColors) + base + ".arp");
  const ChartSlot& a = ChartTable(charts.A);
  // The difference is wrapped to 0..360 before the test: Longitude[22] at 10 and Longitude[3] at
  // 350 give 20, a day chart; the other way round they give 340, a night chart. Chart A decides,
  // in a synastry too.
  const bool day = FMod(a.Longitude[22] - a.Longitude[3], 360.0) < 180.0;
  CloseReportLine();

  const int orb_class = OrbKindByChartType(charts.ChartType);
  const int column = charts.Two ? 2 : 1;
  const int count = static_cast<int>(ArabicPartsTable().Parts.size());
  for (int i = 1; i <= count; ++i) {
    const ArabicPartDefinition part = ArabicPartsTable().Parts[static_cast<std::size_t>(i - 1)];
    // 0 applies by day and night, 2 by night only, and other values by day only.
    const bool applies = part.DayNight == 0 || (part.DayNight == 2 ? !day : day);
    if (!applies) continue;
    UserPointRecord record;
    record.PointType = UserPointType::kArabicPart;
    // The part's place in the whole table, counted from 1. Parts skipped for day or night still
    // count, so the number keeps pointing at the same entry.
    record.Param1 = static_cast<std::int16_t>(i);
    record.DataFile = base;
    record.Name = part.Name;
    BodyPosition position;
    CalcExtraPoints(charts.A, record, position);
    if (position.Longitude < 0) throw std::runtime_error("The part " + TrimBlanks(part.Name) + " has no position.");
    AddReportLine(true, "* " + TrimBlanks(part.Name) + " *  " + (charts.Two ? "Chart A  " : ""), kReportTextFont,
                  0, 0.01f);
    AddPointPositionCells(false, position.Longitude, true, "", kReportTextFont, glyph_font, -1);
    // The part's name and position take up the first two columns, hence the start at 2. The speed
    // is passed as 0.0, so no applying or separating letter is asked for.
    const int found = WriteExtraPointAspects(position.Longitude, 0.0, charts.B, column, orb_class, 2, false);
    // 0.716 is the third column plus the glyph offset, 0.666 + 0.05, where the first aspect would
    // have stood.
    if (found == 0) AddReportLine(false, "No aspects in orb", kReportTextFont, 0, 0.716f);
  }
  EndReport();
}

// Asks CalcNodesApsides first and falls back on the orbital elements in `e` when that reports
// nothing done. The elements are e[0], the semi-major axis, then cubics in time for eccentricity
// (from e[1]), argument of perihelion (from e[5]) and node (from e[9]). The times are in centuries
// of 36525 days. The node outputs belong to t1; t2 serves to get the speeds. False means there is
// no result to use.
bool CalcPlanetaryNodePosition(int point, int coordinates, double t1, double t2, double zodiac_offset,
                               double sun_longitude1, double sun_distance1, double sun_longitude2,
                               double sun_distance2, const std::array<double, 13>& e, double& asc_node,
                               double& desc_node, double& asc_speed, double& desc_speed) {
  bool done = false;
  CalcNodesApsides(point, coordinates, t1, zodiac_offset, asc_node, desc_node, asc_speed, desc_speed, done);
  if (done) return true;
  if (e[0] == 0.0) return false;
  const double days = (t2 - t1) * 36525.0;
  // The speeds are divided by this interval, so two equal times cannot give a result.
  if (days == 0.0) return false;
  for (int k = 1; k <= 2; ++k) {
    const double t = k == 1 ? t1 : t2;
    // Horner's form of a cubic whose constant term is e[first]; each element takes four
    // consecutive slots.
    auto poly = [&](int first) { return ((e[first + 3] * t + e[first + 2]) * t + e[first + 1]) * t + e[first]; };
    const double ecc = poly(1);
    const double omega = poly(5);
    const double node = poly(9);
    // The offset goes in before the geocentric step, so the Sun longitudes passed in have to be in
    // the same zodiac.
    double asc = FMod(node + zodiac_offset, 360.0);
    double desc = FMod(asc + 180.0, 360.0);
    if (coordinates == 1) {
      const double sun_lon = k == 1 ? sun_longitude1 : sun_longitude2;
      const double sun_dist = k == 1 ? sun_distance1 : sun_distance2;
      // p is the semi-latus rectum. At the ascending node the true anomaly is minus omega, which
      // makes the distance from the Sun p / (1 + q): with e[0] = 5, eccentricity 0.1 and omega 0,
      // 4.95 / 1.1 = 4.5, the perihelion distance.
      const double p = (1.0 - ecc * ecc) * e[0];
      const double q = ecc * std::cos(omega * M_PI / 180.0);
      // Adds the Sun's geocentric vector to a heliocentric one, in axes turned so that x points to
      // the Sun. With the Sun at 0 and distance 1, a heliocentric 90 at r = 1 gives x = 1, y = 1
      // and so 45 degrees.
      auto geocentric = [&](double helio, double r) {
        const double theta = (helio - sun_lon) * M_PI / 180.0;
        const double x = r * std::cos(theta) + sun_dist;
        const double y = r * std::sin(theta);
        return FMod(sun_lon + std::atan2(y, x) * 180.0 / M_PI, 360.0);
      };
      asc = geocentric(asc, p / (1.0 + q));
      desc = geocentric(desc, -p / (1.0 - q));
    }
    if (k == 1) {
      asc_node = asc;
      desc_node = desc;
    } else {
      // The change is wrapped before it is divided: a node crossing 0 Aries moves a little, not 360.
      asc_speed = (FMod(asc - asc_node + 180.0, 360.0) - 180.0) / days;
      // From 359.9 to 0.1 the raw change is -359.8; plus 180 and wrapped that is 180.2, and less
      // 180 it is 0.2.
      desc_speed = (FMod(desc - desc_node + 180.0, 360.0) - 180.0) / days;
    }
  }
  return true;
}

// Lists both nodes of each point selected for chart A, one row each, followed by the aspects made
// to them. Unlike the parts report it switches no aspect set and works with the one already
// active.
void PlanetaryNodesReport() {
  const ReportChartPair charts = ReportCharts(false);
  const int glyph_font = ReportGlyphFont();
  InitReportFonts();
  AddReportLine(true, std::string("*** ") + (charts.Two ? "SYNASTRY " : "") + "PLANETARY NODES ***", kReportTextFont,
                0, 0.01f);
  CloseReportLine();
  WriteReportChartHeadings(charts);
  if (IsGroupCompositeChart(charts.A)) {
    AddReportLine(true, "Report cannot be calculated for charts of this type.", kReportTextFont, 0, 0.01f);
    // This return passes by the closing call at the end, so the report is ended here.
    EndReport();
    return;
  }
  WriteAspectSetHeader(charts.Coordinates, charts.ChartType, true);
  if (charts.Two) {
    CloseReportLine();
    AddReportLine(true, "Aspects from Chart B to Nodes in Chart A", kReportTextFont, 0, 0.01f);
  }
  CloseReportLine();
  const int orb_class = OrbKindByChartType(charts.ChartType);
  const int column = charts.Two ? 2 : 1;
  try {
    for (int i = 1; i <= std::min(50, NumPoints()); ++i) {
      const int p = MapPointIndex(i);
      if (p < 1 || p > kMaxPoints || !Reports().ReportPointSel[1][p]) continue;
      // Both nodes are calculated before either row is written, so a failure in the second leaves
      // no half pair in the report.
      BodyPosition nodes[2];
      for (int n = 0; n < 2; ++n) {
        UserPointRecord record;
        record.PointType = UserPointType::kNode;
        record.Param1 = static_cast<std::int16_t>(p);
        record.Param2 = static_cast<std::int16_t>(n);
        CalcExtraPoints(charts.A, record, nodes[n]);
      }
      // The ascending node decides for both: without a position for it the point gets no rows.
      if (nodes[0].Longitude < 0) continue;
      for (int n = 0; n < 2; ++n) {
        const double lon = nodes[n].Longitude;
        const double speed = nodes[n].LongitudeSpeed;
        AddGlyphCell(true, PointGlyphBase, p, kReportTextFont, glyph_font, FontManager().GetPointColor(p), 0.0f);
        AddReportLine(false, std::string(" ") + (n == 0 ? "Ascending" : "Descending") + " Node " +
                                 (charts.Two ? "Chart A " : "") + " ",
                      kReportTextFont, 0, -1);
        AddPointPositionCells(false, lon, true, speed < 0 ? " R" : "", kReportTextFont, glyph_font, -1);
        AddReportLine(false, "  Daily Travel " + FormatDeclination(speed, false), kReportTextFont, 0, -1);
        // Starts at 0 because the node's own row is already filled, so the aspects begin on a new
        // one. The returned count is not needed, as a node without aspects gets no remark.
        WriteExtraPointAspects(lon, speed, charts.B, column, orb_class, 0, true);
      }
    }
  } catch (const std::exception&) {
    // A node that cannot be calculated ends the list; the rows written so far stay.
  }
  EndReport();
}

// Ties the report numbers to their writers; the lambdas fix the argument that tells variants of
// one writer apart. It also hands two functions to the engine through its hooks.
void RegisterAspectAndPointReports() {
  RegisterReportWriter(4, [] { AspectsListReport(false); });
  RegisterReportWriter(5, [] { AspectsListReport(true); });
  RegisterReportWriter(6, &AspectsAnalysisReport);
  RegisterReportWriter(7, &ChartPointSortReport);
  RegisterReportWriter(9, [] { MidpointListingReport(0); });
  RegisterReportWriter(10, [] { MidpointTreesReport(1); });
  RegisterReportWriter(11, [] { MidpointTreesReport(2); });
  RegisterReportWriter(12, [] { MidpointListingReport(1); });
  RegisterReportWriter(13, &ArabicPartsReport);
  RegisterReportWriter(14, [] { FixedStarsReport(false); });
  RegisterReportWriter(15, [] { FixedStarsReport(true); });
  RegisterReportWriter(16, &PlanetaryNodesReport);
  RegisterReportWriter(17, [] { ExtraPointsReport(0); });
  RegisterReportWriter(18, [] { ExtraPointsReport(1); });
  RegisterReportWriter(19, &MidpointWeightingReport);
  RegisterReportWriter(20, [] { MidpointListingReport(2); });
  RegisterReportWriter(21, [] { ExtraPointsReport(2); });
  // The current hooks are copied, one is replaced and the whole set is put back, so that hooks set
  // elsewhere are kept. The same goes for the extra point hooks below.
  UserPointHooks user = CurrentUserPointHooks();
  user.LoadAsteroidList = [](const std::string& path) {
    PointRecordList list;
    LoadAsteroidList(path, list);
    return list.Points;
  };
  SetUserPointHooks(std::move(user));
  ExtraPointHooks hooks = ExtraPointServices();
  // The engine gets node positions through this hook, so it has to be in place before
  // PlanetaryNodesReport can rely on the elements fallback.
  hooks.CalcPlanetaryNodePosition = &CalcPlanetaryNodePosition;
  SetExtraPointHooks(std::move(hooks));
}

}  // namespace hy
