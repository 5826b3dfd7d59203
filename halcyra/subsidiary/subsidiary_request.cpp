/*
 * Takes the shared subsidiary chart request, checks its codes, and hands it with a base chart to
 * the calculator for its chart type. CalcSubsidiaryChart wraps RecalcSubsidiaryChart and adds a
 * call to the recording hook, while the engine's driver hooks go straight to the recalculating
 * form. Settings, window hooks and the cancel flag are function statics shared by all callers, so
 * the request must be filled in before a calculation starts. The rest supports the calculators and
 * dialogs: base chart checks, menu codes and texts, method lists, and the pair TakeNewChartSlot
 * and ListNewChart, which open and finish a new chart.
 */
#include <cmath>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

// Returns a reference to one object created on the first call, so an assignment through it changes
// the settings for every later caller.
SubsidiarySettings& SubsidiaryOptions() {
  static SubsidiarySettings settings;
  return settings;
}

SubsidiaryHooks& SubsidiaryWindowHooks() {
  static SubsidiaryHooks hooks;
  return hooks;
}

// Cleared at the start of each RecalcSubsidiaryChart, so after a run it tells only about that run.
// Read it before starting another calculation.
bool& SubsidiaryCancelled() {
  static bool cancelled = false;
  return cancelled;
}

void AddSubsidiaryDriverHooks(DriverHooks& hooks) {
  // A chart recalculated from its stored record (an opened chart file) is no step of its own.
  hooks.CalcSubsidiaryChart = [](int base_slot, int target) { RecalcSubsidiaryChart(base_slot, target); };
  // The array parameter is really a pointer, so count, not the 2 in its type, says how many ids
  // may be read.
  hooks.CalcCompositeChart = [](const int ids[2], int count, const std::string& name1, const std::string& name2,
                                int target) { RecalcCompositeChart(ids, count, name1, name2, target); };
}

// Reports the first failed test only, and reason is empty exactly when the result is true. The
// general limits come first, then the methods each chart type accepts: kSecondaryProgressed with
// method 9 passes the limits but is refused because its methods are 1 to 5.
bool CheckSubsidiaryRequest(const SubsidiaryRequestRecord& r, std::string& reason) {
  reason.clear();
  const int type = r.ChartType, method = r.Method;
  if (type < ChartType::kFirst || type > ChartType::kLast) {
    reason = "chart type " + std::to_string(type) + " is not known";
  } else if (method > ChartMethod::kLast) {
    reason = "method " + std::to_string(method) + " is not known";
  } else if (r.TypeParam1 > 1) {
    reason = "progression day type " + std::to_string(r.TypeParam1) + " is not 0 or 1";
  } else if (r.TypeParam2 > kMaxPoints || r.TypeParam3 > kMaxPoints) {
    reason = "a point number is above " + std::to_string(kMaxPoints);
  } else if (r.Options > 3) {
    // Only the two lowest option bits may be set, so 0 to 3 pass.
    reason = "option bits " + std::to_string(r.Options) + " are not known";
  } else if (!std::isfinite(r.Rate)) {
    // Refuses infinities as well as NaN; zero and negative rates pass.
    reason = "the rate is not a number";
  } else {
    switch (type) {
      case ChartType::kSecondaryProgressed: case ChartType::kTertiaryProgressed: case ChartType::kMinorProgressed:
      case ChartType::kUserProgressed: case ChartType::kTertiaryProgressedTrue:
        if (method < 1 || method > 5) reason = "progressed-angle method " + std::to_string(method) + " is not 1 to 5";
        break;
      case ChartType::kDirected:
        // These are the same six direction methods that ProgressionMethodChartType gives for codes
        // 6 to 11. A new one has to be added in both places.
        if (method != 8 && method != 9 && method != 10 && method != 11 && method != 46 && method != 47)
          reason = "direction method " + std::to_string(method) + " is not known";
        break;
      case ChartType::kVanDam:
        if (method != 1) reason = "van Dam method " + std::to_string(method) + " is not known";
        break;
      case ChartType::kLunarPhase:
        if (method < 1 || method > 12) reason = "lunar phase method " + std::to_string(method) + " is not 1 to 12";
        break;
      case ChartType::kPreNatal:
        if (method < 16 || method > 36) reason = "prenatal method " + std::to_string(method) + " is not 16 to 36";
        break;
      case ChartType::kLocality:
        if (method < 1 || method > 7) reason = "locality entry " + std::to_string(method) + " is not 1 to 7";
        break;
      case ChartType::kVedic:
        if (method != 1 && (method < 50 || method > 69)) reason = "Vedic method " + std::to_string(method) + " is not known";
        break;
      // Types without a case of their own, such as kHarmonic and kReturn, are held to the general
      // limits only.
      default:
        break;
    }
  }
  return reason.empty();
}

