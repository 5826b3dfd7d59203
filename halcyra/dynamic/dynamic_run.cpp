// CalcDynamic: the set-up of a run, its method passes and its end.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {

// Builds a dynamic report: it moves a chart's transiting, progressed or directed points through a
// period in steps and stores the moments they meet radix points, each other, house cusps or signs.
// The entry points turn chart ids into slots, then load point lists into a shared point set and
// add an entry to the run list that records which index ranges belong to this run. Up to five
// method passes follow, and each narrows hits between two placings of a point. Point tables, hooks
// and the cancel and failure flags are shared state that outlives a run, so the flags are cleared
// at the start.
DynamicServices& DynamicHooks() {
  static DynamicServices services;
  return services;
}
// Replaces the whole set of hooks at once. A hook left empty is allowed, because the callers here
// test each one before using it.
void SetDynamicServices(DynamicServices services) { DynamicHooks() = std::move(services); }

// One set of tables for the life of the program. A run whose file name is blank therefore works
// with the selection that was last loaded or set here.
DynamicPointTables& DynamicPointSelections() {
  static DynamicPointTables tables;
  return tables;
}

// Only ".trp" gives the transiting table; any other extension gets point 1 switched on together
// with points 22 and 23.
PointSelection BuiltInDynamicPoints(const std::string& extension) {
  // What an astrologer reads first: the transiting planets (the Moon, which would give most of the
  // events, left out) to the natal planets and angles; progressed and directed, the ten bodies with
  // the Ascendant and Midheaven. The program's full selections, with the hypothetical points, the
  // Vertex and the Parts, stay one choice away in the dialog.
  PointSelection table;
  const int bodies[] = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12};
  const bool transits = extension == ".trp";
  for (int p : bodies) table.Set(p, 1, !transits || p != 1);
  if (!transits) {
    table.Set(22, 1, true);
    table.Set(23, 1, true);
  }
  return table;
}

// A blank name succeeds and leaves both the table and current_file as they are. The built-in name
// fills the table from code and clears current_file, since no file stands behind it. Otherwise
// current_file takes the new name only after a successful read, so a failed one leaves the earlier
// name in place.
bool ReadDynamicPointFile(const std::string& name, const char* extension, PointSelection& table,
                          std::string& current_file) {
  const std::string trimmed = TrimBlanks(name);
  if (trimmed.empty()) return true;
  if (trimmed == kBuiltInPointsName) {
    table = BuiltInDynamicPoints(extension);
    current_file.clear();
    return true;
  }
  bool failed = false;
  ReadPointFile(FolderTable().paths[kFolderPointsColors] + trimmed + extension, table, false, failed);
  if (!failed) current_file = trimmed;
  return !failed;
}

// Names that pass are joined to a folder path by plain concatenation, so anything that could lead
// out of that folder is refused: separators, a colon, a NUL that would cut the path short, and two
// dots in any position. "my.set" passes and "a..b" does not. Empty passes because a blank name
// means that no file was chosen.
bool IsPlainBaseName(const std::string& name) {
  if (name.empty()) return true;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
  if (name.find(':') != std::string::npos || name.find('\0') != std::string::npos) return false;
  if (name == "." || name == ".." || name.find("..") != std::string::npos) return false;
  return true;
}

