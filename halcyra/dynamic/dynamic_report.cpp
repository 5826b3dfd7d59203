/*
 * Keeps the request, selection and report state of the dynamic reports and sets up the values a
 * run calculates with. A request is loaded from or stored to a fixed byte layout, read through
 * DynamicRequestClass, and partly copied into the current selection, which the calculation
 * settings then consult. The report takes its period from the request, collects events in the
 * order they are stored, and shows them through a separate list of lines holding 1-based event
 * numbers. Requests, reports, selection and run list are function-local statics, so callers share
 * the same objects. A period must be set before the time zone is applied, because setting it
 * resets the offset.
 */
#include "halcyra/dynamic/dynamic_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/date_parse.h"

namespace hy {

// ---- Requests ----------------------------------------------------------------------------------

DynamicRequestRecord& DynamicRequest(int kind) {
  // An out-of-range kind falls back to record 0 here, whereas DynamicRequestClass::Rec answers it
  // with null.
  static DynamicRequestRecord records[3];
  return records[kind < 0 || kind > 2 ? 0 : kind];
}

namespace {
// Writes exactly `width` bytes: longer text is cut and shorter text is padded with blanks, so the
// fields after it keep their offsets.
void PutText(std::vector<std::uint8_t>& out, const std::string& s, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out.push_back(i < s.size() ? static_cast<std::uint8_t>(s[i]) : ' ');
}
// Appends the value's bytes in the machine's own order, so the little-endian stored form relies on
// a little-endian host. The width is that of T; where T is deduced from a record field, changing
// that field's type changes the layout.
template <typename T>
void PutNum(std::vector<std::uint8_t>& out, T v) {
  std::uint8_t b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.insert(out.end(), b, b + sizeof(T));
}
// Advances `p` past the whole field whatever the text length. Trailing blanks and NULs are dropped
// as padding, so blanks that ended the original text do not survive a round trip. The caller must
// have checked that `width` bytes remain.
std::string GetText(const std::uint8_t*& p, std::size_t width) {
  std::string s(reinterpret_cast<const char*>(p), width);
  p += width;
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}
// Copies through memcpy because the fields are packed and may be unaligned: Period, for instance,
// starts at byte 7, after the two-byte year and five single bytes.
template <typename T>
T GetNum(const std::uint8_t*& p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  p += sizeof(T);
  return v;
}
}  // namespace

// The order and widths here must match LoadDynamicRequest step by step, and the total must stay
// kDynamicRequestStoredSize. The eight file names take 640 of the 794 bytes, the sixteen flags 32.
std::vector<std::uint8_t> StoreDynamicRequest(const DynamicRequestRecord& r) {
  std::vector<std::uint8_t> out;
  PutNum<std::int16_t>(out, r.StartDate.Year);
  out.push_back(r.StartDate.Month);
  out.push_back(r.StartDate.Day);
  out.push_back(r.StartDate.Hour);
  out.push_back(r.StartDate.Minute);
  out.push_back(r.StartDate.Second);
  PutNum(out, r.Period);
  out.push_back(r.OptDMY);
  PutText(out, r.Placename, 20);
  PutText(out, r.Country, 20);
  PutNum(out, r.Longi);
  PutNum(out, r.Lati);
  PutNum(out, r.TimeZone);
  PutText(out, r.TimeZoneMnemonic, 5);
  for (const auto& s : r.SelectionFiles) PutText(out, s, 80);
  for (auto f : r.EventFlags) PutNum(out, f);
  out.push_back(r.ProgMethod);
  out.push_back(r.DirnMethod);
  PutText(out, r.SettingsDesc, 40);
  out.push_back(r.EntryOptions);
  PutNum(out, r.GlyphsOn);
  PutNum(out, r.ColorsOn);
  PutNum(out, r.BoldOn);
  PutNum(out, r.SortIndex);
  PutNum(out, r.ModAng);
  return out;
}

bool LoadDynamicRequest(const std::vector<std::uint8_t>& bytes, DynamicRequestRecord& r) {
  // This one check covers every read below, since none of them tests for the end. Longer input is
  // accepted and its surplus ignored.
  if (bytes.size() < kDynamicRequestStoredSize) return false;
  // Fields are read into a local record and assigned at the end, so a refused input leaves `r` as
  // it was.
  DynamicRequestRecord x;
  const std::uint8_t* p = bytes.data();
  x.StartDate.Year = GetNum<std::int16_t>(p);
  x.StartDate.Month = *p++;
  x.StartDate.Day = *p++;
  x.StartDate.Hour = *p++;
  x.StartDate.Minute = *p++;
  x.StartDate.Second = *p++;
  x.Period = GetNum<std::int16_t>(p);
  x.OptDMY = *p++;
  x.Placename = GetText(p, 20);
  x.Country = GetText(p, 20);
  x.Longi = GetNum<float>(p);
  x.Lati = GetNum<float>(p);
  x.TimeZone = GetNum<float>(p);
  x.TimeZoneMnemonic = GetText(p, 5);
  for (auto& s : x.SelectionFiles) s = GetText(p, 80);
  for (auto& f : x.EventFlags) f = GetNum<std::int16_t>(p);
  x.ProgMethod = *p++;
  x.DirnMethod = *p++;
  x.SettingsDesc = GetText(p, 40);
  x.EntryOptions = *p++;
  x.GlyphsOn = GetNum<std::int16_t>(p);
  x.ColorsOn = GetNum<std::int16_t>(p);
  x.BoldOn = GetNum<std::int16_t>(p);
  x.SortIndex = GetNum<std::int16_t>(p);
  x.ModAng = GetNum<float>(p);
  r = x;
  return true;
}

// Takes apart a packed byte such as OptDMY: 18 gives low 2 and high 1, which is the natal flag
// with the unit years.
void SplitNibbles(std::uint8_t value, std::uint8_t& low, std::uint8_t& high) {
  low = value % 16;
  high = value / 16;
}

// Inverse of SplitNibbles for parts in 0..15: low 2 and high 1 give 18. The range test is made on
// the joined value, before it is narrowed to a byte.
std::uint8_t JoinNibbles(int low, int high) {
  int v = high * 16 + low;
  if (v > 255 || v < 0) throw std::overflow_error("Overflow");
  return static_cast<std::uint8_t>(v);
}

// Null for a type outside 0..2. The accessors below test for it and return zero, false, null or
// empty values instead of reading another kind's record.
const DynamicRequestRecord* DynamicRequestClass::Rec() const {
  if (DynamicRequestType < 0 || DynamicRequestType > 2) return nullptr;
  return &DynamicRequest(static_cast<int>(DynamicRequestType));
}
DynamicReportClass* DynamicRequestClass::DRC() const {
  return Rec() ? &DynamicReport(static_cast<int>(DynamicRequestType)) : nullptr;
}
int DynamicRequestClass::StartYear() const { return Rec() ? Rec()->StartDate.Year : 0; }
int DynamicRequestClass::StartMonth() const { return Rec() ? Rec()->StartDate.Month : 0; }
int DynamicRequestClass::StartDay() const { return Rec() ? Rec()->StartDate.Day : 0; }
int DynamicRequestClass::Period() const { return Rec() ? Rec()->Period : 0; }
int DynamicRequestClass::OptDMY() const { return Rec() ? Rec()->OptDMY : 0; }
float DynamicRequestClass::TimeZone() const { return Rec() ? Rec()->TimeZone : 0.0f; }
std::string DynamicRequestClass::TimeZoneMnemonic() const {
  if (!Rec()) return {};
  std::string s = Rec()->TimeZoneMnemonic;
  // For text made only of blanks find_first_not_of returns npos, and erasing npos characters from
  // 0 empties the string.
  s.erase(0, s.find_first_not_of(' '));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
// True for every EntryOptions value from 4 up: 3 gives false, 4 gives true.
bool DynamicRequestClass::AutoDST() const { return Rec() && Rec()->EntryOptions > 3; }
float DynamicRequestClass::ModAng() const { return Rec() ? Rec()->ModAng : 0.0f; }
DynamicRequestPlace DynamicRequestClass::GetPlace() const {
  DynamicRequestPlace place;
  if (!Rec()) return place;
  auto trim = [](std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  place.Placename = trim(Rec()->Placename);
  place.Country = trim(Rec()->Country);
  place.Longi = Rec()->Longi;
  place.Lati = Rec()->Lati;
  return place;
}
std::string DynamicRequestClass::SettingsDesc() const {
  if (!Rec()) return {};
  std::string s = Rec()->SettingsDesc;
  // GetText strips NULs only at the end, so one inside the text can still be here. The text is cut
  // at the first NUL before trimming, so that blanks in front of it are removed too.
  auto z = s.find('\0');
  if (z != std::string::npos) s.resize(z);
  s.erase(0, s.find_first_not_of(' '));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

DynamicSelection& CurrentDynamicSelection() {
  static DynamicSelection selection;
  return selection;
}

// Copies only the files, flags and two methods; dates, place and display options stay in the
// request. Later changes to the request do not reach the selection until this is called again.
void ApplyDynamicRequest(const DynamicRequestRecord& r) {
  DynamicSelection& s = CurrentDynamicSelection();
  s.SelectionFiles = r.SelectionFiles;
  s.EventFlags = r.EventFlags;
  s.ProgMethod = r.ProgMethod;
  s.DirnMethod = r.DirnMethod;
}

// ---- Run list ----------------------------------------------------------------------------------

std::vector<DynamicRunSettings>& DynamicRunList() {
  // Starts with one element because runs are numbered from 1 and DynamicRunCount subtracts the
  // placeholder. Emptying the list completely would make that count -1.
  static std::vector<DynamicRunSettings> list(1);
  return list;
}

void CheckMergedReportCharts(bool& positions_differ, bool& radix_differ) {
  positions_differ = radix_differ = false;
  auto& list = DynamicRunList();
  // A run whose radix and positions charts differ sets both flags at once.
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (list[i].RadixDynChartID != list[i].RadixPosChartID) {
      positions_differ = radix_differ = true;
      break;
    }
  }
  // Comparing neighbours is enough: if no adjacent pair differs, all runs have the same radix.
  // Radix ids 5, 5, 7 are caught at the third run. It starts at 2 because run 1 has no real
  // predecessor.
  for (std::size_t i = 2; i < list.size(); ++i) {
    if (list[i].RadixDynChartID != list[i - 1].RadixDynChartID) {
      radix_differ = true;
      break;
    }
  }
}

void CopyDynamicSettingsList(std::vector<DynamicRunSettings>& destination) { destination = DynamicRunList(); }

// ---- Report table ------------------------------------------------------------------------------

DynamicReportClass& DynamicReport(int kind) {
  static DynamicReportClass reports[3];
  return reports[kind < 0 || kind > 2 ? 0 : kind];
}
long& DynamicRunMode() { static long mode = 0; return mode; }
bool& DynamicSearchFailed() { static bool flag = false; return flag; }
bool& DynamicRunActive() { static bool flag = false; return flag; }
bool& DynamicRunStopped() { static bool flag = false; return flag; }
std::string& DynamicHeaderText() { static std::string text; return text; }
std::string& DynamicBriefHeaderText() { static std::string text; return text; }

// Grades indexed by chart point number, used by ComputeEventWeight; numbers absent from the table
// keep grade 0. The array is returned by reference, so a change affects the weights of events
// stored afterwards.
std::array<int, 101>& EventPointGrade() {
  static std::array<int, 101> grades = [] {
    std::array<int, 101> g{};
    const int table[][2] = {{22, 1},   {23, 2},   {24, 3},   {25, 4},   {26, 5},    {1, 10},    {3, 11},
                            {2, 12},   {4, 13},   {7, 14},   {6, 15},   {5, 16},    {13, 101},  {14, 102},
                            {15, 103}, {16, 104}, {17, 105}, {18, 106}, {19, 107},  {8, 1011},  {20, 1015},
                            {21, 1016}, {9, 1020}, {10, 1030}, {11, 1040}, {12, 1050}};
    for (const auto& e : table) g[static_cast<std::size_t>(e[0])] = e[1];
    return g;
  }();
  return grades;
}

// A positions id of 0 is replaced by the radix id in the caller's variable as well. The first slot
// holding an id wins; an id that is not found leaves slot 0, and for the radix also chart type 0.
void DynamicReportClass::SetCharts(int radix_id, int& pos_id) {
  if (pos_id == 0) pos_id = radix_id;
  radix_id_ = radix_id;
  pos_id_ = pos_id;
  radix_slot_ = 0;
  pos_slot_ = 0;
  for (int s = 1; s <= kLastListSlot; ++s) {
    if (ChartTable(s).ChartId == radix_id && radix_slot_ == 0) radix_slot_ = s;
    if (ChartTable(s).ChartId == pos_id && pos_slot_ == 0) pos_slot_ = s;
  }
  rad_type_ = radix_slot_ ? ChartTable(radix_slot_).Record.ChartType : 0;
}

// Takes the slots as given, without searching the list, so `radix_slot` must already be usable
// with ChartTable.
void DynamicReportClass::SetChartSlots(int radix_slot, int radix_id, int pos_slot, int pos_id) {
  radix_slot_ = radix_slot;
  radix_id_ = radix_id;
  pos_slot_ = pos_slot;
  pos_id_ = pos_id;
  rad_type_ = ChartTable(radix_slot).Record.ChartType;
}

std::string DynamicDateText(int day, int month, int year) { return FormatDate(day, month, year, 0, false); }

std::string DynamicDateOfJd(double jd) {
  double day = 0;
  int month = 0, year = 0;
  JulianDayToDate(jd, day, month, year, false);
  // The cast drops the fraction of the day, so any time within a day gives that day's date.
  return DynamicDateText(static_cast<int>(day), month, year);
}

// Works out the end from the start and the unit, then derives the end date's text from the
// resulting Julian day. A refused period returns before any member is changed.
bool DynamicReportClass::SetDatesFromDynRequest(const DynamicRequestClass& request) {
  const int period = request.Period();
  if (period <= 0) return false;
  const int y = request.StartYear(), m = request.StartMonth(), d = request.StartDay();
  int ey = y, em = m, ed = d;
  double start = JulianDayAt0h(d, m, y);
  double end = start;
  switch (request.DMY()) {
    case 0:
      end = start + period;
      break;
    case 1: {
      // Counts months from zero so that division carries the years: November (11) plus 3 gives 13,
      // hence one year on and month 13 % 12 + 1 = 2, February.
      int months = m - 1 + period;
      ey = y + months / 12;
      em = months % 12 + 1;
      end = JulianDayAt0h(d, em, ey);
      break;
    }
    default:
      ey = y + period;
      end = JulianDayAt0h(d, m, ey);
      break;
  }
  double day_frac = 0;
  // Half a day is added to convert from noon of the end day, so a small rounding error cannot slip
  // to the day before. This also rewrites `em` and `ey`, so the text and end year come from the
  // computed day even if the start's day number does not exist in the target month.
  JulianDayToDate(end + 0.5, day_frac, em, ey, false);
  ed = static_cast<int>(day_frac);
  SetPeriod(start, end, ey);
  start_text_ = DynamicDateText(d, m, y);
  end_text_ = DynamicDateText(ed, em, ey);
  return true;
}

void DynamicReportClass::SetPeriod(double jd_start_local, double jd_end_local, int end_year) {
  jd_start_ = jd_start_local;
  jd_end_ = jd_end_local;
  end_year_ = end_year;
  offset_ = 0;
}

// Shifts both ends of the period, leaving its duration unchanged. Each call shifts again while
// `offset_` keeps only the latest value, so call it once after SetPeriod.
void DynamicReportClass::ApplyTimeZone(double offset_days) {
  offset_ = offset_days;
  const float hours = static_cast<float>(offset_days * 24.0);
  // With a fixed zone, a kept zone of other hours is replaced by an unnamed one; 0.25 days gives 6
  // hours. A zone whose hours already match keeps its name.
  if (!auto_dst_ && zone_.ZoneHours != hours) zone_ = ZoneRecord{hours, ""};
  jd_start_ += offset_days;
  jd_end_ += offset_days;
}

// Empties events, lines, used marks and points; the period, charts and zone stay set.
void DynamicReportClass::Clear() {
  events_.clear();
  lines_.clear();
  used_.clear();
  if (points_) points_->Clear();
}

void DynamicReportClass::StoreTransits(int point, int aspect, int second, const std::string& sym, double pos,
                                       bool retro, bool show_sign, double ra_pos, bool ra_retro, bool ra_show_sign,
                                       int house, int ra_house, double jd, int type) {
  if (TranEvents() > kMaxEvents) throw std::overflow_error("Overflow");
  DynamicEvent e;
  e.TranPoint = point;
  e.TrEventSym = sym.empty() ? ' ' : sym[0];
  e.TrAspect = aspect;
  e.TrRaPoint = second;
  e.TranPos = pos;
  e.TranRetro = retro;
  e.TranShowSign = show_sign;
  e.TrRaPos = ra_pos;
  e.TrRaRetro = ra_retro;
  e.RadixShowSign = ra_show_sign;
  e.TranHouse = house;
  e.TrRaHouse = ra_house;
  e.TrJulDay = jd;
  e.TrType = type;
  e.TrTime = WriteTime;
  e.TrDynRepSettingsID = DynamicRunCount();
  // Needs the points, symbol, aspect and type filled in above, and must run before the event is
  // copied into the table.
  ComputeEventWeight(e);
  events_.push_back(e);
  // The count after the append is the new event's 1-based number. The callback comes last, so it
  // can already read both the event and its line.
  lines_.push_back(TranEvents());
  if ((DynamicRunMode() == 0 || DynamicRunMode() == 1) && OnEventStored) OnEventStored(*this, TranEvents());
}

// Weight is the reciprocal of a sum led by the first point's grade, so for grades from 1 up a
// lower one weighs more. With the initial table the second grade is at most 1050, less than the
// 1100 between first grades: grades 1 and 0 give about 1/1101, grades 2 and 1050 about 1/1151, so
// the first point decides. Stations marked R or D and events without an aspect get 1.
void DynamicReportClass::ComputeEventWeight(DynamicEvent& e) {
  if (e.TrEventSym == 'R' || e.TrEventSym == 'D' || e.TrAspect <= 0) {
    e.TrWeight = 1.0f;
    return;
  }
  auto grade_of = [&](DynamicPoint* p) {
    if (!p || p->PType() != kDynChartPoint || p->P1() < 1 || p->P1() > 100) return 0;
    return EventPointGrade()[static_cast<std::size_t>(p->P1())];
  };
  int g1 = grade_of(PointSet().DynP(e.TranPoint));
  int g2 = 0;
  if (e.TrRaPoint > 0 && e.TrRaPoint < 100) {
    // For these event types the second number indexes the radix points; for the others it indexes
    // the dynamic points. Looking in the wrong set would grade an unrelated point.
    if (e.TrType == 1 || e.TrType == 5 || e.TrType == 7) g2 = grade_of(PointSet().RP(e.TrRaPoint));
    else g2 = grade_of(PointSet().DynP(e.TrRaPoint));
  }
  AspectDefinition def;
  double strength = GetAspectRecord(e.TrAspect, def) ? def.Weight : 1;
  double denom = std::pow(strength + 1.0, 0.01) + 1100.0 * g1 - g2;
  e.TrWeight = denom != 0 ? static_cast<float>(1.0 / denom) : 1.0f;
}

// Removes the line but only marks its event, because other lines refer to events by number.
// Separator lines (-1) have no event to mark. Lines below move up by one, so several deletions
// should go from the bottom.
void DynamicReportClass::DeleteLine(int line) {
  if (line < 1 || line > TranLines()) return;
  int ev = lines_[static_cast<std::size_t>(line - 1)];
  if (ev > 0) events_[static_cast<std::size_t>(ev - 1)].TrDeleted = true;
  lines_.erase(lines_.begin() + (line - 1));
}

// Rebuilds the lines from the events, which drops separators and deleted events but does not look
// at TrFiltered. The stable sort keeps events of the same moment in the order they were stored.
void DynamicReportClass::SortByTime() {
  lines_.clear();
  for (int i = 1; i <= TranEvents(); ++i)
    if (!events_[static_cast<std::size_t>(i - 1)].TrDeleted) lines_.push_back(i);
  std::stable_sort(lines_.begin(), lines_.end(), [&](int a, int b) {
    return events_[static_cast<std::size_t>(a - 1)].TrJulDay < events_[static_cast<std::size_t>(b - 1)].TrJulDay;
  });
}

// ---- Calculation settings ----------------------------------------------------------------------

bool DynamicDataClass::PrimaryVanDamDirections() const {
  return method_ == 3 && CurrentDynamicSelection().DirnMethod == 7;
}

void DynamicDataClass::SetMethod(int code) {
  method_ = code;
  switch (code) {
    case 2: case 3: progs_used_ = true; transits_used_ = false; break;
    case 17: progs_used_ = false; transits_used_ = true; break;
    case 19: case 20: progs_used_ = true; transits_used_ = true; break;
    // Other codes change the method but leave both flags as the previous call set them.
    default: break;
  }
}

// Zero marks the value as not yet read. After the first call the sign is fixed for this object,
// even if EventFlags[15] changes.
double DynamicDataClass::ZodiacMult() {
  if (zodiac_mult_ == 0.0) zodiac_mult_ = CurrentDynamicSelection().EventFlags[15] ? -1.0 : 1.0;
  return zodiac_mult_;
}

// Adds the correction to the stored latitude, so call it once after each SetLocation.
void DynamicDataClass::CorrectGeocentricLatitude() { latitude_ += GeocentricLatitudeCorrection(latitude_); }
bool DynamicDataClass::DoPllDec() const { return CurrentDynamicSelection().EventFlags[9] != 0; }
bool DynamicDataClass::DoPllLat() const { return CurrentDynamicSelection().EventFlags[10] != 0; }
bool DynamicDataClass::Precessed() const { return CurrentDynamicSelection().EventFlags[14] != 0; }

// Progressed points follow the transiting ones directly: first 1, 10 transits and 5 progressed
// give 1..10 and 11..15. A count of 0 gives an end one below its start, so loops over that range
// do nothing. An index outside the run list throws.
void DynamicDataClass::SetPointRanges(int run_index) {
  const auto& e = DynamicRunList().at(static_cast<std::size_t>(run_index));
  FromTP = e.FirstDynamic;
  ToTP = e.FirstDynamic + e.TransitCount - 1;
  FromPP = e.FirstDynamic + e.TransitCount;
  ToPP = e.FirstDynamic + e.TransitCount + e.ProgressedCount - 1;
  prog_angles_ = e.ProgAngles >= 1 && e.ProgAngles <= 5 ? e.ProgAngles : 1;
  prog_day_ = e.ProgDay == 1 ? 1 : 0;
  user_prog_rate_ = e.UserProgRate;
  user_dir_rate_ = e.UserDirRate;
}

double DynamicDataClass::ProgressionRateOf(int rate_code) const {
  // Code 4 is the user's rate; when it is not positive, the fallback is one day of ephemeris per
  // about 365.24 days of life.
  if (rate_code == 4) return user_prog_rate_ > 0 ? user_prog_rate_ : 0.002737909;
  return ProgressionRate(rate_code, prog_day_);
}

// Needs the ranges from SetPointRanges. The limits start reversed, so with no points the first
// stays above the last and the range is empty; each point found then widens it.
void DynamicDataClass::ComputeFirstAndLastChartPoints(DynamicPointSet& set) {
  FPointT = FPointP = NumPoints() + 1;
  LPointT = LPointP = -1;
  if (CurrentDynamicSelection().EventFlags[12]) {
    // The eclipse finder reads the Sun of the step's charts: it must be computed at every step.
    FPointT = FPointP = 3;
    LPointT = LPointP = 3;
  }
  for (int i = FromTP; i <= ToTP; ++i) {
    if (DynamicPoint* p = set.DynP(i)) {
      FPointT = std::min(FPointT, p->MinDynPoint());
      LPointT = std::max(LPointT, p->MaxDynPoint());
    }
  }
  for (int i = FromPP; i <= ToPP; ++i) {
    if (DynamicPoint* p = set.DynP(i)) {
      FPointP = std::min(FPointP, p->MinDynPoint());
      LPointP = std::max(LPointP, p->MaxDynPoint());
    }
  }
}

// Needs SetLocation first, as the difference is the radix longitude less the run's: 10 and 25 give
// -15. With `relocate_lat_only` the progressed difference is zero while LongDif keeps the real
// one.
void DynamicDataClass::InitializeRadixPosition(int slot, bool relocate_lat_only) {
  if (!IsValidSlot(slot)) throw std::out_of_range("Subscript out of range");
  const ChartSlot& s = ChartTable(slot);
  radix_lat_ = s.LatitudeUsed;
  radix_long_ = s.Record.Details.Longitude;
  long_dif_ = radix_long_ - longitude_;
  prog_long_dif_ = relocate_lat_only ? 0.0 : long_dif_;
}

}  // namespace hy
