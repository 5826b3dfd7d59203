// Prenatal charts: the epoch (conception) and quickening charts by the Moon and the horizon, the
// charts of the Jayne family a fixed time before birth, and the birth chart derived from an epoch
// or quickening chart. Every search offers its candidate moments in the choice list; each picked
// moment becomes a chart.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

using calc_math::FMod;

namespace {

constexpr double kSiderealMonth = 27.32158648147;
constexpr double kTenSiderealMonths = 273.2158648;
constexpr double kQuickeningCycle = 27.3252;
constexpr double kYear = 365.24219907;
constexpr double kMonth = 30.44;
constexpr int kMoon = 1, kSun = 3, kAsc = 22, kMC = 23, kVertex = 24;

// One method of the Jayne family: the period before birth, the mode, and the three stages.
struct JayneMethod {
  int method;
  double period;
  int mode;             // 1: Sun contact, lunation, angle; 2: Moon axis, angle; 3: lunation, angle
  int stage1_point;     // natal point the Sun (mode 1) or the Moon's axis (mode 2) meets
  double stage1_offset;
  double phase;         // stage 2: the lunation's phase angle
  bool phase_half;      // stage 2 on the half circle
  int body;             // stage 3: the body that meets the chart's angle
  int angle;            // stage 3: the angle (Asc or MC) of the chart cast for the moment
  double angle_offset;
  bool angle_half;
};

const JayneMethod* FindJayne(int method) {
  static const JayneMethod kTable[] = {
      {20, 3.75 * kYear, 1, kAsc, 0, 0, true, kSun, kAsc, 180, false},
      {22, 9 * kYear, 1, kAsc, 0, 0, false, kSun, kAsc, 180, false},
      {23, 7.5 * kMonth, 2, kMC, 0, 0, false, kSun, kMC, 180, false},
      {24, 5 * kYear, 1, kMC, 180, 0, true, kSun, kMC, 0, false},
      {25, 5 * kMonth, 2, kMC, 0, 0, false, kSun, kMC, 180, false},
      {26, 7 * kYear, 1, kMC, 180, 0, false, kSun, kMC, 0, false},
      {27, 11 * kMonth, 2, kVertex, 0, 0, false, kSun, kAsc, 0, false},
      {28, 2 * kMonth, 2, kVertex, 0, 0, false, kSun, kAsc, 0, false},
      {29, 3 * kMonth, 3, 0, 0, 90, true, kMoon, kAsc, 0, true},
      {30, 6.5 * kMonth, 3, 0, 0, 90, true, kMoon, kMC, 0, true},
      {31, 15.7 * kMonth, 3, 0, 0, 180, false, kMoon, kAsc, 0, false},
      {32, 22.3 * kMonth, 3, 0, 0, 180, false, kSun, kMC, 0, false},
      {33, 13.2 * kYear, 3, 0, 0, 120, false, kSun, kAsc, 0, false},
      {34, 6 * kYear, 1, kAsc, 0, 0, true, kMoon, kAsc, 180, false},
      {35, 8 * kYear, 1, kMC, 180, 0, true, kMoon, kMC, 0, false},
  };
  for (const JayneMethod& m : kTable)
    if (m.method == method) return &m;
  return nullptr;
}

bool BuiltOnEarlierPrenatal(int method) {
  return method == 22 || method == 25 || method == 26 || method == 28 || method == 34 || method == 35;
}

bool IsBirthMethod(int method) { return method == 18 || method == 19 || method == 36; }

// "+0.0;-0.0" and "+00;-00": a sign always, zero counting as positive.
std::string SignedFixed(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.*f", decimals, v);
  std::string s = text;
  if (s.rfind("-0", 0) == 0 && std::stod(s) == 0.0) s[0] = '+';  // -0.0 shows as +0.0
  return s;
}

std::string SignedWhole(int v) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%02d", v < 0 ? '-' : '+', std::abs(v));
  return text;
}

double MoonAt(double jd_et, double zodiac_offset) {
  double lon = 0, lat = 0;
  CalcMoonLongLat(JulianCenturies1900(jd_et), zodiac_offset, lon, lat);
  return lon;
}

double OffsetOf(const ChartSlot& chart, double T) {
  double z = 0;
  ChartZodiacOffset(&chart, T, z);
  return z;
}