namespace {

constexpr double kTropicalYear = 365.24219907;
// Zero keeps its own result, which the turn test below depends on: a point with zero speed at the
// start of a step is not taken as turning.
int Sgn(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// With the hook set, the style is not passed on; only the text and the title reach it.
void Message(const std::string& text, const std::string& title, int style = 48) {
  if (DynamicHooks().ShowMessage) DynamicHooks().ShowMessage(text, title);
  else ShowMessage(text, style, title);
}

// Strips spaces only, not tabs. For a string of nothing but spaces the search returns npos, and
// erase then clears the whole string.
std::string Trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// One longitude at which a moving point makes an event. Radix is the point's index in the set,
// Aspect the position in the active aspect set (not the aspect's ID), and Variant tells the exact
// place (0) from the lower (-1) and upper (1) orb edge.
struct RadixTarget {
  int Radix = 0;
  double Longitude = 0;
  int Aspect = 0;
  int Variant = 0;
};

// The radix targets of the active set: each switched-on longitude aspect of each radix point of the
// run, at the aspect point and, with entering and leaving wanted, the two orb edges. Only filled
// entries are kept, and the parallels (the set's last two aspects) are not longitude targets.
std::vector<RadixTarget> BuildRadixTargets(DynamicPointSet& set, int first, int count, bool enter_leave) {
  std::vector<RadixTarget> list;
  const AspectSet& active = AspectTables().Active;
  const int n = active.Count() - 2;
  for (int r = first; r < first + count; ++r) {
    DynamicPoint* rp = set.RP(r);
    if (!rp) continue;
    // The sign of a stored radix longitude marks retrograde motion, so the place itself is the
    // absolute value.
    const double L = std::fabs(rp->Longitude());
    const bool lum = rp->PType() == kDynChartPoint && (rp->P1() == 1 || rp->P1() == 3);
    for (int k = 1; k <= n; ++k) {
      const AspectDefinition* def = active.At(k);
      if (!def || !def->Enabled) continue;
      // At 0 and 180 degrees both sides fall on the same place, so one side is enough; a second
      // would list each hit twice. For a radix point at 100, an opposition is at 280 either way,
      // while a trine lies at 340 and at 220.
      const bool one_way = std::fabs(def->Angle) < 1e-9 || std::fabs(def->Angle - 180) < 1e-9;
      for (int s : {-1, 1}) {
        if (s == 1 && one_way) continue;
        // Lower edge, exact place, upper edge. A radix point at 100 with a square and orbs of 2
        // gives 188, 190 and 192 on the plus side. Without entering and leaving, only the middle
        // one is built.
        for (int v = enter_leave ? -1 : 0; v <= (enter_leave ? 1 : 0); ++v) {
          double offset = 0;
          if (v != 0) {
            const double orb = def->OrbOf(kOrbTransiting, lum ? kOrbLuminary : kOrbOther,
                                          v < 0 ? kOrbApplying : kOrbSeparating);
            offset = v * orb;
            // A zero orb would put both edges on the exact place; this small offset keeps the
            // three targets apart and in order.
            if (offset == 0) offset = v * 0.0002;
          }
          list.push_back({r, Norm360(s * def->Angle + L + offset), k, v});
        }
      }
    }
  }
  // Targets with equal longitudes stay in the order they were built: by radix point, then by
  // aspect.
  std::stable_sort(list.begin(), list.end(),
                   [](const RadixTarget& a, const RadixTarget& b) { return a.Longitude < b.Longitude; });
  return list;
}

// Code selects the method in the data object, AspectFileIndex picks the pass's entry in the
// selection file names, and Weight is its relative share of the progress shown.
struct PassInfo {
  const char* Name;
  int Code;
  int AspectFileIndex;
  int Weight;
};

}  // namespace

// A radix_id of 0 takes the current chart for both roles and ignores pos_id. Otherwise the list
// slots are searched by id, and a pos_id of 0 means the radix chart itself. Nothing is calculated
// here beyond finding the two slots.
bool CalcDynamic(int kind, int radix_id, int pos_id, bool merge) {
  const CurrentChartKept kept;
  int radix_slot = 0, pos_slot = 0;
  if (radix_id == 0) {
    radix_slot = CurrentChart();
    pos_slot = radix_slot;
  } else {
    for (int s = 1; s <= kLastListSlot; ++s) {
      // The test for an empty result makes the lowest slot win when the same chart is loaded more
      // than once.
      if (ChartTable(s).ChartId == radix_id && !radix_slot) radix_slot = s;
      if (ChartTable(s).ChartId == (pos_id ? pos_id : radix_id) && !pos_slot) pos_slot = s;
    }
  }
  if (!IsValidSlot(radix_slot) || ChartTable(radix_slot).ChartId == 0) {
    Message("There is no chart to calculate the report for.", "Dynamic Report");
    return false;
  }
  // A position chart that is not found is replaced by the radix, whereas a missing radix chart is
  // refused above.
  if (!IsValidSlot(pos_slot)) pos_slot = radix_slot;
  return CalcDynamicForSlots(kind, radix_slot, pos_slot, merge);
}

// The radix slot supplies the moment that points are moved from; the position slot supplies the
// radix points and house cusps they are compared with. False is returned only for the refusals at
// the top. A run that was cancelled, or whose passes threw, still returns true with the events
// found so far, and its header names the date reached.
bool CalcDynamicForSlots(int kind, int radix_slot, int pos_slot, bool merge) {
  DynamicRequestClass view;
  view.DynamicRequestType = kind;
  DynamicReportClass& report = *view.DRC();
  const DynamicRequestRecord& request = DynamicRequest(kind);
  ApplyDynamicRequest(request);
  DynamicSelection& sel = CurrentDynamicSelection();

  // Refusals come before anything is changed.
  if (request.Period <= 0) {
    Message("The report period must be a positive number of days, months or years.", "Dynamic Report");
    return false;
  }
  // Every name is checked, including those of lists this run may not load, so a bad one is refused
  // before the report is cleared.
  for (const auto& name : sel.SelectionFiles) {
    if (!IsPlainBaseName(Trimmed(name))) {
      Message("The selection file name \"" + Trimmed(name) + "\" is not a plain file name.", "Dynamic Report");
      return false;
    }
  }

  DynamicDataClass data;
  // These flags are shared between runs. A cancel left over from an earlier run would keep the
  // pass loop from starting at all.
  DynamicSearchFailed() = false;
  CancelRequested() = false;
  DynamicRunStopped() = false;
  // The period has to be known before the zone context is set, which needs the end year, and
  // before the start date is used to look up the zone.
  report.SetDatesFromDynRequest(view);
  // A merged run keeps the earlier runs' points and entries and adds its own behind them.
  // Otherwise the run list is cut back to its leading entry, which stands for no run.
  if (!merge) {
    report.Clear();
    DynamicRunList().resize(1);
  }
  const ChartSlot& radix = ChartTable(radix_slot);
  report.SetChartSlots(radix_slot, radix.ChartId, pos_slot, ChartTable(pos_slot).ChartId);

  // Place and zone.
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
    DynamicRequestPlace place = view.GetPlace();
    place_name = place.Placename;
    country = place.Country;
    place_lat = place.Lati;
    place_lon = place.Longi;
    zone_hours = view.TimeZone();
  }
  report.SetZoneContext(view.AutoDST(), place_name, country, place_lon, report.endyear() + 1,
                        ZoneRecord{zone_hours, view.UseNatal() ? radix.Record.Details.Zone.ZoneAbbrev
                                                               : view.TimeZoneMnemonic()});
  // With Auto DST the report's clock is the zone in force when the period starts.
  if (view.AutoDST() && report.PlaceInAtlas()) {
    // ZoneHours is added to local time to reach universal time, here as a fraction of a day: with
    // ZoneHours 5, a start at local midnight is looked up at 05:00. The zone found replaces
    // zone_hours, which shifts the period further down.
    report.SetContextZone(report.ZoneAt(report.JulDayStart() + zone_hours / 24.0));
    zone_hours = report.ContextZone().ZoneHours;
  }
  data.SetLocation(place_lat, place_lon);

