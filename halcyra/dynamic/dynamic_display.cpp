/*
 * Turns the events found by dynamic searches into a sorted report, and that report into text
 * cells, drawn cells, transit groups, interpretation titles and charts. Events are numbered from
 * 1; Sort orders those numbers and passes them to InsertBlankLines, which fills lines_ with the
 * shown events and uses -1 for a blank line. The column layout is one shared table set up by
 * InitDynRepColumns, and both cell builders walk it, so cell k belongs to layout column k + 1.
 * NumberTransitHits and EventDetails collect events into groups through the used marks, which must
 * be cleared before a new pass. Local dates and clocks come from subtracting zone hours from the
 * universal Julian day.
 */
#include "halcyra/dynamic/dynamic_display.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>

#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/calc/atlas_hook.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/calc/stations.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/file_io.h"

namespace hy {

// ---- Zone ----

void DynamicReportClass::SetZoneContext(bool auto_dst, const std::string& place, const std::string& country,
                                        double longitude, int last_year, const ZoneRecord& zone) {
  auto_dst_ = auto_dst;
  // The latitude is passed as 0 here; the lookup is made with the place, country and longitude.
  KVPlaceClass where;
  where.Initialize(place, country, static_cast<float>(longitude), 0.0f);
  // The two codes found here decide later, through PlaceInAtlas, whether ZoneAt asks the atlas or
  // stays with the zone stored below.
  FindPlaceInAtlas(where, atlas_code1_, atlas_code2_);
  zone_longitude_ = longitude;
  zone_last_year_ = last_year;
  zone_ = zone;
}

// The zone in force at one moment, which can differ between events of the same report. Without an
// atlas entry for the place, or without the atlas hook, the fixed zone given to SetZoneContext
// serves for every date.
ZoneRecord DynamicReportClass::ZoneAt(double jd) const {
  if (!PlaceInAtlas() || !DynamicHooks().ZoneAtDate) return zone_;
  return DynamicHooks().ZoneAtDate(jd, atlas_code1_, atlas_code2_, zone_last_year_, zone_, zone_longitude_);
}

std::string DynamicReportClass::ZoneTextAt(double jd) const {
  ZoneRecord zone = ZoneAt(jd);
  return ZoneAbbrevText(zone);
}

// The marks may be fewer than the events, since they are grown on demand; an event beyond them, or
// a number below 1, reads as not used.
bool DynamicReportClass::TranUsed(int event) const {
  return event >= 1 && static_cast<std::size_t>(event) <= used_.size() && used_[static_cast<std::size_t>(event - 1)];
}

// Grows the marks to the number of events first, so that a valid event number always has its
// place. An event number outside 1 to the number of marks makes at() throw.
void DynamicReportClass::SetTranUsed(int event, bool value) {
  if (used_.size() < events_.size()) used_.resize(events_.size(), false);
  used_.at(static_cast<std::size_t>(event - 1)) = value;
}

// Gives one part of the event's local date: 1 the hour, 2 the day, 3 the month, 4 the year, 5 the
// decade. InsertBlankLines compares these parts to see where a new period starts.
int DynamicReportClass::EventDatePart(int part, int event) const {
  const double jd = Event(event).TrJulDay;
  double day = 0;
  int month = 1, year = 0;
  // Zone hours are subtracted to reach local time, so a zone of 5 puts the local clock five hours
  // behind universal time. The day comes back with the time as its fraction.
  JulianDayToDate(jd - ZoneHoursAt(jd) / 24.0, day, month, year, false);
  switch (part) {
    // A day of 12.75 has the fraction 0.75, which gives hour 18.
    case 1: return static_cast<int>((day - std::floor(day)) * 24.0);
    case 2: return static_cast<int>(day);
    case 3: return month;
    case 4: return year;
    case 5: return year / 10;
    default: return 0;
  }
}

// ---- Sorting ----

namespace {
// One number that orders points of different kinds: chart points first by number, then each other
// kind in its own block of a thousand. A midpoint falls just after its first point, so 3/12
// becomes 3.012 and stands between points 3 and 4. A missing point sorts as 0.
float PointKey(const DynamicPoint* p) {
  if (!p) return 0;
  const float p1 = static_cast<float>(p->P1());
  switch (p->PType()) {
    case kDynChartPoint: return p1;
    case kDynMidpoint: return p1 + static_cast<float>(p->P2()) / 1000.0f;
    case kDynFixedStar: return p1 + 1000;
    case kDynArabicPart: return p1 + 2000;
    case kDynAsteroid: return p1 + 3000;
    case kDynFixedPosition: return p1 + 4000;
    case kDynExtraBody: return p1 + 5000;
    case kDynHouseCusp: return p1 + 6000;
    default: return p1;
  }
}
}  // namespace

// Orders event numbers, not the events themselves, so that event numbers held elsewhere stay
// valid. Keys outside 0 to 8 leave the events in stored order. The result reaches lines_ only
// through InsertBlankLines at the end.
void DynamicReportClass::Sort(int key, int period, int unit) {
  std::vector<int> s(static_cast<std::size_t>(TranEvents()));
  for (int i = 0; i < TranEvents(); ++i) s[static_cast<std::size_t>(i)] = i + 1;
  auto ev = [this](int i) -> const DynamicEvent& { return events_[static_cast<std::size_t>(i - 1)]; };
  if (key >= 0 && key <= 8) {
    // The date order comes first for each key. The sorts that follow are stable, so events equal
    // under the chosen key remain in date order.
    std::stable_sort(s.begin(), s.end(), [&](int a, int b) { return ev(a).TrJulDay < ev(b).TrJulDay; });
    auto by = [&](auto key_of) {
      std::stable_sort(s.begin(), s.end(), [&](int a, int b) { return key_of(a) < key_of(b); });
    };
    switch (key) {
      // Brings together the events with the same aspect, points and type. Each group stands where
      // its earliest event stood, and inside the group the date order remains.
      case 1: {
        std::vector<int> grouped;
        // Indexed by event number, which starts at 1, hence the extra element.
        std::vector<bool> taken(s.size() + 1, false);
        grouped.reserve(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
          if (taken[static_cast<std::size_t>(s[i])]) continue;
          const DynamicEvent& a = ev(s[i]);
          // Starting at i is enough: what lies before i has been taken already, either as the head
          // of a group or as a member of one.
          for (std::size_t j = i; j < s.size(); ++j) {
            const DynamicEvent& b = ev(s[j]);
            if (taken[static_cast<std::size_t>(s[j])]) continue;
            if (j == i || (b.TrAspect == a.TrAspect && b.TranPoint == a.TranPoint && b.TrRaPoint == a.TrRaPoint &&
                           b.TrType == a.TrType)) {
              taken[static_cast<std::size_t>(s[j])] = true;
              grouped.push_back(s[j]);
            }
          }
        }
        s = grouped;
        break;
      }
      case 2: by([&](int i) { return PointKey(PointSet().DynP(ev(i).TranPoint)); }); break;
      // For these four symbols TrRaPoint is looked up through GetDynP2 to find a point. For the
      // others the plain number is the key, such as 100 plus a house or 200 plus a sign, so houses
      // sort ahead of signs.
      case 3:
        by([&](int i) {
          const DynamicEvent& e = ev(i);
          if (e.TrEventSym == 'X' || e.TrEventSym == 'E' || e.TrEventSym == 'L' || e.TrEventSym == 'B') {
            try {
              return PointKey(&PointSet().GetDynP2(e.TrType, e.TrRaPoint));
            } catch (...) {
              // A second point that cannot be looked up still needs a key, so its raw number is
              // used and the sort goes on.
              return static_cast<float>(e.TrRaPoint);
            }
          }
          return static_cast<float>(e.TrRaPoint);
        });
        break;
      case 4: by([&](int i) { return ev(i).TrWeight; }); break;
      case 5: by([&](int i) { return ev(i).TrType; }); break;
      case 6: by([&](int i) { return ev(i).TrAspect; }); break;
      // The sign of a position is ignored here, so -10 and 10 count as equal and keep their date
      // order.
      case 7: by([&](int i) { return std::fabs(ev(i).TranPos); }); break;
      case 8: by([&](int i) { return std::fabs(ev(i).TrRaPos); }); break;
      default: break;
    }
  }
  InsertBlankLines(key, s, period, unit);
}

// Rebuilds lines_ from the sorted numbers, leaving out deleted and filtered events and putting -1
// where a blank line belongs. This is where a filter takes effect on the list.
void DynamicReportClass::InsertBlankLines(int key, const std::vector<int>& sorted, int period, int unit) {
  // A short list gets no blank lines. The count includes hidden events, so a list of 25 events
  // with 10 hidden still gets them.
  const bool separators = TranEvents() > 20 && key >= 0 && key <= 8;
  double length = 0;
  // The length of the search in days: unit 0 counts days, 1 months of 30 days, 2 years of 365.
  // Another unit leaves 0, which selects the finest division below.
  if (unit == 0) length = period;
  else if (unit == 1) length = period * 30.0;
  else if (unit == 2) length = period * 365.0;
  // The longer the search, the coarser the periods that are set apart: hour, day, month, year,
  // then decade. The gap in days catches two events whose date parts agree by chance. A search of
  // 3 months is 90 days, giving part 3 and gap 32, so March of one year and March of the next are
  // separated although both read 3.
  int part = 5;
  double gap = 36527;
  if (length <= 1) { part = 1; gap = 0.1; }
  else if (length <= 7) { part = 2; gap = 1.1; }
  else if (length <= 1826) { part = 3; gap = 32; }
  else if (length <= 5479) { part = 4; gap = 367; }
  auto shown = [this](int e) {
    const DynamicEvent& x = events_[static_cast<std::size_t>(e - 1)];
    return !x.TrDeleted && !x.TrFiltered;
  };
  lines_.clear();
  std::size_t i = 0;
  while (i < sorted.size() && !shown(sorted[i])) ++i;
  // With every event hidden the list stays empty, without even a blank line.
  if (i == sorted.size()) return;
  // Only the keys that compare dates need a starting part; the others would compute it for
  // nothing.
  int previous_part = (key == 0 || key == 5) && separators ? EventDatePart(part, sorted[i]) : 0;
  while (i < sorted.size()) {
    const int e = sorted[i];
    lines_.push_back(e);
    std::size_t j = i + 1;
    while (j < sorted.size() && !shown(sorted[j])) ++j;
    // The last shown event ends the loop before a separator can be added, so the list never ends
    // with a blank line.
    if (j == sorted.size()) break;
    const int f = sorted[j];
    if (separators) {
      const DynamicEvent& a = events_[static_cast<std::size_t>(e - 1)];
      const DynamicEvent& b = events_[static_cast<std::size_t>(f - 1)];
      bool due = false;
      switch (key) {
        case 0: case 5: {
          const int p = EventDatePart(part, f);
          // The days are subtracted in double and only the difference is cut to float; a float
          // could not hold a full Julian day with its time.
          due = p != previous_part || static_cast<float>(b.TrJulDay - a.TrJulDay) > gap;
          if (key == 5 && b.TrType != a.TrType) due = true;
          // Updated whether or not a blank line is due, because each event is compared with its
          // direct neighbour in the list.
          previous_part = p;
          break;
        }
        case 1: case 4: due = a.TrWeight != b.TrWeight; break;
        case 2: due = a.TranPoint != b.TranPoint; break;
        case 3: due = a.TrRaPoint != b.TrRaPoint; break;
        case 6: due = a.TrAspect != b.TrAspect; break;
        default: break;
      }
      // Code that reads lines_ has to skip this value: event numbers start at 1, and the other
      // methods here test for numbers above 0.
      if (due) lines_.push_back(-1);
    }
    i = j;
  }
}

void DynamicReportClass::FilterDynamicRep(double from, double to, const std::string& symbols, int type, int aspect,
                                          bool clear_first) {
  // Without this clearing, a filter narrows the one before it, since flags are only ever set
  // below. The flags alone change here; lines_ keeps its entries until Sort runs again.
  if (clear_first)
    for (DynamicEvent& e : events_) e.TrFiltered = false;
  // Only events that have a line at present are tested; blank lines are passed over.
  for (int line : lines_) {
    if (line <= 0) continue;
    DynamicEvent& e = events_[static_cast<std::size_t>(line - 1)];
    // Each test is switched off by its neutral value: 0 for either date, an empty symbol list, or
    // 0 for type and aspect. The date range includes its start and excludes its end, so adjoining
    // ranges do not share an event.
    if ((from != 0 && to != 0 && (e.TrJulDay < from || e.TrJulDay >= to)) ||
        (!symbols.empty() && symbols.find(e.TrEventSym) == std::string::npos) || (type > 0 && type != e.TrType) ||
        (aspect > 0 && aspect != e.TrAspect))
      e.TrFiltered = true;
  }
}

// ---- Columns ----

DynamicColumnLayoutRecord& DynamicColumnLayout() {
  // The one layout that the reader, the writer and both cell builders share. Callers get a
  // reference, so changing it changes the columns for all of them.
  static DynamicColumnLayoutRecord layout;
  return layout;
}

// Also serves as the width of the last column when the right edge is worked out. An unknown type
// gives 0.
int DynamicColumnDefaultWidth(int type) {
  // In standard pixels, by column type: a point or a house fits in 25, a position in 60.
  static const int widths[24] = {25, 25, 48, 30, 25, 25, 48, 33, 30, 30, 50, 80,
                                 80, 40, 40, 50, 60, 25, 70, 60, 25, 70, 200, 200};
  return type >= 0 && type < 24 ? widths[type] : 0;
}

// The slash is added only to a folder that has a name; with an empty folder the result is the bare
// file name, relative to the working directory.
std::string DynamicColumnsFile() {
  std::string folder = FolderPath(kFolderAppDataLocal);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "dyncols.ini";
}

// Names the section by which charts differ: "Columns ", "Columns R" or "Columns RD". A difference
// in positions alone is ignored unless the radix differs as well. Reader and writer both build the
// name here, so the trailing blank of the first form matches.
std::string DynamicColumnsSection(bool radix_differ, bool positions_differ) {
  return std::string("Columns ") + (radix_differ ? "R" : "") + (radix_differ && positions_differ ? "D" : "");
}

bool WriteDynRepColumns(bool radix_differ, bool positions_differ, int view_width_twips, std::string& error,
                        const std::string& file_arg) {
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  // One write of the whole file: a crash leaves the old layout or the new, never half of one.
  std::string text = "[" + DynamicColumnsSection(radix_differ, positions_differ) + "]\r\n";
  // Keeps the loop inside the table's 24 columns, which is also the most that InitDynRepColumns
  // accepts when reading.
  const int count = std::clamp(layout.NumCols, 0, 24);
  for (int c = 1; c <= count; ++c) {
    const DynamicColumn& col = layout.Cols[static_cast<std::size_t>(c)];
    // Despite the key's name, the number stored is the column's left edge. InitDynRepColumns reads
    // it back as such, and no width is stored.
    text += "ColWidth" + std::to_string(c) + "=" + std::to_string(col.Left) + "\r\n";
    text += "ColTypes" + std::to_string(c) + "=" + std::to_string(col.Type) + "\r\n";
  }
  text += "[Halcyra]\r\nDynViewWidth=" + std::to_string(view_width_twips) + "\r\n";
  return WriteFileAtomically(file_arg.empty() ? DynamicColumnsFile() : file_arg, text, &error);
}

// Sets the shared layout in two steps: build a complete default, then lay the stored values over a
// copy of it. If the stored layout turns out unusable the untouched default is taken whole, so the
// two are not mixed after a rejection.
void InitDynRepColumns(bool radix_differ, bool positions_differ, const std::string& file_arg) {
  DynamicColumnLayoutRecord defaults;
  // The last two types, 22 and 23, are the chart columns. They must stay at the end, because the
  // count below drops them from the right: 11 columns normally, 12 when the radix differs, 13 when
  // the positions differ too.
  const int types[] = {2, 3, 6, 7, 10, 11, 12, 14, 15, 18, 21, 22, 23};
  defaults.NumCols = 11 + (radix_differ ? 1 : 0) + (radix_differ && positions_differ ? 1 : 0);
  // Each left edge is the sum of the widths before it: 4, then 4 + 48 = 52, then 52 + 30 = 82.
  // With 11 columns the right edge comes to 603.
  int left = 4;
  for (int c = 1; c <= defaults.NumCols; ++c) {
    defaults.Cols[static_cast<std::size_t>(c)].Type = types[c - 1];
    defaults.Cols[static_cast<std::size_t>(c)].Left = left;
    left += DynamicColumnDefaultWidth(types[c - 1]);
  }
  // The entry after the last column holds the right edge, so a column's width can be had from two
  // neighbouring left edges.
  defaults.Cols[static_cast<std::size_t>(defaults.NumCols + 1)].Left = left;

  DynamicColumnLayoutRecord layout = defaults;
  const std::string file = file_arg.empty() ? DynamicColumnsFile() : file_arg;
  const std::string section = DynamicColumnsSection(radix_differ, positions_differ);
  // The number of columns is not stored, so it is found by asking for ColWidth1, ColWidth2 and on
  // until one is missing, which reads as -1. The limit of 100 ends the search in a file with a
  // very long run.
  int stored = 0;
  while (stored < 100 &&
         ReadIniNumber(section, "ColWidth" + std::to_string(stored + 1), -1.0, file) >= 0)
    ++stored;
  // The table holds 24 columns and the right edge: a longer stored layout is not ours to read.
  bool usable = stored > 0 && stored <= 24;
  if (usable) {
    layout.NumCols = stored;
    for (int c = 1; c <= stored; ++c) {
      auto& col = layout.Cols[static_cast<std::size_t>(c)];
      const double pos = ReadIniNumber(section, "ColWidth" + std::to_string(c), -1.0, file);
      // An edge below 1 ends the reading but does not reject the layout; this column and those
      // after it keep what the defaults had in their places.
      if (pos < 1) break;
      col.Left = static_cast<int>(pos);
      // A column without a stored type takes the default type of the same position.
      const double type = ReadIniNumber(section, "ColTypes" + std::to_string(c), col.Type, file);
      // The type is an index into the tables of 24 entries, so one bad value rejects the whole
      // stored layout.
      if (type < 0 || type > 23) {
        usable = false;
        break;
      }
      col.Type = static_cast<int>(type);
    }
    for (int c = 1; c <= stored && usable; ++c)
      if (DynamicColumnDefaultWidth(layout.Cols[static_cast<std::size_t>(c)].Type) == 0 &&
          layout.Cols[static_cast<std::size_t>(c)].Type != 0)
        usable = false;
  }
  if (!usable) layout = defaults;
  else {
    const auto& last = layout.Cols[static_cast<std::size_t>(layout.NumCols)];
    // The right edge is not stored either, so it is rebuilt from the last column's left edge and
    // that type's default width.
    layout.Cols[static_cast<std::size_t>(layout.NumCols + 1)].Left = last.Left + DynamicColumnDefaultWidth(last.Type);
  }
  for (auto& c : layout.Cols) c.Align = 0;
  // The shared layout is replaced in one assignment at the end; until then readers see the former
  // one.
  DynamicColumnLayout() = layout;
}

// ---- Lines ----

namespace {
// Uses the zone of the event's own moment, so events on either side of a clock change each show
// the right local time.
DateTimeRecord LocalMoment(const DynamicReportClass& report, int event) {
  const double jd = report.Event(event).TrJulDay;
  return CutLocalMoment(jd, report.ZoneHoursAt(jd));
}
}  // namespace

// The local date and clock of a moment (universal time) in a zone, the seconds cut down, never
// rounded up: an event at 14:05:59.9 is still 14:05:59. A tenth of a millisecond is allowed for
// the last digits of the Julian day, so that a whole second does not read as the one before.
DateTimeRecord CutLocalMoment(double jd, float zone_hours) {
  DateTimeRecord moment;
  const double x = jd - zone_hours / 24.0 + 1e-4 / 86400.0;
  // An infinite or undefined moment gives an empty record, since converting such a value to a
  // whole number has no defined result.
  if (!std::isfinite(x)) return moment;
  double day = 0;
  int month = 1, year = 0;
  JulianDayToDate(x, day, month, year, false);
  const double whole = std::floor(day);
  // For 14:05:59.9 the fraction gives 50759.9 seconds, cut to 50759, which splits into 14, 5 and
  // 59. The clamp keeps the result within one day, so rounding in the fraction cannot produce an
  // hour of 24 or a negative time.
  const long seconds = std::clamp(static_cast<long>(std::floor((day - whole) * 86400.0)), 0L, 86399L);
  SetDate(year, month, static_cast<int>(whole), moment);
  SetTime(static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
          moment);
  return moment;
}

std::string DynamicEventDate(const DynamicReportClass& report, int event) {
  const DateTimeRecord m = LocalMoment(report, event);
  return DynamicDateText(m.Day, m.Month, m.Year);
}

std::string DynamicEventTime(const DynamicReportClass& report, int event, bool seconds) {
  const DateTimeRecord m = LocalMoment(report, event);
  // The long column keeps its seconds and leading zero; the short one reads "9:05a".
  if (seconds) return FormatTime(m.Hour, m.Minute, m.Second, true, true, false);
  // The seconds are passed as 0 because this form does not show them.
  return FormatTime(m.Hour, m.Minute, 0, false, false, true);
}

std::string DynamicColumnHeading(int type) {
  // Indexed by column type, in the same order as the widths and the sort keys; a new type needs an
  // entry in all three.
  static const char* const headings[24] = {"P1",  "H1",   "P1 (H)", "Asp",  "P2",   "H2",   "P2 (H)", "EXL",
                                           "Ty1", "Ty2",  "Type",   "Date", "Time", "Time", "Zone",   "Age",
                                           "Pos1", "D/R", "Pos1",   "Pos2", "D/R",  "Pos2", "Ch1",    "Ch2"};
  return type >= 0 && type < 24 ? headings[type] : "";
}

// Links a column heading to a key of Sort. The aspect column, type 3, gives key 6; the column of
// event symbols, type 7, gives key 1, which groups whole transits. Columns without an order of
// their own fall back to 0, the date.
int DynamicColumnSortKey(int type) {
  static const int keys[24] = {2, 0, 2, 6, 3, 0, 3, 1, 5, 5, 5, 0, 0, 0, 0, 0, 7, 0, 7, 8, 0, 8, 0, 0};
  return type >= 0 && type < 24 ? keys[type] : 0;
}

namespace {
std::string GeneralNumber(double v) {
  char buf[32];
  // This format drops trailing zeros, so 2 prints as "2" and 1.5 as "1.5".
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
// Finds the settings of the run that produced the event. Entry 0 of the list is not accepted as a
// run, so an event with ID 0 has none and callers must handle null. The pointer leads into the
// shared list and holds only while that list is not resized.
const DynamicRunSettings* RunOf(const DynamicReportClass& report, int event) {
  const int id = report.Event(event).TrDynRepSettingsID;
  const auto& list = DynamicRunList();
  if (id < 1 || id >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(id)];
}
// The radix chart of the run that found the event: the runs of a merged report may each have
// their own, and the age and the radix type of a line belong to that chart.
int RunRadixSlot(const DynamicReportClass& report, int event) {
  if (const DynamicRunSettings* run = RunOf(report, event); run && run->RadixDynChartID > 0) {
    const int slot = GetChartSlot(run->RadixDynChartID);
    if (IsValidSlot(slot)) return slot;
  }
  // Reached when the event has no run, the run names no chart, or its chart is no longer in a
  // slot. The result may itself be invalid, so callers check it.
  return report.RadixDynChart();
}
}  // namespace

// Builds the short method text, such as "Tr" with the method of the second point. With which as 1
// or 2 it returns that half, otherwise both joined by a dash. The settings come from the event's
// own run, or from request 0 when there is none.
std::string DynamicMethodText(const DynamicReportClass& report, int event, int which) {
  const DynamicEvent& e = report.Event(event);
  const DynamicRunSettings* run = RunOf(report, event);
  DynamicRequestRecord request = run ? run->Request : DynamicRequest(0);
  // Flag 15 stands for converse and flag 14 for precessed, as OpenEventChart reads them. The
  // prefix goes on the moving sides only; the radix part stays without it.
  std::string prefix = std::string(request.EventFlags[15] ? "c" : "") + (request.EventFlags[14] ? "p" : "");
  const std::string progs = "SpTpMpUp0506070809101112AHA1";
  const std::string dirns = "SaAaVaUaPmPfPvPz";
  const int pm = request.ProgMethod, dm = request.DirnMethod;
  const std::string tr = prefix + "Tr";
  // The method number picks two characters from the table: 1 reads "Sp" at offset 0, 5 reads "05"
  // at offset 8. A number outside 1 to 14 leaves just the prefix.
  const std::string pg = prefix + (pm >= 1 && pm <= 14 ? progs.substr(static_cast<std::size_t>(pm - 1) * 2, 2) : "");
  // The thousands part of ModAng carries a code for the multiplier of a direction. A code of 0
  // means there is none, and nothing is added to the text.
  const int code = static_cast<int>(ThousandsPart(request.ModAng));
  const std::string mult = code > 0 ? "x" + GeneralNumber(MultiplierFromCode(code)) : "";
  const std::string dr =
      prefix + (dm >= 1 && dm <= 8 ? dirns.substr(static_cast<std::size_t>(dm - 1) * 2, 2) : "") + mult;
  std::string rad;
  const int radix_slot = RunRadixSlot(report, event);
  if (IsValidSlot(radix_slot)) {
    rad = std::string(ChartTypeName(ChartTable(radix_slot).Record.ChartType)).substr(0, 2);
    if (rad == "Pr") rad = "Pn";
  }
  std::string first, second;
  // Pairs the two sides by event type. With flag 15 set and progression method 1, type 3 reads
  // "cTr-cSp". Types 8 and 9 have no second side.
  switch (e.TrType) {
    case 1: first = tr; second = rad; break;
    case 2: first = tr; second = tr; break;
    case 3: first = tr; second = pg; break;
    case 4: first = tr; second = dr; break;
    case 5: first = pg; second = rad; break;
    case 6: first = pg; second = pg; break;
    case 7: first = dr; second = rad; break;
    case 8: first = tr; break;
    case 9: first = pg; break;
    default: break;
  }
  if (which == 1) return first;
  if (which == 2) return second;
  // No dash is written without a second half, which also happens for a radix type whose chart is
  // no longer available.
  return second.empty() ? first : first + "-" + second;
}

// Gives one text for each layout column, blank cells included, so positions in the result match
// the columns. DynamicEventDrawnCells relies on this when it picks texts by column number. A
// separator line, whose number is not positive, gives no cells at all.
std::vector<std::string> DynamicEventCells(DynamicReportClass& report, int event) {
  std::vector<std::string> cells;
  if (event <= 0) return cells;
  const DynamicEvent& e = report.Event(event);
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  DynamicPointSet& set = report.PointSet();
  // For these two aspects the positions are declinations, so they keep their sign and have neither
  // a zodiac sign nor a direction of motion.
  const bool parallel = e.TrAspect == 25 || e.TrAspect == 26;
  auto point_text = [](const DynamicPoint* p) {
    if (!p) return std::string();
    if (p->PType() == kDynChartPoint) return PointAbbreviation(p->P1());
    if (p->PType() == kDynMidpoint) return PointAbbreviation(p->P1()) + "/" + PointAbbreviation(p->P2());
    std::string a = p->Abbr();
    while (!a.empty() && a.back() == ' ') a.pop_back();
    return a;
  };
  auto second_point = [&]() -> std::string {
    switch (e.TrEventSym) {
      // A house is stored as 100 plus its number, so 107 shows as 7.
      case 'H': return std::to_string(e.TrRaPoint - 100);
      case 'S': {
        static const char* const signs[] = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir",
                                            "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};
        // A sign is stored as 200 plus its number, so 203 gives 3 and shows as "Gem". Anything
        // outside 1 to 12 stays blank.
        const int n = e.TrRaPoint - 200;
        return n >= 1 && n <= 12 ? signs[n - 1] : "";
      }
      case 'R': case 'D': case 'O': return "";
      default:
        // The lookup can throw for a point it does not know; the cell is then blank and the rest
        // of the line still shows.
        try {
          return point_text(&set.GetDynP2(e.TrType, e.TrRaPoint));
        } catch (...) {
          return "";
        }
    }
  };
  auto position = [&](double pos, bool show) -> std::string {
    // A value beyond a full circle means that there is no position to show. The small margin keeps
    // a position of 360 that rounding has pushed slightly over.
    if (std::fabs(pos) >= 360.00001) return "";
    if (parallel) return FormatDeclination(pos, false);
    if (!show) return FormatPosition(std::fabs(pos), 0, 3, true, true, false, false, false, false);
    return FormatZodiacPos(std::fabs(pos));
  };
  auto motion = [&](double pos, bool retro, bool show) -> std::string {
    if (parallel || !show || std::fabs(pos) >= 360.00001) return "";
    return retro ? "R" : "D";
  };
  for (int k = 1; k <= layout.NumCols; ++k) {
    const int type = layout.Cols[static_cast<std::size_t>(k)].Type;
    std::string cell;
    switch (type) {
      case 0: cell = point_text(set.DynP(e.TranPoint)); break;
      case 1: if (e.TranHouse > 0) cell = std::to_string(e.TranHouse); break;
      case 2: if (e.TranHouse > 0) cell = point_text(set.DynP(e.TranPoint)) + " (" + std::to_string(e.TranHouse) + ")"; break;
      case 4: cell = second_point(); break;
      // An entry into a house already names that house as its second point, so the house column
      // stays blank for it.
      case 5: if (e.TrEventSym != 'H' && e.TrRaHouse > 0) cell = std::to_string(e.TrRaHouse); break;
      case 6: {
        const std::string p = second_point();
        if (e.TrEventSym == 'H') cell = p;
        else if (e.TrRaHouse > 0 && !p.empty()) cell = p + " (" + std::to_string(e.TrRaHouse) + ")";
        break;
      }
      case 3: {
        // The order of these tests matters: an eclipse uses the aspect number only to tell solar,
        // 1, from lunar, and must not reach the aspect table. Stations show the direction of
        // motion in place of an aspect.
        if (e.TrEventSym == 'O') cell = e.TrAspect == 1 ? "SEcl" : "LEcl";
        else if (e.TrAspect < 0 || e.TrEventSym == 'R' || e.TrEventSym == 'D') cell = e.TranRetro ? "R" : "D";
        else {
          AspectDefinition def;
          if (GetAspectRecord(e.TrAspect, def)) {
            cell = def.Abbrev;
            while (!cell.empty() && cell.back() == ' ') cell.pop_back();
          }
        }
        break;
      }
      case 7: cell = e.TrEventSym == 'O' ? "(X)" : std::string("(") + e.TrEventSym + ")"; break;
      case 8: cell = DynamicMethodText(report, event, 1); break;
      case 9: cell = DynamicMethodText(report, event, 2); break;
      case 10: cell = DynamicMethodText(report, event, 3); break;
      case 11: cell = DynamicEventDate(report, event); break;
      // An event without a known time of day leaves both time columns blank instead of showing a
      // midnight that was not calculated.
      case 12: if (e.TrTime) cell = DynamicEventTime(report, event, true); break;
      case 13: if (e.TrTime) cell = DynamicEventTime(report, event, false); break;
      case 14: cell = report.ZoneTextAt(e.TrJulDay); break;
      case 15: {
        const int slot = RunRadixSlot(report, event);
        if (IsValidSlot(slot)) {
          // The birth moment is local, so its zone hours are added to reach universal time, the
          // scale of the event's Julian day. This is the reverse of the subtraction used for
          // showing local dates.
          const auto& m = ChartTable(slot).Record.Details.Moment;
          const double jd0 = JulianDayAtTime(m.Day, m.Month, m.Year, m.Hour + m.Minute / 60.0 + m.Second / 3600.0) +
                             ChartTable(slot).Record.Details.Zone.ZoneHours / 24.0;
          // A hit within a fraction of a second before the birth is age 0, not "-0.000".
          double age = (e.TrJulDay - jd0) / 365.24219907;
          if (std::fabs(age) < 0.0005) age = 0;
          char buf[16];
          std::snprintf(buf, sizeof buf, "%.3f", age);
          cell = buf;
        }
        break;
      }
      case 16: cell = position(e.TranPos, e.TranShowSign); break;
      case 17: cell = motion(e.TranPos, e.TranRetro, e.TranShowSign); break;
      case 18: {
        const std::string pos = position(e.TranPos, e.TranShowSign);
        // The motion can be blank while the position is not, as for declinations. The space
        // between them is then removed by the trimming after the switch.
        if (!pos.empty()) cell = pos + " " + motion(e.TranPos, e.TranRetro, e.TranShowSign);
        break;
      }
      case 19: cell = position(e.TrRaPos, e.RadixShowSign); break;
      case 20: cell = motion(e.TrRaPos, e.TrRaRetro, e.RadixShowSign); break;
      case 21: {
        const std::string pos = position(e.TrRaPos, e.RadixShowSign);
        if (!pos.empty()) cell = pos + " " + motion(e.TrRaPos, e.TrRaRetro, e.RadixShowSign);
        break;
      }
      case 22: case 23: {
        if (const DynamicRunSettings* run = RunOf(report, event))
          cell = type == 22 ? std::to_string(run->RadixDynChartID) + " " + run->RadixDynChartName
                            : std::to_string(run->RadixPosChartID) + " " + run->RadixPosChartName;
        break;
      }
      default: break;
    }
    while (!cell.empty() && cell.back() == ' ') cell.pop_back();
    // Pushed even when blank, because a missing cell would shift every column after it.
    cells.push_back(cell);
  }
  return cells;
}

DynamicViewSwitchesRecord& DynamicViewSwitches() {
  static DynamicViewSwitchesRecord switches;
  return switches;
}

std::function<void(const DynamicViewSwitchesRecord&)>& DynamicViewSwitchesSaver() {
  // Empty until a saver is assigned, and calling an empty function object throws, so a caller has
  // to test it first.
  static std::function<void(const DynamicViewSwitchesRecord&)> saver;
  return saver;
}

namespace {
constexpr std::uint32_t kGrey = 0x808080;

// Colours are counted from 1, and entry 0 is not handed out. Besides the twelve signs, entry 13 is
// used in this code for retrograde motion. A number outside the table gives 0.
std::uint32_t SignColour(int n) {
  const auto& c = ColourTables().SignColours;
  return n >= 1 && n < static_cast<int>(c.size()) ? c[static_cast<std::size_t>(n)] : 0;
}

// Extra points have glyph characters of plain letters and digits ("s3", "a1", a cusp's "5"): those
// are drawn in the plain font, since no glyph code stands behind them.
bool HasGlyphCodes(const std::string& text) {
  // The characters are read as unsigned, since with a signed char the codes above 127 would be
  // negative and never pass the test.
  for (unsigned char c : text)
    if (c >= 127) return true;
  return false;
}

// Appends to the cell instead of replacing it, so callers can add further parts such as a house. A
// null point adds nothing. A midpoint needs three parts because each of its points has a font and
// colour of its own.
void PointParts(const DynamicPoint* p, bool glyphs, DynamicCell& cell) {
  if (!p) return;
  auto chart_point = [&](int n) {
    DynamicCellPart part;
    std::uint32_t colour = 0;
    FontManager().GetPointInfo(n, glyphs, colour, part.Text, part.Font);
    part.Glyph = glyphs;
    part.Coloured = true;
    part.Colour = colour;
    return part;
  };
  if (p->PType() == kDynChartPoint) {
    cell.push_back(chart_point(p->P1()));
  } else if (p->PType() == kDynMidpoint) {
    cell.push_back(chart_point(p->P1()));
    DynamicCellPart slash;
    slash.Text = "/";
    slash.Coloured = true;
    cell.push_back(slash);
    cell.push_back(chart_point(p->P2()));
  } else {
    DynamicCellPart part;
    part.Text = glyphs ? p->SymChars() : p->Abbr();
    while (!part.Text.empty() && part.Text.back() == ' ') part.Text.pop_back();
    // Whether this point is drawn in the glyph font is decided from its text after trimming, not
    // from the request for glyphs alone.
    part.Glyph = glyphs && HasGlyphCodes(part.Text);
    part.Coloured = true;
    part.Colour = kGrey;
    cell.push_back(part);
  }
}

// Colours the method columns by event type. Types that share the same moving side alone share a
// colour: 2 with 8 for transits, 6 with 9 for progressions. Transits to the radix, type 1, are
// black, as are unknown types.
std::uint32_t MethodColour(int type) {
  switch (type) {
    case 2: case 8: return 0xFF0000;
    case 3: return 0xFFFF00;
    case 4: return 0x00FF00;
    case 5: return 0x000080;
    case 6: case 9: return 0xFF00FF;
    case 7: return 0x008000;
    default: return 0x000000;
  }
}
}  // namespace

// Builds the cells as parts with font and colour. The plain texts are made first by
// DynamicEventCells and used directly for columns that need no glyph. The layout must not change
// between the two, since texts are picked by the same column number.
std::vector<DynamicCell> DynamicEventDrawnCells(DynamicReportClass& report, int event, bool glyphs, bool colours) {
  std::vector<DynamicCell> cells;
  if (event <= 0) return cells;
  const std::vector<std::string> texts = DynamicEventCells(report, event);
  const DynamicEvent& e = report.Event(event);
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  DynamicPointSet& set = report.PointSet();
  const bool parallel = e.TrAspect == 25 || e.TrAspect == 26;
  const GlyphSet& g = Glyphs();
  auto plain = [](const std::string& text, std::uint32_t colour = 0, bool coloured = false) {
    DynamicCellPart part;
    part.Text = text;
    part.Colour = colour;
    part.Coloured = coloured;
    return part;
  };
  auto second_point = [&](DynamicCell& cell) {
    switch (e.TrEventSym) {
      case 'H': cell.push_back(plain(std::to_string(e.TrRaPoint - 100))); return;
      case 'S': {
        const int n = e.TrRaPoint - 200;
        if (n < 1 || n > 12) return;
        DynamicCellPart part;
        // The glyph set counts signs from 1, while the list of names counts from 0, hence the
        // different index.
        part.Text = glyphs ? g.Sign(n) : SignNames()[static_cast<std::size_t>(n - 1)].substr(0, 3);
        part.Glyph = glyphs;
        part.Coloured = true;
        part.Colour = SignColour(n);
        cell.push_back(part);
        return;
      }
      case 'R': case 'D': case 'O': return;
      default:
        try {
          PointParts(&set.GetDynP2(e.TrType, e.TrRaPoint), glyphs, cell);
        } catch (...) {
        }
    }
  };
  // A position: the sign as a glyph in its place when the position is shown in its sign.
  auto position = [&](double pos, bool show, DynamicCell& cell) {
    if (std::fabs(pos) >= 360.00001) return;
    // A negative longitude is drawn in colour 13, the same as the retrograde mark; its size alone
    // is shown. For a declination the minus sign is part of the value, so it does not change the
    // colour.
    const std::uint32_t colour = (!parallel && pos < 0) ? SignColour(13) : 0;
    const bool coloured = !parallel && pos < 0;
    if (parallel || !show || !glyphs) {
      // The text form of the list (signed declination, three-digit degrees, or "dd Ss mm'").
      std::string text;
      if (parallel) {
        text = FormatDeclination(pos, false);
      } else if (!show) {
        text = FormatPosition(std::fabs(pos), 0, 3, true, true, false, false, false, false);
      } else {
        text = FormatZodiacPos(std::fabs(pos));
      }
      cell.push_back(plain(text, colour, coloured));
      return;
    }
    // Rounded or cut as every shown position is (the glyph form and the text form agree).
    std::int16_t sign = 1, degree = 0, minute = 0;
    SplitLongitude(std::fabs(pos), sign, degree, minute);
    char deg[8], min[8];
    std::snprintf(deg, sizeof deg, "%02d", static_cast<int>(degree));
    std::snprintf(min, sizeof min, "%02d'", static_cast<int>(minute));
    cell.push_back(plain(deg, colour, coloured));
    DynamicCellPart s;
    s.Text = g.Sign(sign);
    s.Glyph = true;
    s.Coloured = true;
    // The sign glyph has its own colour, unless the whole position is coloured as negative.
    s.Colour = coloured ? colour : SignColour(sign);
    cell.push_back(s);
    cell.push_back(plain(min, colour, coloured));
  };
  auto motion = [&](double pos, bool retro, bool show, DynamicCell& cell) {
    if (parallel || !show || std::fabs(pos) >= 360.00001) return;
    DynamicCellPart m;
    m.Text = glyphs ? (retro ? g.Retrograde() : g.Direct()) : (retro ? "R" : "D");
    m.Glyph = glyphs;
    m.Coloured = retro;
    m.Colour = retro ? SignColour(13) : 0;
    cell.push_back(m);
  };
  auto with_house = [&](DynamicCell& cell, int house) {
    // Without a house the whole cell is emptied, including the point already put in it, so that
    // this column shows a point only together with its house.
    if (house <= 0) {
      cell.clear();
      return;
    }
    // The conditional makes a copy and the reference keeps that copy alive, so it does not point
    // into the cell and stays valid while the cell grows.
    const DynamicCellPart& last = cell.empty() ? DynamicCellPart{} : cell.back();
    cell.push_back(plain(" (" + std::to_string(house) + ")", last.Colour, last.Coloured));
  };
  for (int k = 1; k <= layout.NumCols; ++k) {
    const int type = layout.Cols[static_cast<std::size_t>(k)].Type;
    DynamicCell cell;
    switch (type) {
      case 0: PointParts(set.DynP(e.TranPoint), glyphs, cell); break;
      case 2:
        PointParts(set.DynP(e.TranPoint), glyphs, cell);
        with_house(cell, e.TranHouse);
        break;
      case 4: second_point(cell); break;
      case 6:
        second_point(cell);
        if (e.TrEventSym != 'H') with_house(cell, e.TrRaHouse);
        break;
      case 3: {
        if (e.TrEventSym == 'O') {
          const std::string glyph = e.TrAspect == 1 ? g.SolarEclipse() : g.LunarEclipse();
          DynamicCellPart part;
          part.Text = glyphs ? glyph : (e.TrAspect == 1 ? "SEcl" : "LEcl");
          part.Glyph = glyphs;
          cell.push_back(part);
        } else if (e.TrAspect < 0 || e.TrEventSym == 'R' || e.TrEventSym == 'D') {
          DynamicCellPart part;
          part.Text = glyphs ? "S" + (e.TranRetro ? g.Retrograde() : g.Direct()) : (e.TranRetro ? "R" : "D");
          part.Glyph = glyphs;
          part.Coloured = e.TranRetro;
          part.Colour = e.TranRetro ? SignColour(13) : 0;
          cell.push_back(part);
        } else {
          AspectDefinition def;
          if (GetAspectRecord(e.TrAspect, def)) {
            DynamicCellPart part;
            // An aspect may define its own glyph character; a value of 0 means that the glyph set
            // supplies it.
            const std::string glyph = def.Glyph ? std::string(1, static_cast<char>(def.Glyph)) : g.Aspect(e.TrAspect);
            part.Glyph = glyphs && !glyph.empty();
            // An aspect without any glyph falls back to the abbreviation already made for this
            // column, drawn in the plain font.
            part.Text = part.Glyph ? glyph : texts[static_cast<std::size_t>(k - 1)];
            part.Coloured = true;
            part.Colour = def.Colour;
            cell.push_back(part);
          }
        }
        break;
      }
      case 8: case 9: case 10:
        cell.push_back(plain(texts[static_cast<std::size_t>(k - 1)], MethodColour(e.TrType), true));
        break;
      case 16: case 19:
        position(type == 16 ? e.TranPos : e.TrRaPos, type == 16 ? e.TranShowSign : e.RadixShowSign, cell);
        break;
      case 17: motion(e.TranPos, e.TranRetro, e.TranShowSign, cell); break;
      case 20: motion(e.TrRaPos, e.TrRaRetro, e.RadixShowSign, cell); break;
      case 18: case 21: {
        const double pos = type == 18 ? e.TranPos : e.TrRaPos;
        const bool show = type == 18 ? e.TranShowSign : e.RadixShowSign;
        position(pos, show, cell);
        // The motion is added only after a shown position, so a cell without a position stays
        // entirely empty.
        if (!cell.empty()) {
          cell.push_back(plain(" "));
          motion(pos, type == 18 ? e.TranRetro : e.TrRaRetro, show, cell);
        }
        break;
      }
      default:
        if (!texts[static_cast<std::size_t>(k - 1)].empty()) cell.push_back(plain(texts[static_cast<std::size_t>(k - 1)]));
        break;
    }
    // Clears the marks in one place instead of in each branch above. The colour values remain in
    // the parts but no longer apply.
    if (!colours)
      for (DynamicCellPart& part : cell) part.Coloured = false;
    cells.push_back(std::move(cell));
  }
  return cells;
}

// Joins the cells with tabs. A blank cell still gets its tab, so the columns stay aligned when the
// text is split again.
std::string FormatDynamicEventLine(DynamicReportClass& report, int event) {
  std::string line;
  const std::vector<std::string> cells = DynamicEventCells(report, event);
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (k) line += '\t';
    line += cells[k];
  }
  return line;
}

// ---- Transit groups ----

TransitGroupTables& TransitGroups() {
  // One set of tables for the whole program, filled by EventDetails when it is called without
  // display.
  static TransitGroupTables tables;
  return tables;
}

void ResetTransitGroups() { TransitGroups() = TransitGroupTables{}; }

namespace {
DynamicInfoLine TextLine(std::string text) {
  DynamicInfoLine line;
  line.Text = std::move(text);
  return line;
}
// An eclipse or a station falls on a degree that matters for the radix chart: the aspects that degree
// makes to the chart's points, closest first, three to a row.
void RadixAspectsOfEvent(DynamicReportClass& report, const DynamicEvent& ev, std::vector<DynamicInfoLine>& out) {
  const DateTimeRecord local = CutLocalMoment(ev.TrJulDay, report.ZoneHoursAt(ev.TrJulDay));
  // The heading is added before the chart is checked, so it stands alone when there is no valid
  // radix or no spare slot.
  out.push_back(TextLine(" Aspects to Radix Chart Event of " + DynamicDateText(local.Day, local.Month, local.Year)));
  const int radix = report.RadixDynChart();
  if (!IsValidSlot(radix)) return;
  // The temporary slot has to be given back below; a return added between the two places would
  // leave it taken.
  int temp = AllocTempChartSlot();
  if (!IsValidSlot(temp)) return;
  ChartSlot& t = ChartTable(temp);
  // FindAspect compares points of two chart slots, so the event's degree is dressed up as a chart:
  // a copy of the radix record with the degree as point 1. Speed and latitude are set to 0, so
  // only the degree matters.
  t.Record = ChartTable(radix).Record;
  t.Longitude[1] = std::fabs(ev.TranPos);
  t.LongitudeSpeed[1] = 0;
  t.Latitude[1] = 0;
  const int kind = OrbKindByChartType(ChartTable(radix).Record.ChartType);
  struct Cell {
    int Aspect, Point;
    float Orb;
  };
  std::vector<Cell> cells;
  for (int p = 1; p <= NumPoints(); ++p) {
    if (ChartTable(radix).Longitude[p] < 0) continue;  // not a point of this chart's coordinates
    float orb = 0;
    bool applying = false;
    const int aspect = FindAspect(temp, radix, 1, p, kind, false, orb, applying);
    if (aspect > 0) cells.push_back({aspect, p, std::fabs(orb)});
  }
  FreeTempChartSlot(temp);
  // The sort is stable, so points with equal orbs stay in the order of their numbers.
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.Orb < b.Orb; });
  for (std::size_t m = 0; m < cells.size(); ++m) {
    // A new row begins at every third aspect, so seven aspects make rows of 3, 3 and 1.
    if (m % 3 == 0) out.emplace_back();
    out.back().Aspects.push_back({cells[m].Aspect, cells[m].Point, cells[m].Orb});
  }
}
}  // namespace