std::string ClockText(double hours) {
  std::int16_t h = 0, m = 0, s = 0;
  SplitDegrees(FMod(hours, 24.0), h, m, s);
  return FormatTime(h, m, s, true, true, false);
}

// The Ascendant reaching `target` on the local day of `jd`: the moment in universal time.
double AscendantMoment(double target, double latitude, double longitude, double jd, double& midheaven, double offset,
                       float zone, int& day, int& month, int& year, float& hours) {
  bool failed = false;
  SearchAngleTime(target, longitude, latitude, jd, midheaven, offset, zone, day, month, year, hours, failed);
  return JulianDayAtTime(day, month, year, zone + hours);
}

}  // namespace

std::string PrenatalMethodName(int method) {
  static const char* const kNames[21] = {
      "Bailey Conception", "Bailey Quickening", "Bailey Birth (C)", "Bailey Birth (Q)", "Jayne Vulcan",
      "Jayne Uranus (C)",  "Jayne Sigma",       "Jayne Isis",       "Jayne Mercury",    "Jayne Neptune (A)",
      "Jayne Rex",         "Jayne Lion",        "Jayne Mars",       "Jayne Morya",      "Jayne Pluto",
      "Jayne Moon",        "Jayne Sun",         "Jayne Chiron",     "Jayne Venus",      "Jayne Jupiter",
      "Jayne Birth (C)"};
  return method >= 16 && method <= 36 ? kNames[method - 16] : std::string();
}

double PrenatalBirthJulianDay(int base_slot) {
  const ChartSlot& base = ChartTable(base_slot);
  // A natal chart is the birth itself; a prenatal chart keeps the birth it was made from. (A birth
  // chart derived from an epoch is a natal chart: its own moment is the birth, never the epoch.)
  if (base.Record.ChartType == ChartType::kNatal) return base.JulianDayET;
  if (base.Record.ChartType == ChartType::kPreNatal) return base.Record.Rate > 0 ? base.Record.Rate : 0.0;
  return 0.0;
}

int JaynePrenatalSearch(int base_slot, int method, double jd_birth, double latitude, double longitude,
                        float zone_hours, std::vector<PrenatalCandidate>& found) {
  found.clear();
  const JayneMethod* m = FindJayne(method);
  if (!m) return -1;
  const ChartSlot& base = ChartTable(base_slot);
  const double start = jd_birth - m->period;
  // JD(1..8) and the Moon of the lunation each candidate descends from, as the stages double them.
  std::vector<double> jd(9, start), moon_l(9, 0.0);
  int c = 1;
  // The natal points are in the base chart's zodiac: the stage-1 search follows the same zodiac.
  int temp = AllocTempChartSlot();
  ChartTable(temp).Record.Zodiac = base.Record.Zodiac;
  ChartTable(temp).TrueNode = base.TrueNode;
  if (m->mode == 1 || m->mode == 2) {
    const int point = m->mode == 1 ? kSun : kMoon;
    const double target = FMod(base.Longitude[m->stage1_point] + m->stage1_offset, 360.0);
    const bool half = m->mode == 2;
    double later = start, earlier = start;
    SearchPointLongitudeTime(point, start, target, 1, 10.0, half, latitude, longitude, later, temp);
    SearchPointLongitudeTime(point, start, target, -1, 10.0, half, latitude, longitude, earlier, temp);
    jd[1] = later;
    jd[2] = earlier;
    c = 2;
  }
  FreeTempChartSlot(temp);
  if (m->mode == 1 || m->mode == 3) {
    for (int i = c; i >= 1; --i) {
      double back = jd[i], fwd = jd[i], moon_b = 0, moon_f = 0, sun = 0;
      FindLunarPhase(jd[i], latitude, longitude, -1.0, m->phase, true, 10.0, 0, m->phase_half, back, moon_b, sun);
      FindLunarPhase(jd[i], latitude, longitude, -1.0, m->phase, false, 10.0, 0, m->phase_half, fwd, moon_f, sun);
      jd[2 * i] = back;
      moon_l[2 * i] = moon_b;
      jd[2 * i - 1] = fwd;
      moon_l[2 * i - 1] = moon_f;
    }
    c *= 2;
  }
  for (int i = c; i >= 1; --i) {
    SearchYield();
    if (CancelRequested()) return -1;
    double back = jd[i], fwd = jd[i];
    bool failed = false;
    CalcEpochTrialPositions(m->body, jd[i], m->angle, m->angle_offset, -1, m->angle_half, 0, latitude, longitude,
                            zone_hours, back, failed);
    CalcEpochTrialPositions(m->body, jd[i], m->angle, m->angle_offset, 1, m->angle_half, 0, latitude, longitude,
                            zone_hours, fwd, failed);
    const double moon = moon_l[i];
    jd[2 * i] = back;
    jd[2 * i - 1] = fwd;
    moon_l[2 * i] = moon_l[2 * i - 1] = moon;
  }
  c *= 2;
  for (int k = 1; k <= c; ++k) {
    const double T = JulianCenturies1900(jd[k]);
    double deg = 0;
    if (m->mode == 2) {
      // The Moon's distance from the natal axis, both in the base chart's zodiac.
      deg = FMod(MoonAt(jd[k], OffsetOf(base, T)) - base.Longitude[m->stage1_point] + 90.0, 180.0) - 90.0;
    } else {
      // The Moon's distance from its lunation place, both tropical as the lunation search is.
      deg = FMod(MoonAt(jd[k], 0.0) - moon_l[k] + 180.0, 360.0) - 180.0;
    }
    PrenatalCandidate cand;
    cand.JdUt = jd[k] - GetDeltaT(jd[k]);
    cand.Line = SignedFixed(start - jd[k], 1) + " Days / " + SignedFixed(deg, 1) + " Degs";
    found.push_back(cand);
  }
  return found.empty() ? -1 : 0;
}

