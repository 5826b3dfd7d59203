#include "halcyra/reports/dignity_engine.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>

#include "halcyra/calc/swiss_eph.h"

namespace hy {

namespace {

double Norm(double d) {
  d = std::fmod(d, 360.0);
  return d < 0 ? d + 360.0 : d;
}
int SignOf(double longitude) { return static_cast<int>(Norm(longitude) / 30.0) + 1; }

constexpr int kDomicile[13] = {0, kMars, kVenus, kMercury, kMoon, kSun, kMercury,
                               kVenus, kMars, kJupiter, kSaturn, kSaturn, kJupiter};
constexpr int kExalted[13] = {0, kSun, kMoon, 0, kJupiter, 0, kMercury, kSaturn, 0, 0, kMars, 0, kVenus};
// Dorothean triplicity rulers by element (fire, earth, air, water): day, night, participating.
constexpr int kTriplicity[4][3] = {{kSun, kJupiter, kSaturn},
                                   {kVenus, kMoon, kMars},
                                   {kSaturn, kMercury, kJupiter},
                                   {kVenus, kMars, kMoon}};
// Egyptian terms: the end degree and ruler of each of the five terms of a sign.
struct Term {
  int end;
  int ruler;
};
constexpr Term kTerms[12][5] = {
    {{6, kJupiter}, {12, kVenus}, {20, kMercury}, {25, kMars}, {30, kSaturn}},
    {{8, kVenus}, {14, kMercury}, {22, kJupiter}, {27, kSaturn}, {30, kMars}},
    {{6, kMercury}, {12, kJupiter}, {17, kVenus}, {24, kMars}, {30, kSaturn}},
    {{7, kMars}, {13, kVenus}, {19, kMercury}, {26, kJupiter}, {30, kSaturn}},
    {{6, kJupiter}, {11, kVenus}, {18, kSaturn}, {24, kMercury}, {30, kMars}},
    {{7, kMercury}, {17, kVenus}, {21, kJupiter}, {28, kMars}, {30, kSaturn}},
    {{6, kSaturn}, {14, kMercury}, {21, kJupiter}, {28, kVenus}, {30, kMars}},
    {{7, kMars}, {11, kVenus}, {19, kMercury}, {24, kJupiter}, {30, kSaturn}},
    {{12, kJupiter}, {17, kVenus}, {21, kMercury}, {26, kSaturn}, {30, kMars}},
    {{7, kMercury}, {14, kJupiter}, {22, kVenus}, {26, kSaturn}, {30, kMars}},
    {{7, kMercury}, {13, kVenus}, {20, kJupiter}, {25, kMars}, {30, kSaturn}},
    {{12, kVenus}, {16, kJupiter}, {19, kMercury}, {28, kMars}, {30, kSaturn}},
};
// The Chaldean order, which also gives the faces from the first ten degrees of Aries (Mars).
constexpr int kChaldean[7] = {kSaturn, kJupiter, kMars, kSun, kVenus, kMercury, kMoon};
constexpr int kPlanets[7] = {kSun, kMoon, kMercury, kVenus, kMars, kJupiter, kSaturn};

int ChaldeanIndex(int point) {
  for (int i = 0; i < 7; ++i)
    if (kChaldean[i] == point) return i;
  return 0;
}

bool IsPlanet(int p) { return std::find(std::begin(kPlanets), std::end(kPlanets), p) != std::end(kPlanets); }

}  // namespace

int DomicileRuler(int sign) { return sign >= 1 && sign <= 12 ? kDomicile[sign] : 0; }
int ExaltationRuler(int sign) { return sign >= 1 && sign <= 12 ? kExalted[sign] : 0; }
int TriplicityRuler(int sign, bool night) {
  return sign >= 1 && sign <= 12 ? kTriplicity[(sign - 1) % 4][night ? 1 : 0] : 0;
}
int TermRuler(double longitude) {
  const double l = Norm(longitude);
  const int sign = SignOf(l);
  const double in_sign = l - 30.0 * (sign - 1);
  for (const Term& t : kTerms[sign - 1])
    if (in_sign < t.end) return t.ruler;
  return kTerms[sign - 1][4].ruler;
}
int FaceRuler(double longitude) {
  const int decan = static_cast<int>(Norm(longitude) / 10.0);  // 0..35
  return kChaldean[(2 + decan) % 7];
}
int DetrimentOf(int sign) { return sign >= 1 && sign <= 12 ? kDomicile[(sign + 5) % 12 + 1] : 0; }
int FallOf(int sign) { return sign >= 1 && sign <= 12 ? kExalted[(sign + 5) % 12 + 1] : 0; }

bool IsNightChart(const ChartSlot& slot) {
  return Norm(slot.Longitude[kSun] - slot.Longitude[kAscendantPoint]) <= 180.0;
}

PlanetaryHour CalcPlanetaryHour(const ChartSlot& slot) {
  PlanetaryHour out;
  // The day and hour run by the universal-time moment of the chart.
  const double jd = slot.JulianDayET - slot.DeltaTHours / 24.0;
  double geo[3] = {-static_cast<double>(slot.Record.Details.Longitude), slot.Record.Details.Latitude, 0.0};
  EnsureSwissEphPath();
  // Sunrise and sunset of the upper limb through a standard atmosphere (1013.25 hPa, 15 °C).
  auto event = [&](double from, int kind, double& at) {
    char err[AS_MAXCH] = "";
    double t = 0.0;
    const int rc = swe_rise_trans(from, SE_SUN, nullptr, SEFLG_SWIEPH, kind, geo, 1013.25, 15.0, &t, err);
    at = t;
    return rc == 0;
  };
  double rise = 0, set = 0, next_rise = 0;
  // The last sunrise before the moment: search from a day earlier and step on while the next is earlier.
  if (!event(jd - 1.0, SE_CALC_RISE, rise) || rise > jd) {
    if (!event(jd - 2.0, SE_CALC_RISE, rise) || rise > jd) return out;
  }
  double later = 0;
  if (event(rise + 0.01, SE_CALC_RISE, later) && later <= jd) rise = later;
  if (!event(rise, SE_CALC_SET, set) || !event(set, SE_CALC_RISE, next_rise)) return out;
  if (set - rise > 1.0 || next_rise - set > 1.0) return out;  // the Sun stays up or down for a day
  out.Sunrise = rise;
  out.Sunset = set;
  // Weekday of the sunrise at the place (swe_day_of_week: 0 Monday).
  const double local = rise + geo[0] / 360.0;
  const int weekday = swe_day_of_week(local);
  constexpr int kDayRulers[7] = {kMoon, kMars, kMercury, kJupiter, kVenus, kSaturn, kSun};
  out.DayRuler = kDayRulers[weekday];
  if (jd < set) {
    out.Hour = std::clamp(static_cast<int>((jd - rise) / (set - rise) * 12.0), 0, 11);
  } else {
    out.Hour = 12 + std::clamp(static_cast<int>((jd - set) / (next_rise - set) * 12.0), 0, 11);
  }
  out.HourRuler = kChaldean[(ChaldeanIndex(out.DayRuler) + out.Hour) % 7];
  return out;
}

DignityTable CalcAlmutens(const ChartSlot& slot) {
  DignityTable t;
  const bool night = IsNightChart(slot);
  for (int p = 1; p <= 50; ++p) {
    auto& e = t.Entry[static_cast<std::size_t>(p)];
    auto& m = t.Mark[static_cast<std::size_t>(p)];
    const double l = slot.Longitude[p];
    const int s = SignOf(l);
    e[1] = DomicileRuler(s);
    e[2] = ExaltationRuler(s);
    e[3] = TriplicityRuler(s, night);
    e[6] = TermRuler(l);
    e[7] = FaceRuler(l);
    e[8] = DetrimentOf(s);
    e[9] = FallOf(s);
    if (!IsPlanet(p)) {
      e[10] = -99;
      continue;
    }
    constexpr int kWeights[10] = {0, 5, 4, 3, 0, 0, 2, 1, -5, -4};
    int score = 0;
    for (int k : {1, 2, 3, 6, 7, 8, 9}) {
      if (e[static_cast<std::size_t>(k)] != p) continue;
      score += kWeights[k];
      m[static_cast<std::size_t>(k)] = k >= 8 ? '-' : '+';
    }
    e[10] = score;
  }
  return t;
}

std::vector<int> CalcDignityScores(const ChartSlot& slot, double longitude) {
  const bool night = IsNightChart(slot);
  const int s = SignOf(longitude);
  std::array<int, 13> score{};
  score[static_cast<std::size_t>(DomicileRuler(s))] += 5;
  score[static_cast<std::size_t>(ExaltationRuler(s))] += 4;
  score[static_cast<std::size_t>(TriplicityRuler(s, night))] += 3;
  score[static_cast<std::size_t>(TermRuler(longitude))] += 2;
  score[static_cast<std::size_t>(FaceRuler(longitude))] += 1;
  score[0] = 0;
  const int best = *std::max_element(score.begin(), score.end());
  std::vector<int> out;
  for (int p : kPlanets)
    if (best > 0 && score[static_cast<std::size_t>(p)] == best && out.size() < 2) out.push_back(p);
  return out;
}

HylegResult CalcHylegCandidates(const ChartSlot& slot, int method) {
  HylegResult r;
  r.MethodName = method == 0 ? "Ptolemy" : "";
  auto hylegical = [&](int p) {
    const int h = slot.House[p];
    return h == 1 || h == 7 || h == 9 || h == 10 || h == 11;
  };
  const bool night = IsNightChart(slot);
  const int order[3] = {night ? kMoon : kSun, night ? kSun : kMoon, kAscendantPoint};
  for (int p : order) {
    if (p != kAscendantPoint && !hylegical(p)) continue;
    r.Code = p;
    r.Position = slot.Longitude[p];
    r.Name = p == kSun ? "Sun" : p == kMoon ? "Moon" : "Ascendant";
    return r;
  }
  return r;
}

}  // namespace hy
