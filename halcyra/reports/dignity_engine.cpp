#include "halcyra/reports/dignity_engine.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/foundation/folder_table.h"
#include "platform/folders.h"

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

namespace {

int ReadShort(const std::string& r, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(r[at]) | (static_cast<std::uint8_t>(r[at + 1]) << 8));
}
float ReadSingle(const std::string& r, std::size_t at) {
  float f = 0.0f;
  std::memcpy(&f, r.data() + at, sizeof f);
  return std::isfinite(f) ? f : 0.0f;
}

// The planet with the highest summed dignity (5/4/3/2/1) over the chart's places of life: Sun,
// Moon, Ascendant and Part of Fortune; the first of equals in the order Sun, Moon, Mercury...
int ChartAlmuten(const ChartSlot& slot, double fortune, int& score_out) {
  const bool night = IsNightChart(slot);
  std::array<int, 13> score{};
  for (double l : {slot.Longitude[kSun], slot.Longitude[kMoon], slot.Longitude[kAscendantPoint], fortune}) {
    const int s = SignOf(l);
    score[static_cast<std::size_t>(DomicileRuler(s))] += 5;
    score[static_cast<std::size_t>(ExaltationRuler(s))] += 4;
    score[static_cast<std::size_t>(TriplicityRuler(s, night))] += 3;
    score[static_cast<std::size_t>(TermRuler(l))] += 2;
    score[static_cast<std::size_t>(FaceRuler(l))] += 1;
  }
  int best = 0;
  score_out = 0;
  for (int p : kPlanets)
    if (score[static_cast<std::size_t>(p)] > score_out) {
      best = p;
      score_out = score[static_cast<std::size_t>(p)];
    }
  return best;
}

}  // namespace

bool ParseAlmutenScheme(const std::string& r, AlmutenScheme& out) {
  if (r.size() < kAlmutenSchemeSize) return false;
  AlmutenScheme s;
  std::string name = r.substr(0, 20);
  name = name.substr(0, name.find('\0'));
  const auto b = name.find_first_not_of(' ');
  s.MethodName = b == std::string::npos ? std::string() : name.substr(b, name.find_last_not_of(' ') - b + 1);
  for (int k = 1; k <= 7; ++k) s.TestKind[static_cast<std::size_t>(k)] = ReadShort(r, 315 + 2 * (k - 1)) != 0;
  s.DayFortuneAlways = ReadShort(r, 461) != 0;
  s.HouseSystem = ReadShort(r, 465);
  for (int i = 0; i < 3; ++i) s.CuspOrb[static_cast<std::size_t>(i)] = ReadSingle(r, 467 + 4 * static_cast<std::size_t>(i));
  s.SignOffset = ReadShort(r, 479);
  s.TriplicitySystem = std::clamp(ReadShort(r, 371), 0, 2);
  out = s;
  return true;
}

std::array<AlmutenScheme, 4> DefaultHylegSchemes() {
  std::array<AlmutenScheme, 4> s{};
  s[0].MethodName = "Ptolemy";
  s[1].MethodName = "Ptolemy (dignitary)";
  s[2].MethodName = "Sect Light";
  s[3].MethodName = "Sect Light (night)";
  for (auto& one : s)
    for (int k = 1; k <= 7; ++k) one.TestKind[static_cast<std::size_t>(k)] = k != 4 && k != 5;
  // The hylegical places begin five degrees before the angles in the two aspect methods.
  s[0].CuspOrb[0] = s[1].CuspOrb[0] = 5.0f;
  return s;
}

std::array<AlmutenScheme, 4> ReadHylegSchemes() {
  std::array<AlmutenScheme, 4> out = DefaultHylegSchemes();
  const std::string path = MatchFileNameNoCase(FolderPath(kFolderProgram) + "hyleg.alm");
  std::ifstream in(path, std::ios::binary);
  if (!in) return out;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 4 * kAlmutenSchemeSize) return out;
  std::array<AlmutenScheme, 4> read{};
  for (std::size_t i = 0; i < 4; ++i)
    if (!ParseAlmutenScheme(bytes.substr(i * kAlmutenSchemeSize, kAlmutenSchemeSize), read[i])) return out;
  return read;
}