int QuickeningSearch(int base_slot, int cycles, double latitude, double longitude, float zone_hours,
                     std::vector<PrenatalCandidate>& found) {
  found.clear();
  const ChartSlot& base = ChartTable(base_slot);
  double jd = base.JulianDayET - cycles * kQuickeningCycle;
  const double jd0 = jd;
  double midheaven = base.Longitude[kMC];
  double previous = 0, moment = jd;
  for (int pass = 1; pass <= 3; ++pass) {
    const double z = OffsetOf(base, JulianCenturies1900(jd));
    int day = 1, month = 1, year = 2000;
    float hours = 0;
    moment = AscendantMoment(base.Longitude[kAsc], latitude, longitude, jd, midheaven, z, zone_hours, day, month, year,
                             hours);
    const double moon = MoonAt(moment + GetDeltaT(moment), z);
    const double d = FMod(base.Longitude[kMoon] - moon + 90.0, 180.0) - 90.0;
    if (pass == 2) {
      if (std::fabs(previous) > std::fabs(d)) break;  // the shifted day is the better one
      jd = jd0;
      continue;
    }
    if (std::fabs(d) <= 5.0) break;
    jd += d > 0 ? 1.0 : -1.0;
    previous = d;
  }
  PrenatalCandidate cand;
  cand.JdUt = moment;
  found.push_back(cand);
  return 0;
}

