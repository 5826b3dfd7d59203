#include "halcyra/search/search_criteria.h"

#include <algorithm>

#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/plain_file_name.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {

// ---- Codes ----

int EncodeMidpointPair(int a, int b) {
  const int n = NumPoints();
  const int a2 = a > 100 ? n + (a - 100) : a;
  const int b2 = b > 100 ? n + (b - 100) : b;
  return a2 * 100 + b2;
}

void DecodeMidpointPair(int code, int& a, int& b) {
  const int n = NumPoints();
  a = code / 100;
  b = code % 100;
  if (a > n) a = 100 + (a - n);
  if (b > n) b = 100 + (b - n);
}

PhaseParts PhaseFromListPosition(int p) {
  if (p <= 2) return {p, 2, p};
  if (p <= 6) return {p - 2, 4, p + 8};
  return {p - 6, 8, p + 14};
}

PhaseParts DecodePhaseCode(int code) {
  if (code - 20 >= 1) return {code - 20, 8, code};
  if (code - 10 >= 1) return {code - 10, 4, code};
  return {code, 2, code};
}

bool SingleSearchPattern(const SearchCriteria& criteria, int& pattern) {
  pattern = -1;
  int found = 0;
  for (const SearchCriterion& c : criteria.Items) {
    if (c.Kind != kHasPattern || c.Negate) continue;
    if (++found > 1) {
      pattern = -1;
      return false;
    }
    pattern = c.Item1;
  }
  return found == 1;
}

// ---- Preparing ----

namespace {

void NotePoints(SearchCriteria& c, int first, int last) {
  c.FirstPoint = std::min(c.FirstPoint, first);
  c.LastPoint = std::max(c.LastPoint, last);
  if (c.Points.size() < static_cast<std::size_t>(last) + 1) c.Points.resize(static_cast<std::size_t>(last) + 1);
  for (int p = first; p <= last; ++p) c.Points[static_cast<std::size_t>(p)] = true;
}

void NoteItemNeeds(SearchCriteria& c, int code, int modifier) {
  const int group = ItemGroup(code), index = ItemIndex(code);
  if (group == 0 && index > 0) {
    NotePoints(c, index, index);
    // Vulcan may be placed from Mercury; the Part of Fortune from the Sun, the Moon and the Ascendant.
    if (index == 4) NotePoints(c, 5, 5);
    if (index == 26) {
      NotePoints(c, 1, 1);
      NotePoints(c, 3, 3);
    }
  } else if (group == 1) {
    c.NeedsHouses = true;
  }
  // A ruler or an almuten may be any of the planets.
  if (modifier >= 1 && modifier <= 5) NotePoints(c, 1, 12);
}

void NoteAllPlanets(SearchCriteria& c, int first, int last) {
  c.NeedsPositions = true;
  NotePoints(c, first, last);
}

}  // namespace

