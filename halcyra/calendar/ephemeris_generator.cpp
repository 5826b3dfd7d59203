/*
 * Builds a table of point positions at regular steps over a period, turns it into CSV or quoted
 * plain text, and works out how it splits over printed pages. Settings are loaded from and saved
 * to one ini section, and their dates, times, zone and step are parsed again at the start of a
 * run. GenerateEphemeris then borrows a temporary chart slot, collects the chosen points, writes a
 * header row and adds one row per moment until the period ends, the row limit is reached or the
 * caller stops it. Export and paging work only on the finished table or its column widths, so they
 * need neither the slot nor the settings.
 */
#include "halcyra/calendar/ephemeris_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/entry/radius_search.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/wheel/glyph_set.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {

const char* const kEphemerisUnitNames[5] = {"Years", "Months", "Days", "Hours", "Minutes"};
// The order is shared with the Items flags: entries 0 to 4 are the column kinds 1 to 5 of a point,
// while 5 and 6 are single columns that stand once per row, before the points.
const char* const kEphemerisItemNames[7] = {"Longitude",    "Latitude",    "Right Ascension", "Declination",
                                            "Daily Motion", "Day of Week", "Sidereal Time"};

namespace {

// Indexed by column kind, which starts at 1, so entry 0 is a filler.
const char* const kKindLabels[6] = {"", "Long", "Lat", "RA", "Decl", "Trav"};
constexpr const char* kTitle = "Ephemeris Generator";

std::string Flag(bool on) { return on ? "-1" : "0"; }

// The current value goes in as the fallback number, so a key that is not stored leaves the flag as
// it was. Any number other than 0 counts as on, which matches the -1 that Flag writes.
bool StoredFlag(const char* key, bool current) {
  return ReadIniNumber(kEphemerisSection, key, current ? -1.0 : 0.0) != 0;
}

std::string TrimRightBlanks(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// The header of a point's column (its kind label is added by the caller).
std::string PointHeader(const DynamicPoint& p) {
  switch (p.PType()) {
    case kDynChartPoint:
      return TrimRightBlanks(p.FullName()) + "\r\n" + TrimRightBlanks(p.SymChars());
    case kDynMidpoint:
      return TrimRightBlanks(p.Abbr()) + "\r\n" + TrimRightBlanks(p.SymChars());
    case kDynFixedStar: case kDynArabicPart: case kDynAsteroid: {
      std::string name = TrimRightBlanks(p.FullName());
      if (const auto blank = name.find(' '); blank != std::string::npos) name.replace(blank, 1, "\r");
      return name;
    }
    default:
      return TrimRightBlanks(p.FullName()) + "\r\n" + TrimRightBlanks(p.Abbr());
  }
}

// The program's table has precedence; a code outside it, or one with an empty entry, gets the
// built-in name.
std::string ZodiacDisplayName(int code) {
  const auto& names = ProgramTables().ZodiacNames;
  if (code >= 1 && code < static_cast<int>(names.size()) && !names[static_cast<std::size_t>(code)].empty())
    return names[static_cast<std::size_t>(code)];
  return std::string(ZodiacName(code));
}

// Restores the current chart and returns the work slot when the run ends, however it ends.
struct RunSlots {
  int work = -1;
  int saved_current = 0;
  RunSlots() : work(AllocTempChartSlot()), saved_current(CurrentChart()) {}
  // Runs on every return from GenerateEphemeris, so the early exits need no cleanup of their own.
  // The slot is freed only if one was obtained.
  ~RunSlots() {
    CurrentChart() = saved_current;
    if (work > 0) FreeTempChartSlot(work);
  }
};

}  // namespace

// The default period runs from the first of the given month to the first of the next, both at
// midnight. For December, 12 % 12 + 1 gives month 1, and the year goes up by one.
EphemerisSettings LoadEphemerisSettings(int month, int year) {
  EphemerisSettings s;
  const int next_month = month % 12 + 1;
  const int next_year = next_month == 1 ? year + 1 : year;
  s.Date1 = FormatDate(1, month, year, 0, false);
  s.Date2 = FormatDate(1, next_month, next_year, 0, false);
  s.Time1 = s.Time2 = FormatTime(0, 0, 0, false, false, false);
  s.Date1 = ReadIniString(kEphemerisSection, "Date1", s.Date1);
  s.Date2 = ReadIniString(kEphemerisSection, "Date2", s.Date2);
  s.Time1 = ReadIniString(kEphemerisSection, "Time1", s.Time1);
  s.Time2 = ReadIniString(kEphemerisSection, "Time2", s.Time2);
  s.TimeZone = ReadIniString(kEphemerisSection, "TimeZone", s.TimeZone);
  s.Points = ReadIniString(kEphemerisSection, "Points", "");
  s.Extras = ReadIniString(kEphemerisSection, "Extras", "");
  s.Every = ReadIniNumber(kEphemerisSection, "Every", 1.0);
  // A stored list index outside its list falls back to the default entry.
  s.Units = static_cast<int>(ReadIniNumber(kEphemerisSection, "Units", 2.0));
  if (s.Units < 0 || s.Units > 4) s.Units = 2;
  // Until the user chooses one, the table is in the program's default zodiac (the list holds codes
  // 1 to 10; a default beyond them starts on the first entry).
  const int default_zodiac = CalcOptions().Ayanamsa >= 1 && CalcOptions().Ayanamsa <= 10 ? CalcOptions().Ayanamsa - 1 : 0;
  s.Zodiac = static_cast<int>(ReadIniNumber(kEphemerisSection, "Zodiac", default_zodiac));
  if (s.Zodiac < 0 || s.Zodiac > 9) s.Zodiac = 0;
  s.Geocentric = StoredFlag("Coords", true);
  s.TrueNode = StoredFlag("NodeType", true);
  // Precision and Notation are stored in the opposite sense to the fields: a stored "on" means
  // minutes of arc and degree notation. SaveEphemerisSettings negates them in the same way, and
  // both places must change together.
  s.SecondsOfArc = !StoredFlag("Precision", true);
  s.DecimalDegrees = !StoredFlag("Notation", true);
  for (int i = 0; i < 7; ++i)
    s.Items[static_cast<std::size_t>(i)] =
        StoredFlag(("Item" + std::to_string(i)).c_str(), s.Items[static_cast<std::size_t>(i)]);
  // A blank name would select no point file, so the "outers" selection stands in for it.
  if (TrimBlanksAndTabs(s.Points).empty()) s.Points = "outers";
  return s;
}

void SaveEphemerisSettings(const EphemerisSettings& s) {
  WriteIniString(kEphemerisSection, "Date1", s.Date1);
  WriteIniString(kEphemerisSection, "Date2", s.Date2);
  WriteIniString(kEphemerisSection, "Time1", s.Time1);
  WriteIniString(kEphemerisSection, "Time2", s.Time2);
  WriteIniString(kEphemerisSection, "TimeZone", s.TimeZone);
  WriteIniString(kEphemerisSection, "Points", s.Points);
  WriteIniString(kEphemerisSection, "Extras", s.Extras);
  WriteIniNumber(kEphemerisSection, "Every", s.Every);
  WriteIniNumber(kEphemerisSection, "Units", s.Units);
  WriteIniNumber(kEphemerisSection, "Zodiac", s.Zodiac);
  WriteIniString(kEphemerisSection, "Coords", Flag(s.Geocentric));
  WriteIniString(kEphemerisSection, "NodeType", Flag(s.TrueNode));
  WriteIniString(kEphemerisSection, "Precision", Flag(!s.SecondsOfArc));
  WriteIniString(kEphemerisSection, "Notation", Flag(!s.DecimalDegrees));
  for (int i = 0; i < 7; ++i)
    WriteIniString(kEphemerisSection, "Item" + std::to_string(i), Flag(s.Items[static_cast<std::size_t>(i)]));
}

namespace {

// The period and step of a run, read from the settings in the order the user is told of a fault.
struct EphemerisPeriod {
  double start = 0, end = 0, start_hours = 0;
  float zone = 0;
  int day = 1, month = 1, year = 0;  // the start date
};

// Parses start date, start time, zone, end date and end time in that order and stops at the first
// that fails, so only one fault is reported at a time. The period may be partly filled when this
// returns false. The zone is only read here: start and end stay in local time, and the run adds
// the zone to each moment.
bool ReadEphemerisPeriod(const EphemerisSettings& settings, EphemerisPeriod& period) {
  // The period, in local Julian days of the zone.
  std::int16_t d1, m1, y1, d2, m2, y2, cal = 0, h, mi, sec;
  bool failed = false;
  ParseDate(settings.Date1, d1, m1, y1, failed, cal, true, 1, 0);
  if (failed) return false;
  ParseTime(settings.Time1, h, mi, sec, failed, true);
  if (failed) return false;
  period.start_hours = h + mi / 60.0 + sec / 3600.0;
  std::string abbreviation;
  ParseZone(settings.TimeZone, period.zone, abbreviation, failed, true);
  if (failed) return false;
  // Days and fractions of a day: a start time of 06:00 adds 6 / 24 = 0.25 to the Julian day of
  // midnight.
  period.start = JulianDayAt0h(d1, m1, y1) + period.start_hours / 24.0;
  period.day = d1;
  period.month = m1;
  period.year = y1;
  ParseDate(settings.Date2, d2, m2, y2, failed, cal, true, 1, 0);
  if (failed) return false;
  ParseTime(settings.Time2, h, mi, sec, failed, true);
  if (failed) return false;
  period.end = JulianDayAt0h(d2, m2, y2) + (h + mi / 60.0 + sec / 3600.0) / 24.0;
  // An end equal to the start is refused too, as the run's loop would write no row.
  if (period.end - period.start <= 0) {
    ShowMessage("End Date and End Time must be later than Start Date and Start Time.", kMbIconExclamation,
                "Invalid Duration");
    return false;
  }
  const float step = static_cast<float>(settings.Every);
  // A step of nothing never reaches the end of the period.
  if (!(step > 0) || !std::isfinite(step)) {
    ShowMessage("The step between entries must be greater than 0.", kMbIconExclamation, kTitle);
    return false;
  }
  return true;
}

}  // namespace

// Makes the same checks, with the same messages, as the start of a run, but needs no chart slot
// and discards the parsed period.
bool CheckEphemerisSettings(const EphemerisSettings& settings) {
  EphemerisPeriod period;
  return ReadEphemerisPeriod(settings, period);
}

// Returns kInvalid before the table is touched, so a refused run leaves the caller's old table
// intact. After a stop or truncation the table keeps its header and the rows written so far. The
// place is used only in calculating the points.
EphemerisOutcome GenerateEphemeris(const EphemerisSettings& settings, const EphemerisPlace& place,
                                   EphemerisTable& table, const EphemerisRunHooks& hooks) {
  EphemerisPeriod period;
  if (!ReadEphemerisPeriod(settings, period)) return EphemerisOutcome::kInvalid;
  const double start = period.start, end = period.end, start_hours = period.start_hours;
  const float zone = period.zone;
  const double duration = end - start;
  const float step = static_cast<float>(settings.Every);
  const int unit = std::clamp(settings.Units, 0, 4);
  const bool fractional = step != std::floor(step);
  // An estimate of the row count, used only for the progress percentage. The end moment itself
  // gets no row, so 30 days by steps of one day give 30 rows. The loop raises the estimate if more
  // rows appear.
  double expected = 1;
  switch (unit) {
    case 0: expected = std::floor(duration / (step * 364.0)) + 1; break;
    case 1: expected = std::floor(duration / (step * 30.4375)) + 1; break;
    case 2: expected = std::floor(duration / step); break;
    case 3: expected = std::floor(duration * 24 / step) + 1; break;
    default: expected = std::floor(duration * 1440 / step) + 1; break;
  }
  expected = std::max(expected, 1.0);

  const bool day_column = settings.Items[5], st_column = settings.Items[6];
  const bool decimal = settings.DecimalDegrees;
  const bool seconds = settings.SecondsOfArc, minutes = !seconds;
  const int coords = settings.Geocentric ? 1 : 2;

  RunSlots slots;
  if (slots.work <= 0) {
    ShowMessage("No chart slot is free for the ephemeris; close a chart window and try again.", kMbIconExclamation,
                kTitle);
    return EphemerisOutcome::kInvalid;
  }
  const int work = slots.work;
  ChartSlot& S = ChartTable(work);
  // Clears whatever the slot held before. The settings count zodiacs from 0, the record from 1,
  // hence the added one below.
  S = ChartSlot{};
  S.Record.Coordinates = static_cast<std::uint8_t>(coords);
  S.Record.Zodiac = static_cast<std::uint8_t>(std::clamp(settings.Zodiac + 1, 1, 10));
  S.Record.HouseSystem = 5;
  S.TrueNode = settings.TrueNode;

  // The points: the transiting-points file, then the extra points.
  DynamicPointSet set;
  PointSelection selection;
  bool empty_or_failed = false;
  const std::string folder = FolderPath(kFolderPointsColors);
  ReadPointFile(JoinFolderPath(folder, TrimBlanksAndTabs(settings.Points) + ".trp"), selection, true, empty_or_failed);
  // Each chosen point is appended to the set, so DynP at the current count is the one just added.
  // That is how point 20 gets its name from the node setting straight after it is added.
  for (int i = 1; i <= 50; ++i) {
    const int p = MapPointIndex(i);
    if (!selection.IsSelected(p, coords)) continue;
    set.AddDynamicUserPoint(kDynChartPoint, p, 0, 0, 0, 0, 0, PointName(p), PointAbbreviation(p), Glyphs().Point(p));
    if (p == 20) set.DynP(set.DynPointCount())->SetFullName(settings.TrueNode ? "True Node" : "Mean Node");
  }
  set.SetNumDPs(set.DynPointCount());
  const std::string extras = TrimBlanksAndTabs(settings.Extras);
  // The name comes from the settings file: only a plain name inside the points folder is read.
  if (!extras.empty() && extras.find('/') == std::string::npos && extras.find("..") == std::string::npos) {
    const std::string path = JoinFolderPath(folder, extras + ".etp");
    int count = 0;
    std::string error;
    // A missing or unreadable extra-points file leaves the extras out, as the dynamic report does.
    S.JulianDayET = 2415020.0;
    S.Centuries = 0;
    if (FileExists(path)) AddExtraPointsFile(path, set, work, coords, false, set.DynPointCount() + 1, count, error);
    set.SetNumDPs(set.DynPointCount());
  }
  const int points = set.DynPointCount();
  // The position store is given at least one place, even when no point was chosen.
  set.SetPositionCount(std::max(points, 1));

  // Column kinds: right ascension and declination only for geocentric tables.
  std::vector<int> kinds;
  for (int k = 1; k <= 5; ++k) {
    if ((k == 3 || k == 4) && coords != 1) continue;
    if (settings.Items[static_cast<std::size_t>(k - 1)]) kinds.push_back(k);
  }
  const bool equatorial = std::find(kinds.begin(), kinds.end(), 3) != kinds.end() ||
                          std::find(kinds.begin(), kinds.end(), 4) != kinds.end();
  if (hooks.EquatorialUsed) *hooks.EquatorialUsed = equatorial;
  const int leading = 1 + (day_column ? 1 : 0) + (st_column ? 1 : 0);
  // With the weekday column on, sidereal time off, 10 points and 2 kinds, this is 2 + 10 * 2 = 22
  // columns. The header and the rows below must fill cells in the same order: date, weekday,
  // sidereal time, then every kind of one point before the next point.
  const int columns = leading + points * static_cast<int>(kinds.size());

  table = EphemerisTable{};
  table.DecimalNotation = decimal;
  std::vector<std::string> header(static_cast<std::size_t>(std::max(columns, 1)));
  std::string corner = TrimBlanksAndTabs(settings.TimeZone) + "\r\n" + ZodiacDisplayName(S.Record.Zodiac) + "\r\n" +
                       (coords == 1 ? "Geocentric" : "Heliocentric");
  // With a single kind its label stands once in the corner; with several, each point's header
  // carries its own.
  if (kinds.size() == 1) corner += std::string(" ") + kKindLabels[kinds[0]];
  header[0] = corner;
  table.Alignment.assign(header.size(), 0);
  int c = 1;
  if (day_column) {
    header[static_cast<std::size_t>(c)] = "Day";
    table.Alignment[static_cast<std::size_t>(c++)] = 2;
  }
  if (st_column) header[static_cast<std::size_t>(c++)] = "S.T.\r\nhh:mm:ss";
  for (int p = 1; p <= points; ++p) {
    for (int k : kinds) {
      std::string text = PointHeader(*set.DynP(p));
      if (kinds.size() > 1) text += std::string("\r\n") + kKindLabels[k];
      header[static_cast<std::size_t>(c++)] = text;
    }
  }
  table.Cells.push_back(std::move(header));
  // The caller sees the table here with its header row only, so the number of columns is known
  // before the first row.
  if (hooks.Started) hooks.Started(table);

  std::vector<bool> was_retrograde(static_cast<std::size_t>(points + 1), false);
  double t = start;
  int row = 0;
  long loop = 0;
  // The date of the row just written: stepping by years and months keeps a moved day.
  int day = period.day, month = period.month, year = period.year;
  while (t < end) {
    double day_fraction = 0;
    int dm = 0, dy = 0;
    // The added 0.00000289 day is about a quarter of a second. It keeps a moment that rounding
    // left just short of midnight from being cut down to 23:59:59 of the day before. Only the
    // displayed date and time are shifted; the positions use the plain moment.
    JulianDayToDate(t + 0.00000289, day_fraction, dm, dy, false);
    day = static_cast<int>(std::floor(day_fraction));
    month = dm;
    year = dy;
    const double hours = (day_fraction - day) * 24.0;
    const int hh = static_cast<int>(std::floor(hours));
    const int mm = static_cast<int>(std::floor((hours - hh) * 60.0));
    const int ss = static_cast<int>(std::floor(((hours - hh) * 60.0 - mm) * 60.0));
    std::string date_text = FormatDate(day, month, year, 0, false);
    // The time is left out only when it is midnight and the step is a whole number of days, months
    // or years.
    if (hh != 0 || mm != 0 || ss != 0 || unit >= 3 || fractional)
      date_text += " " + FormatTime(hh, mm, ss, false, false, false);

    // Tested before the row is built, so the table ends with exactly the permitted number of data
    // rows.
    if (row + 1 > hooks.RowLimit) {
      ShowMessage("Report truncated due to large number of rows .\nPlease reduce the Period of Ephemeris", 0,
                  "Halcyra");
      return EphemerisOutcome::kTruncated;
    }
    std::vector<std::string> cells(table.Cells[0].size());
    cells[0] = date_text;
    int col = 1;
    // Local time plus the zone's hours gives universal time, and Delta T added to that gives the
    // ephemeris time the points are calculated for. The weekday uses the local moment, sidereal
    // time the universal one.
    const double u = t + zone / 24.0;
    const double e = u + GetDeltaT(u);
    if (day_column) {
      static const char kDays[] = "MonTueWedThuFriSatSun";
      // Julian days begin at noon, so half a day is added to change the number at local midnight;
      // a remainder of 0 is Monday. For 1 January 2000 at 0h, 2451544.5 becomes 2451545, whose
      // remainder by 7 is 5: "Sat". The second remainder keeps the index positive for negative day
      // numbers.
      const long n = static_cast<long>(std::floor(t + 0.50000289));
      const int w = static_cast<int>(((n % 7) + 7) % 7);
      cells[static_cast<std::size_t>(col++)] = std::string(kDays + 3 * w, 3);
    }
    if (st_column) {
      // The part of the day since 0h universal time. For 2451545.25 it is 0.75, so sidereal time
      // is taken for 0h at 2451544.5 and carried forward 18 hours.
      const double f = FMod(u - 0.5, 1.0);
      const double st = SiderealTimeAtUT(SiderealTime0h(u - f), f * 24.0);
      const int H = static_cast<int>(std::floor(st));
      const int M = static_cast<int>(std::floor((st - H) * 60));
      const int Sx = static_cast<int>(std::floor((st - H - M / 60.0) * 3600));
      cells[static_cast<std::size_t>(col++)] = TwoDigits(H) + ":" + TwoDigits(M) + ":" + TwoDigits(Sx);
    }
    // Fills position block 0 for all points, which the loop below reads. Right ascension and
    // declination are requested only when one of their columns is shown.
    if (points > 0) CalcDynamicPointSet(set, 1, points, e, place.Longitude, place.Latitude, work, equatorial, 0);
    for (int p = 1; p <= points; ++p) {
      const DynamicPoint& point = *set.DynP(p);
      const DynamicPointPos& pos = *set.DynPos(0, p);
      const bool retrograde = pos.Speed < 0;
      for (int k : kinds) {
        std::string text;
        // A negative longitude marks a point without a position, and all its columns show a dash.
        if (pos.Longitude < 0) {
          text = "-";
        } else if (k == 1) {
          text = FormatPosition(pos.Longitude, 2, 2, true, minutes, seconds, false, decimal, true);
          const bool luminary = point.PType() == kDynChartPoint && point.P1() < 4;
          // The first row marks a point only if it is retrograde; later rows mark only a change of
          // direction. Speeds of +, -, -, + give no mark, retrograde, no mark, direct. Decimal
          // tables carry no marks, nor do chart points numbered below 4.
          if (!decimal && !luminary && (row == 0 ? retrograde : retrograde != was_retrograde[static_cast<std::size_t>(p)]))
            text += " " + (retrograde ? Glyphs().Retrograde() : Glyphs().Direct());
        } else if (k == 2) {
          text = FormatPosition(pos.Latitude, 0, 2, true, minutes, seconds, true, decimal, true);
        } else if (k == 3) {
          text = FormatPosition(pos.RA, 0, 2, true, minutes, seconds, false, decimal, true);
        } else if (k == 4) {
          text = !seconds && !decimal ? FormatDeclination(pos.Decl, false)
                                      : FormatPosition(pos.Decl, 0, 2, true, minutes, seconds, true, decimal, true);
        } else {
          text = FormatPosition(pos.Speed, 0, 2, true, minutes, seconds, true, decimal, true);
        }
        cells[static_cast<std::size_t>(col++)] = text;
      }
      // Stored even when the longitude column is off or shows a dash, so each row compares with
      // the one just before it.
      was_retrograde[static_cast<std::size_t>(p)] = retrograde;
    }
    table.Cells.push_back(std::move(cells));
    ++row;
    // Keeps the percentage passed to the caller from going above 100.
    if (row > expected) expected = row;
    ++loop;
    // The caller is asked after each of the first 29 rows, then after every tenth, which keeps
    // long runs from spending their time on progress updates. A true answer ends the run with the
    // rows already written.
    if (hooks.Yield && (loop < 30 || loop % 10 == 0)) {
      if (hooks.Yield(static_cast<int>(row / expected * 100))) return EphemerisOutcome::kStopped;
    }

    // The next moment.
    const double t_before = t;
    switch (unit) {
      case 0:
        // The whole years go into the date and the rest is added as days: a step of 1.5 moves the
        // year by 1 and adds 0.5 * 365.24219879, about 182.6 days. The time of day is taken from
        // the start time again at each step.
        year += static_cast<int>(step);
        t = JulianDayAt0h(day, month, year) + start_hours / 24.0 + (step - std::floor(step)) * 365.24219879;
        break;
      case 1:
        month += static_cast<int>(step);
        // Months past December carry into the year: month 11 and a step of 3 give 14, which
        // becomes month 2 of the next year.
        if (month > 12) {
          year += (month - 1) / 12;
          month = (month - 1) % 12 + 1;
        }
        t = JulianDayAt0h(day, month, year) + start_hours / 24.0 + (step - std::floor(step)) * 365.2421988 / 12;
        break;
      case 2: t += step; break;
      case 3: t += step / 24.0; break;
      default: t += step / 1440.0; break;
    }
    // A step too small to move the moment would never end the table.
    if (!(t > t_before)) {
      ShowMessage("The step between entries is too small to reach the end of the period.", kMbIconExclamation,
                  kTitle);
      return EphemerisOutcome::kStopped;
    }
  }
  return EphemerisOutcome::kComplete;
}

// ---- Export -------------------------------------------------------------------------------------

bool IsBlankText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char ch) { return ch == '\t' || ch == '"' || ch == ',' || ch == ' '; });
}

