/*
 * Reads the solar and lunar eclipse files, finds records by moment and turns them into texts.
 * Searches go through WalkTowards, which jumps by the average spacing of the records and then
 * steps one at a time; FindNear and FindEclipseInRange build on it and open the file anew on each
 * call. A record's moment is either its tabulated minute or the exact new or full moon, as the
 * program-wide switch EclipsePhaseTimes says, so changing the switch affects searches as well as
 * texts. Descriptions work from a record already read and do not touch the files.
 */
#include "halcyra/search/eclipse_files.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <type_traits>
#include <utility>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/resource_strings.h"
#include "platform/folders.h"
#include "platform/record_io.h"

namespace hy {

namespace {

constexpr int kTextBase = 1300;
// Larger than any distance in days that can occur, so the first record read is always an
// improvement.
constexpr double kNoBest = 99999999999.0;

std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

std::string Text(int id) { return GetResString(kTextBase, id); }

std::string General(double value) { return GeneralNumberText(value); }

int RecordSize(int kind) { return kind == kSolarEclipseKind ? kSolarEclipseRecordSize : kLunarEclipseRecordSize; }

// The exact new (solar) or full (lunar) moon near a tabulated maximum, in UT.
// Each tabulated eclipse's exact phase is searched once while the program runs (it depends on the
// ephemeris alone): a dynamic report asks for the eclipses near every step, and its walks through
// the files meet the same few records at each (a year of transits spent half its time searching
// them again).
double PhaseMoment(double jd, double target) {
  // Each thread has its own map, so no locking is needed. Doubles serve as keys because the same
  // record always yields the same bits.
  thread_local std::map<std::pair<double, double>, double> found_before;
  const std::pair key(jd, target);
  if (const auto known = found_before.find(key); known != found_before.end()) return known->second;
  double found = 0, moon = 0, sun = 0;
  // The search is given a moment 0.1 day (2.4 hours) before the maximum, since the exact phase may
  // come slightly earlier. When it fails, the tabulated moment is returned and not remembered.
  if (!FindLunarPhase(jd - 0.1, 0, 0, -1, target, false, 0, 0, false, found, moon, sun)) return jd;
  // The search works in dynamical time; taking off Delta T gives UT.
  return found_before[key] = found - GetDeltaT(found);
}

double TabulatedJD(std::int32_t day, int hour, int minute) {
  // The stored day begins at midnight, hence the half day. Day 2451544 at 12:00 gives
  // 2451545.00001, the small excess keeping a later truncation from falling into the minute
  // before.
  return day + 0.50001 + hour / 24.0 + minute / 1440.0;
}

}  // namespace

EclipseFile::EclipseFile(int kind) : kind_(kind) {
  const std::string path = EclipseFilePath(kind);
  in_.open(path, std::ios::binary);
  if (!in_) {
    // The set lasts as long as the program, so a missing file is reported once per path although
    // searches keep trying to open it.
    static std::set<std::string> reported;
    if (reported.insert(path).second) {
      ShowMessage("The eclipse file \"" + path + "\" cannot be opened.\nEclipses cannot be found until it is "
                  "restored (rebuilding the program makes it again).",
                  kMbIconExclamation, "File Open Error");
    }
    return;
  }
  std::string bytes(kEclipseHeaderSize, '\0');
  if (!in_.read(bytes.data(), kEclipseHeaderSize) || !DecodeEclipseHeader(bytes, header_)) {
    // A header that is too short or does not decode closes the stream again, and no size is taken.
    in_.close();
    return;
  }
  in_.seekg(0, std::ios::end);
  size_ = static_cast<std::int64_t>(in_.tellg());
}

std::int32_t EclipseFile::Records() const {
  // The header fills one record length, so a file of 11 lengths holds 10 records. The count comes
  // from the real size, not from the header, and an incomplete record at the end is left out.
  const std::int64_t n = size_ / RecordSize(kind_) - 1;
  return n > 0 ? static_cast<std::int32_t>(n) : 0;
}

bool EclipseFile::Read(std::int32_t n, SolarEclipseRecord& solar, LunarEclipseRecord& lunar) {
  if (!ok() || n < 1 || n > Records()) return false;
  const int size = RecordSize(kind_);
  std::string bytes(size, '\0');
  // Error flags left by an earlier short read would make the next seek and read fail.
  in_.clear();
  // Record numbers start at 1, so record n lies n lengths from the start, just behind the header
  // for n = 1.
  in_.seekg(static_cast<std::int64_t>(size) * n);
  if (!in_.read(bytes.data(), size)) return false;
  // Only the record of the file's own kind is filled; the other argument stays as it was.
  return kind_ == kSolarEclipseKind ? DecodeSolarEclipseRecord(bytes, solar) : DecodeLunarEclipseRecord(bytes, lunar);
}

double EclipseFile::ReadJD(std::int32_t n, SolarEclipseRecord& solar, LunarEclipseRecord& lunar, bool& ok) {
  ok = Read(n, solar, lunar);
  return ok ? EclipseRecordJD(kind_, solar, lunar) : 0;
}

namespace {

// The interpolating walk towards `target`: the record nearest to it (number and distance
// target - JD). Steps that would leave the file stop at its first or last record. `visit` sees
// every record that brought the walk closer.
template <typename Visit>
bool WalkTowards(EclipseFile& file, int kind, double target, std::int32_t& best_number, double& best_distance,
                 Visit visit) {
  const EclipseFileHeader& h = file.header();
  const std::int32_t count = file.Records();
  if (count < 1) return false;
  // The average number of days between records. If the header gives no count, it is 0 and the walk
  // goes by single steps.
  const double avg = h.RecordCount > 0 ? (static_cast<double>(h.LastDay) - h.FirstDay) / h.RecordCount : 0.0;
  double d = target - h.FirstDay;
  double b = kNoBest;
  std::int64_t i = 1;
  best_number = 0;
  SolarEclipseRecord solar;
  LunarEclipseRecord lunar;
  for (;;) {
    std::int64_t s;
    if (avg > 0 && 2 * avg <= std::fabs(d)) {
      // With an average of 150 days and a target 3100 days past the first, the jump is 20 records,
      // from 1 to 21. Limiting the quotient before the cast keeps a far-off target within the
      // integer range.
      const double q = std::floor(d / avg);
      s = q > count ? count : (q < -count ? -count : static_cast<std::int64_t>(q));
    } else {
      // Within two average spacings a jump could overshoot, so the walk goes on one record at a
      // time.
      s = d > 0 ? 1 : -1;
    }
    i += s;
    if (i < 1) i = 1;
    if (i > count) i = count;
    bool ok = false;
    const double jd = file.ReadJD(static_cast<std::int32_t>(i), solar, lunar, ok);
    if (!ok) return false;
    d = target - jd;
    // Each accepted record must be strictly closer, so the walk ends. At either end of the file
    // the same record is read again, and its equal distance stops it there.
    if (std::fabs(b) <= std::fabs(d)) break;
    b = d;
    best_number = static_cast<std::int32_t>(i);
    visit(jd, kind);
  }
  best_distance = b;
  return best_number > 0;
}

template <typename Record>
void FindNear(int kind, double target, double& found_jd, Record& record, std::int32_t& number, bool& failed,
              bool before) {
  failed = true;
  EclipseFile file(kind);
  if (!file.ok()) return;
  std::int32_t k = 0;
  double b = 0;
  if (!WalkTowards(file, kind, target, k, b, [](double, int) {})) return;
  // The distance is target minus record, so a negative one means the nearest record is later. For
  // target 1000 and a record at 1003 it is -3, and a search backwards takes the record before. An
  // exact hit counts in both directions.
  if (before && b < 0) --k;
  if (!before && b > 0) ++k;
  SolarEclipseRecord solar;
  LunarEclipseRecord lunar;
  bool ok = false;
  // The step may have led to 0 or past the last record; the read then fails and the caller's
  // values stay untouched.
  const double jd = file.ReadJD(k, solar, lunar, ok);
  if (!ok) return;
  if constexpr (std::is_same_v<Record, SolarEclipseRecord>) {
    record = solar;
  } else {
    record = lunar;
  }
  found_jd = jd;
  number = k;
  failed = false;
}

int SarosSeriesOf(std::int16_t times_ten) { return times_ten / 10; }

}  // namespace

// --- Where the files are ---

bool& EclipsePhaseTimes() {
  // On by default. It decides which moment stands for a record, the suffix of the type text and
  // whether seconds are shown.
  static bool value = true;
  return value;
}

void SetEclipseFolderOverride(const std::string& folder) { FolderOverride() = folder; }

std::string EclipseFilePath(int kind) {
  const std::string name = kind == kSolarEclipseKind ? kSolarEclipseFileName : kLunarEclipseFileName;
  // A folder set by override wins without a check that the file exists there.
  if (!FolderOverride().empty()) return MatchFileNameNoCase(JoinFolderPath(FolderOverride(), name));
  const std::string shipped = MatchFileNameNoCase(FolderPath(kFolderProgram) + name);
#ifdef HY_BUILT_ECLIPSE_DIR
  // The build folder is used only when the program folder lacks the file. It is joined without a
  // separator, so the macro must end in one.
  if (!FileExists(shipped) && FileExists(std::string(HY_BUILT_ECLIPSE_DIR) + name))
    return std::string(HY_BUILT_ECLIPSE_DIR) + name;
#endif
  return shipped;
}

// --- Julian dates ---

double SolarEclipseRecordJD(const SolarEclipseRecord& r) {
  const double jd = TabulatedJD(r.Day, r.Hour, r.Minute);
  // The target is the Moon's distance from the Sun in degrees: 0 for the new moon here, 180 for
  // the full moon of a lunar eclipse.
  return EclipsePhaseTimes() ? PhaseMoment(jd, 0.0) : jd;
}

double LunarEclipseRecordJD(const LunarEclipseRecord& r) {
  const double jd = TabulatedJD(r.Day, r.Hour, r.Minute);
  return EclipsePhaseTimes() ? PhaseMoment(jd, 180.0) : jd;
}

double EclipseRecordJD(int kind, const SolarEclipseRecord& solar, const LunarEclipseRecord& lunar) {
  if (kind == kSolarEclipseKind) return SolarEclipseRecordJD(solar);
  if (kind == kLunarEclipseKind) return LunarEclipseRecordJD(lunar);
  return 0;
}

// --- Reading ---

void ReadSolarEclipseRecord(std::int32_t n, SolarEclipseRecord& record, bool& failed) {
  failed = true;
  EclipseFile file(kSolarEclipseKind);
  LunarEclipseRecord unused;
  if (file.ok() && file.Read(n, record, unused)) failed = false;
}

void ReadLunarEclipseRecord(std::int32_t n, LunarEclipseRecord& record, bool& failed) {
  failed = true;
  EclipseFile file(kLunarEclipseKind);
  SolarEclipseRecord unused;
  if (file.ok() && file.Read(n, unused, record)) failed = false;
}

void ReadEclipseRecord(std::int32_t n, int kind, SolarEclipseRecord& solar, LunarEclipseRecord& lunar, bool& failed) {
  // For a kind that is neither of the two nothing is changed, `failed` included, so the caller
  // should set it beforehand.
  if (kind == kSolarEclipseKind) ReadSolarEclipseRecord(n, solar, failed);
  if (kind == kLunarEclipseKind) ReadLunarEclipseRecord(n, lunar, failed);
}

void FindSolarEclipseNear(double target, double& found_jd, SolarEclipseRecord& record, std::int32_t& number,
                          bool& failed, bool before) {
  FindNear(kSolarEclipseKind, target, found_jd, record, number, failed, before);
}

void FindLunarEclipseNear(double target, double& found_jd, LunarEclipseRecord& record, std::int32_t& number,
                          bool& failed, bool before) {
  FindNear(kLunarEclipseKind, target, found_jd, record, number, failed, before);
}

void FindNearestEclipse(double target, double& found_jd, std::int32_t& kind, SolarEclipseRecord& solar,
                        LunarEclipseRecord& lunar, std::int32_t& number, bool& failed, bool before) {
  failed = true;
  double solar_jd = 0, lunar_jd = 0;
  std::int32_t solar_number = 0, lunar_number = 0;
  bool solar_failed = true, lunar_failed = true;
  FindSolarEclipseNear(target, solar_jd, solar, solar_number, solar_failed, before);
  FindLunarEclipseNear(target, lunar_jd, lunar, lunar_number, lunar_failed, before);
  if (solar_failed && lunar_failed) return;
  bool take_solar;
  if (solar_failed || lunar_failed) {
    // With a result from one file only, that one is taken, whatever its distance.
    take_solar = !solar_failed;
  } else {
    // Looking back, the later of the two is nearer; looking ahead, the earlier. For target 100
    // with solar 90 and lunar 75, the backward search takes the solar one. Both records may have
    // been filled, but only the one named by `kind` belongs to the result.
    take_solar = before ? solar_jd >= lunar_jd : solar_jd < lunar_jd;
  }
  failed = false;
  kind = take_solar ? kSolarEclipseKind : kLunarEclipseKind;
  found_jd = take_solar ? solar_jd : lunar_jd;
  number = take_solar ? solar_number : lunar_number;
}

void FindEclipseInRange(double start, double end, bool& found, int& kind, double& found_jd) {
  found = false;
  const double middle = (start + end) / 2;
  for (int file_kind : {kSolarEclipseKind, kLunarEclipseKind}) {
    EclipseFile file(file_kind);
    // A file that cannot be used ends the search, keeping what the solar file may already have
    // given.
    if (!file.ok()) return;
    std::int32_t k = 0;
    double b = 0;
    // The visitor sees records ever closer to the middle, so the last one inside the range is the
    // closest visited. Lunar eclipses come second, and a hit there replaces a solar one.
    WalkTowards(file, file_kind, middle, k, b, [&](double jd, int visited_kind) {
      if (start <= jd && jd <= end) {
        found = true;
        kind = visited_kind;
        found_jd = jd;
      }
    });
  }
}

bool IsEclipseNearDate(double jd, int kind) {
  double found = 0;
  std::int32_t number = 0;
  bool failed = true;
  if (kind == kSolarEclipseKind) {
    SolarEclipseRecord record;
    // Starting a day early and looking ahead covers both sides: for jd 100 the search begins at 99
    // and a maximum up to 101 is accepted. Eclipses of one kind are at least a lunation apart, so
    // the first found is the only candidate.
    FindSolarEclipseNear(jd - 1.0, found, record, number, failed, false);
  } else if (kind == kLunarEclipseKind) {
    LunarEclipseRecord record;
    FindLunarEclipseNear(jd - 1.0, found, record, number, failed, false);
  }
  // Any other kind leaves `failed` set, which gives false.
  return !failed && std::fabs(found - jd) <= 1.0;
}

// --- Texts ---

std::string SolarEclipseTypeText(int type_code, std::string& suffix, bool type_first) {
  // The suffix tells the reader that the time shown is that of the exact phase, not the tabulated
  // maximum.
  suffix = EclipsePhaseTimes() ? " (NM)" : "";
  // The type names follow the base word in the resources: codes 0 to 3 map to texts 2 to 5. An
  // unknown code gives an empty name.
  const std::string type = type_code >= 0 && type_code <= 3 ? Text(2 + type_code) : "";
  return type_first ? type + " " + Text(1) : Text(1) + " " + type;
}

std::string LunarEclipseTypeText(int type_code, std::string& suffix, bool lunar_first) {
  suffix = EclipsePhaseTimes() ? " (FM)" : "";
  // Lunar codes 0 to 2 map to texts 7 to 9.
  const std::string type = type_code >= 0 && type_code <= 2 ? Text(7 + type_code) : "";
  return lunar_first ? Text(6) + " " + type : type + " " + Text(6);
}

void EclipseDateTimeText(double jd, std::string& date_text, std::string& time_text) {
  double day = 0;
  int month = 0, year = 0;
  JulianDayToDate(jd, day, month, year, false);
  // The day comes back with its time as a fraction: 14.75 means the 14th at 18:00.
  const int whole_day = static_cast<int>(std::floor(day));
  date_text = FormatDate(whole_day, month, year, 0, false);
  // The day's fraction as hours, minutes and seconds, each truncated.
  double hours = (day - whole_day) * 24.0;
  int h = static_cast<int>(hours);
  double minutes = (hours - h) * 60.0;
  int m = static_cast<int>(minutes);
  int s = static_cast<int>((minutes - m) * 60.0);
  if (!EclipsePhaseTimes()) {
    // The tabulated time carries an extra 0.86 s so that truncation keeps its minute.
    s = 0;
  }
  time_text = FormatTime(h, m, s, false, false, false);
}

double EclipsePosition(double jd, int point) {
  int slot = AllocTempChartSlot();
  ChartSlot& t = ChartTable(slot);
  t.Record.Coordinates = 1;
  t.Record.Zodiac = static_cast<std::uint8_t>(CalcOptions().Ayanamsa);
  // Delta T is in days and is divided by the 36525 days of a Julian century, which turns the UT
  // moment into dynamical time.
  const double T = JulianCenturies1900(jd) + GetDeltaT(jd) / 36525.0;
  double offset = 0;
  ChartZodiacOffset(&t, T, offset);
  CalcPlanetPositions(t, point, point, T, offset);
  // The longitude is copied out before the slot is freed, because `t` refers into that slot.
  const double longitude = t.Longitude[point];
  FreeTempChartSlot(slot);
  return longitude;
}

std::string GeneralNumberText(double value) {
  char buffer[32];
  // Seven significant digits hide the noise of a float widened to double: 0.9723 stored as a float
  // prints as 0.9723, not 0.9722999.
  std::snprintf(buffer, sizeof buffer, "%.7g", value);
  return buffer;
}

std::string SarosSeriesText(int series) {
  static const struct {
    int jansky;
    int members[4];
  } kTable[] = {
      {1, {145, 150}},           {2, {117, 122, 155}},      {3, {127, 132}},  {4, {137, 142}},
      {5, {114, 147, 152}},      {6, {119, 124}},           {7, {129, 134}},  {8, {139, 144}},
      {9, {111, 116, 149, 154}}, {10, {121, 126}},          {11, {131, 136}}, {12, {108, 141, 146}},
      {13, {118, 151, 156}},     {14, {123, 128}},          {15, {133, 138}}, {16, {143, 148}},
      {17, {115, 120, 153}},     {18, {125, 130}},          {19, {135, 140}},
  };
  for (const auto& row : kTable) {
    for (int member : row.members) {
      // Rows with fewer than four members are padded with zeros, so a series of 0 must not match
      // the padding.
      if (member != 0 && member == series)
        return std::to_string(row.jansky) + " " + (series % 2 != 0 ? Text(38) : Text(37));
    }
  }
  return "-";
}

std::string SolarEclipseDescription(const SolarEclipseRecord& r, bool one_line) {
  std::string suffix;
  const std::string type = SolarEclipseTypeText(r.TypeCode, suffix, false);
  std::string text = type + " " + Text(10) + suffix;
  // The short form returns before the phase search and the position calculation, which only the
  // full text needs.
  if (one_line) return text;
  const double jd = SolarEclipseRecordJD(r);
  std::string date, time;
  EclipseDateTimeText(jd, date, time);
  const int saros = SarosSeriesOf(r.SarosTimesTen);
  char duration[32];
  // The duration is stored in seconds and shown as decimal minutes, so 150 seconds appear as 2.50,
  // not as 2:30.
  std::snprintf(duration, sizeof duration, "%.2f", r.Duration / 60.0);
  text += "\r\n" + date + " " + time + " (UT)";
  text += "\r\n" + Text(33) + ": " + FormatZodiacPos(EclipsePosition(jd, 3));
  text += "\r\n" + Text(34) + ": " + std::to_string(saros);
  text += "\r\n" + Text(36) + ": " + SarosSeriesText(saros);
  text += "\r\n" + Text(35) + ": " + General(r.Gamma);
  text += "\r\n" + Text(27) + ": " + General(r.Magnitude);
  text += "\r\n" + Text(28) + ": " + duration;
  return text;
}

std::string LunarEclipseDescription(const LunarEclipseRecord& r, bool one_line) {
  std::string suffix;
  const std::string type = LunarEclipseTypeText(r.TypeCode, suffix, false);
  std::string text = type + " " + Text(10) + suffix;
  if (one_line) return text;
  // The same moment serves the date, the time and the zodiac position, so the three agree with
  // each other.
  const double jd = LunarEclipseRecordJD(r);
  std::string date, time;
  EclipseDateTimeText(jd, date, time);
  text += "\r\n" + date + " " + time + " (UT)";
  text += "\r\n" + Text(33) + ": " + FormatZodiacPos(EclipsePosition(jd, 1));
  text += "\r\n" + Text(34) + ": " + std::to_string(SarosSeriesOf(r.SarosTimesTen));
  text += "\r\n" + Text(35) + ": " + General(r.Gamma);
  text += "\r\n" + Text(29) + ": " + General(r.UmbralMagnitude);
  text += "\r\n" + Text(30) + ": " + General(r.PenumbralMagnitude);
  // Both half durations are shown as stored, in whole minutes.
  text += "\r\n" + Text(31) + ": " + std::to_string(r.SemiDurationTotal);
  text += "\r\n" + Text(32) + ": " + std::to_string(r.SemiDurationPartial);
  return text;
}

std::string EclipseDescription(int kind, const SolarEclipseRecord& solar, const LunarEclipseRecord& lunar,
                               bool one_line) {
  if (kind == kSolarEclipseKind) return SolarEclipseDescription(solar, one_line);
  if (kind == kLunarEclipseKind) return LunarEclipseDescription(lunar, one_line);
  // An unknown kind gives an empty text rather than an error.
  return "";
}

}  // namespace hy