  if (DynamicRunMode() == 0 && DynamicHooks().RecordTaskStep)
    DynamicHooks().RecordTaskStep(request, report.RadixDynChartID(), report.RadixPosChartID(), merge);

  // This run's entry of the run list.
  auto& list = DynamicRunList();
  // Besides the settings of the run, the entry holds its index ranges in the shared point set. The
  // starts are set here; the counts are filled in as points are added.
  DynamicRunSettings entry;
  entry.Request = request;
  entry.RadixPosChartID = report.RadixPosChartID();
  entry.RadixPosChartName = ChartTable(pos_slot).Record.Details.Name;
  entry.RadixDynChartID = report.RadixDynChartID();
  entry.RadixDynChartName = radix.Record.Details.Name;
  entry.UserDirRate = SubsidiaryOptions().UserDirRate;
  entry.ProgDay = SubsidiaryOptions().ProgDay;
  entry.ProgAngles = SubsidiaryOptions().ProgAngles;
  entry.UserProgRate = CalcOptions().UserProgRate;
  if (DynamicHooks().PrimaryNames) entry.PrimaryRateKey = DynamicHooks().PrimaryNames(0).RateKey;
  // Ranges are 1-based and follow the previous run's without a gap. The 12 covers the trailing
  // points each run adds after its own. If the last run began at 1 with 10 transiting and no
  // progressed points, this one begins at 1 + 12 + 10 = 23.
  if (list.size() > 1) {
    const DynamicRunSettings& p = list.back();
    entry.FirstRadix = p.FirstRadix + p.RadixCount;
    entry.FirstDynamic = p.FirstDynamic + 12 + p.TransitCount + p.ProgressedCount;
  }
  // The entry goes in before any points are added, because the counts below are written straight
  // into it through the run index.
  list.push_back(entry);
  const int run = DynamicRunCount();
  // The event list's columns, as the window last kept them for a report of this kind (merged of
  // several charts or not). A calendar run leaves them alone: the calendar lays out its own.
  if (DynamicRunMode() != 3) {
    bool positions_differ = false, radix_differ = false;
    CheckMergedReportCharts(positions_differ, radix_differ);
    InitDynRepColumns(radix_differ, positions_differ);
  }

  // Point lists.
  const int radix_col = radix.Record.Coordinates == 2 ? 2 : 1;
  const int pos_col = ChartTable(pos_slot).Record.Coordinates == 2 ? 2 : 1;
  const ChartSlot& pc = ChartTable(pos_slot);
  DynamicPointSet& set = report.PointSet();
  DynamicPointTables& tables = DynamicPointSelections();
  const std::string folder = FolderTable().paths[kFolderPointsColors];
  // Radix points come from the position chart, so a report can set one chart's moving points
  // against another chart's places.
  if (sel.NeedsRadixPoints()) {
    ReadDynamicPointFile(sel.SelectionFiles[2], ".pts", tables.Radix, tables.DynRadixPointsFile);
    for (int p = 1; p <= NumPoints(); ++p) {
      // A negative longitude in the chart table marks a point without a usable place. That must be
      // tested before the next line, which gives the minus sign another meaning.
      if (pc.Longitude[p] < 0 || !tables.Radix.IsSelected(p, pos_col)) continue;
      // Retrograde motion is stored as a minus sign: a point at 215.3 with negative speed becomes
      // -215.3. Code that needs the place takes the absolute value.
      const double lon = pc.LongitudeSpeed[p] < 0 ? -pc.Longitude[p] : pc.Longitude[p];
      set.AddRadixUserPoint(kDynChartPoint, p, 0, lon, pc.Latitude[p], pc.RightAscension[p], pc.Declination[p],
                            PointName(p), PointAbbreviation(p), PointAbbreviation(p));
    }
    // The set's count is also its last index, so the run's share is last + 1 - first: with 22
    // points in the set and a first index of 13, it is 10.
    list[static_cast<std::size_t>(run)].RadixCount = set.RadixPointCount() + 1 - list[static_cast<std::size_t>(run)].FirstRadix;
    const std::string extra = Trimmed(sel.SelectionFiles[7]);
    if (!extra.empty()) {
      std::string error;
      int count = list[static_cast<std::size_t>(run)].RadixCount;
      // A failed extra-points file does not end the run. The reason is shown if there is one, and
      // the count is then taken from the set itself, so points added before the failure are
      // included.
      if (!AddExtraPointsFile(folder + extra + ".erp", set, pos_slot, pos_col, true,
                              list[static_cast<std::size_t>(run)].FirstRadix, count, error) &&
          !error.empty())
        Message(error, "Extra Points");
      list[static_cast<std::size_t>(run)].RadixCount =
          set.RadixPointCount() + 1 - list[static_cast<std::size_t>(run)].FirstRadix;
    }
  }
  const int first_dyn = list[static_cast<std::size_t>(run)].FirstDynamic;
  int own = 0;
  // Positions start as zeros because CalcDynamicPositions fills them in for each step; only the
  // identity and names of a point matter here.
  auto add_dynamic = [&](PointSelection& table, int& count) {
    for (int p = 1; p <= NumPoints(); ++p) {
      if (!table.IsSelected(p, radix_col)) continue;
      set.AddDynamicUserPoint(kDynChartPoint, p, 0, 0, 0, 0, 0, PointName(p), PointAbbreviation(p),
                              PointAbbreviation(p));
      ++count;
    }
  };
  // The extra points of a dynamic list (".etp" transiting, ".epp" progressed), placed at the radix
  // moment: those are the places directions move from.
  auto add_dynamic_extras = [&](int index, const char* ext, int& count) {
    const std::string name = Trimmed(sel.SelectionFiles[static_cast<std::size_t>(index)]);
    if (name.empty()) return;
    const int before = set.DynPointCount();
    int run_count = 0;
    std::string error;
    if (!AddExtraPointsFile(folder + name + ext, set, radix_slot, radix_col, false, first_dyn, run_count, error) &&
        !error.empty())
      Message(error, "Extra Points");
    // The increase is measured on the set, so it is right whether the file was read whole or in
    // part.
    count += set.DynPointCount() - before;
  };
  // Transiting points must go in before progressed ones: the run entry holds one start index and
  // two counts, and the second range is found by following on from the first.
  if (sel.NeedsTransitPoints()) {
    ReadDynamicPointFile(sel.SelectionFiles[0], ".trp", tables.Transiting, tables.DynTransitPointsFile);
    add_dynamic(tables.Transiting, list[static_cast<std::size_t>(run)].TransitCount);
    add_dynamic_extras(5, ".etp", list[static_cast<std::size_t>(run)].TransitCount);
  }
  if (sel.NeedsProgressedPoints()) {
    ReadDynamicPointFile(sel.SelectionFiles[1], ".prp", tables.Progressed, tables.DynProgPointsFile);
    add_dynamic(tables.Progressed, list[static_cast<std::size_t>(run)].ProgressedCount);
    add_dynamic_extras(6, ".epp", list[static_cast<std::size_t>(run)].ProgressedCount);
  }
  own = list[static_cast<std::size_t>(run)].TransitCount + list[static_cast<std::size_t>(run)].ProgressedCount;
  // Set before the trailing points are added, so that they are not counted among the run's own
  // dynamic points.
  set.SetNumDPs(own);
  // Twelve trailing points for chart points 1..12, named by eclipse and void-of-course lines.
  const int trailing = first_dyn - 1 + own;
  for (int p = 1; p <= 12; ++p)
    set.AddDynamicUserPoint(kDynChartPoint, p, 0, 0, 0, 0, 0, PointName(p), PointAbbreviation(p), PointAbbreviation(p));
  // Position columns are sized from the final count, so this has to follow the last added point.
  set.SetPositionCount(set.DynPointCount());
  data.SetPointRanges(run);