std::vector<DynamicCellPart> RadixAspectParts(const DynamicRadixAspect& a, bool glyphs, bool colours) {
  // There are always three parts in this order: aspect, point, orb. DynamicInfoLineText reads them
  // by position.
  std::vector<DynamicCellPart> parts(3);
  AspectDefinition def;
  if (GetAspectRecord(a.Aspect, def)) {
    const std::string glyph = def.Glyph ? std::string(1, static_cast<char>(def.Glyph)) : Glyphs().Aspect(a.Aspect);
    parts[0].Glyph = glyphs && !glyph.empty();
    parts[0].Text = parts[0].Glyph ? glyph : def.Abbrev;
    parts[0].Coloured = colours;
    parts[0].Colour = def.Colour;
  } else {
    parts[0].Text = "?";
  }
  while (!parts[0].Text.empty() && parts[0].Text.back() == ' ') parts[0].Text.pop_back();
  std::uint32_t colour = 0;
  FontManager().GetPointInfo(a.Point, glyphs, colour, parts[1].Text, parts[1].Font);
  // The text from GetPointInfo is replaced by the abbreviation when no glyphs are wanted; its
  // colour and font are kept.
  if (!glyphs) parts[1].Text = PointAbbreviation(a.Point);
  while (!parts[1].Text.empty() && parts[1].Text.back() == ' ') parts[1].Text.pop_back();
  parts[1].Glyph = glyphs;
  parts[1].Coloured = colours;
  parts[1].Colour = colour;
  parts[2].Text = "Orb " + FormatDegMin(a.Orb);
  return parts;
}

