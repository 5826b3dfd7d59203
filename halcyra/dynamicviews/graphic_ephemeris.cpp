/*
 * Turns dynamic request 1 into the data the graphic ephemeris page is drawn from. The calculation
 * checks the request, fills the page state and run info, gathers radix and moving points, chooses
 * a step and walks the period. At a step it records the value of every moving point, and between
 * two steps it looks for lunations, sign changes and wraps at the band's edge. Stepping uses the
 * report's clock after the zone shift, while times handed to the page are moved back to local. The
 * run info and the in-progress flag are shared statics, so a new run overwrites the last one's
 * info.
 */
#include "halcyra/dynamicviews/graphic_ephemeris.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/search/eclipse_file_writer.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/graphic_ephemeris_page.h"

namespace hy {

GraphicEphemerisInfo& GraphicEphemerisRunInfo() {
  static GraphicEphemerisInfo info;
  return info;
}

bool& GraphicEphemerisCalcInProgress() {
  static bool running = false;
  return running;
}

// The code packs a multiplier and an angle, so 2090 gives 90 here and leaves the 2 to the caller.
// Exactly 360 passes unchanged, since only larger angles are reduced. The negated comparison below
// also catches a value that is not a number.
double GraphicEphemerisModulus(double code) {
  double angle = ThousandsRemainder(code);
  if (angle > 360) angle = std::fmod(angle, 360.0);
  // The minimum applies after the modulo: 720 gives ten minutes, never a zero-high band.
  if (!(angle >= 0.1666)) angle = 1.0 / 6.0;
  return angle;
}

namespace {

std::string Trimmed(std::string s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The plotted value of a position; not a number for a point the ephemeris could not place, which
// the page leaves out.
double Coordinate(const DynamicPointPos& p, int coordinate) {
  if (!IsPlaced(p)) return std::numeric_limits<double>::quiet_NaN();
  // The sign of a longitude marks backward motion, not place, as where the radix points are added
  // below, so the default case drops it: -123 is plotted at 123.
  switch (coordinate) {
    case 1: return p.RA;
    case 2: return p.Decl;
    case 3: return p.Latitude;
    default: return std::fabs(p.Longitude);
  }
}

// An eclipse moment (UT) of the records, with the kind the page marks it by.
struct EclipseMoment {
  double Jd;
  int Kind;  // 2 solar, 3 lunar
};

// Julian days turn at noon, so the half day carries a whole Day to midnight before the clock time
// is added: 18:30 on Day 2451544 becomes 2451544.5 + 0.7708, about 2451545.27. A collection that
// reports failure adds nothing, and the other kind is still taken.
std::vector<EclipseMoment> EclipsesOf(double from, double to) {
  std::vector<EclipseMoment> out;
  std::vector<SolarEclipseRecord> solar;
  std::vector<LunarEclipseRecord> lunar;
  if (CollectSolarEclipses(from, to, solar))
    for (const auto& e : solar) out.push_back({e.Day + 0.5 + (e.Hour + e.Minute / 60.0) / 24.0, 2});
  if (CollectLunarEclipses(from, to, lunar))
    for (const auto& e : lunar) out.push_back({e.Day + 0.5 + (e.Hour + e.Minute / 60.0) / 24.0, 3});
  return out;
}

}  // namespace

bool CalcGraphicEphemerisForSlots(int radix_slot, int pos_slot, const GraphicEphemerisProgress& progress,
                                  std::string& error) {
  const CurrentChartKept kept;
  if (!IsValidSlot(radix_slot) || ChartTable(radix_slot).ChartId == 0) {
    error = "There is no chart to calculate the ephemeris for.";
    return false;
  }
  if (!IsValidSlot(pos_slot) || ChartTable(pos_slot).ChartId == 0) pos_slot = radix_slot;
  DynamicRequestClass view;
  view.DynamicRequestType = 1;
  DynamicReportClass& report = *view.DRC();
  const DynamicRequestRecord& request = DynamicRequest(1);
  ApplyDynamicRequest(request);
  DynamicSelection& sel = CurrentDynamicSelection();
  if (request.Period <= 0) {
    error = "The period must be a positive number of days, months or years.";
    return false;
  }
  for (const auto& name : sel.SelectionFiles)
    if (!IsPlainBaseName(Trimmed(name))) {
      error = "The selection file name \"" + Trimmed(name) + "\" is not a plain file name.";
      return false;
    }

  GraphicEphemerisState& s = GraphicEphemeris();
  GraphicEphemerisInfo& info = GraphicEphemerisRunInfo();
  CancelRequested() = false;
  const auto& f = sel.EventFlags;
  // ModAng carries two settings. With 2090 the band becomes 90 degrees high, and the thousands
  // part, 2, goes through MultiplierFromCode to become the arc multiplier.
  s.Modulus = static_cast<float>(GraphicEphemerisModulus(request.ModAng));
  s.DrawSpan = s.Modulus;
  DynamicArcMultiplier() = MultiplierFromCode(static_cast<int>(ThousandsPart(request.ModAng)));
  info.Range = s.Modulus;
  // Latitude wins over declination when both flags are set, and longitude is the fallback. The
  // value also indexes the title words further down.
  s.Coordinate = f[10] ? 3 : f[9] ? 2 : 0;
  info.Coordinate = s.Coordinate;
  s.ShowRadixPositions = f[7] != 0;
  s.ShowRadixAspects = f[8] != 0 && f[7] != 0;
  s.ShowBackShading = f[11] != 0;
  s.ShowDegreeGrid = f[12] != 0;
  // One flag holds four switches as bits: 10 is 2 + 8, which turns on the sign-change dots and the
  // lunations and leaves the other two off.
  s.ShowDateGrid = (f[13] & 1) != 0;
  s.ShowIngressDots = (f[13] & 2) != 0;
  s.ShowSignLabels = (f[13] & 4) != 0;
  s.ShowLunations = (f[13] & 8) != 0;

  if (!report.SetDatesFromDynRequest(view)) {
    error = "The period must be a positive number of days, months or years.";
    return false;
  }
  report.Clear();
  DynamicRunList().resize(1);
  const ChartSlot& radix = ChartTable(radix_slot);
  const ChartSlot& pc = ChartTable(pos_slot);
  report.SetChartSlots(radix_slot, radix.ChartId, pos_slot, pc.ChartId);
  info.RadixChartID = radix.ChartId;
  info.PositionsChartID = pc.ChartId;

  // Place and zone: the radix chart's, or the request's.
  double place_lat, place_lon;
  float zone_hours;
  std::string place_name, country;
  if (view.UseNatal()) {
    place_name = radix.Record.Details.Place;
    country = radix.Record.Details.Country;
    place_lat = radix.Record.Details.Latitude;
    place_lon = radix.Record.Details.Longitude;
    zone_hours = radix.Record.Details.Zone.ZoneHours;
  } else {
    const DynamicRequestPlace place = view.GetPlace();
    place_name = place.Placename;
    country = place.Country;
    place_lat = place.Lati;
    place_lon = place.Longi;
    zone_hours = view.TimeZone();
  }
  // With "Auto DST" the page's clock is the zone in force at the place when the period starts
  // (summer time for a period that starts in summer), so that the period begins at local
  // midnight; one zone serves the whole page so that tracks and marks share one time axis.
  report.SetZoneContext(view.AutoDST(), place_name, country, place_lon, report.endyear() + 1,
                        ZoneRecord{zone_hours, view.UseNatal() ? radix.Record.Details.Zone.ZoneAbbrev
                                                               : view.TimeZoneMnemonic()});
  if (view.AutoDST() && report.PlaceInAtlas()) {
    // ZoneHours is what is added to local time to reach UT, so 5 means five hours behind
    // Greenwich. The start is still local here, because ApplyTimeZone runs later, and must be
    // converted before the zone is looked up.
    report.SetContextZone(report.ZoneAt(report.JulDayStart() + zone_hours / 24.0));
    zone_hours = report.ContextZone().ZoneHours;
  }
  DynamicDataClass data;
  data.SetLocation(place_lat, place_lon);

  DynamicRunSettings entry;
  entry.Request = request;
  entry.RadixPosChartID = pc.ChartId;
  entry.RadixPosChartName = pc.Record.Details.Name;
  entry.RadixDynChartID = radix.ChartId;
  entry.RadixDynChartName = radix.Record.Details.Name;
  entry.UserDirRate = SubsidiaryOptions().UserDirRate;
  entry.ProgDay = SubsidiaryOptions().ProgDay;
  entry.ProgAngles = SubsidiaryOptions().ProgAngles;
  entry.UserProgRate = CalcOptions().UserProgRate;
  if (DynamicHooks().PrimaryNames) entry.PrimaryRateKey = DynamicHooks().PrimaryNames(0).RateKey;
  DynamicRunList().push_back(entry);
  const int run = DynamicRunCount();
  // Taken after push_back, so that the counts gathered below go into the stored entry and not into
  // the local copy.
  DynamicRunSettings& e = DynamicRunList()[static_cast<std::size_t>(run)];

  // The point set: radix points with their fixed places, then the moving points of the method.
  const int radix_col = radix.Record.Coordinates == 2 ? 2 : 1;
  const int pos_col = pc.Record.Coordinates == 2 ? 2 : 1;
  DynamicPointSet& set = report.PointSet();
  DynamicPointTables& tables = DynamicPointSelections();
  const std::string folder = FolderTable().paths[kFolderPointsColors];
  const bool transits = f[0] || f[1], progressions = f[4] || f[5], directions = f[6] != 0;
  s.RadixPoints.clear();
  if (s.ShowRadixPositions) {
    ReadDynamicPointFile(sel.SelectionFiles[2], ".pts", tables.Radix, tables.DynRadixPointsFile);
    // Both nodes on one line each would draw the same axis twice: the South Node goes from the
    // column the radix points are taken from.
    if (tables.Radix.IsSelected(20, pos_col) && tables.Radix.IsSelected(21, pos_col)) tables.Radix.Set(21, pos_col, false);
    for (int p = 1; p <= NumPoints(); ++p) {
      // A negative longitude in the chart table is taken as no place, while in the point set the
      // sign marks backward motion: 123 with a negative speed is stored as -123. The test must
      // therefore come before the sign is applied.
      if (pc.Longitude[p] < 0 || !tables.Radix.IsSelected(p, pos_col)) continue;
      const double lon = pc.LongitudeSpeed[p] < 0 ? -pc.Longitude[p] : pc.Longitude[p];
      set.AddRadixUserPoint(kDynChartPoint, p, 0, lon, pc.Latitude[p], pc.RightAscension[p], pc.Declination[p],
                            PointName(p), PointAbbreviation(p), Glyphs().Point(p));
    }
    const std::string extra = Trimmed(sel.SelectionFiles[7]);
    if (!extra.empty()) {
      int count = 0;
      std::string ignored;
      AddExtraPointsFile(folder + extra + ".erp", set, pos_slot, pos_col, true, 1, count, ignored);
    }
    e.RadixCount = set.RadixPointCount();
  }
  // Appends the selected chart points, then those of the extra file, and counts both. The zeros
  // stand in for positions, which the step loop computes. The extra file's share is read from the
  // growth of the set.
  auto add_dynamic = [&](PointSelection& table, int index, const char* ext, int& count) {
    for (int p = 1; p <= NumPoints(); ++p) {
      if (!table.IsSelected(p, radix_col)) continue;
      set.AddDynamicUserPoint(kDynChartPoint, p, 0, 0, 0, 0, 0, PointName(p), PointAbbreviation(p), Glyphs().Point(p));
      ++count;
    }
    const std::string name = Trimmed(sel.SelectionFiles[static_cast<std::size_t>(index)]);
    if (name.empty()) return;
    const int before = set.DynPointCount();
    int ignored_count = 0;
    std::string ignored;
    // Fixed positions of a progressed extra file stay where they are written (directions move them
    // by the arc); those of a transiting file are not taken: a fixed place does not transit.
    AddExtraPointsFile(folder + name + ext, set, radix_slot, radix_col, false, 1, ignored_count, ignored,
                       std::string(ext) == ".epp");
    count += set.DynPointCount() - before;
  };
  // Transits take precedence, so a request that also has progressions or directions set plots
  // transiting points alone. Directions share the progressed selection and its count.
  if (transits) {
    ReadDynamicPointFile(sel.SelectionFiles[0], ".trp", tables.Transiting, tables.DynTransitPointsFile);
    add_dynamic(tables.Transiting, 5, ".etp", e.TransitCount);
  } else if (progressions || directions) {
    ReadDynamicPointFile(sel.SelectionFiles[1], ".prp", tables.Progressed, tables.DynProgPointsFile);
    add_dynamic(tables.Progressed, 6, ".epp", e.ProgressedCount);
  }
  const int num_dps = e.TransitCount + e.ProgressedCount;
  set.SetNumDPs(num_dps);
  set.SetPositionCount(set.DynPointCount());
  data.SetPointRanges(run);

  // What the page draws the points and radix lines with.
  s.PlotPoints.clear();
  for (int i = 1; i <= num_dps; ++i)
    if (const DynamicPoint* p = set.DynP(i)) s.PlotPoints.push_back({p->PType(), p->P1(), p->P2(), p->SymChars()});
  for (int i = 1; i <= set.RadixPointCount(); ++i)
    if (const DynamicPoint* p = set.RP(i))
      s.RadixPoints.push_back({{p->PType(), p->P1(), p->P2(), p->SymChars()}, std::fabs(p->Longitude()), p->RA(),
                               p->Decl(), p->Latitude()});
  s.Aspects.clear();
  {
    const AspectSet& active = AspectTables().Active;
    const int count = std::min<int>(AspectTables().NumAspects - 2, static_cast<int>(active.Aspects.size()));
    for (int i = 0; i < count; ++i) {
      const AspectDefinition& a = active.Aspects[static_cast<std::size_t>(i)];
      // The set's own glyph code, else the glyph the program shows for the aspect's identity.
      std::string glyph = a.Glyph ? std::string(1, static_cast<char>(a.Glyph)) : std::string();
      if (glyph.empty() && AspectDisplay().AspectGlyph) {
        const std::uint8_t code = AspectDisplay().AspectGlyph(a.ID);
        if (code) glyph = std::string(1, static_cast<char>(code));
      }
      if (glyph.empty()) glyph = Glyphs().Aspect(a.ID);
      std::uint32_t colour = a.Colour;
      if (AspectDisplay().AspectColour)
        if (const auto shown = AspectDisplay().AspectColour(a.ID)) colour = *shown;
      s.Aspects.push_back({a.Angle, glyph, colour});
    }
  }

  // Method, titles and step.
  const int method = transits ? 17 : progressions ? 2 : directions ? 3 : 0;
  data.SetMethod(method);
  data.ComputeFirstAndLastChartPoints(set);
  data.InitializeRadixPosition(radix_slot, false);
  {
    const auto& d = radix.Record.Details;
    // Clock time plus ZoneHours gives UT and may pass midnight: 21:00 with a zone of 5 is hour 26.
    // Delta T then turns UT into the ephemeris time in which the base is kept.
    const double ut_hours = d.Moment.Hour + d.Moment.Minute / 60.0 + d.Moment.Second / 3600.0 + d.Zone.ZoneHours;
    const double jd = JulianDayAtTime(d.Moment.Day, d.Moment.Month, d.Moment.Year, ut_hours);
    data.SetJulDayBase(jd + GetDeltaT(jd));
  }
  const double zone_days = zone_hours / 24.0;
  // From here on the report's start and end are UT, so times meant for the page have zone_days
  // subtracted again.
  report.ApplyTimeZone(zone_days);
  std::string qualifier = f[15] ? "Conv." : "";
  if (f[14]) qualifier = Trimmed(qualifier + " Prec.");
  const char* words[] = {"Long.", "R.A.", "Decl.", "Lat."};
  const std::string word = method == 17 ? " Transits" : method == 2 ? " Progressions" : " Directions";
  info.MethodTitle = std::string(radix.Record.Coordinates == 2 ? "Heliocentric" : "Geocentric") + " " +
                     Trimmed(qualifier + word) + " (" + words[s.Coordinate] + ")";
  if (method == 17) info.MethodDetail = report.StartDate() + " to " + report.EndDate();
  else if (method == 2) {
    // The progression method, and for the day-for-a-year kinds the day type and the angles' method.
    const int pm = sel.ProgMethod;
    const auto& names = ProgramTables().ProgressionNames;
    info.MethodDetail = pm >= 0 && pm < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(pm)] : "";
    if (pm >= 1 && pm <= 4)
      info.MethodDetail += " Q" + std::to_string(2 - data.ProgDay()) + " " +
                           ProgressionRateName(data.ProgAngles());
  } else {
    info.MethodDetail = GetResString(610, sel.DirnMethod);
    if (std::fabs(DynamicArcMultiplier() - 1) > 0.01) {
      char buf[24];
      std::snprintf(buf, sizeof buf, " x%g", DynamicArcMultiplier());
      info.MethodDetail += buf;
    }
  }
  const auto& rd = radix.Record.Details;
  info.ChartLine1 = rd.Name;
  info.ChartLine2 = DateText(rd.Moment, 0) + "  " + TimeText(rd.Moment) + "  " + rd.Place + ", " + rd.Country;
  if (!s.ShowRadixPositions && transits && !f[14] && !f[15]) info.ChartLine1.clear(), info.ChartLine2.clear();
  s.TitleSubject = info.ChartLine1;
  s.TitleSubjectDetail = DateText(rd.Moment, 0);
  s.TitleMethod = info.MethodTitle;
  s.TitleMethodDetail = info.MethodDetail;