namespace {

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so doubling a quote does not find its own result
  // again. The text searched for must not be empty.
  for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
  return s;
}

// A spreadsheet opening the file would take a cell starting with one of these as a formula.
std::string DefuseFormula(const std::string& s) {
  if (!s.empty() && (s[0] == '=' || s[0] == '+' || s[0] == '-' || s[0] == '@')) return "'" + s;
  return s;
}

std::string Quoted(const std::string& s) { return "\"" + Replace(s, "\"", "\"\"") + "\""; }

// A cell holds UTF-8 text (positions with sign glyphs) and one-byte glyph codes (the station
// marks): each part goes to its plain-text form, so that no glyph code reaches the file as a
// broken character.
std::string CellToPlain(const std::string& cell) {
  std::string out, run;
  const auto* b = reinterpret_cast<const unsigned char*>(cell.data());
  const std::size_t n = cell.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = b[i];
    // The lead byte gives the length of a UTF-8 character, and the next loop checks its following
    // bytes. The degree sign, C2 B0, passes as two bytes. A byte from 127 up that starts no
    // complete sequence is treated as a glyph code.
    const std::size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
    bool utf8 = len > 1 && i + len <= n;
    for (std::size_t k = 1; utf8 && k < len; ++k) utf8 = (b[i + k] & 0xC0) == 0x80;
    if (utf8 || c < 127) {
      const std::size_t take = utf8 ? len : 1;
      run.append(cell, i, take);
      i += take;
      continue;
    }
    // The text gathered so far is converted before the glyph, which keeps the parts in their
    // order.
    out += GlyphTextToPlain(run);
    run.clear();
    out += Glyphs().GlyphToText(std::string(1, static_cast<char>(c)));
    ++i;
  }
  return out + GlyphTextToPlain(run);
}

}  // namespace

