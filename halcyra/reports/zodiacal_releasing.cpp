/*
 * Divides the time from a chart's birth moment into four nested levels of periods, each ruled by a
 * sign, and finds the periods a target date falls in. The functions share one state, held by
 * Releasing(). CalcReleasingPeriods fills level 1 from the start sign, then works down, each level
 * dividing the selected period above it. With AutoSelect on, the target picks those periods; after
 * SelectReleasingPeriod the clicked ones stand until ClearReleasingSelection, and
 * CalcReleasingPeriods must follow either to refill the levels.
 */
#include "halcyra/reports/zodiacal_releasing.h"

#include <cmath>

#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/settings_files.h"

namespace hy {

namespace {

constexpr int kMinorYears[13] = {0, 15, 8, 20, 25, 19, 20, 8, 15, 12, 27, 30, 12};
constexpr const char* kSignNames[13] = {"",      "Aries", "Taurus",      "Gemini",    "Cancer",   "Leo",    "Virgo",
                                        "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
constexpr double kYear = 365.24219907;

double Norm(double d) {
  d = std::fmod(d, 360.0);
  return d < 0 ? d + 360.0 : d;
}

// A year counts 360 days here and each level is a twelfth of the one above: Aries, 15 years, gives
// 5400, 450, 37.5 and 3.125 days.
void FillLengths(ReleasingState& r) {
  for (int s = 1; s <= 12; ++s) {
    double len = kMinorYears[s] * 360.0;
    for (int l = 1; l <= 4; ++l, len /= 12.0) r.PeriodLength[static_cast<std::size_t>(s)][static_cast<std::size_t>(l)] = len;
  }
}

// Lays periods end to end from t0 until one reaches t1, without trimming the last: under a
// 5400-day Aries, level 2 closes with Aquarius at 5970 days. A target before t0 selects nothing;
// otherwise the first period ending after it is selected.
void CalcLevel(int level, int sign, double t0, double t1, bool select, double target) {
  ReleasingState& r = Releasing();
  ReleasingLevel& lv = r.Levels[static_cast<std::size_t>(level)];
  if (t0 > target) select = false;
  int count = 0;
  int countdown = 12;
  double start = t0;
  bool loosed = false;
  while (count < 100) {
    if (count > 0) {
      sign = sign % 12 + 1;
      // The 13th period would repeat the first sign, so the jump is tried there and after each
      // further twelve; from Gemini it goes to Sagittarius.
      if (--countdown == 0) {
        loosed = LoosingOfTheBond(sign) != 0;
        countdown = 12;
      } else {
        loosed = false;
      }
    }
    ReleasingPeriod& p = lv.Periods[static_cast<std::size_t>(++count)];
    p.Sign = sign;
    p.Start = start;
    p.End = start + r.PeriodLength[static_cast<std::size_t>(sign)][static_cast<std::size_t>(level)];
    p.Loosed = loosed;
    if (select && p.End > target) {
      lv.Selected = count;
      select = false;
    }
    start = p.End;
    if (!(t1 > p.End)) break;
  }
  lv.Count = count;
}

}  // namespace

ReleasingState& Releasing() {
  static ReleasingState state = [] {
    ReleasingState s;
    FillLengths(s);
    return s;
  }();
  return state;
}

void ResetReleasing() {
  // A fresh state has zero lengths, with which no period would advance, so the table must be
  // refilled.
  Releasing() = ReleasingState{};
  FillLengths(Releasing());
}

namespace {
bool ParseStart(const std::string& text);
}  // namespace

bool ParseReleasingStart(const std::string& text) {
  const bool ok = ParseStart(text);
  // Written from the parsed state, so unrecognised text is stored as "Spirit", not as given.
  WriteIniString("Zodiacal Releasing", "StartSign", ReleasingStartName(0));
  return ok;
}

void ReadReleasingStart() {
  ParseReleasingStart(ReadIniString("Zodiacal Releasing", "StartSign", "Spirit"));
  ReleasingState& r = Releasing();
  r.LastLevel = r.LastPeriod = 0;
  FillLengths(r);
}

std::string& ReleasingTargetText() {
  static std::string text;
  return text;
}

double ReleasingTargetFor(const ChartSlot& slot) {
  double target = DefaultReleasingTarget(slot);
  const std::string& text = ReleasingTargetText();
  if (text.empty()) return target;
  std::int16_t day = 0, month = 0, year = 0, calendar = 0;
  bool failed = false;
  ParseDate(text, day, month, year, failed, calendar, false, 0, 0);
  if (failed) return target;
  const double birth = ReleasingBirthDay(slot);
  // Julian days turn at noon, so half a day comes off to get the fraction since midnight: a birth
  // at .25 is 18:00 and adds 0.75.
  return JulianDayAt0h(day, month, year) + ((birth - 0.5) - std::floor(birth - 0.5));
}

namespace {
bool ParseStart(const std::string& text) {
  ReleasingState& r = Releasing();
  if (text == "Fortune") {
    r.StartType = 1;
    return true;
  }
  if (text == "Spirit") {
    r.StartType = 2;
    return true;
  }
  for (int s = 1; s <= 12; ++s)
    if (text == kSignNames[s]) {
      r.StartType = 3;
      r.StartSignNumber = s;
      return true;
    }
  r.StartType = 2;
  r.StartSignNumber = 1;
  return false;
}
}  // namespace

std::string ReleasingStartName(int type, int sign) {
  if (type == 0) type = Releasing().StartType;
  if (type == 1) return "Fortune";
  if (type == 2) return "Spirit";
  if (type == 3) return kSignNames[sign >= 1 && sign <= 12 ? sign : Releasing().StartSignNumber];
  return {};
}

void ClearReleasingSelection() {
  ReleasingState& r = Releasing();
  r.AutoSelect = true;
  r.LastLevel = r.LastPeriod = 0;
}

void SelectReleasingPeriod(int column, int row) {
  ReleasingState& r = Releasing();
  const int level = (column - 2) / 2 + 1;
  const int period = row - 2;
  if (level < 1 || level > 4) return;
  r.Levels[static_cast<std::size_t>(level)].Selected = period;
  // The level just below keeps its count until recalculated; deeper ones are emptied, as they
  // divide a period no longer selected.
  for (int l = level + 1; l <= 4; ++l) {
    r.Levels[static_cast<std::size_t>(l)].Selected = 0;
    if (l >= level + 2) r.Levels[static_cast<std::size_t>(l)].Count = 0;
  }
  r.AutoSelect = false;
  r.LastLevel = level;
  r.LastPeriod = period;
}

// A Sun (3) more than 180 degrees ahead of the Ascendant (22) is above the horizon: Ascendant 10
// and Sun 300 give 290, a day chart. Exactly 180 counts as night.
bool IsReleasingDayChart(const ChartSlot& slot) { return Norm(slot.Longitude[3] - slot.Longitude[22]) > 180.0; }

double LotOfFortune(const ChartSlot& slot) {
  const double asc = slot.Longitude[22], sun = slot.Longitude[3], moon = slot.Longitude[1];
  return Norm(IsReleasingDayChart(slot) ? asc + moon - sun : asc + sun - moon);
}

double LotOfSpirit(const ChartSlot& slot) {
  const double asc = slot.Longitude[22], sun = slot.Longitude[3], moon = slot.Longitude[1];
  return Norm(IsReleasingDayChart(slot) ? asc + sun - moon : asc + moon - sun);
}

int ReleasingStartSign(const ChartSlot& slot) {
  const ReleasingState& r = Releasing();
  if (r.StartType == 3) return r.StartSignNumber;
  const double fortune = LotOfFortune(slot), spirit = LotOfSpirit(slot);
  const int qf = static_cast<int>(std::nearbyint(fortune)) / 30;  // halves to the even degree
  const int qs = static_cast<int>(std::nearbyint(spirit)) / 30;
  // When both lots share a sign, a Spirit start moves on by one: Spirit at 100, in Cancer, gives
  // 130 / 30, cut to 4, plus 1, Leo. Norm wraps Pisces round to Aries.
  if (qf == qs && r.StartType == 2) return static_cast<int>(Norm(spirit + 30.0) / 30.0) + 1;
  return static_cast<int>((r.StartType == 1 ? fortune : spirit) / 30.0) + 1;
}

// Turns the sign into its opposite, 10 to 4, and returns 1 if it did. A round of twelve periods
// takes 211 / 12, about 17.6, years of the level above, so the 15 or 8 years of signs 1, 2, 7 and
// 8 end before a jump is due.
int LoosingOfTheBond(int& sign) {
  if (sign == 1 || sign == 2 || sign == 7 || sign == 8) return 0;
  sign = sign < 7 ? sign + 6 : sign - 6;
  return 1;
}

double ReleasingBirthDay(const ChartSlot& slot) { return slot.JulianDayET - slot.DeltaTHours / 24.0; }

double DefaultReleasingTarget(const ChartSlot& slot) { return ReleasingBirthDay(slot) + 50.0 * kYear; }

void CalcReleasingPeriods(const ChartSlot& slot, double target) {
  ReleasingState& r = Releasing();
  if (r.AutoSelect)
    for (ReleasingLevel& lv : r.Levels) lv.Selected = lv.Count = 0;
  const double birth = ReleasingBirthDay(slot);
  CalcLevel(1, ReleasingStartSign(slot), birth, birth + 150.0 * kYear, r.AutoSelect, target);
  for (int l = 2; l <= 4; ++l) {
    const ReleasingLevel& above = r.Levels[static_cast<std::size_t>(l - 1)];
    if (above.Selected < 1 || above.Selected > above.Count) {
      // Nothing below an unselected period.
      for (int k = l; k <= 4; ++k) r.Levels[static_cast<std::size_t>(k)].Count = 0;
      break;
    }
    const ReleasingPeriod& p = above.Periods[static_cast<std::size_t>(above.Selected)];
    r.Levels[static_cast<std::size_t>(l)].Selected = r.AutoSelect ? 0 : r.Levels[static_cast<std::size_t>(l)].Selected;
    // The first sub-period takes the sign and start of the period it divides. CalcLevel writes
    // Selected only on a match, so the old value has to be cleared before this call.
    CalcLevel(l, p.Sign, p.Start, p.End, r.AutoSelect, target);
  }
}

std::string ReleasingDateText(double jd, bool with_time, const ChartSlot& slot) {
  const double local = jd - slot.Record.Details.Zone.ZoneHours / 24.0;
  double day = 0;
  int month = 0, year = 0;
  JulianDayToDate(local, day, month, year, false);
  std::string text = FormatDate(static_cast<int>(day), month, year, 0, false);
  if (with_time) {
    // The small addition keeps a whole minute from being cut to the one before: near Julian day
    // 2.4 million, one step of a double is about 6.7e-7 minutes.
    const int minutes = static_cast<int>(std::floor((day - std::floor(day)) * 1440.0 + 1e-6));
    text += ", " + FormatTime(minutes / 60, minutes % 60, 0, true, false, false);
  }
  return text;
}

}  // namespace hy
