/*
 * Walks a period in steps and records the moments at which a set of criteria starts, stops or is
 * exact. SearchTimePeriods resolves the place's atlas codes, converts the local start and end to
 * universal time and hands over to ScanTimePeriods. That samples each criterion through Scan,
 * bisects the changes and gives CombineStepEvents one EventPair per criterion and step. What
 * survives goes into the shared ElectionalEvents list, and the window hooks follow it row by row.
 * The atlas codes and zone table year must be filled before the conversions, which read them, and
 * SearchState refuses a second search while one runs.
 */
#include "halcyra/search/electional_search.h"

#include "halcyra/aspects/aspect_queries.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/calc/atlas_hook.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/search/criteria_combine.h"
#include "halcyra/search/criteria_text.h"
#include "halcyra/search/criterion_eval.h"

namespace hy {

namespace {

// The count as the status line words it, one match included: "1 matches".
std::string MatchesText(long count) { return std::to_string(count) + " matches"; }

// Julian days are counted in days, so these spans are fractions of 86400 seconds: 0.5 / 86400 is
// 5.787e-6.
constexpr double kHalfSecond = 5.787037037037037e-6;
constexpr double kOneSecond = 1.1574074074074073e-5;
constexpr double kTwoSeconds = 2.3148148148148147e-5;
// Marks "no measure". It lies so far from a signed angle within 180 degrees that the difference
// test in ScanTimePeriods (below 180) fails when one side is still this value.
constexpr double kNoMeasure = 999.0;

ElectionalWindowHooks& Hooks() {
  static ElectionalWindowHooks hooks;
  return hooks;
}

std::string Cut(const std::string& text, std::size_t length) { return text.size() > length ? text.substr(0, length) : text; }

// The zone in force at a moment in universal time at the search place.
ZoneRecord ZoneAt(double ut, const SearchSettings& s) {
  // Without atlas codes there is no zone history to ask, so the zone of the settings holds at
  // every moment.
  if (s.UseFixedTimeZone || s.AtlasCode1 == kAtlasCodeNotFound) return s.Zone;
  // The zone lookup takes a local date, so universal time is first shifted by the settings' own
  // zone: with ZoneHours 5 (west positive) 17:00 becomes 12:00.
  return GetZoneAtDate(ut - s.Zone.ZoneHours / 24.0, s.AtlasCode1, s.AtlasCode2, s.ZoneTableYear, s.Zone, s.Longi);
}

// The smallest span of orbs (applying plus separating) of the aspects an aspect code stands for.
// The narrowest orb window of the criteria's aspect set (its file; the active set when none is
// named), or of the set the search has loaded when that file cannot be read.
double OrbSpan(int aspect, const std::string& set_name) {
  const double window = NarrowestOrbWindow(aspect, TrimBlanks(set_name));
  if (window > 0.0) return window;
  const AspectSet& set = SearchAspects();
  double span = 30.0;
  for (int n = 1; n <= set.Count(); ++n) {
    const AspectDefinition* def = set.At(n);
    if (!def) continue;
    // A positive code looks at that one aspect, enabled or not; otherwise each enabled aspect
    // counts. If none fits, span stays 30, which leaves the base step in ChooseSearchStep
    // unscaled.
    if (aspect > 0 ? n != aspect : !def->Enabled) continue;
    span = std::min(span, def->OrbOf(kOrbNatal, kOrbOther, kOrbApplying) + def->OrbOf(kOrbNatal, kOrbOther, kOrbSeparating));
  }
  return std::max(span, 0.0);
}

// Base step in days for a speed group: 15 minutes for group 0, a day for group 1, a week for the
// rest. A lower group never gives a longer step, so callers may take the minimum of two groups
// first.
double Base(int group) { return group == 0 ? 1.0 / 96.0 : group == 1 ? 1.0 : 7.0; }

// The running state of one search: the chart of the search moment and the request's place.
class Scan {
 public:
  // Fills what stays the same for the whole search; CalcAt then changes only the zone and the
  // local moment.
  Scan(ElectionalRequest& request, int slot) : request_(request), slot_(slot) {
    const SearchSettings& s = request.Settings;
    record_.ChartType = ChartType::kNatal;
    record_.Method = ChartMethod::kChart;
    record_.EventType = 3;
    record_.Coordinates = static_cast<std::uint8_t>(s.Coords);
    record_.Zodiac = static_cast<std::uint8_t>(s.Zodiac);
    record_.HouseSystem = static_cast<std::uint8_t>(s.HouseSystem);
    record_.Details.Place = s.Placename;
    record_.Details.Country = s.Country;
    record_.Details.Longitude = static_cast<float>(s.Longi);
    record_.Details.Latitude = static_cast<float>(s.Lati);
    record_.Details.Zone = s.Zone;
  }