bool ReadTriplicityTable(TriplicityTable& out) {
  const std::string path = MatchFileNameNoCase(FolderPath(kFolderProgram) + "tripdig2.fil");
  std::ifstream in(path, std::ios::binary);
  char bytes[36];
  if (!in || !in.read(bytes, sizeof bytes)) return false;
  for (std::size_t e = 0; e < 4; ++e)
    for (std::size_t c = 0; c < 9; ++c) out[e][c] = static_cast<unsigned char>(bytes[e * 9 + c]);
  return true;
}

bool IsAspectedByDignitary(const ChartSlot& slot, double longitude, const AlmutenScheme& scheme,
                           const AspectSet& aspects, int exclude_point, const TriplicityTable* triplicities) {
  const bool night = IsNightChart(slot);
  const int s = SignOf(longitude + 360.0 - scheme.SignOffset);
  const int element = (s - 1) % 4;
  // Day, night and participating rulers of the element.
  int trip[3] = {kTriplicity[element][0], kTriplicity[element][1], kTriplicity[element][2]};
  if (triplicities) {
    const auto& row = (*triplicities)[static_cast<std::size_t>(element)];
    const auto t = static_cast<std::size_t>(std::clamp(scheme.TriplicitySystem, 0, 2));
    trip[0] = row[t];
    trip[1] = row[t + 3];
    trip[2] = row[t + 6];
  }
  for (int k = 1; k <= 7; ++k) {
    int d = 0;
    switch (k) {
      case 1: d = DomicileRuler(s); break;
      case 2: d = ExaltationRuler(s); break;
      case 3: d = trip[night ? 1 : 0]; break;
      case 4: d = trip[night ? 0 : 1]; break;
      case 5: d = trip[2]; break;
      case 6: d = TermRuler(longitude); break;
      case 7: d = FaceRuler(longitude - scheme.SignOffset); break;
    }
    if (d == 20 || d == 21 || d == exclude_point || d < 1) continue;
    if (!scheme.TestKind[static_cast<std::size_t>(k)]) continue;
    BodyPosition degree;
    degree.Longitude = Norm(longitude);
    const BodyPosition dignitary = GetPointPosition(slot, d);
    if (dignitary.Longitude < 0) continue;
    AspectTestOptions o;
    o.Kind = kOrbNatal;
    if (FindAspectCore(aspects, false, 1, d, degree, dignitary, o).Code > 0) return true;
  }
  return false;
}

