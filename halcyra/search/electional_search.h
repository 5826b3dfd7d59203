#pragma once
// The electional search: within a period, at one place, the moments at which the search criteria
// start or stop holding, and the moments at which an aspect or an "=" comparison among them is
// exact. The period is walked in steps chosen from the criteria (the fastest item decides), the
// search chart is calculated only as far as the criteria need, each change is narrowed to half a
// second, and the changes of one step are combined with the criteria's connectors and brackets.
// The found moments go to the Electional Search Results window through hooks it installs.
#include <functional>
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/search/search_criteria.h"

namespace hy {

// The place and chart options of the searches.
struct SearchSettings {
  int Coords = 1;       // 1 geocentric, 2 heliocentric
  int Zodiac = 1;       // ZodiacCode
  int HouseSystem = 1;  // HouseSystemCode
  std::string Placename;  // up to 20 characters
  std::string Country;    // up to 20 characters
  double Longi = 0.0;     // degrees, west positive
  double Lati = 0.0;      // degrees, north positive
  ZoneRecord Zone;        // ZoneHours west positive, ZoneAbbrev the mnemonic
  bool UseFixedTimeZone = false;    // the zone above at every moment, not the place's zone history
  bool UserSelectedSettings = false;
  // Filled by the search: the place's atlas codes (not found: kAtlasCodeNotFound) and the last
  // year of the zone table it asks for.
  int AtlasCode1 = -20000;
  int AtlasCode2 = -20000;
  int ZoneTableYear = 0;
};

// The program's default place, zodiac and house system; UserSelectedSettings is kept.
void ResetSearchSettings(SearchSettings& settings);
// The three summary lines (place, zone, chart options) joined by CR LF.
std::string SearchSettingsSummary(const SearchSettings& settings);

struct ElectionalRequest {
  SearchCriteria Criteria;
  DateTimeRecord Start;  // local date and time at the search place
  DateTimeRecord End;
  float Step = 30.0f;    // days; lowered by the search to the step it takes
  SearchSettings Settings;
};
ElectionalRequest& TheElectionalRequest();

enum ElectionalEventKind : int { kEnters = 0, kLeaves = 1, kEnteredBefore = 2, kLeavesAfter = 3, kIsExact = 4 };

struct ElectionalEvent {
  int Kind = kEnters;
  double JulianDay = 0.0;  // universal time; 0: none
  DateTimeRecord Moment;   // local date and time in the zone then in force
  int CalendarFlag = 0;
  ZoneRecord Zone;
  int CriterionIndex = 0;  // exact moments: the criterion from 0, -1 with a single criterion
};

struct EventPair {
  ElectionalEvent Start;
  ElectionalEvent Finish;
  bool Empty() const { return Start.JulianDay == 0.0 && Finish.JulianDay == 0.0; }
};

// The found moments of the last search, entry k at [k - 1].
std::vector<ElectionalEvent>& ElectionalEvents();
// Whether the last search ran in mixed mode (its exact moments are listed without numbers).
bool& ElectionalMixedMode();

// The listed texts of an event: in the results list, and in the copied text.
std::string ElectionalRowText(const ElectionalEvent& event, bool mixed);
std::string ElectionalCopyText(const ElectionalEvent& event);
// The chart name of an event's chart.
std::string ElectionalChartName(int kind);

// The window's part; unset hooks do nothing.
struct ElectionalWindowHooks {
  std::function<void(const std::string& criteria_text)> begin;
  std::function<void(const std::string& status)> status;
  std::function<void(int entry)> add_row;  // 1-based entry of ElectionalEvents()
  // The search ended (status, criteria text); not called when the window was closed meanwhile.
  std::function<void(const std::string& status, const std::string& criteria_text)> finish;
  std::function<bool()> visible;
};
void SetElectionalWindowHooks(ElectionalWindowHooks hooks);

// Speed group 0..6 of a research item code.
int ItemCodeGroup(int code);
// Step in days for the criteria (at most 7 days).
double ChooseSearchStep(const SearchCriteria& criteria);
// True when exact and non-exact criteria are joined with AND; `and_present` tells whether any
// criterion after the first is joined by AND.
bool HasMixedExactCriteria(const SearchCriteria& criteria, bool& and_present);
// The combined results of one step from the criteria's pairs.
std::vector<EventPair> CombineStepEvents(const std::vector<EventPair>& pairs, const SearchCriteria& criteria,
                                         double previous, double current);

// The whole search of `request` (refused, false, while a search runs). The criteria must hold
// at least one line.
bool SearchTimePeriods(ElectionalRequest& request);
// The moments as Julian days in universal time of the request's start and end.
double ElectionalMomentToJulian(const DateTimeRecord& local, const SearchSettings& settings);
// The chart of an event's moment, as a moment chart record at the request's place.
ChartRecord ElectionalEventRecord(const ElectionalEvent& event, const SearchSettings& settings);

}  // namespace hy