  // Two work slots: the chart of the step and the chart of the trial moments.
  int work1 = AllocTempChartSlot();
  int work2 = AllocTempChartSlot();
  for (int w : {work1, work2}) ChartTable(w).Record = radix.Record;

  // Time base: the radix moment in ephemeris time.
  {
    const auto& d = radix.Record.Details;
    // Local clock time plus ZoneHours gives universal time: 12:30 with ZoneHours 5 becomes 17.5.
    const double ut_hours = d.Moment.Hour + d.Moment.Minute / 60.0 + d.Moment.Second / 3600.0 + d.Zone.ZoneHours;
    const double jd = JulianDayAtTime(d.Moment.Day, d.Moment.Month, d.Moment.Year, ut_hours);
    data.SetJulDayBase(jd + GetDeltaT(jd));
  }
  // The year follows the zodiac setting and is about 0.014 days longer when it is not 1. Only the
  // eclipse and void-of-course searches receive it.
  const double year_length = radix.Record.Zodiac == 1 ? 365.24219907 : 365.25636042;
  data.ComputeFirstAndLastChartPoints(set);
  data.InitializeRadixPosition(radix_slot, false);
  DynamicRunActive() = true;
  // Has to wait until the automatic zone above has had its chance to replace zone_hours, or the
  // period would be shifted by the wrong number of hours.
  report.ApplyTimeZone(zone_hours / 24.0);
  // The header lists each pass's aspect file, so the user's own file is noted before it is built.
  const std::string user_aspects = AspectManager().AspectFile();
  CreateDynamicReportHeader(kind, report, data);
  ApplyHeader(merge);
  if (DynamicRunMode() == 0 && DynamicHooks().ShowHeader) DynamicHooks().ShowHeader(DynamicHeaderText());

  // Flags 0 to 6 choose the passes and what their points are compared with: 0 and 4 radix points,
  // 1 and 5 the other moving points. Further on, 7 asks for house ingresses, 8 for sign ingresses,
  // 11 for stations, 12 is a bit set (1 eclipses, 2 voids) and 13 adds entering and leaving.
  const auto& f = sel.EventFlags;
  const PassInfo passes[5] = {{"Transits", 17, 3, 100},
                              {"Tran to Prog", 19, 3, 100},
                              {"Tran to Dirns", 20, 3, 100},
                              {"Progressions", 2, 4, 10},
                              {"Directions", 3, 4, 10}};
  const bool runs[5] = {f[0] || f[1], f[2] != 0, f[3] != 0, f[4] || f[5], f[6] != 0};
  // Only passes that run count towards the total. With transits and progressions it is 110, so
  // progressions begin at 100/110, about 91 percent.
  double total = 0, done = 0;
  for (int i = 0; i < 5; ++i)
    if (runs[i]) total += passes[i].Weight;
  // Index 0 is the transiting side, 1 the progressed or directed side. Stations and ingresses
  // depend on the moving point alone, so the first stepped pass of a side finds them and later
  // ones would only list them again.
  bool stations_done[2] = {false, false};
  std::string error;
  // Moment of the latest step begun; it supplies the date shown when a run ends early.
  double reached = report.JulDayStart();
  std::vector<RadixTarget> targets;
  const int first_radix = list[static_cast<std::size_t>(run)].FirstRadix;
  const int radix_count = list[static_cast<std::size_t>(run)].RadixCount;