HylegResult CalcHylegCandidates(const ChartSlot& slot, int method, const AlmutenScheme& scheme,
                                const AlmutenScheme& night_scheme) {
  HylegResult r;
  r.MethodName = scheme.MethodName;
  // House positions by the chart's cusps, each moved back by the scheme's orb of its kind.
  HouseArray<double> cusps = slot.Cusps;
  if (scheme.HouseSystem != 0 && scheme.HouseSystem != slot.Record.HouseSystem) {
    // The scheme's own house system, for the chart's moment and place.
    ChartSlot own = slot;
    CalcHouses(own, slot.RAMC, slot.Obliquity, slot.Record.Details.Latitude, scheme.HouseSystem, slot.ZodiacOffset);
    cusps = own.Cusps;
  }
  for (int h = 1; h <= 12; ++h)
    cusps[static_cast<std::size_t>(h)] =
        Norm(cusps[static_cast<std::size_t>(h)] - scheme.CuspOrb[static_cast<std::size_t>((h - 1) % 3)]);
  auto house_of = [&](double l) { return HouseOfLongitude(l, cusps); };
  auto in_any = [&](double l, std::initializer_list<int> houses) {
    const int h = house_of(l);
    return std::find(houses.begin(), houses.end(), h) != houses.end();
  };
  const bool night = IsNightChart(slot);
  const bool waxing = Norm(slot.Longitude[kMoon] - slot.Longitude[kSun]) <= 180.0;
  const double sun = slot.Longitude[kSun], moon = slot.Longitude[kMoon], asc = slot.Longitude[kAscendantPoint];
  // The scheme's own Part of Fortune rule, when it differs from the one the chart was cast with.
  double fortune = slot.Longitude[ChartPoint::kPartOfFortune];
  if (scheme.DayFortuneAlways != CalcOptions().DayPartOnly)
    fortune = scheme.DayFortuneAlways || !night ? Norm(asc + moon - sun) : Norm(asc + sun - moon);
  auto pick = [&](int code, double at) {
    r.Code = code;
    r.Position = at;
  };
  if (method == 0 || method == 1) {
    AspectSet aspects = AspectTables().Active;
    const std::string path = HylegAspectSetPath();
    if (!path.empty()) {
      bool failed = false;
      AspectSet own = aspects;
      ReadAspectSetFile(path, false, false, own, failed);
      if (!failed) aspects = own;
    }
    // The triplicity table of the program data folder; the classical rulers when it is missing.
    TriplicityTable table{};
    const TriplicityTable* triplicities = ReadTriplicityTable(table) ? &table : nullptr;
    auto qualifies = [&](double l, int exclude) {
      return IsAspectedByDignitary(slot, l, scheme, aspects, exclude, triplicities);
    };
    const bool light_free = method == 0;
    const bool sun_masculine = SignOf(sun) % 2 == 1, moon_masculine = SignOf(moon) % 2 == 1;
    auto prenatal = [&](double elongation) {
      double jd = 0, moon_at = 0, sun_at = 0;
      const double ut = slot.JulianDayET - slot.DeltaTHours / 24.0;
      if (!FindLunarPhase(ut, slot.Record.Details.Latitude, slot.Record.Details.Longitude, -1.0, elongation, true, 0.0,
                          0.0, false, jd, moon_at, sun_at))
        return -1.0;
      return Norm(moon_at);
    };
    if (in_any(sun, {1, 10, 11}) && (light_free || qualifies(sun, kSun))) {
      pick(kSun, sun);
    } else if (sun_masculine && in_any(sun, {7, 8, 9}) && (light_free || qualifies(sun, kSun))) {
      pick(kSun, sun);
    } else if (!moon_masculine && !in_any(moon, {3, 6, 9, 12}) && (light_free || qualifies(moon, kMoon))) {
      pick(kMoon, moon);
    } else if (waxing) {
      if (qualifies(asc, 0)) {
        pick(kAscendantPoint, asc);
      } else if (qualifies(fortune, 0)) {
        pick(ChartPoint::kPartOfFortune, fortune);
      } else if (const double nm = prenatal(0.0); nm >= 0 && qualifies(nm, 0)) {
        pick(-1, nm);
      }
    } else {
      if (qualifies(fortune, 0)) {
        pick(ChartPoint::kPartOfFortune, fortune);
      } else if (qualifies(asc, 0)) {
        pick(kAscendantPoint, asc);
      } else if (const double fm = prenatal(180.0); fm >= 0 && qualifies(fm, 0)) {
        pick(-2, fm);
      }
    }
  } else if (method == 2) {
    const int sect_light = night ? kMoon : kSun, other = night ? kSun : kMoon;
    int almuten_score = 0;
    (void)night_scheme;  // the classical tables serve both sects; the scheme only names the method
    if (in_any(slot.Longitude[sect_light], {1, 7, 9, 10, 11})) {
      pick(sect_light, slot.Longitude[sect_light]);
    } else if (in_any(slot.Longitude[other], {1, 7, 9, 10, 11})) {
      pick(other, slot.Longitude[other]);
    } else if (const int a = ChartAlmuten(slot, fortune, almuten_score); a >= 1 && almuten_score > 0) {
      pick(a, slot.Longitude[a]);
    } else if (waxing) {
      pick(kAscendantPoint, asc);
    } else {
      pick(ChartPoint::kPartOfFortune, fortune);
    }
  }
  if (r.Code == -1) r.Name = "Prenatal NM";
  else if (r.Code == -2) r.Name = "Prenatal FM";
  else if (r.Code == 0) r.Name = "None";
  else {
    r.Name = PointLongName(r.Code);
    while (!r.Name.empty() && r.Name.back() == ' ') r.Name.pop_back();
  }
  return r;
}

}  // namespace hy
