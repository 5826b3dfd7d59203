#pragma once
// The dynamic report engine: the request records, the report table of found events, the run list,
// the calculation settings of a run, and CalcDynamic, which steps a period and times every aspect,
// parallel, ingress, station, eclipse and void-of-course Moon to the second.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "halcyra/dynamic/dynamic_points.h"
#include "halcyra/foundation/date_time_record.h"

namespace hy {

// ---- Requests ----------------------------------------------------------------------------------

struct DynamicRequestRecord {
  DateTimeRecord StartDate;
  std::int16_t Period = 0;
  std::uint8_t OptDMY = 0;  // natal * 16 + unit (0 days, 1 months, 2 years)
  std::string Placename, Country;
  float Longi = 0, Lati = 0;
  float TimeZone = 0;
  std::string TimeZoneMnemonic;
  std::array<std::string, 8> SelectionFiles{};
  std::array<std::int16_t, 16> EventFlags{};
  std::uint8_t ProgMethod = 1, DirnMethod = 1;
  std::string SettingsDesc;
  std::uint8_t EntryOptions = 0;
  std::int16_t GlyphsOn = -1, ColorsOn = -1, BoldOn = -1, SortIndex = 0;
  float ModAng = 360;
};
constexpr std::size_t kDynamicRequestStoredSize = 794;
// The stored form of task files (794 bytes, little-endian, strings one byte a character).
std::vector<std::uint8_t> StoreDynamicRequest(const DynamicRequestRecord& r);
bool LoadDynamicRequest(const std::vector<std::uint8_t>& bytes, DynamicRequestRecord& r);

// Kinds 0 report, 1 graphic ephemeris, 2 calendar.
DynamicRequestRecord& DynamicRequest(int kind);

// The place a dynamic request names (its own type: the atlas look-up's place is KVPlaceClass).
struct DynamicRequestPlace {
  std::string Placename, Country;
  float Longi = 0, Lati = 0;
};

void SplitNibbles(std::uint8_t value, std::uint8_t& low, std::uint8_t& high);
std::uint8_t JoinNibbles(int low, int high);

class DynamicReportClass;

class DynamicRequestClass {
 public:
  long DynamicRequestType = 0;
  DynamicReportClass* DRC() const;
  int StartYear() const;
  int StartMonth() const;
  int StartDay() const;
  int Period() const;
  int OptDMY() const;
  int DMY() const { return OptDMY() % 16; }
  bool UseNatal() const { return OptDMY() > 15; }
  float TimeZone() const;
  std::string TimeZoneMnemonic() const;
  bool AutoDST() const;
  float ModAng() const;
  DynamicRequestPlace GetPlace() const;
  std::string SettingsDesc() const;