std::string DynamicInfoLineText(DynamicReportClass& report, const DynamicInfoLine& line) {
  // A line is one of three kinds, tested in this order: an event, a row of radix aspects, or plain
  // text.
  if (line.Event > 0) return FormatDynamicEventLine(report, line.Event);
  if (line.Aspects.empty()) return line.Text;
  std::string row;
  for (const DynamicRadixAspect& a : line.Aspects) {
    const std::vector<DynamicCellPart> parts = RadixAspectParts(a, false, false);
    char cell[64];
    // The padding makes cells of equal length, at least 2 + 5 + 1 + 4 + 1 + 12 = 25 characters, so
    // rows line up in a fixed font. The buffer size bounds each cell, and longer text is cut.
    std::snprintf(cell, sizeof cell, "  %-5s %-4s %-12s", parts[0].Text.c_str(), parts[1].Text.c_str(),
                  parts[2].Text.c_str());
    row += cell;
  }
  return row;
}

// Collects the events that belong to the same transit as event e, numbers its exact hits, and
// marks the members as used. With display it returns the lines to show; without it, it records the
// group in TransitGroups and returns nothing. Members already marked are skipped, so the caller
// has to clear the marks before asking about an event again.
std::vector<DynamicInfoLine> EventDetails(DynamicReportClass& report, int e, bool display, bool join) {
  std::vector<DynamicInfoLine> out;
  if (e <= 0 || e > report.TranEvents()) return out;
  DynamicPointSet& set = report.PointSet();
  const int radix_slot = report.RadixDynChart();
  const DynamicEvent& ev = report.Event(e);
  const bool parallel = ev.TrAspect == 25 || ev.TrAspect == 26;
  const bool exl = ev.TrEventSym == 'E' || ev.TrEventSym == 'X' || ev.TrEventSym == 'L';
  const DynamicPoint* point = set.DynP(ev.TranPoint);
  // A number standing for how fast the point moves, 3 unless the point gives a better one. A
  // midpoint takes the smaller of its two point numbers.
  int speed_class = 3;
  if (point) {
    if (point->PType() == kDynChartPoint) speed_class = point->P1();
    else if (point->PType() == kDynMidpoint) speed_class = std::min(point->P1(), point->P2());
    else if (point->PType() == kDynAsteroid) speed_class = 14;
  }
  const bool fast = (speed_class >= 5 && speed_class <= 7) || (speed_class >= 14 && speed_class <= 19);
  const bool directed = ev.TrType == 5 || ev.TrType == 6 || ev.TrType == 7;
  // The largest distance in days from event e at which another hit can still belong to the same
  // transit. It is 250 for the faster points by transit, 4000 for the same points under types 5 to
  // 7, and 2000 for the rest.
  const double window = fast ? (directed ? 4000 : 250) : 2000;

  std::vector<int> members;
  // The lines are walked, not the stored events, so hidden events stay out of the group and the
  // members follow the display order.
  for (int j = 1; j <= report.TranLines(); ++j) {
    const int k = report.TrIndex(j);
    if (k <= 0 || report.TranUsed(k)) continue;
    const DynamicEvent& x = report.Event(k);
    bool candidate = x.TranPoint == ev.TranPoint && x.TrRaPoint == ev.TrRaPoint && x.TrType == ev.TrType &&
                     x.TrAspect == ev.TrAspect;
    // The same aspect can form at two places of the circle, so hits 30 degrees or more apart are
    // different transits. The difference is taken across the zero point: 359 and 2 are 3 degrees
    // apart.
    if (candidate && exl) candidate = std::fabs(Norm180(std::fabs(ev.TranPos) - std::fabs(x.TranPos))) < 30;
    // Eclipses are not matched by point. Without join an eclipse stands alone; with it, all
    // eclipses within the window form one group.
    if (ev.TrEventSym == 'O') {
      if (!join) candidate = k == e;
      else if (x.TrEventSym == 'O') candidate = true;
    }
    if (!candidate || std::fabs(ev.TrJulDay - x.TrJulDay) >= window) continue;
    report.SetTranUsed(k, true);
    members.push_back(k);
  }

  // The exact hits of the group in date order, whatever the display order: their ordinals follow time.
  std::vector<int> exacts;
  // Only exact hits are numbered; entering and leaving events are members without a number.
  for (int k : members)
    if (report.Event(k).TrEventSym == 'X') exacts.push_back(k);
  std::stable_sort(exacts.begin(), exacts.end(),
                   [&](int a, int b) { return report.Event(a).TrJulDay < report.Event(b).TrJulDay; });

  // A total of 1 is the starting value, so exact hits of a transit that cannot be counted below
  // are still numbered as single ones.
  int total = 1, prior = 0, first = 0, last = 0;
  double lons[13] = {}, jds[13] = {};
  // The counts of the whole transit stand just before the line of the exact hit they were counted at.
  std::vector<DynamicInfoLine> counts;
  const DynamicPoint* exact_point = exacts.empty() ? nullptr : set.DynP(report.Event(exacts.front()).TranPoint);
  bool counted = false;
  if (!exacts.empty() && ev.TrType == 1 && IsValidSlot(radix_slot) && !parallel && exact_point &&
      exact_point->PType() == kDynChartPoint) {
    const ChartSlot& radix = ChartTable(radix_slot);
    const auto& flags = CurrentDynamicSelection().EventFlags;
    // The count over the whole transit is made only for these chart settings and without converse
    // or precessed timing, the two flags tested last.
    if (radix.Record.Coordinates != 2 && radix.Record.Zodiac != 9 && !flags[14] && !flags[15]) {
      counted = true;
      const DynamicEvent& k = report.Event(exacts.front());
      double lon = std::fabs(k.TranPos);
      // In another zodiac the chart's offset at that date is taken off and the result brought back
      // into the circle before the station file is searched.
      if (radix.Record.Zodiac != 1) {
        double offset = 0;
        ChartZodiacOffset(radix_slot, JulianCenturies1900(k.TrJulDay), offset);
        lon = Norm360(lon - offset);
      }
      ReadStationFile(k.TrJulDay, exact_point->P1(), lon, lons, jds, first, last);
      if (first > 0) {
        // The hits lie in jds after index first and up to last. With first 2 and last 5 they are
        // entries 3, 4 and 5, which makes a total of 3.
        total = last - first;
        if (display && total > 0) counts.push_back(TextLine("Total exact hits for this transit = " + std::to_string(total)));
        // Counts the hits that came before the first exact hit of this group. They are missing
        // from the list, yet the numbering has to continue after them.
        if (total >= 1 && jds[first + 1] < k.TrJulDay) {
          prior = 1;
          for (int i = first + 2; i <= last; ++i)
            if (jds[i] < k.TrJulDay) ++prior;
          if (display) counts.push_back(TextLine(std::to_string(prior) + " exact hit(s) occurred prior to " + report.StartDate()));
        }
      } else {
        // Nothing was found for this transit, and a total of 0 keeps the hits from being numbered
        // at all.
        total = 0;
      }
    }
  }
  (void)counted;
  // Old numbers are cleared for every member first, because the loop below writes to exact hits
  // only.
  for (int k : members) report.SetTrHitNo(k, 0);
  for (std::size_t n = 0; n < exacts.size(); ++n) {
    const int k = exacts[n];
    const DynamicPoint* p = set.DynP(report.Event(k).TranPoint);
    // The number packs place and total into two digits: with one earlier hit and a total of 3, the
    // first exact hit of the group gets (1 + 0 + 1) * 10 + 3 = 23, the second of three. A single
    // hit gets 11.
    if (total > 0 && ev.TrType == 1 && p && p->PType() == kDynChartPoint)
      report.SetTrHitNo(k, total == 1 ? 11 : (prior + static_cast<int>(n) + 1) * 10 + total);
  }

  if (!display) {
    TransitGroupTables& t = TransitGroups();
    if (!members.empty()) {
      // Groups and their lines count from 1, with entry 0 unused. The lines of group g run from
      // its own start up to the one before the start of group g + 1, which is why a closing start
      // is written after the last group. A group of three lines starting at 1 sets the next start
      // to 4.
      ++t.TransitGroupCount;
      t.TransitGroupStart.resize(static_cast<std::size_t>(t.TransitGroupCount + 2), 0);
      t.TransitGroupStart[static_cast<std::size_t>(t.TransitGroupCount)] = t.TransitGroupLineCount + 1;
      for (int k : members) {
        ++t.TransitGroupLineCount;
        t.TransitGroupLines.resize(static_cast<std::size_t>(t.TransitGroupLineCount + 1), 0);
        t.TransitGroupLines.back() = k;
      }
      t.TransitGroupStart[static_cast<std::size_t>(t.TransitGroupCount + 1)] = t.TransitGroupLineCount + 1;
    }
    return out;
  }
  // The event lines of the group, in display order.
  for (int k : members) {
    // The first exact hit is the earliest by date, which need not be the first one in display
    // order, so the place is found by event number.
    if (!exacts.empty() && k == exacts.front()) out.insert(out.end(), counts.begin(), counts.end());
    DynamicInfoLine line;
    line.Event = k;
    out.push_back(line);
  }
  if (last > 1 && ev.TrType == 1 && !parallel && !exacts.empty() && jds[last - 1] > report.Event(exacts.back()).TrJulDay) {
    const int after = total - prior - static_cast<int>(exacts.size());
    out.push_back(TextLine(std::to_string(after) + " exact hit(s) occur(s) after " + report.EndDate()));
  }
  // Only eclipses and stations get the list of radix aspects, since their degree itself is the
  // matter of interest.
  if (ev.TrEventSym == 'O' || ev.TrEventSym == 'D' || ev.TrEventSym == 'R') RadixAspectsOfEvent(report, ev, out);
  return out;
}