  // Puts the chart for a moment into the slot, replacing the one there. The zone is looked up anew
  // for each moment, so a search may cross a change of clock time.
  void CalcAt(double ut) {
    const SearchCriteria& c = request_.Criteria;
    record_.Details.Zone = ZoneAt(ut, request_.Settings);
    JulianDayToDateTime(ut - record_.Details.Zone.ZoneHours / 24.0, record_.Details.Moment);
    CalcChartForListing(record_, slot_, c.FirstPoint, c.LastPoint, c.NeedsEquatorial, c.NeedsHouses);
  }

  // Judges criterion i (from 0) on whichever chart the slot holds, so CalcAt must have run for the
  // wanted moment. Callers preset value to kNoMeasure to recognise a criterion that gives no
  // measure.
  bool Evaluate(int i, double& value) {
    SearchCriterion& k = request_.Criteria.Items[static_cast<std::size_t>(i)];
    return EvaluateCriterion(record_, slot_, request_.Criteria.RadixSlot, "", 0, k, value);
  }

  // Builds an event from the time alone and leaves the slot untouched, so it can be made for the
  // step's start or end while the slot holds a bisection probe.
  ElectionalEvent Event(double ut, int kind) const {
    ElectionalEvent e;
    e.Kind = kind;
    e.JulianDay = ut;
    e.Zone = ZoneAt(ut, request_.Settings);
    e.CalendarFlag = record_.Details.CalendarFlag;
    JulianDayToDateTime(ut - e.Zone.ZoneHours / 24.0, e.Moment);
    return e;
  }