bool IsCsvExportPath(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // A dot in a folder name is not an extension: "a.csv/list" has its last dot before the last
  // slash. The comparison that follows is exact, so only lower-case "csv" counts.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  return path.substr(dot + 1) == "csv";
}

std::string EphemerisExportText(const EphemerisTable& table, bool csv, const std::string& version) {
  const int cols = table.Columns();
  // Pads a line holding one value to the full width of the table: 5 columns need 4 commas.
  const std::string commas(static_cast<std::size_t>(std::max(cols - 1, 0)), ',');
  std::string out;
  auto line = [&out](const std::string& text) {
    if (!IsBlankText(text)) out += text + "\r\n";
  };
  if (csv) line("Output from Halcyra " + version + commas);
  for (int r = 0; r < table.Rows(); ++r) {
    const auto& row = table.Cells[static_cast<std::size_t>(r)];
    std::string text;
    for (int c = 0; c < cols; ++c) {
      std::string cell = TrimBlanksAndTabs(c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : "");
      std::string field;
      if (r == 0) {
        if (c == 0) {
          cell = Replace(Replace(cell, "\r", " "), "\n", "");
          if (csv) {
            // In CSV the corner text becomes a line of its own above the column headers, and an
            // empty field takes its place in the header row.
            line(Quoted(cell) + commas);
            field = "\"\"";
          } else {
            field = Quoted(cell);
          }
        } else {
          // The export is plain text: every character below a blank (the header's line feeds
          // among them) becomes a blank, so that each cell is one line.
          cell = Replace(cell, "\r", " ");
          if (!csv) cell = Replace(cell, "\n", "");
          const std::string plain = PlainAsciiText(cell);
          field = Quoted(csv ? DefuseFormula(plain) : plain);
        }
      } else if (table.DecimalNotation) {
        // Decimal cells are written without quotes and need no glyph conversion, since the run
        // adds no station marks in that notation.
        field = cell;
      } else {
        field = Quoted(CellToPlain(cell));
      }
      text += (c == 0 ? "" : ", ") + field;
    }
    line(text);
  }
  return out;
}