// Takes a copy of the request before calculating, so the hook receives what was asked even if the
// shared record changes during the run.
void CalcSubsidiaryChart(int base_slot, int target_slot) {
  // Recorded after the chart is stored, so that the step names the chart it made.
  const SubsidiaryRequestRecord request = SubsidiaryRequest();
  const int last_id = LastChartId();
  RecalcSubsidiaryChart(base_slot, target_slot);
  const SubsidiaryHooks& hooks = SubsidiaryWindowHooks();
  // A step is recorded only when a new chart was wanted (target 0), the run was not cancelled and
  // the last chart id moved. A run that makes several charts is recorded once, under the last id.
  // Without a base id the list of source charts is empty.
  if (target_slot == 0 && !SubsidiaryCancelled() && LastChartId() != last_id && hooks.record_calculate) {
    const int base_id = IsValidSlot(base_slot) ? ChartTable(base_slot).ChartId : 0;
    hooks.record_calculate(request, base_id > 0 ? std::vector<int>{base_id} : std::vector<int>{}, LastChartId());
  }
}

void RecalcSubsidiaryChart(int base_slot, int target_slot) {
  SubsidiaryCancelled() = false;
  const SubsidiaryRequestRecord& r = SubsidiaryRequest();
  // A request from a task file or a damaged chart record never reaches a calculator with a code it
  // would index tables with.
  std::string reason;
  if (!CheckSubsidiaryRequest(r, reason)) {
    ShowMessage("The subsidiary chart cannot be calculated: " + reason + ".", kMbIconExclamation, "Halcyra");
    return;
  }
  // Every calculator here works from a base chart, except rise and set and the lunar phases that
  // read none (they take the defaults for the new chart's settings).
  const bool baseless = r.ChartType == ChartType::kRiseSet ||
                        (r.ChartType == ChartType::kLunarPhase && (r.Method == 2 || r.Method == 4 || r.Method == 5 ||
                                                                   r.Method >= 7));
  // With methods already limited to 1 to 12, lunar phase methods 1, 3 and 6 are the ones that
  // still need a base. A baseless type given a nonzero slot goes on to the normal path and uses
  // that chart.
  if (base_slot == 0 && baseless) {
    if (r.ChartType == ChartType::kRiseSet) CalcRiseSetChart(0);
    else CalcLunarPhaseChart(0);
    return;
  }
  // Returns without a message. The slot is validated first because the second test indexes the
  // chart table with it.
  if (!IsValidSlot(base_slot) || ChartTable(base_slot).Record.ChartType == 0) return;
  switch (r.ChartType) {
    case ChartType::kLocality:
      CalcLocalityChart(base_slot, target_slot);
      break;
    case ChartType::kSecondaryProgressed: case ChartType::kDirected: case ChartType::kTertiaryProgressed:
    case ChartType::kMinorProgressed: case ChartType::kUserProgressed: case ChartType::kTertiaryProgressedTrue:
    case ChartType::kTransits:
      CalcProgressedChart(base_slot, target_slot, false);
      break;
    case ChartType::kHarmonic: case ChartType::kAntiscia: case ChartType::kVedic:
      CalcHarmonic(base_slot, target_slot);
      break;
    case ChartType::kVanDam:
      CalcVanDamChart(base_slot, target_slot, false);
      break;
    case ChartType::kReturn:
      CalcReturnOrIngressChart(base_slot, target_slot);
      break;
    case ChartType::kRiseSet:
      // This calculator, like the lunar phase and prenatal ones below, is not given target_slot.
      CalcRiseSetChart(base_slot);
      break;
    case ChartType::kLunarPhase:
      CalcLunarPhaseChart(base_slot);
      break;
    case ChartType::kPreNatal:
      CalcPrenatalChart(base_slot);
      break;
    // kCombined ends here and does nothing: composites need a list of chart ids and come in
    // through the CalcCompositeChart hook.
    default:
      break;
  }
}