 private:
  ElectionalRequest& request_;
  int slot_;
  ChartRecord record_;
};

// The event is stored before the hook runs, because the hook receives its 1-based number and may
// read the entry at once.
void AddEvent(const ElectionalEvent& event) {
  ElectionalEvents().push_back(event);
  if (Hooks().add_row) Hooks().add_row(static_cast<int>(ElectionalEvents().size()));
}

void Status(const std::string& text) {
  if (Hooks().status) Hooks().status(text);
}

long ScanTimePeriods(double start, double end, ElectionalRequest& request, int slot) {
  SearchCriteria& criteria = request.Criteria;
  const int n = criteria.Count();
  const auto N = static_cast<std::size_t>(n);
  std::vector<bool> truth(N), previous_truth(N);
  std::vector<double> value(N, kNoMeasure), previous_value(N, kNoMeasure);
  std::vector<EventPair> pairs(N);
  std::vector<ElectionalEvent> exact(N);

  const double chosen = ChooseSearchStep(criteria);
  // The step is only ever lowered: a finer Step set by the caller stands, and the value used is
  // written back to the request.
  if (static_cast<float>(chosen) < request.Step) request.Step = static_cast<float>(chosen);
  const double step = request.Step;
  const double steps = std::max(1.0, std::floor((end - start) / step));
  // More steps get more decimals so that the progress text keeps moving: a year at 1/96 day is
  // 35040 steps and shows two decimals.
  const char* format = steps < 1000 ? "%.0f%%" : steps < 10000 ? "%.1f%%" : "%.2f%%";

  Scan scan(request, slot);
  double t = start, p = start;
  long matches = 0, taken = 0;
  auto last_progress = std::chrono::steady_clock::now();
  bool and_present = false;
  const bool mixed = HasMixedExactCriteria(criteria, and_present);
  ElectionalMixedMode() = mixed;
  SearchStateRecord& state = SearchState();

  for (;;) {
    ++taken;
    SearchYield();
    // The last step is cut short to land exactly on end, which the test t == end below relies on.
    // If end is before start, this gives a single pass that finds nothing.
    if (t > end) t = end;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_progress > std::chrono::milliseconds(200)) {
      char percent[32];
      std::snprintf(percent, sizeof percent, format, end > start ? 100.0 * (t - start) / (end - start) : 100.0);
      Status("Searched " + std::string(percent) + " - " + MatchesText(matches) + " ");
      last_progress = now;
    }
    for (ElectionalEvent& e : exact) e = ElectionalEvent{};
    // True while the slot holds the chart for t. Bisecting one criterion overwrites the slot, so
    // the next criterion must calculate t again; without a bisection all share one chart.
    bool at_t = false;
    for (int i = 0; i < n; ++i) {
      const auto I = static_cast<std::size_t>(i);
      if (!at_t) {
        scan.CalcAt(t);
        at_t = true;
      }
      double v = kNoMeasure;
      truth[I] = scan.Evaluate(i, v);
      value[I] = v;
      double m = 0.0, entry_value = kNoMeasure;
      // The first pass has no earlier sample to compare with and only fills the previous values.
      if (taken > 1) {
        // A change shows only if the two ends of the step differ. A period that begins and ends
        // between two samples goes unnoticed, which is why ChooseSearchStep shortens the step for
        // narrow orbs and fast items.
        if (truth[I] != previous_truth[I]) {
          double lo = p, hi = t;
          // Halves the step, keeping the old truth at lo and the new one at hi. A 15 minute step
          // needs 11 rounds: 900 s / 2^11 is 0.44 s, below the half second limit.
          do {
            m = (lo + hi) / 2.0;
            scan.CalcAt(m);
            at_t = false;
            double probe = kNoMeasure;
            const bool r = scan.Evaluate(i, probe);
            // Keeps the measure of the latest true probe, the one nearest the change on the true
            // side. The exactness test below uses it for the step end that has no measure.
            if (r) entry_value = probe;
            if (r == previous_truth[I]) lo = m; else hi = m;
          } while (hi - lo >= kHalfSecond);
          m = (lo + hi) / 2.0;
          // The midpoint may lie just before the change; the added second carries it into the new
          // state, unless that would reach t.
          if (t - m > kOneSecond) m += kOneSecond;
          // An entry holds from m to the end of the step, a departure from the start of the step
          // to m. The step edges get the "before" and "after" kinds, which are not changes in
          // themselves.
          pairs[I] = truth[I] ? EventPair{scan.Event(m, kEnters), scan.Event(t, kLeavesAfter)}
                              : EventPair{scan.Event(p, kEnteredBefore), scan.Event(m, kLeaves)};
        } else if (truth[I]) {
          pairs[I] = EventPair{scan.Event(p, kEnteredBefore), scan.Event(t, kLeavesAfter)};
        } else {
          pairs[I] = EventPair{};
        }
        // The exact moment of an aspect or "=" comparison: where its signed measure changes sign.
        const bool now_measured = value[I] != kNoMeasure, before_measured = previous_value[I] != kNoMeasure;
        if (now_measured || before_measured) {
          double lo = p, hi = t, a = previous_value[I], b = value[I];
          if (!now_measured) {
            // m may already lie a second past the change, so two seconds are taken off to get back
            // to where the criterion still holds. In the opposite case below, lo moves two seconds
            // further into the true part.
            hi = m - kTwoSeconds;
            b = entry_value;
          } else if (!before_measured) {
            lo = m + kTwoSeconds;
            a = entry_value;
          }
          // Zero counts as positive, so a sample that hits zero exactly is found once: -1 to 0 is
          // a sign change, 0 to 1 is not. The limit of 180 rejects a wrap, such as 170 to -170,
          // and an end still at kNoMeasure.
          if (hi > lo && (a < 0) != (b < 0) && std::fabs(b - a) < 180.0) {
            bool found = true;
            double mm = 0.0;
            do {
              mm = (lo + hi) / 2.0;
              scan.CalcAt(mm);
              at_t = false;
              double probe = kNoMeasure;
              scan.Evaluate(i, probe);
              // The measure is missing somewhere inside the interval, so the sign change cannot be
              // followed to a zero and is dropped.
              if (probe == kNoMeasure) {
                found = false;
                break;
              }
              if ((probe < 0) == (a < 0)) lo = mm; else hi = mm;
            } while (hi - lo >= kHalfSecond);
            if (found) {
              mm = (lo + hi) / 2.0;
              if (t - mm > kOneSecond) mm += kOneSecond;
              ElectionalEvent e = scan.Event(mm, kIsExact);
              e.CriterionIndex = n != 1 ? i : -1;
              if (mixed) {
                // With the same exact event at both ends the pair counts as holding throughout the
                // step in CombineStepEvents. The event itself waits in exact until the combined
                // result is known.
                pairs[I] = EventPair{e, e};
                exact[I] = e;
              } else if (!(n >= 2 && and_present) && !pairs[I].Empty()) {
                // Exact moments are listed directly only when no AND could rule them out, and only
                // if the criterion held at some time in this step.
                AddEvent(e);
                ++matches;
              }
            }
          }
        }
      }
      // value[I] is the sample at t, not a probe, so the next step starts from its true left end.
      previous_truth[I] = truth[I];
      previous_value[I] = value[I];
    }
    if (taken > 1) {
      bool start_mark = false, end_mark = false, exact_listed = false;
      for (const EventPair& r : CombineStepEvents(pairs, criteria, p, t)) {
        // A period that was already open at the start of the step is not a new start. Without this
        // test each step inside a long period would list it again.
        if (!(r.Start.Kind == kEnteredBefore && r.Start.JulianDay == p)) {
          if (!mixed) {
            AddEvent(r.Start);
            ++matches;
          }
          start_mark = true;
        }
        // A period still open at t is not closed here. Departures do not add to matches, so a
        // period counts once, by its start.
        if (!(r.Finish.Kind == kLeavesAfter && r.Finish.JulianDay == t)) {
          if (!mixed) AddEvent(r.Finish);
          end_mark = true;
        }
        // In mixed mode a combined period that opens and closes in this step stands for the exact
        // moments within it; each is listed once.
        if (mixed && start_mark && end_mark && !exact_listed) {
          for (const ElectionalEvent& e : exact) {
            if (e.JulianDay > 0) {
              AddEvent(e);
              ++matches;
            }
          }
          exact_listed = true;
        }
      }
    }
    if (t == end) break;
    p = t;
    t += step;
    // Stop request and limit are checked between steps, after the step's events are listed, so the
    // count can end above MatchLimit.
    if (state.SearchStopRequested || matches >= MatchLimit) break;
  }
  Status("Finished - " + MatchesText(matches) + " ");
  if (matches >= MatchLimit) {
    ShowMessage("This search was terminated early as the limit of " + std::to_string(MatchLimit) +
                    " matches was reached.",
                kMbOk | kMbIconExclamation, "Halcyra");
  }
  return matches;
}

}  // namespace