  // The step in days follows how fast the points move: 30 for directions, 7 for transits.
  // Selecting transiting point 1 or 36 shortens it to a half or a twelfth of a day, and any of 22
  // to 25 to one hour; that test comes last so that it wins.
  double step;
  if (method == 3) {
    step = 30.0;
  } else if (method == 17) {
    step = 7.0;
    const PointSelection& tp = tables.Transiting;
    if (tp.IsSelected(1, radix_col) || tp.IsSelected(36, radix_col)) step = CalcOptions().ParallaxMoonFlag ? 1.0 / 12 : 0.5;
    for (int p = 22; p <= 25; ++p)
      if (tp.IsSelected(p, radix_col)) step = 1.0 / 24;
  } else if (sel.ProgMethod == 13 || sel.ProgMethod == 14) {
    step = 7.0;
  } else {
    // A faster rate gives a shorter step. A rate of 1/365.25 gives 60.002 days, which is cut to
    // 60, and ProgAngles 5 then refines that to 10.
    step = 0.16427727640502168 / data.ProgressionRateOf(sel.ProgMethod);
    if (step > 2) step = std::floor(step);
    if (data.ProgAngles() == 5) step /= 6;
  }
  const double duration = report.Duration();
  // Keeps the step to a hundredth of the period at most: 30 days of weekly steps go down to 0.3
  // days. WriteTime depends on the shortened step, so it is set afterwards.
  if (duration / 100 < step) step = duration / 100;
  report.WriteTime = step < 1.1;
  if (duration <= step) step = duration / 5;
  s.StepDays = step;
  s.JulDayStart = report.JulDayStart() - zone_days;
  s.JulDayEnd = report.JulDayEnd() - zone_days;
  s.Duration = duration;
  s.StopRequested = false;

