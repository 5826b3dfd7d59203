#include "halcyra/search/eclipse_search.h"

#include <cmath>
#include <limits>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/plain_file_name.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/search/eclipse_files.h"
#include "halcyra/search/eclipse_set.h"

namespace hy {

namespace {

constexpr double kEndMarker = 999999999999.0;

// The chart id at a position (from 1) of the calculated-charts list; 0 when none.
int ListedChartId(int position) {
  const auto& ids = ChartList().ListChartIds;
  return position >= 1 && position <= static_cast<int>(ids.size()) ? ids[position - 1] : 0;
}

std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

double DayStart(const DateTimeRecord& date) { return JulianDayEx(date.Day, date.Month, date.Year, false); }

// One file's place in the merged walk.
struct FileCursor {
  explicit FileCursor(int kind) : file(kind), kind(kind) {}
  EclipseFile file;
  int kind;
  std::int32_t next_number = 0;
  double next_jd = kEndMarker;
};

// The first eclipse of the cursor's file at or after `from`. A file whose search fails (missing,
// or the period before its first record) leaves out its own kind only: the other file is still
// walked, so a missing lunar file does not hide the solar eclipses.
void Start(FileCursor& c, double from) {
  double jd = 0;
  std::int32_t number = 0;
  bool failed = true;
  if (c.kind == kSolarEclipseKind) {
    SolarEclipseRecord record;
    FindSolarEclipseNear(from, jd, record, number, failed, false);
  } else {
    LunarEclipseRecord record;
    FindLunarEclipseNear(from, jd, record, number, failed, false);
  }
  c.next_jd = failed ? kEndMarker : jd;
  c.next_number = failed ? 0 : number;
}

// Whether the eclipse body aspects point `point` of `slot` under the temporary aspect set.
bool HasAspect(int slot, int point, int eclipse_slot, int body) {
  float orb = 0;
  return EclipseAspectServices().FindAspect(slot, eclipse_slot, point, body, orb) != 0;
}

}  // namespace

bool& StopEclipseSearch() {
  static bool stop = false;
  return stop;
}

void RunEclipseSearch(const EclipseSearchCriteria& criteria, EclipseSet& set, const EclipseSearchProgress& progress) {
  EclipseAspectHooks& aspects = EclipseAspectServices();
  const bool aspect_tests = (criteria.UseFixed || criteria.UseRadix) && aspects.FindAspect;
  const bool use_fixed = criteria.UseFixed && aspect_tests;
  const bool use_radix = criteria.UseRadix && aspect_tests;

  // Preparation.
  int eclipse_slot = AllocTempChartSlot();
  const int radix_id = ListedChartId(criteria.RadixChart);
  bool temp_aspects = false;
  // Names from the settings are joined to their folders only when they are plain file names; any
  // other name leaves the aspect set and the point selection in force.
  const std::string aspect_file = TrimBlanks(TrimNull(criteria.Aspects));
  if (aspect_tests && aspects.SetTempAspects && IsPlainFileName(aspect_file))
    temp_aspects = aspects.SetTempAspects(aspect_file);
  bool point_file_loaded = false;
  const std::string point_file = TrimRight(criteria.Points);
  if (use_radix && IsPlainFileName(point_file)) {
    bool failed = false;
    ReadPointFile(FolderPath(kFolderPointsColors) + point_file + ".pts", PointSelections().DisplayedPoints, true,
                  failed);
    point_file_loaded = true;
  }
  set.Clear();
  const double from = DayStart(criteria.DateFrom);
  const double to = DayStart(criteria.DateTo);
  FileCursor solar(kSolarEclipseKind), lunar(kLunarEclipseKind);
  Start(solar, from);
  Start(lunar, from);

  std::string failure;
  for (;;) {
    if (progress.ProcessEvents) progress.ProcessEvents();
    if (StopEclipseSearch()) break;
    if (solar.next_jd == kEndMarker && lunar.next_jd == kEndMarker) break;
    FileCursor& c = solar.next_jd <= lunar.next_jd ? solar : lunar;
    SolarEclipseRecord s;
    LunarEclipseRecord l;
    if (!c.file.Read(c.next_number, s, l)) {
      failure = "The eclipse file \"" + EclipseFilePath(c.kind) + "\" cannot be read.";
      break;
    }
    const double jd = c.next_jd;
    const std::int32_t number = c.next_number;
    ++c.next_number;
    if (c.next_number > c.file.Records()) {
      c.next_jd = kEndMarker;
    } else {
      SolarEclipseRecord ns;
      LunarEclipseRecord nl;
      bool ok = false;
      const double next = c.file.ReadJD(c.next_number, ns, nl, ok);
      c.next_jd = ok ? next : kEndMarker;
    }

    if (progress.SetValue) {
      // An empty period has nothing to measure against: it shows as done.
      const int p = to > from ? static_cast<int>(std::nearbyint((jd - from) * 100.0 / (to - from))) : 100;
      progress.SetValue(LimitToRange(p, 0, 100));
    }
    if (progress.SetDate) {
      double day = 0;
      int month = 0, year = 0;
      JulianDayToDate(jd, day, month, year, false);
      progress.SetDate(FormatDate(static_cast<int>(std::floor(day)), month, year, 0, false));
    }
    if (jd >= to) break;

    const bool is_solar = c.kind == kSolarEclipseKind;
    const int type = is_solar ? s.TypeCode : l.TypeCode;
    const bool type_wanted = is_solar ? (type < 4 && criteria.SolarTypes[type]) : (type < 3 && criteria.LunarTypes[type]);
    if (!type_wanted) continue;
    const int series = (is_solar ? s.SarosTimesTen : l.SarosTimesTen) / 10;
    if (criteria.Saros > 0 && series != criteria.Saros) continue;

    const int body = is_solar ? 3 : 1;
    int slot = CalcEclipseSlot(jd);
    CopyChartSlot(slot, eclipse_slot, false, false);
    FreeTempChartSlot(slot);
    const double position = ChartTable(eclipse_slot).Longitude[body];

    if (use_fixed) {
      int fixed_slot = AllocTempChartSlot();
      ChartTable(fixed_slot).Longitude[1] = criteria.FixedPos;
      const bool hit = HasAspect(fixed_slot, 1, eclipse_slot, body);
      FreeTempChartSlot(fixed_slot);
      if (!hit) continue;
    }
    // Without a radix chart chosen there are no points to aspect: the test is left out.
    if (use_radix && radix_id > 0) {
      const int radix_slot = GetChartSlot(radix_id);
      const int column = ChartTable(radix_slot).Record.Coordinates == 2 ? 2 : 1;
      bool tried = false, hit = false;
      for (int p = 1; p <= NumPoints() && !hit; ++p) {
        if (!PointSelections().DisplayedPoints.IsSelected(p, column)) continue;
        tried = true;
        hit = HasAspect(radix_slot, p, eclipse_slot, body);
      }
      if (tried && !hit) continue;
    }

    if (is_solar) {
      set.AddSolarEclipse(number, jd, s.TypeCode, series, s.Gamma, s.Magnitude, position, s.Duration);
    } else {
      set.AddLunarEclipse(number, jd, l.TypeCode, series, l.Gamma, l.UmbralMagnitude, l.PenumbralMagnitude, position,
                          l.SemiDurationTotal, l.SemiDurationPartial);
    }
    if (use_fixed) {
      set.Eclipse(set.Count()).FindPointAspect(criteria.FixedPos);
    } else if (use_radix && radix_id > 0) {
      set.Eclipse(set.Count()).FindChartAspects(GetChartSlot(radix_id));
    }
  }

  if (!failure.empty()) ShowMessage(failure, kMbIconExclamation | kMbOk, "Eclipse Search");
  FreeTempChartSlot(eclipse_slot);
  if (temp_aspects && aspects.ResetAspectFile) aspects.ResetAspectFile();
  if (point_file_loaded && !TrimRight(criteria.Points).empty()) {
    bool failed = false;
    ReadPointFile(FolderPath(kFolderPointsColors) + TrimRight(PointSelections().PointFileName) + ".pts",
                  PointSelections().DisplayedPoints, false, failed);
  }
}

}  // namespace hy