void ResetSearchSettings(SearchSettings& s) {
  s.Coords = 1;
  // The zodiac is set first because the default house system depends on it.
  s.Zodiac = CalcOptions().Ayanamsa;
  s.HouseSystem = DefaultHouseSystem(s.Zodiac);
  const ChartPlace& place = DriverOptions().DefaultPlace;
  s.Placename = Cut(place.Place, 20);
  s.Country = Cut(place.Country, 20);
  s.Longi = place.Longitude;
  s.Lati = place.Latitude;
  s.Zone = DefaultPlaceZone();
  s.Zone.ZoneAbbrev = Cut(TrimBlanks(s.Zone.ZoneAbbrev), 5);
  s.UseFixedTimeZone = false;
}

std::string SearchSettingsSummary(const SearchSettings& s) {
  std::string place = TrimBlanks(s.Placename);
  if (!TrimBlanks(s.Country).empty()) place += ", " + TrimBlanks(s.Country);
  // Coordinates stand in when both place and country are blank.
  if (place.empty()) place = FormatLatitude(s.Lati) + ", " + FormatLongitude(s.Longi);
  std::string zone = ZoneText(s.Zone);
  if (!s.UseFixedTimeZone) zone += "  (Auto DST)";
  const std::string coords = s.Coords == 2 ? "Heliocentric" : "Geocentric";
  return place + "\r\n" + zone + "\r\n" + coords + " / " + std::string(ZodiacName(s.Zodiac)) + " / " +
         std::string(HouseSystemName(s.HouseSystem));
}