  // The lists of this run.
  AddPlotMark(true, 0, 0, 0);
  AddLabelPosition(true, 0);
  AddEventDotMark(true, 0, 0, 0);
  AddLunationMark(true, 0, 0, 0);
  info.Cancelled = false;
  if (method == 0) return true;

  int work = AllocTempChartSlot();
  ChartTable(work).Record = radix.Record;
  // Releases the work slot and clears the in-progress flag on every way out, exceptions included.
  // It is declared before the flag is raised, so the flag cannot stay set.
  struct Free {
    int& slot;
    ~Free() {
      FreeTempChartSlot(slot);
      GraphicEphemerisCalcInProgress() = false;
    }
  } free_work{work};
  GraphicEphemerisCalcInProgress() = true;

  // Eclipses of the period, so that new and full moons can be told from them.
  std::vector<EclipseMoment> eclipses;
  // The two days of margin exceed the one-day tolerance of eclipse_near, so a phase close to
  // either end of the period still finds its eclipse.
  if (s.ShowLunations && s.Coordinate != 1) eclipses = EclipsesOf(report.JulDayStart() - 2, report.JulDayEnd() + 2);
  auto eclipse_near = [&](double jd, int kind) {
    for (const EclipseMoment& m : eclipses)
      if (m.Kind == kind && std::fabs(m.Jd - jd) <= 1.0) return true;
    return false;
  };
  // The next new and full moons after the step time; searched again only once passed.
  double next_phase[2] = {-1e30, -1e30};
  double phase_values[2] = {0, 0};
  double phase_lat[2] = {0, 0};
  const double obliquity = ChartTable(radix_slot).Obliquity;