// The slot must already be valid, since it is looked up unchecked. The message is filled in ahead
// of the tests and so holds text even on success; use it only when the result is false.
bool CheckSubsidiaryBase(int base_slot, int chart_type, int method, std::string& message) {
  const ChartSlot& base = ChartTable(base_slot);
  const int t = base.Record.ChartType, m = base.Record.Method;
  message = "The subsidiary chart cannot be calculated because the base chart is ";
  switch (chart_type) {
    case ChartType::kSecondaryProgressed: case ChartType::kReturn: case ChartType::kVedic:
      if (!IsMomentChart(t, m)) {
        message += "not of a natal type.";
        return false;
      }
      break;
    case ChartType::kCombined: case ChartType::kHarmonic: case ChartType::kAntiscia:
      // Only a base of the same type is refused: a harmonic of a harmonic fails, a harmonic of an
      // antiscia chart passes.
      if (t == chart_type) {
        message += "not of the correct type.";
        return false;
      }
      break;
    case ChartType::kPreNatal: case ChartType::kLocality:
      if (base.Record.Coordinates != CoordinateCode::kGeocentric) {
        message += "not Geocentric.";
        return false;
      }
      break;
    default:
      break;
  }
  message = "Subsidiary chart cannot be calculated because the base chart is not of the correct type.";
  // A natal base serves every prenatal method. A prenatal base serves only methods that continue
  // from the one that made it: method 18 accepts a base made by 16 or 21, while method 16 accepts
  // no prenatal base.
  if (chart_type == ChartType::kPreNatal && method >= 16 && method <= 36) {
    if (t == ChartType::kNatal) return true;
    if (t != ChartType::kPreNatal) return false;
    switch (method) {
      case 18: case 36: return m == 16 || m == 21;
      case 19: return m == 17;
      case 22: case 25: case 26: case 28: return m == 21;
      case 34: return m == 30;
      case 35: return m == 29;
      default: return false;
    }
  }
  return true;
}

// Turns a progression code into a chart type and method through two parallel tables whose entry 0
// is unused. Code 6 gives type 3, method 8; a code outside 1 to 15 gives 0 for both.
void ProgressionMethodChartType(int code, int& chart_type, int& method) {
  static const int kTypes[16] = {0, 2, 11, 12, 13, 15, 3, 3, 3, 3, 3, 3, 17, 6, 6, 18};
  static const int kMethods[16] = {0, 0, 0, 0, 0, 0, 8, 9, 10, 11, 46, 47, 0, 48, 49, 1};
  if (code < 1 || code > 15) {
    chart_type = method = 0;
    return;
  }
  chart_type = kTypes[code];
  method = kMethods[code];
  // Codes 1 to 5 have no method in the table because it comes from the ProgAngles setting, with 1
  // replacing a value outside 1 to 5. Code 1 with ProgAngles 4 gives type 2, method 4.
  if (code <= 5) {
    const int angles = SubsidiaryOptions().ProgAngles;
    method = angles >= 1 && angles <= 5 ? angles : 1;
  }
}

std::string MultiplierMenuText(int code) {
  static const char* const kItems[6] = {"x1 (Normal)", "x2 (Double Arc)", "x0.5 (Half Arc)", "x-1 (Negative Arc)",
                                        "x-2 (Negative Double Arc)", "x-0.5 (Negative Half Arc)"};
  return code >= 0 && code <= 5 ? kItems[code] : "";
}

// Uses the same code order as MultiplierMenuText, so the two must change together. 0.0 matches no
// menu item and marks an unknown code.
double MultiplierFromCode(int code) {
  switch (code) {
    case 0: return 1.0;
    case 1: return 2.0;
    case 2: return 0.5;
    case 3: return -1.0;
    case 4: return -2.0;
    case 5: return -0.5;
    default: return 0.0;
  }
}

namespace {
std::string TypeTextOf(const ChartSlot& slot) {
  if (slot.Record.ChartType == ChartType::kAntiscia && slot.Record.Method == ChartMethod::kZeroAries) return "Contrascia";
  return std::string(ChartTypeName(slot.Record.ChartType));
}
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
}  // namespace

// One or two charts get a "name - type" title each. Three or more share title1 as surnames joined
// by slashes, with title2 holding the first chart's type. A count of zero or less leaves both
// strings as they were.
void CombinedChartTitles(const int* ids, int count, std::string& title1, std::string& title2) {
  if (count <= 0) return;
  if (count <= 2) {
    const int s1 = GetChartSlot(ids[0]);
    title1 = TrimRight(ChartNameText(s1) + " - " + TypeTextOf(ChartTable(s1)));
    title2.clear();
    if (count == 2) {
      const int s2 = GetChartSlot(ids[1]);
      title2 = TrimRight(ChartNameText(s2) + " - " + TypeTextOf(ChartTable(s2)));
    }
    return;
  }
  const int s1 = GetChartSlot(ids[0]);
  title2 = TypeTextOf(ChartTable(s1));
  title1 = SurnameOf(ChartNameText(s1));
  for (int i = 1; i < count; ++i) {
    const int s = GetChartSlot(ids[i]);
    title1 += "/" + SurnameOf(TrimBlanks(TrimNull(ChartTable(s).Record.Details.Name)));
  }
}