ElectionalRequest& TheElectionalRequest() {
  static ElectionalRequest request;
  return request;
}

std::vector<ElectionalEvent>& ElectionalEvents() {
  static std::vector<ElectionalEvent> events;
  return events;
}

bool& ElectionalMixedMode() {
  static bool mixed = false;
  return mixed;
}

std::string ElectionalRowText(const ElectionalEvent& e, bool mixed) {
  switch (e.Kind) {
    case kEnters: return "Enters";
    case kLeaves: return "  Leaves";
    case kEnteredBefore: return "Entered before";
    case kLeavesAfter: return "  Leaves after";
    case kIsExact:
      // The number tells which criterion is exact, counted from 1. It is left out in mixed mode
      // and with a single criterion, whose index is -1.
      return !mixed && e.CriterionIndex >= 0 ? "[" + std::to_string(e.CriterionIndex + 1) + "] Is Exact" : "Is Exact";
    default: return "";
  }
}

std::string ElectionalCopyText(const ElectionalEvent& e) {
  switch (e.Kind) {
    case kEnters: return "Enters  ";
    case kLeaves: return "  Leaves";
    case kEnteredBefore: return "Entered before  ";
    case kLeavesAfter: return "  Leaves after";
    case kIsExact: return "[" + std::to_string(e.CriterionIndex + 1) + "] Is Exact";
    default: return "";
  }
}

std::string ElectionalChartName(int kind) {
  switch (kind) {
    case kEnters: return "Enters Electional Period";
    case kLeaves: return "Leaves Electional Period";
    case kEnteredBefore:
    case kLeavesAfter: return "Within Electional Period";
    case kIsExact: return "Exact Electional Event";
    default: return "";
  }
}

void SetElectionalWindowHooks(ElectionalWindowHooks hooks) { Hooks() = std::move(hooks); }

// The result feeds Base, where a lower group means a finer step. Codes outside the listed ranges,
// 22 to 26 for example, fall into group 0 and get the finest one.
int ItemCodeGroup(int code) {
  if (code == 1 || code == 36) return 1;
  if (code >= 2 && code <= 7) return 2;
  if (code >= 8 && code <= 12) return 5;
  if (code >= 13 && code <= 19) return 3;
  if (code == 20 || code == 21) return 4;
  if (code >= 27 && code <= 35) return 6;
  return 0;
}