 private:
  const DynamicRequestRecord* Rec() const;
};

// The current selection, the working copy of a request.
struct DynamicSelection {
  std::array<std::string, 8> SelectionFiles{};
  std::array<std::int16_t, 16> EventFlags{};
  int ProgMethod = 1;
  int DirnMethod = 1;
  bool NeedsRadixPoints() const { return EventFlags[0] || EventFlags[4] || EventFlags[6]; }
  bool NeedsTransitPoints() const { return EventFlags[0] || EventFlags[1] || EventFlags[2] || EventFlags[3]; }
  bool NeedsProgressedPoints() const {
    return EventFlags[2] || EventFlags[3] || EventFlags[4] || EventFlags[5] || EventFlags[6];
  }
};
DynamicSelection& CurrentDynamicSelection();
// Copies a request into the current selection.
void ApplyDynamicRequest(const DynamicRequestRecord& r);

// ---- Run list ----------------------------------------------------------------------------------

struct DynamicRunSettings {
  DynamicRequestRecord Request;
  int RadixPosChartID = 0;
  std::string RadixPosChartName;
  int RadixDynChartID = 0;
  std::string RadixDynChartName;
  int PrimaryRateKey = 0;
  double UserDirRate = 1.0;
  int ProgDay = 0;
  int ProgAngles = 1;
  double UserProgRate = 0;
  int RadixCount = 0, FirstRadix = 1, TransitCount = 0, ProgressedCount = 0, FirstDynamic = 1;
};
std::vector<DynamicRunSettings>& DynamicRunList();  // element 0 unused
inline int DynamicRunCount() { return static_cast<int>(DynamicRunList().size()) - 1; }
void CheckMergedReportCharts(bool& positions_differ, bool& radix_differ);
void CopyDynamicSettingsList(std::vector<DynamicRunSettings>& destination);

// ---- Report table ------------------------------------------------------------------------------

struct DynamicEvent {
  int TranPoint = 0;
  char TrEventSym = ' ';
  int TrAspect = 0;
  int TrRaPoint = 0;
  double TranPos = 0;
  bool TranRetro = false, TranShowSign = false;
  double TrRaPos = 0;
  bool TrRaRetro = false, RadixShowSign = false;
  double TrJulDay = 0;
  int TranHouse = 0, TrRaHouse = 0;
  int TrType = 0;
  bool TrTime = false;
  float TrWeight = 0;
  int TrHitNo = 0;
  bool TrDeleted = false, TrFiltered = false;
  int TrDynRepSettingsID = 0;
};

// A date of the report as the user reads it everywhere else: the program's date format
// (FormatDate, no calendar mark) for the list, the header, the state box, the summary and chart
// names alike.
std::string DynamicDateText(int day, int month, int year);
// The calendar date of Julian day `jd` (taken as it is, already local) in that format.
std::string DynamicDateOfJd(double jd);

class DynamicReportClass {
 public:
  static constexpr int kMaxEvents = 30000;
  int TranEvents() const { return static_cast<int>(events_.size()); }
  int TranLines() const { return static_cast<int>(lines_.size()); }
  int RadixDynChartID() const { return radix_id_; }
  int RadixDynChart() const { return radix_slot_; }
  int RadixPosChartID() const { return pos_id_; }
  int RadixPosChart() const { return pos_slot_; }
  double Duration() const { return jd_end_ - jd_start_; }
  double JulDayStart() const { return jd_start_; }
  double JulDayEnd() const { return jd_end_; }
  double JulDayTrOffSet() const { return offset_; }
  const std::string& StartDate() const { return start_text_; }
  const std::string& EndDate() const { return end_text_; }
  bool EnterLeave = false;
  bool WriteTime = true;
  void PushWriteTime(bool value) { saved_write_time_ = WriteTime; WriteTime = value; }
  void PopWriteTime() { WriteTime = saved_write_time_; }
  int TranRadType() const { return rad_type_; }
  int endyear() const { return end_year_; }
  DynamicPointSet& PointSet() { if (!points_) points_ = std::make_unique<DynamicPointSet>(); return *points_; }
  // Slots of both charts by id (the positions id 0 means the radix chart).
  void SetCharts(int radix_id, int& pos_id);
  // Sets the slots directly (charts that are not in the list, such as tests' work charts).
  void SetChartSlots(int radix_slot, int radix_id, int pos_slot, int pos_id);
  // The period of a request; false (nothing changed) when its length is not positive.
  bool SetDatesFromDynRequest(const DynamicRequestClass& request);
  void SetPeriod(double jd_start_local, double jd_end_local, int end_year);
  void ApplyTimeZone(double offset_days);
  void Clear();
  void SetEarlyExitDate(const std::string& text) { end_text_ = text; }
  // Appends one event; throws std::overflow_error when the table already holds more than 30000.
  void StoreTransits(int point, int aspect, int second, const std::string& sym, double pos, bool retro,
                     bool show_sign, double ra_pos, bool ra_retro, bool ra_show_sign, int house, int ra_house,
                     double jd, int type);
  const DynamicEvent& Event(int i) const { return events_.at(static_cast<std::size_t>(i - 1)); }
  void SetTrType(int i, int value) { events_.at(static_cast<std::size_t>(i - 1)).TrType = value; }
  int TrIndex(int line) const { return lines_.at(static_cast<std::size_t>(line - 1)); }
  void DeleteLine(int line);
  // Display order by time (blank lines are not made).
  void SortByTime();
  // The zone of the report's place. The place's atlas codes are looked up once here (by name);
  // `zone` is the zone kept for a place the atlas does not know. `auto_dst` is the request's
  // "Auto DST": it chooses the report's clock at the start of the period, never the zone of an
  // event, which is always the zone in force at that moment (the atlas's history when it knows the
  // place, the kept zone otherwise).
  void SetZoneContext(bool auto_dst, const std::string& place, const std::string& country, double longitude,
                      int last_year, const ZoneRecord& zone);
  // Replaces the kept zone (the zone in force at the start of the period, with Auto DST).
  void SetContextZone(const ZoneRecord& zone) { zone_ = zone; }
  const ZoneRecord& ContextZone() const { return zone_; }
  bool PlaceInAtlas() const { return atlas_code2_ != -20000 && atlas_code1_ != -20000; }
  // The zone in force at a moment (jd in universal time) at the report's place, with its own name.
  ZoneRecord ZoneAt(double jd) const;
  float ZoneHoursAt(double jd) const { return ZoneAt(jd).ZoneHours; }
  // The Zone cell of an event line: the abbreviation of the zone in force, else its offset.
  std::string ZoneTextAt(double jd) const;
  bool AutoDst() const { return auto_dst_; }
  // Display order by one of the nine keys of the sort box (0 date ... 8 position 2), with blank
  // separator lines (display line event -1) between groups; period and unit choose the date part.
  void Sort(int key, int period, int unit);
  void InsertBlankLines(int key, const std::vector<int>& sorted, int period, int unit);
  // Marks the events a date range [from, to), a symbol list, a type or an aspect hides.
  void FilterDynamicRep(double from, double to, const std::string& symbols, int type, int aspect,
                        bool clear_first);
  // 1 hour, 2 day, 3 month, 4 year, 5 decade of the event's local date.
  int EventDatePart(int part, int event) const;
  bool TranUsed(int event) const;
  void SetTranUsed(int event, bool value);
  void InitTranUsed() { used_.assign(events_.size(), false); }
  void SetTrHitNo(int event, int value) { events_.at(static_cast<std::size_t>(event - 1)).TrHitNo = value; }
  // Called for each stored event when the screen shows the run (DynamicRunMode 0 or 1).
  std::function<void(DynamicReportClass&, int)> OnEventStored;