int BaileyEpochSearch(int base_slot, int method, int cycles, int sex, double latitude, double longitude,
                      float zone_hours, std::vector<PrenatalCandidate>& found) {
  found.clear();
  const ChartSlot& base = ChartTable(base_slot);
  const double moon = base.Longitude[kMoon], sun = base.Longitude[kSun];
  const double asc = base.Longitude[kAsc], mc = base.Longitude[kMC];
  const bool waxing = FMod(moon - sun, 360.0) <= 180.0;
  const bool above = FMod(asc - moon, 360.0) <= 180.0;
  const int rule = waxing ? (above ? 1 : 3) : (above ? 2 : 4);
  const bool birth = IsBirthMethod(method);
  if (birth) {
    // The sex the epoch chart shows by the 28-fold division of its Moon and Ascendant.
    const int m = Near28thDivision(static_cast<float>(moon), 7.0f);
    const int a = Near28thDivision(static_cast<float>(asc), 4.285714f);
    const int q = ((FMod(mc - moon, 360.0) > 180.0) != above) ? -1 : 1;
    sex = a == m ? a : (a == 0 ? m : q);
    if (method == 18 && ReturnWindowHooks().hide) ReturnWindowHooks().hide();
    if (method == 18 &&
        ShowMessage(std::string("This chart indicates that the sex of the subject will be ") +
                        (sex < 0 ? "FEMALE." : "MALE."),
                    kMbOkCancel | kMbIconInformation, "Confirm Sex") == kIdCancel)
      return -1;
  }
  const bool any_sex = method == 21 || birth;
  std::vector<PrenatalCandidate> kept;
  for (int j = 1; j <= 4; ++j) {
    const double x = ((j % 2 == 0) != waxing) ? moon : FMod(moon + 180.0, 360.0);
    const double y = ((j > 2) != waxing) ? asc : FMod(asc + 180.0, 360.0);
    double d = waxing ? FMod(asc - moon + 180.0, 360.0) - 180.0 : FMod(moon - asc + 180.0, 360.0) - 180.0;
    if (j > 2) d = d < 0 ? d - 180.0 : d + 180.0;
    double off = d * kSiderealMonth / 360.0;
    if (rule == 2 || rule == 4) off = -off;
    for (int k = cycles - 1; k <= cycles + 1; ++k) {
      SearchYield();
      if (CancelRequested()) return -1;
      if ((off < 0 && k > cycles) || (off == 0 && k != cycles) || (off > 0 && k < cycles)) continue;
      double jd = base.JulianDayET - k * kSiderealMonth + off;
      const double jd0 = jd;
      double g = FMod(x - 90.0, 360.0);
      double previous = 0, epoch_ut = jd, epoch_moon = 0, z = 0;
      for (int pass = 1; pass <= 3; ++pass) {
        z = OffsetOf(base, JulianCenturies1900(jd));
        int day = 1, month = 1, year = 2000;
        float hours = 0;
        epoch_ut = AscendantMoment(x, latitude, longitude, jd, g, z, zone_hours, day, month, year, hours);
        epoch_moon = MoonAt(epoch_ut + GetDeltaT(epoch_ut), z);
        const double dist = FMod(y - epoch_moon + 90.0, 180.0) - 90.0;
        if (pass == 2) {
          if (std::fabs(previous) > std::fabs(dist)) break;
          jd = jd0;
          continue;
        }
        if (std::fabs(dist) <= 5.0) break;
        jd += dist > 0 ? 1.0 : -1.0;
        previous = dist;
      }
      if (!any_sex) {
        const int m = Near28thDivision(static_cast<float>(epoch_moon), 7.0f);
        const int a = Near28thDivision(static_cast<float>(x), 4.285714f);
        const int q = ((FMod(g - epoch_moon, 360.0) > 180.0) != (FMod(x - epoch_moon, 360.0) <= 180.0)) ? -1 : 1;
        const bool accepted = (a == -m && q == sex) || (a == m && a == sex) || (m == sex && a == 0);
        if (!accepted) continue;
      }
      // The rectified birth: the natal Ascendant moved by the epoch Moon's distance from the axis.
      const double dd = FMod(y - epoch_moon + 90.0, 180.0) - 90.0;
      double rect_mc = mc;
      int rd = 1, rm = 1, ry = 2000;
      float rh = 0;
      AscendantMoment(asc - dd, latitude, longitude, base.JulianDayET, rect_mc, z, zone_hours, rd, rm, ry, rh);
      const double size = std::fabs(base.JulianDayET - JulianDayAt0h(rd, rm, ry) - (rh + zone_hours) / 24.0);
      if (std::fabs(dd) > 7.5) {
        off += (off > 0 ? 1.0 : off < 0 ? -1.0 : 0.0) * 1.002738;
        continue;
      }
      PrenatalCandidate c;
      c.JdUt = epoch_ut;
      c.Deviation = static_cast<int>(std::floor(birth ? off - kTenSiderealMonths - k * kSiderealMonth
                                                      : k * kSiderealMonth - off - kTenSiderealMonths));
      c.Rectification = size;
      c.Line = SignedWhole(c.Deviation) + " Days - Rectified Time " + ClockText(rh);
      kept.push_back(c);
    }
  }
  if (kept.empty()) {
    if (ReturnWindowHooks().hide) ReturnWindowHooks().hide();
    ShowMessage("Unable to find a chart which satisfies required criteria. You may like to try choosing a different "
                "number of lunar cycles.",
                kMbIconExclamation, "No Chart Found");
    return -1;
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const PrenatalCandidate& a, const PrenatalCandidate& b) { return a.Deviation < b.Deviation; });
  found = kept;
  // The proposed epoch: by the rule, the gestation nearest ten sidereal months on the rule's side.
  int s = (rule == 1 || rule == 4) ? -1 : 1;
  if (method == 18 || method == 36) s = -s;
  const int n = static_cast<int>(found.size());
  int proposed = -1;
  for (int step = 0; step < n; ++step) {
    const int pos = s > 0 ? step : n - 1 - step;
    const int dev = found[pos].Deviation;
    const int sign = dev > 0 ? 1 : dev < 0 ? -1 : 0;
    if (sign != s) continue;
    if (proposed < 0) {
      proposed = pos;
      continue;
    }
    if (dev == found[proposed].Deviation && found[pos].Rectification < found[proposed].Rectification) proposed = pos;
    break;
  }
  return proposed < 0 ? 0 : proposed;
}