  const int n = num_dps;
  std::vector<double> previous(static_cast<std::size_t>(n)), current(static_cast<std::size_t>(n));
  long k = 0;
  // Repeated addition of step drifts a little, and the extra 0.01 day lets the last step in when
  // the sum lands just above the end.
  const double t_end = report.JulDayEnd() + 0.01;
  double reached = report.JulDayStart();
  for (double t = report.JulDayStart(); t < t_end && !CancelRequested(); t += step, ++k) {
    reached = t;
    // Steps write alternately to columns 0 and 1, so a step does not overwrite the positions of
    // the one before it.
    const int column = static_cast<int>(k % 2);
    // Converse transits: the moment mirrored about the radix moment, running backwards from it.
    const double moment = method == 17 && f[15] ? 2 * data.JulDayBase() - t : t;
    CalcDynamicPositions(set, k == 0, moment, data, radix_slot, column, work);
    for (int i = 0; i < n; ++i) {
      const DynamicPointPos* pos = set.DynPos(column, i + 1);
      current[static_cast<std::size_t>(i)] = pos ? Coordinate(*pos, s.Coordinate) : std::numeric_limits<double>::quiet_NaN();
    }
    const double local = t - zone_days;
    if (k == 0) {
      for (int i = 0; i < n; ++i) AddLabelPosition(false, current[static_cast<std::size_t>(i)]);
      previous = current;
      continue;
    }
    if (s.ShowLunations && s.Coordinate != 1) {
      for (int phase = 0; phase < 2; ++phase) {
        if (next_phase[phase] < t) {
          double jd = 0, moon_lon = 0, moon_lat = 0, sun_lon = 0, sun_lat = 0;
          SearchLunarPhase(t, place_lat, place_lon, -1, phase == 0 ? 0.0 : 180.0, false, 0, 0, false, jd, moon_lon,
                           moon_lat, sun_lon, sun_lat);
          next_phase[phase] = jd;
          phase_values[phase] = moon_lon;
          phase_lat[phase] = moon_lat;
        }
        const double jd = next_phase[phase];
        // The last step reaches past the period: a phase after its end would sit off the page.
        if (jd >= t && jd < t + step && jd <= report.JulDayEnd()) {
          int kind = phase;
          if (eclipse_near(jd, phase == 0 ? 2 : 3)) kind = phase == 0 ? 2 : 3;
          double value = phase_values[phase];
          if (s.Coordinate == 3) value = phase_lat[phase];
          if (s.Coordinate == 2) {
            // Declination from ecliptic longitude l, latitude b and obliquity e: at l 90 and b 0
            // it equals the obliquity. The radix chart's obliquity serves for the whole period.
            const double l = phase_values[phase] * M_PI / 180, b = phase_lat[phase] * M_PI / 180;
            const double e = obliquity * M_PI / 180;
            value = std::asin(std::sin(b) * std::cos(e) + std::cos(b) * std::sin(e) * std::sin(l)) * 180 / M_PI;
          }
          AddLunationMark(false, jd - zone_days, value, kind);
          next_phase[phase] = -1e30;  // marked: the next search starts from the following step
        }
      }
    }
    if (k % 3 == 0 && progress) progress(static_cast<int>(k));
    // The progress callback can raise the cancel flag, so it is tested at once. Leaving here adds
    // no point values of this step, so the label list holds whole steps only.
    if (CancelRequested()) break;
    for (int i = 0; i < n; ++i) {
      const double p = previous[static_cast<std::size_t>(i)], c = current[static_cast<std::size_t>(i)];
      if (std::isnan(p) || std::isnan(c)) {  // not placed at one end: no segment, so no marks
        // The value is added even so, because the list must keep n entries for each step.
        AddLabelPosition(false, c);
        continue;
      }
      if (s.ShowIngressDots && s.Coordinate == 0) {
        // The shortest signed way from p to c: 359 to 1 gives 2, not -358. Without it, passing 0
        // would look like a jump and fail the 90-degree limit.
        const double d = EphemFMod(c - p + 180.0, 360.0) - 180.0;
        if (std::fabs(d) < 90 && SignOfLongitude(c) != SignOfLongitude(p)) {
          // Shifting by 15 puts the sign boundary in the middle of the 0 to 30 range, away from
          // the wrap. From 29 to 31, a is 14 and b is 16, so the crossing lies half a step back. x
          // is the end in the later sign, 31 in either direction, which gives the boundary 30;
          // between 359 and 1 it gives 0.
          const double a = EphemFMod(p + 15, 30), b = EphemFMod(c + 15, 30);
          const double fr = b != a ? (15 - a) / (b - a) : 0.5;
          const double x = b > a ? c : p;
          const double boundary = 30.0 * std::trunc(std::nearbyint(x) / 30.0);
          AddEventDotMark(false, local - (1 - fr) * step, boundary, i + 1);
        }
      }
      // The wrap of the curve at the band's edges (circular coordinates only).
      if (!s.Signed()) {
        const double S = s.Modulus;
        const double p0 = EphemFMod(p, S), p1 = EphemFMod(c, S);
        // A jump of half the band or more is read as a wrap. With S 45, going from 44 to 46 gives
        // p0 44 and p1 1, so fr is 1 / (1 + 1), halfway; going back, 1 / (45 - 44 + 1) is the
        // same.
        if (std::fabs(p0 - p1) >= S / 2) {
          const double fr = p0 >= S / 2 ? (S - p0) / ((S - p0) + p1) : p0 / (S - p1 + p0);
          const int sp = SignOfLongitude(p), sc = SignOfLongitude(c);
          double value = p;
          // When the sign changes in the same step, the boundary is recorded instead of p: signs 1
          // and 2 give 30. Signs further apart, such as 12 and 1, mean that 0 was crossed.
          if (sp != sc) value = std::abs(sp - sc) > 1 ? 0 : (std::max(sp, sc) - 1) * 30.0;
          AddPlotMark(false, local - (1 - fr) * step, i + 1, value);
        }
      }
      AddLabelPosition(false, c);
    }
    previous = current;
    SearchYield();
  }
  // A cancelled run still returns true, as false is kept for refused requests; Cancelled and the
  // exit date tell how far it came.
  if (CancelRequested()) {
    info.Cancelled = true;
    double day = 0;
    int month = 1, year = 2000;
    JulianDayToDate(reached - zone_days, day, month, year, false);
    report.SetEarlyExitDate(FormatDate(static_cast<int>(day), month, year, 0, false));
  }
  CancelRequested() = false;
  return true;
}

}  // namespace hy