void AnalyseCriteriaNeeds(SearchCriteria& c) {
  c.NeedsPositions = false;
  c.FirstPoint = 50;
  c.LastPoint = 1;
  c.Points.clear();
  c.NeedsEquatorial = false;
  c.NeedsHouses = false;
  c.NeedsComments = false;
  c.NeedsPatternPoints = false;
  // Cleared each time, so a radix condition removed from the list no longer asks for the radix chart.
  c.UsesRadix = false;
  for (const SearchCriterion& k : c.Items) {
    if (k.OfRadix) c.UsesRadix = true;
    switch (k.Kind) {
      case kInSign:
      case kAspectBetween:
      case kInHouse:
      case kAspectToDegree:
      case kInPhase:
      case kPropertyCompare:
        c.NeedsPositions = true;
        NoteItemNeeds(c, k.Item1, k.Modifier1);
        if (k.Kind == kPropertyCompare && k.Item2 >= 4 && k.Item2 <= 9) c.NeedsEquatorial = true;
        if (k.Kind == kAspectBetween || k.Kind == kInPhase) {
          if (!k.OfRadix) NoteItemNeeds(c, k.Item3, k.Modifier3);
          if (k.Item2 >= 25) c.NeedsEquatorial = true;
        }
        if (k.Kind == kInHouse && !k.OfRadix) c.NeedsHouses = true;
        break;
      case kHasPattern: {
        c.NeedsPatternPoints = true;
        c.NeedsPositions = true;
        LoadPatternPointSelection(TrimBlanks(c.PatternPointsName));
        const PointSelection& sel = PatternTable().PatternPointSelection;
        for (int p = 1; p <= NumPoints() && p <= kMaxPoints; ++p) {
          if (sel.Flags[static_cast<std::size_t>(p)][1] != 0) NoteItemNeeds(c, p, 0);
        }
        break;
      }
      case kHasDignity:
        NoteAllPlanets(c, 1, 50);
        NoteItemNeeds(c, k.Item1, k.Modifier1);
        if (k.Item2 == 19) c.NeedsHouses = true;
        if (k.Item2 == 13 || k.Item2 == 14) c.NeedsEquatorial = true;
        break;
      case kChartData:
        if (k.Item1 == 17) c.NeedsComments = true;
        break;
      case kChartCondition:
        c.NeedsPositions = true;
        switch (k.Item1) {
          case 0:
          case 1: NoteItemNeeds(c, 1, 0); NoteItemNeeds(c, 12, 0); break;
          case 2: NoteItemNeeds(c, 1, 0); NoteItemNeeds(c, 3, 0); break;
          case 3:
          case 4: NoteItemNeeds(c, 1, 0); break;
          case 5: NoteItemNeeds(c, 22, 0); break;  // the Ascendant near a cusp of the signs
          case 6: NoteItemNeeds(c, 3, 0); NoteItemNeeds(c, 22, 0); break;  // the Sun above the horizon
          default: NoteItemNeeds(c, 3, 0); break;
        }
        break;
      case kIsItem:
        NoteAllPlanets(c, 1, 50);
        NoteItemNeeds(c, k.Item1, k.Modifier1);
        NoteItemNeeds(c, k.Item3, 0);
        break;
      case kHasShape:
        NoteAllPlanets(c, 1, 12);
        break;
      case kMidpointModulus: {
        c.NeedsPositions = true;
        int a = 0, b = 0;
        DecodeMidpointPair(k.Item1, a, b);
        NoteItemNeeds(c, a, 0);
        NoteItemNeeds(c, b, 0);
        if (!k.OfRadix) {
          DecodeMidpointPair(k.Item3, a, b);
          NoteItemNeeds(c, a, 0);
          NoteItemNeeds(c, b, 0);
        }
        break;
      }
      default: break;
    }
  }
}

void PrepareSearch(SearchCriteria& criteria, const std::string& aspect_set_name) {
  AnalyseCriteriaNeeds(criteria);
  SearchStateRecord& state = SearchState();
  // The name comes from criteria files and settings: it may only name a file of the aspect-sets folder.
  if (!TrimBlanks(aspect_set_name).empty() && IsPlainFileName(TrimBlanks(aspect_set_name))) {
    bool failed = false;
    AspectSet loaded;
    ReadAspectSetFile(AspectSetFilePath(TrimBlanks(aspect_set_name)), true, false, loaded, failed);
    if (!failed && loaded.Count() > 0) {
      state.SearchAspectSet = std::move(loaded);
      state.SearchAspectSetLoaded = true;
    }
  }
  // Only a chart that is in the calculated-charts list can be the radix: an id that names none
  // would make the slot finder load a chart that does not exist.
  criteria.RadixSlot = 0;
  if (criteria.RadixChartId > 0 && ChartListRowOf(criteria.RadixChartId) > 0) {
    criteria.RadixSlot = GetChartSlot(criteria.RadixChartId);
  }
}

// ---- State ----

SearchStateRecord& SearchState() {
  static SearchStateRecord state;
  return state;
}

void ResetSearchState() { SearchState() = SearchStateRecord{}; }

const AspectSet& SearchAspects() {
  // Until a search names a set of its own the searches use the program's active set.
  const SearchStateRecord& state = SearchState();
  return state.SearchAspectSetLoaded ? state.SearchAspectSet : AspectTables().Active;
}

}  // namespace hy