std::vector<std::string> EventDetailsText(DynamicReportClass& report, int event, bool display, bool join) {
  std::vector<std::string> out;
  for (const DynamicInfoLine& line : EventDetails(report, event, display, join))
    out.push_back(DynamicInfoLineText(report, line));
  return out;
}

// Walks the displayed lines and lets EventDetails take a whole group at its first unmarked event.
// Since members are marked as they are taken, no event falls into two groups. The marks are
// cleared first, as those from an earlier pass would hide events from this one.
void NumberTransitHits(DynamicReportClass& report, bool join) {
  TransitGroups().TransitGroupCount = 0;
  report.InitTranUsed();
  for (int i = 1; i <= report.TranLines(); ++i) {
    const int e = report.TrIndex(i);
    if (e > 0 && !report.TranUsed(e)) EventDetails(report, e, false, join);
  }
}

// ---- Interpretations ----

InterpretationServices& InterpretationHooks() {
  static InterpretationServices hooks;
  return hooks;
}

namespace {
// Also removes blanks at the front, and zero characters at the end, which names of fixed length
// can carry. A text of blanks alone becomes empty.
std::string RTrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  const auto b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}
std::string WordsName(const DynamicPoint* p) {
  if (!p) return {};
  if (p->PType() == kDynChartPoint) return RTrim(PointName(p->P1()));
  if (p->PType() == kDynMidpoint) return RTrim(PointName(p->P1())) + "/" + RTrim(PointName(p->P2())) + " Midpoint";
  return RTrim(p->FullName());
}
std::string Ordinal(int n) {
  // The numbers 11 to 13 are tested first, since they take "th" in spite of their last digit: 11th
  // and 112th, but 21st and 22nd.
  const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}
}  // namespace