// Each criterion proposes a step and the smallest positive one wins, with 7 days as the ceiling. A
// proposal of zero, as from an orb span of 0, is ignored.
double ChooseSearchStep(const SearchCriteria& criteria) {
  double best = 7.0;
  double step = 0.0;  // carried from one criterion to the next where a kind leaves it unchanged
  auto g = ItemCodeGroup;
  for (const SearchCriterion& k : criteria.Items) {
    switch (k.Kind) {
      case kInSign:
        step = Base(g(k.Item1));
        if (k.Modifier1 >= 1 && k.Modifier1 <= 5 && step < 1.0) step = 1.0;
        break;
      // The faster item sets the base and the orb scales it, since a narrow orb holds for a
      // shorter time. Codes 1 and 2 are groups 1 and 2, so the base is 1 day, and a span of 10
      // degrees gives 10 / 30 of it, 8 hours.
      case kAspectBetween: step = Base(std::min(g(k.Item1), g(k.Item3))) * OrbSpan(k.Item2, criteria.AspectSetName) / 30.0; break;
      case kInHouse: step = 1.0 / 96.0; break;
      case kAspectToDegree: step = Base(g(k.Item1)) * OrbSpan(k.Item2, criteria.AspectSetName) / 30.0; break;
      case kHasPattern: {
        step = 7.0;
        const PointSelection& sel = PatternTable().PatternPointSelection;
        for (int p = 1; p <= NumPoints() && p <= kMaxPoints; ++p) {
          if (sel.Flags[static_cast<std::size_t>(p)][1] == 0) continue;
          // Nothing is finer than group 0, so the loop can end at the first such point.
          if (g(p) == 0) {
            step = 1.0 / 96.0;
            break;
          }
          if (g(p) == 1 && step > 1.0) step = 1.0;
        }
        // A tenth of the base for the fastest selected point: 1/96 day becomes 90 seconds, and 7
        // days become 0.7.
        step *= 0.1;
        break;
      }
      case kInPhase: step = Base(std::min(g(k.Item1), g(k.Item3))); break;
      case kPropertyCompare:
        if (k.Item2 >= 0 && k.Item2 <= 7) {
          // A minute, an hour or twelve hours by the item's group. Item2 values above 9 match
          // neither branch and keep the step of the criterion before.
          step = g(k.Item1) == 0 ? 1.0 / 1440.0 : g(k.Item1) == 1 ? 1.0 / 24.0 : 0.5;
        } else if (k.Item2 == 8 || k.Item2 == 9) {
          step = 1.0 / 96.0;
        }
        break;
      case kHasDignity: step = (k.Item2 == 13 ? 1.0 / 96.0 : Base(g(k.Item1))) / 10.0; break;
      // Proposes nothing of its own. The carried step was already weighed, and as a first
      // criterion it leaves 0, which sets no limit.
      case kChartData: break;
      case kChartCondition:
        if (k.Item1 == 0 || k.Item1 == 1 || k.Item1 == 5 || k.Item1 == 6) step = 1.0 / 96.0;
        else if (k.Item1 >= 2 && k.Item1 <= 4) step = 1.0;
        break;
      case kIsItem: step = std::min(Base(g(k.Item1)), Base(g(k.Item3))); break;
      case kHasShape: step = 1.0; break;
      case kMidpointModulus: {
        int a = 0, b = 0;
        DecodeMidpointPair(k.Item1, a, b);
        // The first pair's group is taken before a and b are reused for the second pair. That pair
        // counts only when it is not of the radix.
        int group = std::min(g(a), g(b));
        if (!k.OfRadix) {
          DecodeMidpointPair(k.Item3, a, b);
          group = std::min({group, g(a), g(b)});
        }
        step = Base(group) * k.Orb / 30.0;
        break;
      }
      default: break;
    }
    if (step > 0.0 && step < best) best = step;
  }
  return std::min(best, 7.0);
}