  // An exception ends the passes but not the run: the events stored so far are kept, and the
  // clean-up below still takes place.
  try {
    for (int pi = 0; pi < 5 && !CancelRequested(); ++pi) {
      if (!runs[pi]) continue;
      const PassInfo& pass = passes[pi];
      const std::string aspect_file = Trimmed(sel.SelectionFiles[static_cast<std::size_t>(pass.AspectFileIndex)]);
      // Must come before the targets are built, since those are read from the active aspect set. A
      // blank name leaves the set now in force.
      if (!aspect_file.empty()) AspectManager().SetTempAspects(aspect_file, true);
      data.SetMethod(pass.Code);
      // Van Dam (7) steps like any direction once its positions service is there.
      const bool van_dam_steps = sel.DirnMethod == 7 && DynamicHooks().VanDamStep;
      // These direction methods are not stepped: the hook does the whole pass and stores its own
      // events. The weight is still added so that later passes show the right progress.
      if (pass.Code == 3 && (sel.DirnMethod == 5 || sel.DirnMethod == 7 || sel.DirnMethod == 8) && !van_dam_steps) {
        if (DynamicHooks().PrimaryDirections)
          DynamicHooks().PrimaryDirections(report, radix_slot, f[13] != 0, f[8] != 0, f[7] != 0);
        else
          Message("Primary directions are not available in this version.", "Dynamic Report");
        done += pass.Weight;
        continue;
      }
      if (pass.Code == 17 || pass.Code == 2 || pass.Code == 3) {
        if (radix_count > 0) targets = BuildRadixTargets(set, first_radix, radix_count, f[13] != 0);
      }
      report.EnterLeave = f[13] != 0;
      report.WriteTime = true;

      // Step length.
      double DT;
      if (pass.Code == 17 || pass.Code == 19 || pass.Code == 20) {
        // Stations are recognised by a change of sign between the speeds at a step's two ends, so
        // two turns within one step would cancel out. The shorter step is taken when they are
        // wanted.
        DT = f[11] ? 1.0 : 5.0;
        const PointSelection& tp = tables.Transiting;
        if (tp.IsSelected(1, radix_col) || tp.IsSelected(36, radix_col)) DT = 0.5;
        // A quarter of an hour, overriding the half day above, for selected points that go round
        // with the daily turning of the sky; in a longer step they could pass a target and even
        // complete a circle.
        for (int p : {22, 23, 24, 25, 26, 37, 38, 39, 40, 41, 42, 43, 44, 53})
          if (tp.IsSelected(p, radix_col)) DT = 1.0 / 96.0;
        // Transiting house cusps and Arabic parts turn with the sky, as the angles do.
        for (int i = data.FromTP; i <= data.ToTP; ++i)
          if (const DynamicPoint* p = set.DynP(i); p && (p->PType() == kDynHouseCusp || p->UsesAngle())) DT = 1.0 / 96.0;
      } else if (pass.Code == 3) {
        DT = 30.0;
      } else if (sel.ProgMethod == 13 || sel.ProgMethod == 14) {
        DT = f[11] ? 1.0 : 5.0;
      } else {
        // The faster the progression, the shorter the step. A rate of 1/365.2422 gives about
        // 60.001, which is cut to 60 whole days; results of two days or less keep their fraction.
        DT = 0.16427727640502168 / data.ProgressionRateOf(sel.ProgMethod);
        if (DT > 2) DT = std::floor(DT);
      }
      // A period no longer than one step is divided into five, so a one-day report with a step of
      // 5 days moves by 0.2 days.
      if (report.Duration() <= DT) DT = report.Duration() / 5.0;

      // Switches of the pass.
      const bool to_radix = (pass.Code == 17 && f[0]) || (pass.Code == 2 && f[4]) || (pass.Code == 3 && f[6]);
      // Directed points are not compared with one another, so the directions pass has no part in
      // this.
      const bool to_each = (pass.Code == 17 && f[1]) || (pass.Code == 19 && f[2]) || (pass.Code == 20 && f[3]) ||
                           (pass.Code == 2 && f[5]);
      const int type_radix = pass.Code == 17 ? 1 : (pass.Code == 2 ? 5 : 7);
      const int type_each = pass.Code == 17 ? 2 : pass.Code == 19 ? 3 : pass.Code == 20 ? 4 : 6;
      const int type_station = pass.Code == 2 ? 9 : 8;
      const bool eclipses = (pass.Code == 17 || pass.Code == 2) && HasAllBits(f[12], 1);
      const bool voids = (pass.Code == 17 || pass.Code == 2) && HasAllBits(f[12], 2);
      const bool stations = pass.Code != 3 && f[11] != 0;
      const bool transiting = data.TransitsUsed();
      // The first range holds the points that are followed, the second their partners. Transits to
      // progressed or directed points follow the transiting range and take partners from the
      // progressed one.
      const int from = transiting ? data.FromTP : data.FromPP, to = transiting ? data.ToTP : data.ToPP;
      const int from2 = type_each == 2 ? data.FromTP : data.FromPP, to2 = type_each == 2 ? data.ToTP : data.ToPP;
      const int side = transiting ? 0 : 1;
      const bool side_stations = !stations_done[side];
      const double prog_rate = data.ProgressionRateOf(sel.ProgMethod);

      // A paced point puts its own longer interval into step.DT, so the common step is kept here
      // to be restored for each point.
      const double dt_of_run = DT;
      DynamicStep step;
      step.Report = &report;
      step.Data = &data;
      step.DT = DT;
      step.WorkSlot = work2;
      step.Trailing = trailing;
      long steps = 0;
      double prev_sun = 0, sun = 0;
      // Transiting bodies each at their own pace: with the Moon among them the step is half a day,
      // which the slower bodies do not need. A body is placed only every `stride` steps (and at the
      // last), and its events are searched between its own placings. Only when each point is
      // searched on its own (no aspects among the dynamic points, no parallels, eclipses or voids).
      std::vector<int> stride(static_cast<std::size_t>(std::max(to, 0) + 1), 1);
      std::vector<DynamicPointPos> last_pos(stride.size());
      std::vector<double> last_t(stride.size(), report.JulDayStart());
      const bool paced = pass.Code == 17 && !to_each && !data.DoParallels() && !eclipses && !voids &&
                         !data.ProgsUsed();
      for (int d = from; paced && d <= to; ++d) {
        const DynamicPoint* p = set.DynP(d);
        if (!p || p->PType() != kDynChartPoint) continue;
        const int q = p->P1();
        // Days between placings; 0 means every step. At a step of half a day, 2, 4 and 8 days give
        // strides of 4, 8 and 16. At a step of 5 days each quotient is rounded down to 0 or 1 and
        // the stride is 1. The tiny addition keeps a quotient such as 191.9999999999 from losing a
        // whole step.
        const double pace = q == 3 || q == 5 || q == 6 ? 2.0
                            : q == 7                     ? 4.0
                            : (q >= 8 && q <= 12) || ((q == 20 || q == 21) && !radix.TrueNode) ? 8.0
                                                                                                 : 0.0;
        stride[static_cast<std::size_t>(d)] = std::max(1, static_cast<int>(std::floor(pace / DT + 1e-9)));
      }
      // Going on to less than one step past the end makes the last step reach or cover it. A
      // 12-day period with a step of 5 places points at days 0, 5, 10 and 15. The first round only
      // places them, as there is no interval to search yet.
      for (double t = report.JulDayStart(); t < report.JulDayEnd() + DT && !CancelRequested(); t += DT, ++steps) {
        reached = t;
        // Columns 0 and 1 take turns as the start and end of a step, so the end of one step serves
        // as the start of the next without copying. Column 2 is for trial moments.
        const int cur = static_cast<int>(steps % 2), prev = 1 - cur;
        // At the end of the period every point is due, whatever its stride, so that its last
        // interval is closed and searched.
        auto due = [&](int d) {
          return !paced || steps == 0 || t >= report.JulDayEnd() || steps % stride[static_cast<std::size_t>(d)] == 0;
        };
        if (!paced || steps == 0) {
          CalcDynamicPositions(set, steps == 0, t, data, radix_slot, cur, work1);
        } else {
          for (int d = from; d <= to; ++d)
            if (due(d)) CalcDynamicPositions(set, false, t, data, radix_slot, cur, work1, d);
        }
        if (paced && steps == 0) {
          for (int d = from; d <= to; ++d) last_pos[static_cast<std::size_t>(d)] = *set.DynPos(cur, d);
        }
        // Only the eclipse search reads these two, and asking for eclipses turns pacing off, so
        // the work chart is then calculated anew at each step.
        prev_sun = sun;
        sun = ChartTable(work1).Longitude[3];
        if (DynamicHooks().ShowProgress) {
          // The divisor is two steps longer than the period because t can run past the end; a pass
          // thus stays within its own share until it is finished.
          const double fraction = (done + (t - report.JulDayStart()) * pass.Weight / (2 * DT + report.Duration())) /
                                  std::max(1.0, total);
          DynamicHooks().ShowProgress(pass.Name, DynamicDateOfJd(t - report.JulDayTrOffSet()), std::clamp(fraction, 0.0, 1.0));
        }
        SearchYield();
        if (steps == 0 && report.EnterLeave) {
          // Aspects already within orb at the start of the period.
          CalcDynamicPositions(set, false, report.JulDayStart(), data, radix_slot, 2, work2);
          // Half a second after the start of the period, expressed in days.
          const double tb = report.JulDayStart() + 5.787037037037037e-06;
          for (int d = from; d <= to && to_radix; ++d) {
            if (!IsPlaced(*set.DynPos2(d))) continue;
            const double L = set.DynPos2(d)->Longitude;
            for (int r = first_radix; r < first_radix + radix_count; ++r) {
              DynamicPoint* rp = set.RP(r);
              const double R = std::fabs(rp->Longitude());
              const bool lum = rp->PType() == kDynChartPoint && (rp->P1() == 1 || rp->P1() == 3);
              const AspectSet& active = AspectTables().Active;
              for (int k = 1; k <= active.Count() - 2; ++k) {
                const AspectDefinition* def = active.At(k);
                if (!def || !def->Enabled) continue;
                // The separation is folded to 0 to 180, so one comparison covers both sides of an
                // aspect. A point at 188.5 and a radix point at 100 are 88.5 apart, 1.5 short of a
                // square, which is within an orb of 2. An exact aspect is not listed here, and
                // each pair gets one line at most: the first aspect that fits.
                const double sep = std::fabs(Norm180(L - R));
                const double orb = def->OrbOf(kOrbTransiting, lum ? kOrbLuminary : kOrbOther, kOrbApplying);
                if (std::fabs(sep - def->Angle) < orb && std::fabs(sep - def->Angle) > 1e-9) {
                  report.StoreTransits(d, def->ID, r, "B", L, false, true, rp->Longitude(), rp->Longitude() < 0, true,
                                       HouseOfLongitude(L, pc.Cusps), HouseOfLongitude(R, pc.Cusps), tb, type_radix);
                  break;
                }
              }
            }
          }
        }
        if (steps == 0) continue;
        step.StartColumn = prev;
        step.EndColumn = cur;
        step.JD2 = t;
        if (eclipses) {
          FindEclipseEvents(step, prev_sun, sun, type_each, data.JulDayBase(), year_length, data.ZodiacMult(),
                            prog_rate);
          SearchYield();
        }
        if (voids) {
          FindVoidOfCourseEvents(step, type_each, data.JulDayBase(), year_length, data.ZodiacMult(), prog_rate);
          SearchYield();
        }
        if (CancelRequested()) break;
        for (int d = from; d <= to; ++d) {
          if (CancelRequested()) break;
          double dt = step.DT = dt_of_run;  // the point's own step
          if (paced) {
            if (!due(d)) continue;
            // Columns alternate with each step, but a paced point is placed only now and then.
            // With stride 4 it is placed at steps 0, 4 and 8, always in column 0, so the start
            // column does not hold its last place. The saved position is copied there before being
            // replaced, and the interval becomes the time since that placing.
            const auto i = static_cast<std::size_t>(d);
            *set.DynPos(prev, d) = last_pos[i];
            dt = step.DT = t - last_t[i];
            last_pos[i] = *set.DynPos(cur, d);
            last_t[i] = t;
          }
          const DynamicPointPos* p0 = set.DynPos(prev, d);
          const DynamicPointPos* p1 = set.DynPos(cur, d);
          // A point the ephemeris could not place at either end of the step has no events in it.
          if (!IsPlaced(*p0) || !IsPlaced(*p1)) continue;
          const double L0 = p0->Longitude, L1 = p1->Longitude;
          // A point that turns within the step (a station) may reach a place and leave it again
          // before the step ends: the step is split at the turn and each part, over which the point
          // moves one way, is searched on its own. Lines of a split step take the point's
          // direction at the event.
          const int v0 = Sgn(p0->Speed), v1 = Sgn(p1->Speed);
          // The split costs an extra search, so it is made only when radix targets or ingresses
          // are to be looked for.
          const bool turns = v0 != 0 && v1 == -v0 && DynamicPointRate(data, d) != 0 &&
                             (to_radix || (side_stations && (f[7] || f[8])));
          struct Part { double JD2, DT, L0, L1; int EndColumn; };
          Part parts[2] = {{t, dt, L0, L1, cur}, {}};
          int part_count = 1;
          if (turns) {
            // The search leaves the point's place at the turn in column 2, which has to be read
            // before another trial overwrites it. For a step of 5 ending at 20 with a turn at 17,
            // the parts are 2 long ending at 17 and 3 long ending at 20.
            const double tm = DynamicTurningMoment(step, d, 0);
            const double Lm = set.DynPos2(d)->Longitude;
            parts[0] = {tm, tm - (t - dt), L0, Lm, 2};
            parts[1] = {t, t - tm, Lm, L1, 2};
            part_count = 2;
          }
          if (to_radix && !targets.empty()) {
            for (int pi2 = 0; pi2 < part_count; ++pi2) {
              const Part& part = parts[pi2];
              // Signed shortest way from start to end, so crossing 0 degrees needs no special
              // case. No movement would mean dividing by zero below, and a turn at the very edge
              // of the step leaves a part without length.
              const double move = Norm180(part.L1 - part.L0);
              if (move == 0 || part.DT <= 0) continue;
              for (const RadixTarget& tg : targets) {
                const double T = tg.Longitude;
                // Share of the way at which the target lies. From 358 to 3 with a target at 1, the
                // move is 5 and the target 3 along, giving 0.6. Below 0 or above 1 it is not
                // reached in this part.
                const double ratio = Norm180(T - part.L0) / move;
                if (ratio < 0 || ratio > 1) continue;
                // A target exactly at the end is left for the following interval, where its ratio
                // is 0. A hit on a boundary is thus counted once and not twice.
                if (Sgn(Norm180(part.L1 - T)) != (move > 0 ? 1 : -1)) continue;
                DynamicIterationClass it;
                it.WorkSlot = work2;
                it.InitDynamicToRadix(part.JD2 - part.DT, part.JD2, part.L0, part.L1, d, move, T);
                if (!it.RefineHit(set, data, radix_slot)) continue;
                // Direction decides which edge is the entrance. Moving forward, the lower edge
                // (Variant -1) gives E and the upper one L; moving backward they change places.
                // The exact place is X both ways.
                const char* order = move > 0 ? "EXL" : "LXE";
                const std::string sym(1, order[tg.Variant + 1]);
                // A hit refined a moment past the step's end is kept: the next step will not see it.
                StoreAspectHitEvents(report, set, part.L0, part.L1, d, tg.Radix, tg.Aspect, 2, part.EndColumn,
                                     pos_slot, part.DT, part.JD2, sym, it.HitRatio, type_radix);
              }
            }
            if (data.DoParallels()) {
              for (int r = first_radix; r < first_radix + radix_count; ++r) {
                DynamicPoint* rp = set.RP(r);
                if (rp->PType() == kDynArabicPart) continue;
                const double rv = data.DoPllLat() ? rp->Latitude() : rp->Decl();
                data.SetRadixLat(rv);
                // The value at the end of the step comes first and the one at its start second, as
                // in the call for two moving points below. The whole step is used here, even if it
                // was split at a turn.
                const double a = data.DoPllLat() ? p1->Latitude : p1->Decl;
                const double b = data.DoPllLat() ? p0->Latitude : p0->Decl;
                FindParallelHits(step, a, b, rv, rv, rv, f[13] != 0, type_radix, d, r);
              }
            }
          }
          if (to_each) {
            // When both sides are the same list, starting at d + 1 takes each pair once and no
            // point with itself: points 1 to 3 give 1-2, 1-3 and 2-3. With separate lists the
            // whole partner range is needed.
            const int start2 = (pass.Code == 17 || pass.Code == 2) ? d + 1 : from2;
            for (int e = start2; e <= to2; ++e) {
              if (!IsPlaced(*set.DynPos(prev, e)) || !IsPlaced(*set.DynPos(cur, e))) continue;
              DynamicPoint* dp = set.DynP(d);
              DynamicPoint* ep = set.DynP(e);
              if (type_each == 2 && dp && ep && dp->PType() == 0 && ep->PType() == 0 &&
                  ((dp->P1() == 20 && ep->P1() == 21) || (dp->P1() == 21 && ep->P1() == 20)))
                continue;
              FindAspectHits(step, d, e, f[13] != 0, type_each);
              // This leaves only the partner loop; the flag stays set, and the step loop ends on
              // it once this step's points are done.
              if (DynamicSearchFailed()) break;
              if (data.DoParallels()) {
                const bool lat = data.DoPllLat();
                const DynamicPointPos* e0 = set.DynPos(prev, e);
                const DynamicPointPos* e1 = set.DynPos(cur, e);
                FindParallelHits(step, lat ? set.DynPos(cur, d)->Latitude : set.DynPos(cur, d)->Decl,
                                 lat ? set.DynPos(prev, d)->Latitude : set.DynPos(prev, d)->Decl,
                                 lat ? e1->Latitude : e1->Decl, lat ? e0->Latitude : e0->Decl, 0, f[13] != 0,
                                 type_each, d, e);
              }
            }
          }
          if (side_stations) {
            const DynamicPointPos* q0 = set.DynPos(prev, d);
            const DynamicPointPos* q1 = set.DynPos(cur, d);
            const int s0 = q0->Speed > 0 ? 1 : (q0->Speed < 0 ? -1 : 0);
            const int s1 = q1->Speed > 0 ? 1 : (q1->Speed < 0 ? -1 : 0);
            if (stations && s0 == -s1) FindStationHits(step, d, type_station);
            for (int pi2 = 0; pi2 < part_count && (f[7] || f[8]); ++pi2) {
              const Part& part = parts[pi2];
              if (std::fabs(Norm180(part.L1 - part.L0)) >= 90 || part.DT <= 0) continue;
              // A copy limited to one part, so that the shared step keeps its own end and length
              // for the searches that follow.
              DynamicStep sub = step;
              sub.JD2 = part.JD2;
              sub.DT = part.DT;
              if (f[7]) {
                const int h0 = HouseOfLongitude(part.L0, pc.Cusps), h1 = HouseOfLongitude(part.L1, pc.Cusps);
                if (h0 != h1) FindIngressHits(sub, h0, h1, part.L0, part.L1, d, type_radix, "H");
              }
              // Comparing the two ends works because the point moves one way within a part. One
              // going from 29.9 to 30.1 and back to 29.8 has the same sign at both ends of the
              // step, but each of its two parts shows a change.
              if (f[8]) {
                const int g0 = SignOfLongitude(part.L0), g1 = SignOfLongitude(part.L1);
                if (g0 != g1) FindIngressHits(sub, g0, g1, part.L0, part.L1, d, type_radix, "S");
              }
            }
          }
        }
        if (DynamicSearchFailed()) break;
      }
      if (CancelRequested()) break;
      done += pass.Weight;
      // Set only after the pass is complete, since side_stations was fixed at its start and holds
      // for all its steps.
      stations_done[side] = true;
      CurrentChart() = pos_slot;
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  // The passes work in temporary slots, freed below: a stopped or failed run leaves the program on
  // its chart as a finished one does.
  CurrentChart() = pos_slot;

  // End of the run.
  if (!error.empty())
    Message("Error encountered during report generation. Report will be truncated.\r\n\r\n" + error, "Error", 16);
  // The date comes from the last step begun, with the report's offset taken off to match the dates
  // shown during the run.
  if (!error.empty() || CancelRequested()) {
    const std::string when = DynamicDateOfJd(reached - report.JulDayTrOffSet());
    report.SetEarlyExitDate(when);
    DynamicHeaderText() += "\r\n\r\nReport was stopped at " + when;
  }
  // Events were stored pass by pass and, within a step, point by point, so they are not yet in
  // order of time.
  report.SortByTime();
  FreeTempChartSlot(work1);
  FreeTempChartSlot(work2);
  // The outcome is recorded before the request is cleared; the other way round, a stopped run
  // would look like a finished one.
  if (CancelRequested()) DynamicRunStopped() = true;
  CancelRequested() = false;
  DynamicRunActive() = false;
  // The passes may have switched to aspect files of their own. The reset is made only if the file
  // in force is no longer the one noted before the header was built.
  if (AspectManager().AspectFile() != user_aspects) AspectManager().ResetAspectFile(true);
  return true;
}

}  // namespace hy
