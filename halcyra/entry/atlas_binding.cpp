/*
 * Keeps the program's one binding to its atlas and answers from it which zone a place had at a
 * moment. InitAtlas tests the file and records the outcome in the shared state; FindPlaceInAtlas
 * turns a name into two zone codes. The codes then go either to GetZoneAtDate, which builds a
 * change table and scans it, or to LookupAtlasTimeChange, which asks the atlas directly. The table
 * is cached under a key that has to be forgotten whenever the atlas or its table is replaced. Zone
 * hours count west of Greenwich as positive, so eastern zones and summer time lower the value.
 */
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/illinois_rule.h"
#include "halcyra/entry/place_lookup.h"

#include <QDate>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/atlas/atlas.h"
#include "platform/atlas/atlas_paths.h"
#include "platform/atlas/atlas_time.h"

namespace hy {

namespace {

// Names the file to open in place of the default one; while it is empty, AtlasFile falls back to
// the default.
std::string& AtlasFileOverride() {
  static std::string file;
  return file;
}

int CurrentYear() { return QDate::currentDate().year(); }

// Cuts or pads to exactly five characters, so "BST" gains two blanks and "AEDT" one. Comparisons
// with a zone record's abbreviation have to allow for the padding.
std::string FixWidth5(const std::string& text) {
  std::string out = text.substr(0, 5);
  out.resize(5, ' ');
  return out;
}

}  // namespace

AtlasBindingState& AtlasBinding() {
  static AtlasBindingState state;
  return state;
}

PlaceRecord& LookedUpPlace() {
  static PlaceRecord place;
  return place;
}

// CoveredYear isn't reset here, but the fresh state's keys match no codes, so the next request
// builds a new table anyway.
void ResetAtlasBindingForTests(const std::string& atlas_file) {
  atlas::ResetAtlasForTests();
  AtlasBinding() = AtlasBindingState{};
  AtlasFileOverride() = atlas_file;
  LookedUpPlace() = PlaceRecord{};
}

std::string AtlasFile() {
  return AtlasFileOverride().empty() ? atlas::DefaultAtlasFile() : AtlasFileOverride();
}

std::string BlankAtlasString() { return std::string(61, '\0'); }

bool AtlasTimeTablesPresent() { return QFileInfo(QString::fromStdString(AtlasFile())).isFile(); }

namespace {

// An atlas accepted at start-up that fails at its first use leaves the place files in use, as one
// that failed at start-up does; only a missing database library is worth telling the user.
void AtlasFailedLate(const std::string& why, bool no_library) {
  AtlasBindingState& s = AtlasBinding();
  // InitDone stays set, so a repeated InitAtlas with the same flag answers false from this status
  // instead of trying the failed file again.
  s.AtlasStatus = 0;
  s.UseAtlas = false;
  s.AtlasRevisionDate.clear();
  s.AtlasVersion = 0;
  ForgetAtlasChangeTable();
  if (no_library)
    ShowMessage(why + "\r\n\r\nThe atlas cannot be used: places are looked up in the program's place files.",
                kMbOk | kMbIconExclamation, "Halcyra");
}

}  // namespace

bool InitAtlas(bool& use_embedded) {
  AtlasBindingState& s = AtlasBinding();
  // The comparison is with the flag as the caller passed it, stored before use_embedded is
  // overwritten below. On this early return use_embedded keeps the caller's value.
  if (s.InitDone && use_embedded == s.InitEmbedded) return s.AtlasStatus > 0;
  s.InitDone = true;
  s.InitEmbedded = use_embedded;
  const std::string file = AtlasFile();
  s.AtlasInstalled = !qgetenv("HALCYRA_ATLAS").isEmpty() || !AtlasFileOverride().empty();
  // One atlas file serves both ways of asking for it: when it is there it is used.
  use_embedded = AtlasTimeTablesPresent();
  const QFileInfo info(QString::fromStdString(file));
  s.AtlasPath = info.absolutePath().toStdString() + "/";
  // Whether the file can serve is told from its first bytes; the database library and the file's
  // tables are opened by the first look-up (no window needs them before it).
  std::string error;
  // Status 1 is provisional: AtlasFailedLate is handed over here and sets it back to 0 if the file
  // turns out unusable at its first look-up. Callers therefore should read the status again rather
  // than keep an earlier answer.
  s.AtlasStatus = atlas::TheAtlas().OpenWhenNeeded(file, &error, &AtlasFailedLate) ? 1 : 0;
  s.AtlasRevisionDate.clear();
  s.AtlasVersion = 0;
  ForgetAtlasChangeTable();
  return s.AtlasStatus > 0;
}

// The date and version are read on demand and then kept. The returned reference is to the shared
// state, so a new InitAtlas or a late failure empties the string a caller still holds.
const std::string& AtlasRevision() {
  AtlasBindingState& s = AtlasBinding();
  if (s.AtlasStatus > 0 && s.AtlasRevisionDate.empty()) {
    s.AtlasRevisionDate = atlas::TheAtlas().RevisionDate();
    s.AtlasVersion = static_cast<std::int32_t>(atlas::TheAtlas().Version());
  }
  return s.AtlasRevisionDate;
}

void FindPlaceInAtlas(const std::string& placename, const std::string& country, std::int16_t& first_code,
                      std::int16_t& second_code, bool no_atlas, float* longitude, float* latitude) {
  // Both codes are set before anything can fail, so each early return reports no place. The
  // coordinates are left untouched in that case.
  first_code = second_code = kNoAtlasZoneCode;
  if (no_atlas || !atlas::TheAtlas().IsOpen()) return;
  atlas::FoundPlace found;
  // The country as the entry windows' look-up reads it, so that a place found there (kept with
  // the country typed, "NSW" among them) is found here again.
  const std::string atlas_country = AtlasCountryName(TrimBlanks(country), DefaultZoneIsEast7To14());
  if (atlas::TheAtlas().FindPlace(TrimBlanks(placename) + ", " + atlas_country, found) < 0) return;
  // The atlas fields hold the codes in reverse, the first in field 4 and the second in field 3.
  // Swapping them would ask for another zone's history.
  first_code = static_cast<std::int16_t>(found.fields[4]);
  second_code = static_cast<std::int16_t>(found.fields[3]);
  // Coordinates are stored in seconds of arc: -36000 becomes -10.0 degrees, which is 10 degrees
  // east.
  if (latitude) *latitude = static_cast<float>(found.fields[1] / 3600.0);
  if (longitude) *longitude = static_cast<float>(found.fields[2] / 3600.0);
}

// Seconds aren't packed, so a moment survives packing and unpacking unchanged only when it falls
// on a whole minute.
std::optional<std::int32_t> PackAtlasTime(const DateTimeRecord& m) {
  return atlas::PackLocalTime(m.Year, m.Month, m.Day, m.Hour, m.Minute);
}

DateTimeRecord UnpackAtlasTime(std::int32_t value) {
  const atlas::UnpackedTime t = atlas::UnpackLocalTime(value);
  DateTimeRecord r;
  r.Year = static_cast<std::int16_t>(t.year);
  r.Month = static_cast<std::uint8_t>(t.month);
  r.Day = static_cast<std::uint8_t>(t.day);
  r.Hour = static_cast<std::uint8_t>(t.hour);
  r.Minute = static_cast<std::uint8_t>(t.minute);
  r.Second = 0;
  return r;
}

// Gives the hours to add to the standard zone. They are negative because zones count westwards:
// New York's 5 becomes 4 in summer, and Kolkata's -5.5 became -6.5 in 1942. Standard time, local
// mean time and unknown types add nothing.
double ZoneTypeOffset(int type) {
  switch (type) {
    case kAtlasDaylight:
    case kAtlasWarTime:
      return -1.0;
    case kAtlasDoubleDaylight:
      return -2.0;
    case kAtlasHalfHourDaylight:
      return -0.5;
    default:
      return 0.0;
  }
}

// 15 degrees make an hour and an hour has 900 units, so -10 degrees gives -600 units, or 40
// minutes east.
std::int32_t LocalMeanTimeUnits(double longitude) {
  return static_cast<std::int32_t>(std::nearbyint(longitude / 15.0 * 900.0));
}

namespace {

// The last year the change table built last covers: at least the year its key asks for, and the
// year of a moment looked up in it.
std::int32_t& CoveredYear() {
  static std::int32_t year = kNoTableKey;
  return year;
}

// The change table for the codes, covering `year_arg` (-1: ten years from now) and `cover_year`. A
// moment after the year asked for still follows the zone's rule (its summer time), so the table
// reaches the moment's year too; it is kept while the key stays and it covers the moment.
void BuildCoveringChangeTable(std::int32_t first_code, std::int32_t second_code, std::int32_t year_arg,
                              std::int32_t cover_year) {
  AtlasBindingState& s = AtlasBinding();
  // The later of the two years wins. A caller asking for 2030 with a moment in 2060 gets a table
  // to 2060, where stopping at 2030 would lose that summer's change.
  const int year = std::max(year_arg == -1 ? CurrentYear() + 10 : year_arg, cover_year);
  // The key keeps the year asked for, not the widened one, so repeated requests with the same
  // arguments match it. A different year_arg builds again even when the present table would reach
  // far enough.
  if (s.KeyFirst == first_code && s.KeySecond == second_code && s.KeyYear == year_arg && year <= CoveredYear())
    return;
  s.AtlasChangeCount = atlas::TheAtlas().BuildChangesTable(first_code, second_code, year, true);
  ++s.TableBuilds;
  s.KeyFirst = first_code;
  s.KeySecond = second_code;
  s.KeyYear = year_arg;
  // Overwritten rather than raised to a maximum, because the new table replaces the old one and
  // may end earlier.
  CoveredYear() = year;
}

}  // namespace

void BuildAtlasChangeTable(std::int32_t first_code, std::int32_t second_code, std::int32_t year_arg) {
  // A cover year of 0 never exceeds the year asked for, so only year_arg decides how far the table
  // reaches.
  BuildCoveringChangeTable(first_code, second_code, year_arg, 0);
}

// Must be called whenever the atlas's table no longer matches the key; otherwise GetZoneAtDate
// would read another place's changes. TableBuilds is a running total and is left alone.
void ForgetAtlasChangeTable() {
  AtlasBindingState& s = AtlasBinding();
  s.KeyFirst = s.KeySecond = s.KeyYear = kNoTableKey;
  CoveredYear() = kNoTableKey;
  s.AtlasChangeCount = 0;
}

// Reads whatever table was built last without checking whose it is, so the caller must build the
// one for the place first, as GetZoneAtDate does.
bool AtlasZoneAtJulianDay(double julian_day, double longitude, float& hours, std::string& abbreviation) {
  DateTimeRecord moment;
  datecalc::JulianDayToDateTime(julian_day, moment);
  const std::optional<std::int32_t> t = PackAtlasTime(moment);
  if (!t) return false;
  const atlas::Atlas& a = atlas::TheAtlas();
  std::int32_t zone = 0;
  int type = 0;
  const std::int32_t start = a.ChangeAt(0, zone, type);
  // Before the first entry, or when there is none, the place keeps its own mean time. It comes
  // from the longitude in whole 4-second units, so neighbouring places in one zone can differ.
  if (start == -3 || *t < start) {
    abbreviation = "LMT";
    hours = static_cast<float>(LocalMeanTimeUnits(longitude) / 900.0);
    return true;
  }
  int in_force = 0;
  const int count = AtlasBinding().AtlasChangeCount;
  for (int i = 1; i < count; ++i) {
    std::int32_t zone_i = 0;
    int type_i = 0;
    const std::int32_t next = a.ChangeAt(i, zone_i, type_i);
    // The scan relies on entries in ascending order. Only a later start ends it, so a change is
    // already in force at its own minute. The separate zone_i and type_i keep an entry that hasn't
    // begun from replacing the one in force.
    if (next == -3 || *t < next) break;
    in_force = i;
    zone = zone_i;
    type = type_i;
  }
  abbreviation = a.ChangeAbbreviation(in_force);
  // For example, 4500 units are 5 hours, and a daylight entry brings that to 4.
  hours = static_cast<float>(zone / 900.0 + ZoneTypeOffset(type));
  return true;
}

ZoneRecord GetZoneAtDate(double julian_day, std::int32_t first_code, std::int32_t second_code, std::int32_t last_year,
                         const ZoneRecord& default_zone, double longitude, bool* refused) {
  // Cleared first, so that a default zone returned for lack of codes isn't taken for a refused
  // moment.
  if (refused) *refused = false;
  if (first_code == kNoAtlasZoneCode || second_code == kNoAtlasZoneCode || AtlasBinding().AtlasStdTableFlag)
    return default_zone;
  DateTimeRecord moment;
  datecalc::JulianDayToDateTime(julian_day, moment);
  // The moment's own year is passed along so that the table reaches it, and the table must stand
  // before AtlasZoneAtJulianDay reads it.
  BuildCoveringChangeTable(first_code, second_code, last_year, moment.Year);
  float hours = 0;
  std::string abbreviation;
  if (!AtlasZoneAtJulianDay(julian_day, longitude, hours, abbreviation)) {
    if (refused) *refused = true;
    return default_zone;
  }
  ZoneRecord zone;
  zone.ZoneHours = hours;
  zone.ZoneAbbrev = FixWidth5(abbreviation);
  return zone;
}

void LookupAtlasTimeChange(int year, int month, int day, int hour, int minute, std::int16_t first_code,
                           std::int16_t second_code, double longitude, float& zone_hours, std::string& abbreviation,
                           bool& failed) {
  zone_hours = 0;
  failed = false;
  abbreviation.clear();
  std::int32_t zone = 0;
  int type = 0;
  std::string text;
  const int r = atlas::TheAtlas().TimeChangeLookup(year, month, day, hour, minute, first_code, second_code, zone,
                                                   type, text);
  abbreviation = TrimBlanks(text);
  // Only results below -1 count as failure; -1 itself goes on to use the zone returned. After a
  // failure zone_hours stays 0, so callers must test the flag and not the hours.
  if (r < -1) {
    failed = true;
    return;
  }
  // Uses the longitude unrounded, unlike the change table's path with its 4-second units, so the
  // two can differ by up to 2 seconds.
  if (type == kAtlasLocalMeanTime) {
    zone_hours = static_cast<float>(longitude / 15.0);
    abbreviation = "LMT";
    return;
  }
  zone_hours = static_cast<float>(zone / 900.0 + ZoneTypeOffset(type));
}

bool AtlasZoneAtLocalTime(const std::string& place, const std::string& country, const DateTimeRecord& local,
                          float& zone_hours, std::string& abbreviation) {
  if (!AtlasBinding().UseAtlas || TrimBlanks(place).empty()) return false;
  std::int16_t first = kNoAtlasZoneCode, second = kNoAtlasZoneCode;
  float longitude = 0.0f, latitude = 0.0f;
  FindPlaceInAtlas(TrimBlanks(place), TrimBlanks(country), first, second, false, &longitude, &latitude);
  if (first == kNoAtlasZoneCode) return false;
  // LookupAtlasTimeChange clears its outputs at once, so it is given local variables; the caller's
  // zone and abbreviation change only on success.
  float hours = 0.0f;
  std::string text;
  bool failed = false;
  LookupAtlasTimeChange(local.Year, local.Month, local.Day, local.Hour, local.Minute, first, second, longitude, hours,
                        text, failed);
  if (failed) return false;
  zone_hours = hours;
  abbreviation = TrimBlanks(text);
  return true;
}

bool AtlasZoneNow(const std::string& place, const std::string& country, float& zone_hours, std::string& abbreviation,
                  DateTimeRecord& now) {
  float hours = zone_hours;
  std::string text;
  // The first round reads the clock in the starting zone, the second in the zone just found.
  // Starting from 0 for New York, round one looks up Greenwich's clock time and round two New
  // York's own.
  for (int round = 0; round < 2; ++round)
    if (!AtlasZoneAtLocalTime(place, country, NowAsChartTime(hours), hours, text)) return false;
  zone_hours = hours;
  abbreviation = text;
  // Taken again with the final zone, since the last round still used the clock of the zone before
  // it.
  now = NowAsChartTime(hours);
  return true;
}

// Whole-number division accepts 1000 to 2999, so 2999 passes while 999 and 3000 do not.
bool IsAtlasStandardTableCode(std::int32_t value) {
  const std::int32_t q = value / 1000;
  return q == 1 || q == 2;
}

// Keeps what follows the first arrow, trimmed and cut to 99 characters. A name without an arrow
// comes back as it is, neither trimmed nor cut.
std::string TextAfterArrow(const std::string& name) {
  const auto arrow = name.find('>');
  if (arrow == std::string::npos) return name;
  return TrimBlanks(name.substr(arrow + 1)).substr(0, 99);
}

bool FindNearestAtlasPlace(double longitude, double latitude, const std::string& county, const std::string& country,
                           std::int16_t& first_code, std::int16_t& second_code, std::string& place_name,
                           std::string& place_country) {
  atlas::Atlas& a = atlas::TheAtlas();
  if (!a.IsOpen()) return false;
  bool found = false;
  int from = 0;
  int to = a.CountryCount() - 1;
  if (!TrimBlanks(country).empty()) {
    const int r = a.SetCountryByName(TrimBlanks(country));
    // A known country narrows the walk to itself; an unknown name leaves the full range, so the
    // search still finds a place somewhere.
    if (r >= 0) from = to = r;
  }
  double best = 99999;
  for (int c = from; c <= to; ++c) {
    // Selecting a country changes the shared atlas: the city calls below refer to it. It isn't
    // restored, so afterwards the atlas stands at the last country selected, not necessarily the
    // one of the place found.
    if (!a.SetCountryByIndex(c)) continue;
    const std::string country_name = a.CountryAt(c);
    for (int k = 0; k < a.CityCount(); ++k) {
      atlas::PlaceFields f;
      a.DataFields(k, f);
      if (!county.empty() && CompareTextNoCase(StripLigatures(a.CountyName(f[0] % 1000)), county) != 0) continue;
      const double d = SphericalDistance(longitude, latitude, f[2] / 3600.0, f[1] / 3600.0);
      // Of two equally near places the first one met is kept. If nothing qualifies, the output
      // arguments keep the caller's values.
      if (d < best) {
        best = d;
        first_code = static_cast<std::int16_t>(f[4]);
        second_code = static_cast<std::int16_t>(f[3]);
        place_name = TextAfterArrow(StripLigatures(a.CityAt(k)));
        place_country = country_name;
        found = true;
      }
    }
  }
  return found;
}

bool IllinoisRecordedStandardTime(const std::string& region, const DateTimeRecord& moment, float zone_hours) {
  std::string name = AsciiUpper(TrimBlanks(region));
  if (name != "ILLINOIS" && name != "IL") return false;
  if (moment.Year < 1916) return false;
  // The span runs from January 1916 to the end of June 1959: 30 June 1959 still counts, 1 July
  // does not.
  if (moment.Year > 1959 || (moment.Year == 1959 && moment.Month >= 7)) return false;
  // Daylight time's 5.0 lies below the 5.99 limit, while 6.0 does not; the margin keeps a slightly
  // inexact 6 from being read as daylight time.
  return zone_hours < 6.0f - 0.01f;  // Central Standard Time is six hours west
}

void WarnIfIllinoisStandardTime(const std::string& region, const DateTimeRecord& moment, float zone_hours) {
  if (IllinoisRecordedStandardTime(region, moment, zone_hours)) ShowIllinoisWarning();
}

void ShowIllinoisWarning() {
  // The switch is tested here rather than in WarnIfIllinoisStandardTime, so it also holds for code
  // that calls this directly.
  if (!AtlasBinding().IllinoisWarning) return;
  ShowMessage(
      "At this time, Illinois law said to record birth times in Standard time, even though Daylight Savings time "
      "was in effect.\r\n\r\nIf you wish to enter a recorded birth time instead of a clock time, then you should "
      "manually set the timezone to CST (+6:00).",
      kMbOk | kMbIconExclamation, "Halcyra");
}

}  // namespace hy
