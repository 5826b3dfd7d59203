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
};
SubsidiaryHooks& SubsidiaryWindowHooks();

// Installs CalcSubsidiaryChart into the engine's hooks (start-up composes them).
void AddSubsidiaryDriverHooks(DriverHooks& hooks);

// Cleared before every dispatch; set by a calculator the user cancelled.
bool& SubsidiaryCancelled();

// Dispatch by the request's chart type. target 0 makes a new listed chart; another slot is filled.
void CalcSubsidiaryChart(int base_slot, int target_slot);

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
struct ReturnSearchHooks {
  std::function<void(const std::string& text)> progress;
  std::function<void()> hide;
  std::function<bool(const std::vector<std::string>& lines, std::vector<int>& chosen)> choose;
};
ReturnSearchHooks& ReturnWindowHooks();

// The return search: num_returns successive returns of `point` to the base chart's longitude
// (position_mode 1) or to user_longitude (0), repeating every 360/harmonic degrees; which_one -1
// the return in force, 0 the nearest, 1 the next. The work slot holds the prepared return record
// and its Julian day is the start. store: list each chart; otherwise the work slot is cast.
void FindReturn(bool store, int& base_slot, int& work_slot, int position_mode, int point, double user_longitude,
                int harmonic, int num_returns, bool precessed, bool converse, int& which_one, bool& error);
// Returns and ingresses from the request: Method 1 solar, 2 lunar, 5 advanced (ReturnRequest()).
void CalcReturnOrIngressChart(int base_slot, int target_slot);

// Shared by the moment charts here: the zone in force at the request's place at a Julian day
// (ephemeris time), the local clock of such a moment (rounded to the second), and the full cast of
// a slot for its Julian day at the request's place.
ZoneRecord SubsidiaryZoneAt(double jd);
void SubsidiaryLocalMoment(double jd_et, float zone_hours, DateTimeRecord& m);
void CastReturnChart(int slot);

// Lunar phase charts from the request: Method 10 new moon, 11 full moon, 12 either (syzygy), with
// SubsidiaryRequestRecord's which-one taken from ReturnRequest().WhichOne (0 current, 1 nearest,
// 2 next). The moment chart is listed as a new chart.
void CalcLunarPhaseChart(int base_slot);
// The Moon-Sun elongation below which (or from which) each method searches backwards, as a
// direction: -1 backwards, +1 forwards. 0 for a method without a phase search.
int LunarPhaseSearchDirection(int method, int which_one, double elongation);

// Rise, set and culmination charts from the request: Method is the point, TypeParam1 the horizon
// (0 true: the centre on the geometric horizon; 1 visual: the upper limb with refraction). One
// moment chart is listed for every event of the request's local day.
struct RiseSetEvent {
  double Ut = 0;     // Julian day, universal time
  std::string Name;  // "<point> Rising" etc.
};
std::vector<RiseSetEvent> FindRiseSetEvents(int point, int day, int month, int year, double zone_hours,
                                            double latitude, double longitude, bool visual);
void CalcRiseSetChart(int base_slot);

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