// Decides whether exact moments are held back until the combined result is known. One AND anywhere
// after the first criterion is enough; it need not stand between a measured and an unmeasured one.
bool HasMixedExactCriteria(const SearchCriteria& criteria, bool& and_present) {
  and_present = false;
  bool with_measure = false, without_measure = false;
  for (std::size_t i = 0; i < criteria.Items.size(); ++i) {
    const SearchCriterion& k = criteria.Items[i];
    // Connector values 0 and 1 are the ones that do not mean AND. The first criterion's connector
    // has nothing before it and is skipped.
    if (i > 0 && k.AndWithPrevious != 0 && k.AndWithPrevious != 1) and_present = true;
    const bool measured =
        k.Kind == kAspectBetween || k.Kind == kAspectToDegree || (k.Kind == kPropertyCompare && k.Comparison == 2);
    (measured ? with_measure : without_measure) = true;
  }
  return criteria.Count() >= 2 && with_measure && without_measure && and_present;
}

// Visits the changes of one step in time order and judges the whole criteria expression at each. A
// result is the pair of the criterion that changed, so its edge kinds tell ScanTimePeriods which
// ends are real.
std::vector<EventPair> CombineStepEvents(const std::vector<EventPair>& pairs, const SearchCriteria& criteria,
                                         double previous, double current) {
  std::vector<EventPair> results;
  const int n = criteria.Count();
  // Starts a day before the step, as best_time starts a day after it, so that events on the very
  // edges still pass the strict comparisons.
  double last_time = previous - 1.0;
  bool last_result = false;
  int last_criterion = -1;
  for (;;) {
    int best = -1;
    bool best_is_start = true;
    double best_time = current + 1.0;
    for (int i = 0; i < n && i < static_cast<int>(pairs.size()); ++i) {
      for (const bool is_start : {true, false}) {
        const ElectionalEvent& e = is_start ? pairs[static_cast<std::size_t>(i)].Start
                                            : pairs[static_cast<std::size_t>(i)].Finish;
        // Only later moments qualify, so each round moves forward and the loop ends. Changes at
        // the same instant are judged together in one round.
        if (e.JulianDay == 0.0 || e.JulianDay <= last_time || e.JulianDay >= best_time) continue;
        // The step edges are not changes and never trigger a judgement.
        if (e.Kind != kEnters && e.Kind != kLeaves && e.Kind != kIsExact) continue;
        best = i;
        best_is_start = is_start;
        best_time = e.JulianDay;
      }
    }
    (void)best_is_start;
    if (best < 0) break;
    const double at = best_time;
    // These lists are filled from index 1, with entry 0 unused, to match the range 1 to n passed
    // to CombineResults.
    std::vector<bool> truths(static_cast<std::size_t>(n) + 1);
    std::vector<int> brackets(static_cast<std::size_t>(n) + 1), connectors(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
      const EventPair& pr = pairs[static_cast<std::size_t>(i)];
      bool holds = false;
      // Both ends are inclusive, so a criterion still holds at its own departure. For a lone
      // criterion that leaves at m, the result is therefore true at m and its pair, with the
      // Leaves event, is returned.
      if (!pr.Empty()) holds = pr.Start.Kind == kIsExact || (pr.Start.JulianDay <= at && at <= pr.Finish.JulianDay);
      truths[static_cast<std::size_t>(i) + 1] = holds;
      brackets[static_cast<std::size_t>(i) + 1] = criteria.Items[static_cast<std::size_t>(i)].Brackets;
      connectors[static_cast<std::size_t>(i) + 1] = criteria.Items[static_cast<std::size_t>(i)].AndWithPrevious;
    }
    const bool combined = CombineResults(truths, brackets, connectors, 1, n);
    const EventPair& changing = pairs[static_cast<std::size_t>(best)];
    // An exact moment is reported even if the combination was already true, since it is a result
    // of its own and not a change of state.
    if (combined != last_result || (combined && changing.Start.Kind == kIsExact)) {
      if (combined) {
        results.push_back(changing);
      } else if (!results.empty()) {
        results.back().Finish = changing.Finish;
      }
    }
    last_time = at;
    if (best == last_criterion) break;
    last_criterion = best;
    last_result = combined;
  }
  return results;
}