 private:
  void ComputeEventWeight(DynamicEvent& e);
  std::vector<DynamicEvent> events_;
  std::vector<int> lines_;  // 32-bit: separators may take the lines past 32767
  std::vector<bool> used_;
  bool auto_dst_ = false;
  std::int16_t atlas_code1_ = -20000, atlas_code2_ = -20000;
  double zone_longitude_ = 0;
  int zone_last_year_ = 0;
  ZoneRecord zone_;
  int radix_id_ = 0, radix_slot_ = 0, pos_id_ = 0, pos_slot_ = 0, rad_type_ = 0;
  double jd_start_ = 0, jd_end_ = 0, offset_ = 0;
  std::string start_text_, end_text_;
  bool saved_write_time_ = true;
  int end_year_ = 0;
  std::unique_ptr<DynamicPointSet> points_;
};

// The three program-wide reports, by request kind.
DynamicReportClass& DynamicReport(int kind);
// 0 screen (dialog, task player, print job), 1 print queue between jobs, 3 calendar.
long& DynamicRunMode();
bool& DynamicSearchFailed();
bool& DynamicRunActive();
bool& DynamicRunStopped();
std::string& DynamicHeaderText();
std::string& DynamicBriefHeaderText();
std::array<int, 101>& EventPointGrade();

// ---- Calculation settings ----------------------------------------------------------------------

class DynamicDataClass {
 public:
  bool ProgsUsed() const { return progs_used_; }
  bool TransitsUsed() const { return transits_used_; }
  double DT() const { return 0; }
  double ZoneInc() const { return 0; }
  int DynMethod() const { return method_; }
  bool PrimaryVanDamDirections() const;
  void SetMethod(int code);
  double JulDayBase() const { return jd_base_; }
  void SetJulDayBase(double jd) { jd_base_ = jd; }
  double ZodiacMult();
  double Longitude() const { return longitude_; }
  double Latitude() const { return latitude_; }
  void SetLocation(double latitude, double longitude) { latitude_ = latitude; longitude_ = longitude; }
  void CorrectGeocentricLatitude();
  double RadixLong() const { return radix_long_; }
  double RadixLat() const { return radix_lat_; }
  void SetRadixLat(double lat) { radix_lat_ = lat; }
  double LongDif() const { return long_dif_; }
  double ProgLongDif() const { return prog_long_dif_; }
  bool DoPllDec() const;
  bool DoPllLat() const;
  bool DoParallels() const { return DoPllDec() || DoPllLat(); }
  bool Precessed() const;
  int FromPP = 0, ToPP = -1, FromTP = 0, ToTP = -1;
  int FPointP = 0, LPointP = -1, FPointT = 0, LPointT = -1;
  // The point ranges of a run, and the rates and methods it moves its points by: the run's own
  // "ProgAngles", "ProgDay", "UserProgRate" and "UserDirRate", captured when it started, so that
  // a change of the preferences while the run goes on leaves the run as its header names it.
  void SetPointRanges(int run_index);
  int ProgAngles() const { return prog_angles_; }
  int ProgDay() const { return prog_day_; }
  double UserDirRate() const { return user_dir_rate_; }
  // Days of ephemeris per day of life of a progression method (ProgressionRate) by the run's day
  // type and user rate.
  double ProgressionRateOf(int rate_code) const;
  void ComputeFirstAndLastChartPoints(DynamicPointSet& set);
  void InitializeRadixPosition(int slot, bool relocate_lat_only);