// Returns 0 when the angle is further than orb from the nearest multiple of 360/28 degrees,
// otherwise -1 or 1 by that multiple's number. For 20 degrees the nearest is k = 2 at 25.714,
// 5.714 away: orb 5 gives 0, while orb 7 gives a false and b true, so 1.
int Near28thDivision(float angle, float orb) {
  const float step = 12.85714286f;
  const int k = static_cast<int>(std::floor(angle / step + 0.5f));
  const float d = std::fabs(static_cast<float>(k) * step - angle);
  if (d > orb) return 0;
  // The remainder of a negative k is negative in C++, so 28 is added to bring it into 0 to 27; k =
  // -1 becomes 27.
  const int r = ((k % 28) + 28) % 28;
  const bool a = ((2 * r) % 7) % 2 == 1;
  const bool b = ((4 - (r % 4)) % 4) >= 2;
  return a == b ? -1 : 1;
}

const std::vector<FamilyEntry>& HarmonicFamily() {
  static const std::vector<FamilyEntry> table = {
      {6, 1},  {7, 12}, {7, 13}, {6, 38}, {6, 48}, {6, 49}, {6, 70}, {6, 71}, {6, 72},
      {6, 73}, {6, 74}, {6, 75}, {6, 76}, {6, 77}, {6, 78}, {6, 79}, {6, 80}};
  return table;
}

const std::vector<FamilyEntry>& VedicFamily() {
  static const std::vector<FamilyEntry> table = [] {
    std::vector<FamilyEntry> t = {{1, 1}};
    // 69 stands between 59 and 60 on purpose of list order, so the entries must not be treated as
    // a numeric run.
    for (int m : {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 69, 60, 61, 62, 63, 64, 65, 66, 67, 68}) t.push_back({16, m});
    return t;
  }();
  return table;
}

const std::vector<FamilyEntry>& LocalityFamily() {
  // The repeated pairs count as entries, which makes seven, as many as the locality methods
  // CheckSubsidiaryRequest accepts. The method numbers here are not those request methods.
  static const std::vector<FamilyEntry> table = {{1, 43}, {14, 39}, {14, 41}, {14, 41}, {14, 40}, {14, 42}, {14, 42}};
  return table;
}

// The numbers match the codes of ProgressionMethodChartType, not positions in the list; codes 13
// and 14 have no entry.
const std::vector<ProgressionEntry>& ProgressionList() {
  static const std::vector<ProgressionEntry> list = {
      {"Transits", 12},           {"Secondary Progressed", 1},    {"Mean Tertiary Progressed", 2},
      {"True Tertiary Progressed", 5}, {"Minor Progressed", 3},   {"User Progressed", 4},
      {"Solar Arc Directed", 6},  {"Ascendant Arc Directed", 7},  {"Vertex Arc Directed", 8},
      {"User Rate Directed", 9},  {"User Arc Directed", 10},      {"Profection Annual", 11},
      {"van Dam Primary", 15}};
  return list;
}

// Without a window hook the proposed line is taken; a proposal outside the list leaves chosen
// empty but still returns true. False can come only from the hook.
bool ChooseFromList(const ChoiceListRequest& request, std::vector<int>& chosen) {
  chosen.clear();
  if (ReturnWindowHooks().choose_list) return ReturnWindowHooks().choose_list(request, chosen);
  if (request.proposed >= 0 && request.proposed < static_cast<int>(request.lines.size()))
    chosen.push_back(request.proposed);
  return true;
}

// base_slot may be changed, so callers must go on with the updated value. The base id is read
// first because taking a slot can clear the base chart. Every call uses up a chart id, so refuse a
// bad request before calling.
int TakeNewChartSlot(int& base_slot) {
  const int base_id = ChartTable(base_slot).ChartId;
  ++LastChartId();
  const int slot = NewChartSlot();
  // The list wrapped onto the base chart: its own slot was cleared, so it is read back from its disk copy.
  if (slot == base_slot && base_id != 0) base_slot = GetChartSlot(base_id);
  CurrentChart() = slot;
  return slot;
}

void ListNewChart(int slot, bool keep_selection) {
  CurrentChart() = slot;
  CallSaveChartSlot(slot, 1, 1);
  const int row = AddChartToList(slot, false);
  // AutoSave: every chart made here goes into the current chart file too.
  if (DriverOptions().AutoSave && !ChartTable(slot).Saved) SaveChartToFile(false, false);
  // Selection needs a positive list row and is skipped when the caller keeps the present one. Both
  // window hooks may be unset, as when no window is attached.
  if (row > 0 && !keep_selection && SubsidiaryWindowHooks().select_new_chart) SubsidiaryWindowHooks().select_new_chart(row);
  if (SubsidiaryWindowHooks().set_menu_state) SubsidiaryWindowHooks().set_menu_state();
}

}  // namespace hy
