#pragma once
// Subsidiary charts: new calculated charts made from a base chart of the chart table by chart
// type and method. Every filler (the dialog, the recalculation of a stored chart, tasks) fills the
// engine's SubsidiaryRequest() and calls CalcSubsidiaryChart once per base chart.
//
// The engine's request names its method fields by their stored names: TypeValue is the
// "relocated" flag, TypeParam1..3 are Param1..3, Rate is the user rate of the method.
#include <functional>
#include <string>
#include <vector>

#include "halcyra/calc/calc_driver.h"

namespace hy {

// The main settings this subsystem reads; start-up fills them from the main settings file.
struct SubsidiarySettings {
  int ProgAngles = 2;         // "ProgAngles": progressed-angle method 1..5
  int ProgDay = 0;            // "ProgDay": progression day type 0 or 1
  double UserDirRate = 1.0;   // "UserDirRate": degrees a year
  double UserDirArc = 0.0;    // kept for the run only
  double UserGeodeticOff = 0; // "UserGeodeticOff": longitudinal base of user geodetic charts
  int SidAyanamsa = 3;        // "SidAyanamsa": the zodiac of Vedic charts
  bool VedicWarnTropical = true;  // "VedicWarnTropical"
  bool RelocateLatOnly = false;   // "RelocateLatOnly"
  // The counts of the lunar phase lists, as last used.
  int ProgPhaseReturnsToFind = 5;  // "ProgPhaseReturnsToFind"
  int TranPhaseReturnsToFind = 5;  // "TranPhaseReturnsToFind"
  int PhaseReturnsToFind = 14;     // "PhaseReturnsToFind"
  int EclipsesToFind = 5;          // "EclipsesToFind"
};
SubsidiarySettings& SubsidiaryOptions();

// Called after a new chart has been listed, so that the main window selects it (row from 1).
struct SubsidiaryHooks {
  std::function<void(int row)> select_new_chart;
  std::function<void()> set_menu_state;
  // The zone in force at a moment (ephemeris-time Julian day) at a place, from the atlas's zone
  // history; unset: the default zone.
  std::function<ZoneRecord(double jd, const std::string& place, const std::string& country, double longitude,
                           const ZoneRecord& default_zone)>
      zone_at_date;
  // The lunar phase counts above changed: the main settings keep them.
  std::function<void()> counts_changed;
  // The eclipse of `kind` (0 either, 1 solar, 2 lunar) from the eclipse files at or before
  // (`before`) or at or after a Julian day (universal time): its moment (universal time) and its
  // name ("Solar Total Eclipse"). False when the files hold none on that side.
  std::function<bool(double jd, int kind, bool before, double& found_jd, std::string& name)> find_eclipse;
  // Task recording of a new listed chart: the request, the ids of its base charts and the id of the
  // chart made. Unset, nothing is recorded.
  std::function<void(const SubsidiaryRequestRecord& request, const std::vector<int>& base_ids, int made_id)>
      record_calculate;
};
SubsidiaryHooks& SubsidiaryWindowHooks();

// Installs CalcSubsidiaryChart into the engine's hooks (start-up composes them).
void AddSubsidiaryDriverHooks(DriverHooks& hooks);

// Cleared before every dispatch; set by a calculator the user cancelled.
bool& SubsidiaryCancelled();

// Dispatch by the request's chart type. target 0 makes a new listed chart; another slot is filled.
// A new listed chart is recorded as a task step (record_calculate).
void CalcSubsidiaryChart(int base_slot, int target_slot);
// The same without recording, for a chart recalculated from its stored record.
void RecalcSubsidiaryChart(int base_slot, int target_slot);

// True when the chart in base_slot may serve as the base of a chart of that type and method;
// otherwise message says why.
bool CheckSubsidiaryBase(int base_slot, int chart_type, int method, std::string& message);

// A request read from outside (a task file, a stored chart) holds codes in their ranges; false
// with the reason otherwise.
bool CheckSubsidiaryRequest(const SubsidiaryRequestRecord& request, std::string& reason);

// ProgressionMethodCode 1..15 to chart type and method (codes 1..5 take the ProgAngles setting).
void ProgressionMethodChartType(int code, int& chart_type, int& method);

// Multiplier of the arc multiplier menu: 0 -> 1, 1 -> 2, 2 -> 0.5, 3 -> -1, 4 -> -2, 5 -> -0.5.
double MultiplierFromCode(int code);
// The arc multiplier menu's item of a code 0..5 ("x1 (Normal)" ...); "" outside.
std::string MultiplierMenuText(int code);

// The default titles of a combined chart of the charts `ids[0..count-1]`.
void CombinedChartTitles(const int* ids, int count, std::string& title1, std::string& title2);

// 0, +1 or -1: whether an angle lies within orb of a 28th division of the circle, and its kind.
int Near28thDivision(float angle, float orb);

// The calculators.
void CalcProgressedChart(int base_slot, int target_slot, bool keep_selection);
void CalcHarmonic(int base_slot, int target_slot);
void CalcLocalityChart(int base_slot, int target_slot);
void CalcVanDamChart(int base_slot, int target_slot, bool keep_selection);
// Combined charts of the charts ids[0..count-1]: the request's Method is the list entry 1..5
// (midpoint composite, derived-Ascendant composite, group composite, relationship, coalescent).
void CalcCompositeChart(const int* ids, int count, const std::string& title1, const std::string& title2,
                        int target_slot);
void RecalcCompositeChart(const int* ids, int count, const std::string& title1, const std::string& title2,
                          int target_slot);
// Group midpoints of points 1..50 (longitude and right ascension on the shortest arc, means of
// latitude and declination) of the charts in `slots`.
void MidpointOfLongitudes(const std::vector<int>& slots, ChartSlot& target);
// "BaseMPHouse": the anchor cusp of midpoint composite houses (10, 1, or 0 automatic).
int& CompositeHouseAnchor();
// The van Dam proportional place of an ecliptic point in its diurnal semi-arc (the point opposite
// is used, and below set, when the point lies below the horizon); x = tan(obliquity) tan(latitude).
bool ProportionalAscensionFactor(double ramc, double latitude, double longitude, double ascendant, double obliquity,
                                 double& factor, double& x, bool& below);

// The return choices that the engine's request has no field for: which return (0 current,
// 1 nearest, 2 next), the target position (below 0: the base chart's own) and how many returns.
struct ReturnChoices {
  int WhichOne = 2;
  double UserPosition = -1;
  int ReturnCount = 1;
};
ReturnChoices& ReturnRequest();

// The return choice window as the searches see it: progress text, hiding, and the choice among
// several crossings (line texts; `chosen` holds the 0-based lines picked, preset to the first;
// false when cancelled). Unset: no progress shown, the first crossing taken.
// The list searches (prenatal epochs, lunar phase lists, eclipses, rise and set) ask through
// choose_list: the window's caption, the heading above the list, the lines (tab-separated
// columns) and the line proposed; `chosen` gets the 0-based lines picked. Unset: the proposed
// line alone is taken.
struct ChoiceListRequest {
  std::string caption;
  std::string heading;
  std::vector<std::string> lines;
  int proposed = 0;
};
struct ReturnSearchHooks {
  std::function<void(const std::string& text)> progress;
  std::function<void()> hide;
  // Before a search that ends in a choice of charts: the window's caption, its list emptied.
  std::function<void(const std::string& caption)> begin;
  std::function<bool(const std::vector<std::string>& lines, std::vector<int>& chosen)> choose;
  std::function<bool(const ChoiceListRequest& request, std::vector<int>& chosen)> choose_list;
};
// Asks through choose_list (or takes the proposed line when it is unset); false when cancelled.
bool ChooseFromList(const ChoiceListRequest& request, std::vector<int>& chosen);
ReturnSearchHooks& ReturnWindowHooks();

// The return search: num_returns successive returns of `point` to the base chart's longitude
// (position_mode 1) or to user_longitude (0), repeating every 360/harmonic degrees; which_one -1
// the return in force, 0 the nearest, 1 the next. The work slot holds the prepared return record
// and its Julian day is the start. store: list each chart; otherwise the work slot is cast.
void FindReturn(bool store, int& base_slot, int& work_slot, int position_mode, int point, double user_longitude,
                int harmonic, int num_returns, bool precessed, bool converse, int& which_one, bool& error);
// The moment (ephemeris time) of the return of `point` to the base chart's longitude from the
// work slot's moment, by the same search, with no chart cast.
double FindReturnMoment(int base_slot, int work_slot, int point, int which_one, bool& error);
// Returns and ingresses from the request: Method 1 solar, 2 lunar, 5 advanced (ReturnRequest()).
void CalcReturnOrIngressChart(int base_slot, int target_slot);

// Shared by the moment charts here: the zone in force at the request's place at a Julian day
// (ephemeris time), the local clock of such a moment (cut down to the second), and the full cast of
// a slot for its Julian day at the request's place.
ZoneRecord SubsidiaryZoneAt(double jd);
void SubsidiaryLocalMoment(double jd_et, float zone_hours, DateTimeRecord& m);
void CastReturnChart(int slot);

// Lunar phase charts from the request: Method 10 new moon, 11 full moon, 12 either (syzygy), with
// SubsidiaryRequestRecord's which-one taken from ReturnRequest().WhichOne (0 current, 1 nearest,
// 2 next). The moment chart is listed as a new chart.
void CalcLunarPhaseChart(int base_slot);
// The list methods 1..6 (progressed phases, transiting quarter phases, phase returns, the two
// phase families, eclipses): `count` moments (the families always 4) around the request's moment,
// each with its list line; `heading` gets the list's heading. Methods 1 and 3 read the base chart.
struct LunarPhaseMoment {
  double JdEt = 0;     // the moment (for progressed phases: the moment in life), ephemeris time
  double Moon = 0;     // the Moon's longitude at the phase
  std::string Name;    // the phase's or eclipse's name
  std::string Line;    // its line in the choice list (tab-separated)
};
std::vector<LunarPhaseMoment> FindLunarPhaseList(int base_slot, int method, int count, std::string& heading);
double EclipseMoonLongitude(int slot, double jd_et);
// Lists a moment chart of jd_et (ephemeris time) at the request's place, in the zone in force
// there then, named `name` (with the local date after it when asked): a natal-type chart with the
// base chart's settings, or the defaults when base_slot is 0. `adjust` may set the record's type
// fields before it is stored. Returns the new slot.
int ListMomentChart(int base_slot, double jd_et, const std::string& name, bool name_with_date,
                    const std::function<void(ChartRecord&)>& adjust);
// The Moon-Sun elongation below which (or from which) each method searches backwards, as a
// direction: -1 backwards, +1 forwards. 0 for a method without a phase search.
int LunarPhaseSearchDirection(int method, int which_one, double elongation);

// Rise, set and culmination charts from the request: Method is the point, TypeParam1 the horizon
// (0 true: the centre on the geometric horizon; 1 visual: the upper limb with refraction). One
// moment chart is listed for every event of the request's local day.
struct RiseSetEvent {
  double Ut = 0;     // Julian day, universal time
  std::string Name;  // "<point> Rising" etc.
  int Kind = 0;      // 0 culminating, 1 anticulminating, 2 rising, 3 setting
};
std::vector<RiseSetEvent> FindRiseSetEvents(int point, int day, int month, int year, double zone_hours,
                                            double latitude, double longitude, bool visual);
void CalcRiseSetChart(int base_slot);

// Prenatal charts (chart type 8) from the request: Method 16..36, Harmonic the lunar cycles,
// TypeParam1 the sex (1 female). The candidates are offered in the choice list; each picked one
// becomes a chart (a birth chart for the birth methods 18, 19 and 36).
void CalcPrenatalChart(int base_slot);
// The Julian day (ephemeris time) of the birth behind a base chart for the methods built on an
// earlier prenatal chart (22, 25, 26, 28, 34, 35): a natal chart's own moment, a prenatal chart's
// stored birth moment; 0 when a prenatal chart holds none.
double PrenatalBirthJulianDay(int base_slot);
// The name of prenatal method 16..36 ("Bailey Conception" .. "Jayne Birth (C)").
std::string PrenatalMethodName(int method);
// One candidate moment of a prenatal search.
struct PrenatalCandidate {
  double JdUt = 0;       // the moment, universal time
  std::string Line;      // its line in the choice list
  int Deviation = 0;     // Bailey: gestation minus ten sidereal months, in whole days
  double Rectification = 0;  // Bailey: size of the rectification of the birth time, days
};
// The searches, for tests and for the calculator: fill `found` in list order and return the line
// proposed (-1: nothing found or the user cancelled a question).
int JaynePrenatalSearch(int base_slot, int method, double jd_birth, double latitude, double longitude,
                        float zone_hours, std::vector<PrenatalCandidate>& found);
int BaileyEpochSearch(int base_slot, int method, int cycles, int sex, double latitude, double longitude,
                      float zone_hours, std::vector<PrenatalCandidate>& found);
int QuickeningSearch(int base_slot, int cycles, double latitude, double longitude, float zone_hours,
                     std::vector<PrenatalCandidate>& found);

// Declination services of the directions.
double DeclinationArc(int point, const ChartSlot& radix, const ChartSlot& progressed, bool converse);
void DirectDeclinations(double arc, const ChartSlot& radix, ChartSlot& target);

// The family tables (1-based entries): chart type and method of each list entry.
struct FamilyEntry {
  int ChartType;
  int Method;
};
const std::vector<FamilyEntry>& HarmonicFamily();  // 17 entries
const std::vector<FamilyEntry>& VedicFamily();     // 21 entries
const std::vector<FamilyEntry>& LocalityFamily();  // 7 entries
// The progression list: text and ProgressionMethodCode of each entry, in list order.
struct ProgressionEntry {
  const char* Text;
  int Code;
};
const std::vector<ProgressionEntry>& ProgressionList();

// Shared by the calculators: a new list slot for a chart made from base_slot (the base is
// reloaded elsewhere when the list wrapped onto it), and the listing of a finished chart.
int TakeNewChartSlot(int& base_slot);
void ListNewChart(int slot, bool keep_selection);

}  // namespace hy