 private:
  bool progs_used_ = false, transits_used_ = false;
  int method_ = 0;
  int prog_angles_ = 1;
  int prog_day_ = 0;
  double user_prog_rate_ = 0, user_dir_rate_ = 1.0;
  double jd_base_ = 0, zodiac_mult_ = 0, longitude_ = 0, latitude_ = 0;
  double radix_long_ = 0, radix_lat_ = 0, long_dif_ = 0, prog_long_dif_ = 0;
};

// ---- Positions ---------------------------------------------------------------------------------

double& DynamicArcMultiplier();
double CodeFromMultiplier(double multiplier);
double ThousandsPart(double x);
double ThousandsRemainder(double x);
double AddDeclinationArc(double declination, int sense, double limit, double arc);
double DeclinationArc(int point, int slot_a, int slot_b, bool converse);
void DirectDeclinations(double arc, int from_slot, int to_slot);
// The chart of a moment (jd in ephemeris time) in `slot`: transits (17), progressions (2) or
// directions (3), points first..last. A NaN sidereal time says the caller needs neither the
// meridian nor the obliquity of the moment (bodies' longitudes alone): both are then not computed
// and the slot keeps its last ones. Progressions move the angles by `angle_method` (1 SA in Long,
// 2 SA in RA, 3 Naibod in Long, 4 Naibod in RA, 5 Mean Quotidian; any other value as 1); directions
// always by the solar arc in longitude.
void RecalcChartForDate(double jd, double sidereal_time, double age_arc, double longitude, double long_dif,
                        double latitude, int slot, int radix_slot, int method, int first, int last, bool parallels,
                        bool precessed, double& direction_arc, double& decl_arc, int angle_method,
                        const std::vector<int>* bodies = nullptr, double user_dir_rate = 1.0);
// Positions of every dynamic point of the pass at jd (universal time) into `column`.
// With `only1` (and `only2`) above 0 just those dynamic points are computed: a refinement needs
// no other.
void CalcDynamicPositions(DynamicPointSet& set, bool first_step, double jd, DynamicDataClass& data, int radix_slot,
                          int column, int work_slot, int only1 = 0, int only2 = 0);
void CalcPointMidpoint(int p1, int p2, int slot, double& lon, double& lat, double& ra, double& decl);
// Positions of dynamic points first..last for a transits chart in `slot` at `jd_et` (ephemeris
// time) and a place (longitude west positive), into `column` of the position table. Only the
// bodies the points rest on are computed, equatorial coordinates only with `equatorial`; the slot
// keeps its own zodiac, coordinates and node kind.
void CalcDynamicPointSet(DynamicPointSet& set, int first, int last, double jd_et, double longitude, double latitude,
                         int slot, bool equatorial, int column);

// ---- Refinement and finders --------------------------------------------------------------------

void AspectStepEvents(float angle, float enter_orb, float leave_orb, double sep1, double sep2, bool& entering,
                      double& enter_fraction, bool& exact, double& exact_fraction, bool& leaving,
                      double& leave_fraction, double& event_angle);

class DynamicIterationClass {
 public:
  int DynIterationType = 0;
  double JD1 = 0, JD2 = 0;
  int Point1 = 0, Point2 = 0;
  double Pos1 = 0, Pos2 = 0, fullTravel = 0, refPos = 0, RefAngle = 0;
  int Aspect = 0;
  float EOrb = 0, LOrb = 0;
  int HitType = 0;
  double IngressPos = 0, OldSpeed = 0, HitRatio = 0;
  bool Converges = false;
  double ActualEXLAngle = 0;
  int WorkSlot = 0;  // chart slot of the trial moments