namespace {
// The aspect texts speak of the second point as the birth chart's ("the birth Uranus"); an event
// whose second point is itself moving (transiting, progressed, directed) names it so instead.
std::string SecondPointWords(std::string text, const std::string& second) {
  std::string word = RTrim(second);
  // For a radix point the wording of the text is already right.
  if (word.empty() || word == "Radix") return text;
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // With "Transiting " as the second word, "the birth Uranus" becomes "the transiting Uranus".
  const std::string birth = "the birth ", own = "the " + word + " ";
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(birth); at != std::string::npos; at = text.find(birth, from)) {
    const bool chart = text.compare(at + birth.size(), 5, "chart") == 0;  // the chart itself stays
    out.append(text, from, at - from).append(chart ? birth : own);
    // The search goes on after the match in the original text, so inserted words are not searched
    // again and the loop always moves forward.
    from = at + birth.size();
  }
  return out.append(text, from, std::string::npos);
}
}  // namespace

// Makes the title and, where there is one, the interpretation of an event. An event number outside
// the list leaves all three results as they were, so callers should set them beforehand.
void GetEventInterp(DynamicReportClass& report, int e, std::string& title, std::string& text, bool& no_text) {
  if (e <= 0 || e > report.TranEvents()) return;
  const DynamicEvent& ev = report.Event(e);
  // Indexed by event type less 1. Besides the two title words, each row gives the number of the
  // interpretation file to open.
  static const struct { int kind; const char* first; const char* second; } words[] = {
      {7, "Transiting ", "Radix "},      {7, "Transiting ", "Transiting "}, {7, "Transiting ", "Progressed "},
      {7, "Transiting ", "Directed "},   {8, "Progressed ", "Radix "},      {8, "Progressed ", "Progressed "},
      {9, "Directed ", "Radix "},        {7, "Transiting ", "Transiting "}, {8, "Progressed ", "Progressed "}};
  std::string first, second;
  int kind = 0;
  if (ev.TrType >= 1 && ev.TrType <= 9) {
    first = words[ev.TrType - 1].first;
    second = words[ev.TrType - 1].second;
    kind = words[ev.TrType - 1].kind;
  }
  const InterpretationServices& hooks = InterpretationHooks();
  // The texts need all three hooks; with one missing the title is still built, without reading a
  // file.
  const bool files = hooks.OpenInterpFile && hooks.AspectEntry && hooks.ReadInterpText;
  // If the file does not open, only no_text is set; title and text keep what the caller had in
  // them.
  if (files && kind && !hooks.OpenInterpFile(kind)) {
    no_text = true;
    return;
  }
  DynamicPointSet& set = report.PointSet();
  const DynamicPoint* point = set.DynP(ev.TranPoint);
  const bool single = point && point->PType() == kDynChartPoint;
  title = first + WordsName(point);
  text.clear();
  // Starts as true and is passed to ReadInterpText, which reports through it. Events for which
  // nothing is read therefore end as having no text.
  no_text = true;
  AspectDefinition def;
  const bool has_aspect = GetAspectRecord(ev.TrAspect, def);
  auto aspect_name = [&](int& entry) {
    std::string name;
    // Aspects from 27 up are not looked up in the interpretation file and count as having no
    // entry. Their name then comes from the aspect table.
    entry = files && ev.TrAspect < 27 ? hooks.AspectEntry(ev.TrAspect, name) : 0;
    return entry > 0 ? RTrim(name) : (has_aspect ? RTrim(def.Name) : std::string());
  };
  switch (ev.TrEventSym) {
    case 'E': case 'X': case 'L': case 'B': {
      int entry = 0;
      const std::string name = aspect_name(entry);
      // A message goes into the text first and stays unless an interpretation replaces it. An
      // aspect without an entry gets its own message, or none when there are no interpretation
      // files.
      text = "There are no interpretations for events of this type.";
      if (entry == 0) text = files ? "This aspect is not included in this set of interpretations." : "";
      title += " " + name;
      const DynamicPoint* p2 = nullptr;
      // If the lookup throws, the second point stays null: no text is read, and the title ends
      // without its name.
      try {
        p2 = &set.GetDynP2(ev.TrType, ev.TrRaPoint);
      } catch (...) {
      }
      if (p2 && p2->PType() == kDynChartPoint && entry > 0 && single)
        hooks.ReadInterpText(19, point->P1(), entry, p2->P1(), text, no_text);
      // The rewording is for interpretations only; the messages set above are left as they are.
      if (!no_text) text = SecondPointWords(text, second);
      title += " " + second + WordsName(p2);
      break;
    }
    case 'S': {
      static const char* const signs[] = {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo",
                                          "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
      const int sign = ev.TrRaPoint - 200;
      title += std::string(" Entering ") + (sign >= 1 && sign <= 12 ? signs[sign - 1] : "");
      // Only a single chart point has texts for signs and houses; midpoints and other kinds get
      // the title alone.
      if (single && files) hooks.ReadInterpText(17, point->P1(), sign, 0, text, no_text);
      break;
    }
    case 'H': {
      const int house = ev.TrRaPoint - 100;
      title += " Entering " + Ordinal(house) + " House";
      if (single && files) hooks.ReadInterpText(16, point->P1(), house, 0, text, no_text);
      break;
    }
    case 'R': case 'D': title += " Stationary"; break;
    case 'O': title = "Eclipse of " + title; break;
    case 'V': {
      int entry = 0;
      const std::string name = aspect_name(entry);
      std::string partner;
      // A partner that cannot be found is left out, and the rest of the title still stands.
      try {
        partner = RTrim(PointName(set.GetDynP2(ev.TrType, ev.TrRaPoint).P1()));
      } catch (...) {
      }
      title += " goes Void of Course after " + name + " " + partner;
      break;
    }
    default: break;
  }
}

// ---- The chart of an event ----

std::function<void(int, const std::vector<int>&)>& EventChartPageOpener() {
  // Empty until an opener is assigned; since calling an empty function object throws, test it
  // before use.
  static std::function<void(int, const std::vector<int>&)> opener;
  return opener;
}

namespace {
// The run's place for the charts of an event: its relocated place, or the natal place when the run
// used that.
void RunPlace(const DynamicRequestRecord& request, const ChartRecord& radix, ChartDetails& d) {
  // The upper four bits of OptDMY say that the natal place was used. A run without a place name is
  // treated the same way, so the details never get an empty place from the request.
  const bool natal = (request.OptDMY >> 4) != 0;
  if (natal || request.Placename.empty()) {
    d.Place = radix.Details.Place;
    d.Country = radix.Details.Country;
    d.Longitude = radix.Details.Longitude;
    d.Latitude = radix.Details.Latitude;
  } else {
    d.Place = request.Placename;
    d.Country = request.Country;
    d.Longitude = request.Longi;
    d.Latitude = request.Lati;
  }
}
}  // namespace

// Calculates the chart or charts that show an event, and gives their IDs in display order with the
// page to show them on. A false result carries a reason where there is something to tell; a bad
// event number or a cancelled question leaves the reason untouched.
bool OpenEventChart(DynamicReportClass& report, int e, std::vector<int>& ids, int& page, std::string& reason) {
  ids.clear();
  if (e <= 0 || e > report.TranEvents()) return false;
  const DynamicEvent& ev = report.Event(e);
  // A copy, because it may be changed to type 2 below while the event itself has to stay as it is.
  int t = ev.TrType;
  const DynamicRunSettings* run = RunOf(report, e);
  const DynamicRequestRecord& request = run ? run->Request : DynamicRequest(0);
  const bool converse = request.EventFlags[15] != 0, precessed = request.EventFlags[14] != 0;
  const int dirn = request.DirnMethod;
  // Primary directions have no chart of their own; a transit chart of the moment is offered. The
  // transits to those directions (type 4) would name a chart of another method, so they are asked
  // the same.
  if ((t == 7 || t == 4) && (dirn == 5 || dirn == 8)) {
    const int answer = ShowMessage(
        "You cannot view primary directions in a chart wheel.\r\n\r\nSelect OK to view a TRANSITS chart for the time "
        "of the event.",
        kMbOkCancel | kMbIconInformation, "Cannot View");
    // The user chose this, so no reason is given.
    if (answer == kIdCancel) return false;
    // As type 2 the event skips the directed chart, gets a transit chart only and is shown alone.
    t = 2;
  }
  if (t < 1 || t > 9) {
    reason = "This event has no chart.";
    return false;
  }
  const int radix_id = run ? run->RadixDynChartID : report.RadixDynChartID();
  // The run may take its radix positions from a second chart; without one the radix chart serves
  // for both.
  const int pos_id = run && run->RadixPosChartID ? run->RadixPosChartID : radix_id;
  int radix_slot = radix_id ? GetChartSlot(radix_id) : report.RadixDynChart();
  if (!IsValidSlot(radix_slot)) {
    reason = "The radix chart of this event is no longer available.";
    return false;
  }
  // Taken as a copy, not a reference: the charts stored below can take over the radix chart's
  // slot, while its details are still needed afterwards.
  const ChartRecord radix = ChartTable(radix_slot).Record;

  // The progressed or directed chart of the event's moment.
  if ((t >= 3 && t <= 7) || t == 9) {
    {
      const double jd = ev.TrJulDay;
      const ZoneRecord zone = report.ZoneAt(jd);
      SubsidiaryRequestRecord& sub = SubsidiaryRequest();
      // The request is shared with other callers, so it is reset before filling and nothing of an
      // earlier chart remains in it.
      sub = SubsidiaryRequestRecord{};
      sub.Details = radix.Details;
      // The clock and the zone record must come from the same moment, or the chart would be set to
      // a different instant than the event.
      sub.Details.Moment = CutLocalMoment(jd, zone.ZoneHours);
      sub.Details.Zone = zone;
      RunPlace(request, radix, sub.Details);
      sub.Options = static_cast<std::uint8_t>((precessed ? ChartOption::kPrecessionCorrected : 0) |
                                              (converse ? ChartOption::kConverse : 0));
      sub.TypeParam1 = static_cast<std::uint8_t>(run ? run->ProgDay : SubsidiaryOptions().ProgDay);
      int code;
      if (t == 4 || t == 7) {
        // Directions follow the progressions in one list of codes: direction method 1 gives 6 and
        // method 3 gives 8, while method 7 goes to 15.
        code = dirn == 7 ? 15 : dirn + 5;
        // Codes 6 to 8 use the multiplier from ModAng as their rate; the others use the run's own
        // rate, or the general option without a run.
        sub.Rate = (code >= 6 && code <= 8) ? MultiplierFromCode(static_cast<int>(ThousandsPart(request.ModAng)))
                                            : (run ? run->UserDirRate : SubsidiaryOptions().UserDirRate);
      } else {
        code = request.ProgMethod;
        sub.Rate = run ? run->UserProgRate : CalcOptions().UserProgRate;
      }
      int chart_type = 0, method = 0;
      ProgressionMethodChartType(code, chart_type, method);
      // Progressed angles by the method of the run, as its events placed them.
      if (run && code >= 1 && code <= 5 && run->ProgAngles >= 1 && run->ProgAngles <= 5) method = run->ProgAngles;
      if (chart_type == 0) {
        reason = "The method of this event has no chart.";
        return false;
      }
      sub.ChartType = static_cast<std::uint8_t>(chart_type);
      sub.Method = static_cast<std::uint8_t>(method);
      // The calculation gives no result here, so success is read from the current chart: it has to
      // be valid, different from before, and carry an ID.
      const int before = CurrentChart();
      if (chart_type == ChartType::kHarmonic) CalcHarmonic(radix_slot, 0);
      else if (chart_type == 18) CalcVanDamChart(radix_slot, 0, true);
      else CalcProgressedChart(radix_slot, 0, true);
      const int made = CurrentChart();
      if (!IsValidSlot(made) || made == before || ChartTable(made).ChartId == 0) {
        reason = "The chart of this event could not be calculated.";
        return false;
      }
      ids.push_back(ChartTable(made).ChartId);
      // The radix may have moved when the list wrapped onto its slot.
      radix_slot = GetChartSlot(radix_id ? radix_id : ChartTable(radix_slot).ChartId);
    }
  }

  // The transit chart of the event's moment (the converse moment with converse timing).
  if ((t >= 1 && t <= 4) || t == 8) {
    double jd = ev.TrJulDay;
    if (converse) {
      // As far before the birth as the event lies after it.
      const auto& m = radix.Details.Moment;
      const double birth = JulianDayAtTime(m.Day, m.Month, m.Year, m.Hour + m.Minute / 60.0 + m.Second / 3600.0) +
                           radix.Details.Zone.ZoneHours / 24.0;
      // Mirrors the event around the birth: a birth at day 2450000 and an event at 2450100 give
      // 2449900.
      jd = 2 * birth - jd;
    }
    // Looked up after the converse step, so the zone is the one in force at the mirrored date.
    const ZoneRecord zone = report.ZoneAt(jd);
    const DateTimeRecord local = CutLocalMoment(jd, zone.ZoneHours);
    ChartRecord rec;
    InitDefaultChartRecord(rec);
    rec.ChartType = ChartType::kNatal;
    rec.Method = 1;
    rec.Details.Moment = local;
    rec.Details.Zone = zone;
    // The name is cut to 50 characters.
    rec.Details.Name = ("Transits " + DynamicDateText(local.Day, local.Month, local.Year)).substr(0, 50);
    RunPlace(request, radix, rec.Details);
    // House system, zodiac and coordinates follow the radix, so both charts measure positions in
    // the same way.
    rec.HouseSystem = radix.HouseSystem;
    rec.Zodiac = radix.Zodiac;
    rec.SVP = radix.SVP;
    rec.Coordinates = radix.Coordinates;
    const int slot = CalcAndStoreChart(rec, "", {}, "", 0, 0, 0);
    if (!IsValidSlot(slot)) {
      reason = "The transit chart could not be calculated.";
      // For types 3 and 4 the list can already hold the progressed or directed chart at this
      // point, so a caller should go by the return value and not by the list.
      return false;
    }
    ids.push_back(ChartTable(slot).ChartId);
  }

  // The page: the radix positions with the moving chart, two moving charts together, or one alone.
  if (t == 1 || t == 5 || t == 7) {
    // The positions chart goes in front of the moving one. Types 3 and 4 already hold two moving
    // charts, the progressed or directed one first and the transits after it.
    ids.insert(ids.begin(), pos_id);
    page = 5;
  } else if (t == 3 || t == 4) {
    page = 5;
  } else {
    page = 0;
  }
  return !ids.empty();
}

}  // namespace hy