void CalcPrenatalChart(int base_slot) {
  SubsidiaryRequestRecord& req = SubsidiaryRequest();
  const int method = req.Method;
  if (method < 16 || method > 36) return;
  const ChartDetails d = req.Details;
  double latitude = d.Latitude;
  if (CalcOptions().GeocentricLatitude) latitude += GeocentricLatitudeCorrection(latitude);
  const double longitude = d.Longitude;
  const float zone = d.Zone.ZoneHours;

  double jd_birth = ChartTable(base_slot).JulianDayET;
  if (BuiltOnEarlierPrenatal(method)) {
    jd_birth = PrenatalBirthJulianDay(base_slot);
    if (jd_birth <= 0) {
      ShowMessage("The birth date is not stored with this prenatal chart, but is required for this calculation - you "
                  "must re-calculate this base prenatal chart before trying again.",
                  kMbIconStop, "Cannot Proceed");
      return;
    }
  } else if (!IsBirthMethod(method)) {
    // A prenatal chart made from a natal chart: the birth is the base chart's own moment.
    jd_birth = ChartTable(base_slot).JulianDayET;
  }
  const int cycles = IsBirthMethod(method) ? -static_cast<int>(req.Harmonic) : static_cast<int>(req.Harmonic);
  const int sex = req.TypeParam1 == 1 ? -1 : 1;

  // The search shows that it runs; its Cancel stops it before the list is offered.
  const ReturnSearchHooks& window = ReturnWindowHooks();
  CancelRequested() = false;
  if (window.progress) window.progress("Searching for Prenatal Charts\r\nPlease Wait...");
  std::vector<PrenatalCandidate> found;
  int proposed = -1;
  const bool jayne = !(method == 16 || method == 17 || method == 18 || method == 19 || method == 21 || method == 36);
  if (method == 17 || method == 19)
    proposed = QuickeningSearch(base_slot, cycles, latitude, longitude, zone, found);
  else if (!jayne)
    proposed = BaileyEpochSearch(base_slot, method, cycles, sex, latitude, longitude, zone, found);
  else
    proposed = JaynePrenatalSearch(base_slot, method, jd_birth, latitude, longitude, zone, found);
  if (window.hide) window.hide();
  if (CancelRequested()) {
    CancelRequested() = false;
    SubsidiaryCancelled() = true;
    return;
  }
  if (proposed < 0 || found.empty()) return;

  const ChartSlot& b0 = ChartTable(base_slot);
  const ChartDetails bd = b0.Record.Details;
  std::vector<int> chosen{0};
  if (found.size() > 1) {
    ChoiceListRequest choice;
    choice.caption = "Prenatal Selection";
    choice.heading = std::string(jayne ? "Original Chart:" : "Original Natal Chart:") + "\n" +
                     DateText(bd.Moment, bd.CalendarFlag) + " " + TimeText(bd.Moment);
    for (const PrenatalCandidate& c : found) choice.lines.push_back(c.Line);
    choice.proposed = proposed;
    chosen.clear();
    if (!ChooseFromList(choice, chosen)) {
      SubsidiaryCancelled() = true;
      return;
    }
  }
  const double base_asc = b0.Longitude[kAsc], base_moon = b0.Longitude[kMoon], base_sun = b0.Longitude[kSun];
  const std::string base_name = TrimBlanks(TrimNull(bd.Name));
  const int base_zodiac = b0.Record.Zodiac;
  for (int index : chosen) {
    if (index < 0 || index >= static_cast<int>(found.size())) continue;
    // The chart's clock holds whole seconds: the moment is the clock's second.
    const double ut = std::round(found[index].JdUt * 86400.0) / 86400.0;
    int work = AllocTempChartSlot();
    CopyChartSlot(base_slot, work, false, false);
    ChartSlot& w = ChartTable(work);
    w.Saved = false;
    w.Retained = false;
    w.Record.Details = d;
    w.Record.Details.Name = base_name.substr(0, 50);
    w.Record.BaseDetails = bd;
    w.Record.ChartType = IsBirthMethod(method) ? ChartType::kNatal : ChartType::kPreNatal;
    w.Record.Method = static_cast<std::uint8_t>(IsBirthMethod(method) ? 1 : method);
    w.Record.TypeValue = 0;
    w.Record.TypeParam1 = w.Record.TypeParam2 = w.Record.TypeParam3 = 0;
    w.Record.Harmonic = 1;
    w.Record.Options = 0;
    // A prenatal chart keeps the moment of the birth it belongs to; a derived birth chart is a
    // natal chart with the standard rate.
    w.Record.Rate = IsBirthMethod(method) ? 1.0 : jd_birth;
    w.Record.Zodiac = static_cast<std::uint8_t>(base_zodiac == ZodiacCode::kTropical ? ZodiacCode::kTropical
                                                                                      : SubsidiaryOptions().SidAyanamsa);
    w.TrueNode = CalcOptions().TrueNodeFlag;
    w.LatitudeUsed = latitude;
    // Each chart is told in the zone in force at its own moment at the place: months before the
    // birth the clocks there may keep another time than at the birth.
    w.Record.Details.Zone = SubsidiaryZoneAt(ut + GetDeltaT(ut));
    const float chart_zone = w.Record.Details.Zone.ZoneHours;
    double dayf = 0;
    int month = 0, year = 0;
    JulianDayToDate(ut - chart_zone / 24.0 + 0.5 / 86400.0, dayf, month, year, false);
    const int day = static_cast<int>(std::floor(dayf));
    const double hours = (dayf - day) * 24.0;
    std::int16_t hh = 0, mm = 0, ss = 0;
    SplitDegrees(hours, hh, mm, ss);
    SetDate(year, month, day, w.Record.Details.Moment);
    SetTime(hh, mm, std::min<int>(ss, 59), w.Record.Details.Moment);
    w.JulianDayET = ut + GetDeltaT(ut);
    CurrentChart() = work;
    CastReturnChart(work);
    if (chosen.size() == 1) {
      const ChartDetails& nd = w.Record.Details;
      const std::string summary =
          TrimBlanks(TrimNull(nd.Name)) + "\r\n\r\nBase Details: \r\n" + DateText(bd.Moment, bd.CalendarFlag) + " " +
          TimeText(bd.Moment) + " " + TrimBlanks(bd.Zone.ZoneAbbrev) + "\r\nAsc " + FormatZodiacPos(base_asc) +
          "\r\nMon " + FormatZodiacPos(base_moon) + "\r\nSun " + FormatZodiacPos(base_sun) +
          "\r\n\r\nDerived Details: \r\n" + DateText(nd.Moment, nd.CalendarFlag) + " " + TimeText(nd.Moment) +
          "\r\nAsc " + FormatZodiacPos(w.Longitude[kAsc]) + "\r\nMon " + FormatZodiacPos(w.Longitude[kMoon]) +
          "\r\nSun " + FormatZodiacPos(w.Longitude[kSun]);
      if (ShowMessage(summary, kMbOkCancel | kMbIconInformation, "Prenatal Chart Found") == kIdCancel) {
        FreeTempChartSlot(work);
        CurrentChart() = base_slot;
        SubsidiaryCancelled() = true;
        return;
      }
    }
    const int slot = TakeNewChartSlot(base_slot);
    CopyChartSlot(work, slot, false, false);
    ChartTable(slot).ChartId = static_cast<std::int16_t>(LastChartId());
    ChartTable(slot).Saved = false;
    FreeTempChartSlot(work);
    ListNewChart(slot, false);
  }
}

}  // namespace hy