// West-positive zone hours are added to reach universal time: 12:00 local with ZoneHours 5 is
// 17:00. This reverses the shift in ZoneAt and reads the same atlas fields, so those must be set
// first.
double ElectionalMomentToJulian(const DateTimeRecord& local, const SearchSettings& s) {
  const double local_day =
      JulianDayAt0h(local.Day, local.Month, local.Year) + (local.Hour + local.Minute / 60.0 + local.Second / 3600.0) / 24.0;
  ZoneRecord zone = s.Zone;
  if (!s.UseFixedTimeZone && s.AtlasCode1 != kAtlasCodeNotFound) {
    zone = GetZoneAtDate(local_day, s.AtlasCode1, s.AtlasCode2, s.ZoneTableYear, s.Zone, s.Longi);
  }
  return local_day + zone.ZoneHours / 24.0;
}

ChartRecord ElectionalEventRecord(const ElectionalEvent& event, const SearchSettings& s) {
  ChartRecord r;
  r.ChartType = ChartType::kNatal;
  r.Method = ChartMethod::kChart;
  r.EventType = 3;
  r.Coordinates = static_cast<std::uint8_t>(s.Coords);
  r.Zodiac = static_cast<std::uint8_t>(s.Zodiac);
  r.HouseSystem = static_cast<std::uint8_t>(s.HouseSystem);
  r.Details.Name = ElectionalChartName(event.Kind);
  r.Details.Place = s.Placename;
  r.Details.Country = s.Country;
  r.Details.Longitude = static_cast<float>(s.Longi);
  r.Details.Latitude = static_cast<float>(s.Lati);
  // The moment is local to the zone stored with the event, so the two must be copied together; the
  // settings' zone may differ at that date.
  r.Details.Moment = event.Moment;
  r.Details.CalendarFlag = static_cast<std::uint8_t>(event.CalendarFlag);
  r.Details.Zone = event.Zone;
  return r;
}

bool SearchTimePeriods(ElectionalRequest& request) {
  SearchStateRecord& state = SearchState();
  if (state.SearchRunning || request.Criteria.Count() == 0) return false;
  // Taken only after the refusal test, so a refused call holds no slot. No return lies between
  // here and the release at the end.
  int slot = AllocTempChartSlot();
  SearchSettings& s = request.Settings;
  // Clears codes left by an earlier search for another place. With a fixed zone they stay "not
  // found".
  s.AtlasCode1 = s.AtlasCode2 = kAtlasCodeNotFound;
  if (!s.UseFixedTimeZone) {
    KVPlaceClass place;
    place.Initialize(s.Placename, s.Country, static_cast<float>(s.Longi), static_cast<float>(s.Lati));
    std::int16_t code1 = kAtlasCodeNotFound, code2 = kAtlasCodeNotFound;
    FindPlaceInAtlas(place, code1, code2);
    s.AtlasCode1 = code1;
    s.AtlasCode2 = code2;
  }
  // Set before the two conversions below, which pass it to the zone lookup.
  s.ZoneTableYear = request.End.Year + 1;
  const double start = ElectionalMomentToJulian(request.Start, s);
  const double end = ElectionalMomentToJulian(request.End, s);
  PrepareSearch(request.Criteria, request.Criteria.AspectSetName);

  // Raised before the first hook is called, so a search started from within a hook is refused.
  state.SearchRunning = true;
  state.SearchStopRequested = false;
  ElectionalEvents().clear();
  if (Hooks().begin) Hooks().begin(CriteriaSummaryText(request.Criteria));
  Status("Searching for time periods where criteria are true");
  const long matches = ScanTimePeriods(start, end, request, slot);
  // Without a visible hook the window counts as open.
  if (!Hooks().visible || Hooks().visible()) {
    if (Hooks().finish) {
      Hooks().finish("Finished - " + MatchesText(matches) + " ", CriteriaSummaryText(request.Criteria));
    }
  }
  FreeTempChartSlot(slot);
  state.SearchRunning = false;
  state.SearchStopRequested = false;
  return true;
}

}  // namespace hy