  void InitDynamicToRadix(double jd1, double jd2, double pos1, double pos2, int point, double full_travel,
                          double ref_pos);
  void InitParallel(int kind, double ref_pos, int aspect_code, double jd1, double jd2, double pos1, double pos2,
                    int point1, int point2, int aspect, float eorb, float lorb, int hit_type);
  void InitDynamicIngress(double jd1, double jd2, double pos1, double pos2, int point, double ingress_pos);
  void InitDynToDyn(double jd1, double jd2, double pos1, double pos2, int point1, int point2, int aspect,
                    float eorb, float lorb, int hit_type, double actual_angle, double hit_ratio);
  void InitStation(double jd1, double jd2, int point, double old_speed);
  bool RefineHit(DynamicPointSet& set, DynamicDataClass& data, int base_slot);
  bool RefineParallel(DynamicPointSet& set, DynamicDataClass& data, int base_slot);
  // A station (type 5): the moment the point's longitudinal speed, as the library gives it for the
  // chart's positions, turns to OldSpeed's sign, to a tenth of a second.
  bool RefineStation(DynamicPointSet& set, DynamicDataClass& data, int base_slot);
  // Calendar runs: the moment of an aspect between two moving points from five samples of the
  // bracket and five around the first estimate; 0 when there is none.
  double FiveSampleSearch(DynamicPointSet& set, DynamicDataClass& data, int base_slot);
};
// The zero n of the parabola through (-1, y1), (0, y2), (1, y3), by at most 26 rounds.
double ThreePointZero(double y1, double y2, double y3);
double ThreePointZeroSolve(double a, double b, double c, double y2);
// The time at which five sampled values reach zero: the secant across their first change of sign.
double SecantZero(const std::array<double, 5>& values, const std::array<double, 5>& times);
// The maximum-accuracy setting: calendar runs refine every event fully (no quick estimates).
bool& DynamicFullAccuracy();

// One run's context for the finders.
struct DynamicStep {
  DynamicReportClass* Report = nullptr;
  DynamicDataClass* Data = nullptr;
  int StartColumn = 0, EndColumn = 1;
  double DT = 0, JD2 = 0;
  int WorkSlot = 0;
  int Trailing = 0;  // the run's trailing point of chart point i is Trailing + i
};

// A step in which a point turns (a station) or in which the separation of two points stops
// growing and starts shrinking may hold a crossing and its re-crossing; the finders split such a
// step at the turn so that each part moves one way only. The moment where the report-time rate of
// `p` (of `p` less `q` when q > 0) changes sign within the step, to half a second; the positions of
// that moment are left in column 2.
double DynamicTurningMoment(const DynamicStep& step, int p, int q);
// The rate of a dynamic point per day of report time relative to its ephemeris speed: 1 for a
// transiting point, the progression rate for a progressed one, 0 for a directed one.
double DynamicPointRate(DynamicDataClass& data, int point);

void StoreAspectHitEvents(DynamicReportClass& report, DynamicPointSet& set, double start_pos, double end_pos,
                          int point, int radix_point, int aspect, int column, int end_column, int house_slot,
                          double dt, double jd2, const std::string& symbol, double ratio, int event_type);
void FindAspectHits(const DynamicStep& step, int p, int q, bool enter_leave, int event_type);
void FindParallelHits(const DynamicStep& step, double a, double b, double c, double d, double radix_value,
                      bool enter_leave, int event_type, int p, int q);
void FindIngressHits(const DynamicStep& step, int start_index, int end_index, double start_pos, double end_pos,
                     int point, int event_type, const std::string& symbol);
void FindStationHits(const DynamicStep& step, int point, int event_type);
void FindEclipseEvents(const DynamicStep& step, double sun_start, double sun_end, int event_type, double base,
                       double year_length, double multiplier, double prog_rate);
void FindVoidOfCourseEvents(const DynamicStep& step, int event_type, double base, double year_length,
                            double multiplier, double prog_rate);

// ---- Services of other subsystems (unset: "not available") -------------------------------------

// The primary directions' method, rate and converse method names, for the report header.
struct DynamicPrimaryNames {
  std::string Method, Rate, Converse;
  int RateKey = 0;  // the rate key now in force
};

struct DynamicServices {
  // The eclipse data files: an eclipse with a <= jd <= b.
  std::function<void(double a, double b, bool& found, int& kind, double& jd)> FindEclipseInRange;
  // The calendar's void-of-course search.
  std::function<bool(double jd, int zodiac, int& partner, int& aspect, double& moon_lon, double& partner_lon,
                     double& start, double& ingress_lon, double& end)>
      FindVoidOfCourse;
  // Primary directions of the directions pass (methods 5, 7 and 8); they store their own lines.
  std::function<void(DynamicReportClass& report, int radix_slot, bool enter_leave, bool signs, bool houses)>
      PrimaryDirections;
  // Van Dam directions (method 7): the directed chart points of a step, in a position column.
  std::function<void(DynamicPointSet& set, DynamicDataClass& data, double jd, int radix_slot, int column,
                     bool first_step)>
      VanDamStep;
  // The task recorder: records a "Dynamic Report" step when recording is on.
  std::function<void(const DynamicRequestRecord& request, int radix_id, int pos_id, bool merge)> RecordTaskStep;
  // The window of the run: shows the pass name, the date reached and the progress (0..1).
  std::function<void(const std::string& pass, const std::string& date, double progress)> ShowProgress;
  // The zone in force at a moment (jd in universal time) at the place with these atlas codes, from
  // the atlas's zone history, the last year bounding the history; unset: the kept zone.
  std::function<ZoneRecord(double jd, int code1, int code2, int last_year, const ZoneRecord& zone,
                           double longitude)>
      ZoneAtDate;
  // The zone record in force at a moment (jd in universal time) at a place found in the atlas, for the
  // header's "(Auto DST)" zone; nullopt when the place is not in the atlas.
  std::function<std::optional<ZoneRecord>(double jd, const std::string& place, const std::string& country,
                                           double longitude, int last_year, const ZoneRecord& zone)>
      ZoneInForce;
  // The names with the rate named by `rate_key` (0: the rate now in force).
  std::function<DynamicPrimaryNames(int rate_key)> PrimaryNames;
  // The event list window shows the header as soon as it is built, before the passes run.
  std::function<void(const std::string& header)> ShowHeader;
  // Shows a message (text, title); unset: the program's message box.
  std::function<void(const std::string&, const std::string&)> ShowMessage;
};
DynamicServices& DynamicHooks();
void SetDynamicServices(DynamicServices services);

// ---- The run -----------------------------------------------------------------------------------

// Runs the request of `kind` for the charts given by id (0: the charts of the current chart).
// False when the request was refused (message shown) and nothing was run.
bool CalcDynamic(int kind, int radix_id, int pos_id, bool merge);
// The same for charts held in slots (not necessarily in the chart list).
bool CalcDynamicForSlots(int kind, int radix_slot, int pos_slot, bool merge);

// The header of a run, built into the report writer's texts; ApplyHeader publishes them as
// DynamicHeaderText and DynamicBriefHeaderText, replacing them or, for a merged run, adding to them
// after "Merged Report:".
void CreateDynamicReportHeader(int kind, DynamicReportClass& report, DynamicDataClass& data);
void ApplyHeader(bool merge);
// The zone line of the report period: the request's (or with natal place the chart's) zone and
// " (Fixed)", or with Auto DST for a place in the atlas the zone in force at the start and
// " (Auto DST)".
std::string TimeZoneText(const DynamicReportClass& report, const DynamicRequestClass& view, int radix_slot);

// A base name of a selection file: a plain file name (no folder part, no "..").
bool IsPlainBaseName(const std::string& name);

}  // namespace hy