bool ExportEphemeris(const EphemerisTable& table, const std::string& path, const std::string& version,
                     std::string& error) {
  // Text in memory is UTF-8; the file holds one byte a character ("°" as B0).
  return WriteFileAtomically(path, Utf8ToCp1252(EphemerisExportText(table, IsCsvExportPath(path), version)), &error);
}

// ---- Printing -----------------------------------------------------------------------------------

std::vector<EphemerisBand> EphemerisBands(const std::vector<double>& widths, double page_width) {
  std::vector<EphemerisBand> bands;
  const int cols = static_cast<int>(widths.size());
  if (cols < 2) return bands;
  EphemerisBand band{1, 1, widths[0] + widths[1]};
  for (int c = 2; c < cols; ++c) {
    if (band.Width + widths[static_cast<std::size_t>(c)] <= page_width) {
      band.Last = c;
      band.Width += widths[static_cast<std::size_t>(c)];
    } else {
      bands.push_back(band);
      band = EphemerisBand{c, c, widths[0] + widths[static_cast<std::size_t>(c)]};
    }
  }
  bands.push_back(band);
  return bands;
}

// Bands follow one another on the same page, each after the first costing one extra line. With 57
// lines, 50 are counted per page: two bands of 30 rows break at row 19 of the second (30 + 1 + 19)
// and take 2 pages.
int EphemerisPageCount(const std::vector<EphemerisBand>& bands, int data_rows, int lines_per_page) {
  const int per_page = std::max(lines_per_page - 7, 1);
  int counter = 0, pages = 1;
  for (std::size_t b = 0; b < bands.size(); ++b) {
    if (b > 0) ++counter;
    for (int r = 1; r <= data_rows; ++r) {
      ++counter;
      // The very last row opens no new page, so 50 rows in one band at 50 per page stay on one
      // page. The test is "at least" because the line between bands can bring the counter to the
      // limit before the next row is counted.
      if (counter >= per_page && !(b + 1 == bands.size() && r == data_rows)) {
        ++pages;
        counter = 0;
      }
    }
  }
  return pages;
}

}  // namespace hy
