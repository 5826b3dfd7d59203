#include "halcyra/reports/dignity_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/plain_file_name.h"
#include "halcyra/program/rulerships.h"
#include "platform/cp1252.h"
#include "platform/folders.h"

namespace hy {

namespace {

double Norm(double d) {
  d = std::fmod(d, 360.0);
  return d < 0 ? d + 360.0 : d;
}
int SignOf(double longitude) { return static_cast<int>(Norm(longitude) / 30.0) + 1; }

}  // namespace

bool IsNightChart(const ChartSlot& slot) {
  return Norm(slot.Longitude[kSun] - slot.Longitude[kAscendantPoint]) <= 180.0;
}

PlanetaryHour CalcPlanetaryHour(const ChartSlot& slot) {
  PlanetaryHour out;
  // The universal-time moment of the chart and its zone (hours west).
  const double jd = slot.JulianDayET - slot.DeltaTHours / 24.0;
  const double zone = slot.Record.Details.Zone.ZoneHours;
  // Weekday of the local date, 0 Sunday: adding 1.5 starts the count at local midnight of a Sunday.
  int weekday = static_cast<int>(std::floor(jd - zone / 24.0 + 1.5)) % 7;
  if (weekday < 0) weekday += 7;
  // The Sun's hour angle and its semi-diurnal arc: the centre of the Sun on the horizon, no
  // refraction, so that sunrise is at HA = -SDA and sunset at HA = +SDA.
  const double ha = Norm180(slot.RAMC - slot.RightAscension[kSun]);
  const float x = static_cast<float>(TanD(slot.Record.Details.Latitude) * TanD(slot.Declination[kSun]));
  if (std::fabs(x) > 1.0f) return out;  // polar day or night: no planetary day
  const float sda = static_cast<float>(RadToDeg(ATan2(std::sqrt(1.0 - static_cast<double>(x) * x), x))) + 90.0f;
  int hour = 0;
  double length = 0.0, fraction = 0.0;
  if (-sda < ha && ha <= sda) {
    const double a = (sda + ha) * 12.0 / (2.0 * sda);
    hour = static_cast<int>(a);
    length = 2.0 * sda / 3.0;
    fraction = FMod(a, 1.0);
  } else {
    const double nsa = 180.0 - sda;
    // The night after midnight belongs to the planetary day that began at the previous sunrise.
    if (FMod(jd - zone / 24.0 + 0.5, 1.0) < 0.5) weekday = (weekday + 6) % 7;
    const double b = FMod(nsa + ha + 180.0, 360.0);
    hour = static_cast<int>(b * 12.0 / (2.0 * nsa)) + 12;
    length = 2.0 * nsa / 3.0;
    fraction = FMod(b * 12.0 / (2.0 * nsa), 1.0);
  }
  // Whole minutes, halves to the even minute (the default rounding mode).
  out.MinutesElapsed = static_cast<int>(std::nearbyint(fraction * length));
  out.MinutesRemaining = static_cast<int>(std::nearbyint((1.0 - fraction) * length));
  static constexpr char kDayRulers[] = "3175869";
  static constexpr char kFirstPositions[] = "0362514";
  static constexpr char kSequence[] = "3651987";
  out.DayRuler = kDayRulers[weekday] - '0';
  out.Hour = hour;
  out.HourRuler = kSequence[(hour + (kFirstPositions[weekday] - '0')) % 7] - '0';
  return out;
}

// ---- Dignity tables ----

namespace {

int ReadShort(const std::string& r, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(r[at]) | (static_cast<std::uint8_t>(r[at + 1]) << 8));
}
float ReadSingle(const std::string& r, std::size_t at) {
  float f = 0.0f;
  std::memcpy(&f, r.data() + at, sizeof f);
  return std::isfinite(f) ? f : 0.0f;
}


int TableCode(unsigned char byte) { return byte >= 1 && byte <= 100 ? byte : 0; }

// The whole file, or nothing with the open error reported.
bool ReadTableFile(const std::string& path, std::string& bytes) {
  FileHandle f = OpenFileChecked(path, kOpenTextRead);
  if (!f) return false;
  bytes = f.Read(static_cast<std::size_t>(std::max<std::int64_t>(0, f.Size())));
  return true;
}

int SignOfShifted(double longitude, int shift) { return SignOf(longitude + 360.0 - shift); }

}  // namespace

bool LoadDignityTables(int set_number, DignityTableSet& t) {
  if (set_number < 1) set_number = 1;
  EnsureUserFile("rulers2.fil", kFolderSettings);
  std::string bytes;
  if (!ReadTableFile(MatchFileNameNoCase(FolderPath(kFolderSettings) + "rulers2.fil"), bytes)) return false;
  // A set beyond the last record reads as no dignitaries.
  const std::size_t at = static_cast<std::size_t>(set_number - 1) * 163;
  t.Signs = {};
  if (at + 163 <= bytes.size())
    for (std::size_t s = 1; s <= 12; ++s)
      for (std::size_t k = 1; k <= 9; ++k)
        t.Signs[s][k] = TableCode(static_cast<unsigned char>(bytes[at + 55 + 9 * (s - 1) + (k - 1)]));
  if (!ReadTableFile(MatchFileNameNoCase(FolderPath(kFolderProgram) + "tripdig2.fil"), bytes)) return false;
  t.Triplicities = {};
  for (std::size_t r = 1; r <= 4; ++r)
    for (std::size_t k = 1; k <= 9; ++k) {
      const std::size_t i = (r - 1) * 9 + (k - 1);
      t.Triplicities[r][k] = i < bytes.size() ? TableCode(static_cast<unsigned char>(bytes[i])) : 0;
    }
  if (!ReadTableFile(MatchFileNameNoCase(FolderPath(kFolderProgram) + "degdig2.fil"), bytes)) return false;
  t.Degrees = {};
  for (std::size_t d = 1; d <= 360; ++d)
    for (std::size_t k = 1; k <= 5; ++k) {
      const std::size_t i = (d - 1) * 5 + (k - 1);
      t.Degrees[d][k] = i < bytes.size() ? TableCode(static_cast<unsigned char>(bytes[i])) : 0;
    }
  return true;
}

std::array<int, 10> DignitariesAt(const DignityTableSet& t, const AlmutenScheme& scheme, double longitude, bool day) {
  const double l = Norm(longitude);
  const int h = scheme.SignShift;
  const auto s = static_cast<std::size_t>(SignOfShifted(l, h));
  const auto o = (s + 5) % 12 + 1;
  const auto trip = (s - 1) % 4 + 1;
  int d = std::clamp(static_cast<int>(l) + 1, 1, 360);
  // With a shift of one degree the first degree of a sign is the last of the one before.
  if (h == 1 && (d - 1) % 30 == 0) d = (d + 358) % 360 + 1;
  const double in_sign = l - h - 30.0 * std::floor((l - h) / 30.0);
  const auto decan = static_cast<std::size_t>(std::clamp(static_cast<int>(in_sign / 10.0) + 1, 1, 3));
  const auto c = static_cast<std::size_t>(std::clamp(scheme.TriplicityScheme, 0, 2));
  const std::size_t term_byte = scheme.TermScheme == 0 ? 1 : scheme.TermScheme == 1 ? 2 : 3;
  const auto& row = t.Triplicities[trip];
  std::array<int, 10> out{};
  out[1] = t.Signs[s][1];
  out[2] = t.Signs[s][3];
  out[3] = row[(day ? 0 : 3) + c + 1];
  out[4] = row[(day ? 3 : 0) + c + 1];
  out[5] = row[6 + c + 1];
  out[6] = t.Degrees[static_cast<std::size_t>(d)][term_byte];
  out[7] = t.Signs[s][6 + decan];
  out[8] = t.Signs[o][1];
  out[9] = t.Signs[o][3];
  return out;
}

// ---- Almuten schemes ----

namespace {

std::string TrimmedText(const std::string& r, std::size_t at, std::size_t size) {
  std::string t = r.substr(at, size);
  t = t.substr(0, t.find('\0'));
  const auto b = t.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : Cp1252ToUtf8(t.substr(b, t.find_last_not_of(' ') - b + 1));
}

}  // namespace

bool ParseAlmutenScheme(const std::string& r, AlmutenScheme& out) {
  if (r.size() < kAlmutenSchemeSize) return false;
  AlmutenScheme s;
  s.SchemeName = TrimmedText(r, 0, 20);
  s.SchemeDescription = TrimmedText(r, 20, 40);
  s.SchemeNotes = TrimmedText(r, 60, 255);
  for (std::size_t k = 1; k <= 16; ++k) s.DignityWeights[k] = ReadShort(r, 315 + 2 * (k - 1));
  for (std::size_t h = 1; h <= 12; ++h) s.HouseWeights[h] = ReadShort(r, 347 + 2 * (h - 1));
  s.TriplicityScheme = ReadShort(r, 371);
  s.TermScheme = ReadShort(r, 373);
  for (std::size_t k = 1; k <= 5; ++k) s.DispositorCounts[k] = ReadShort(r, 375 + 2 * (k - 1)) != 0;
  s.AllPoints = ReadShort(r, 385) != 0;
  for (std::size_t i = 1; i <= 36; ++i) s.FactorCodes[i] = ReadShort(r, 387 + 2 * (i - 1));
  s.MinDignities = ReadShort(r, 459);
  s.FortuneByDayFormula = ReadShort(r, 461) != 0;
  s.RulershipSetNo = ReadShort(r, 463);
  s.HouseSystem = ReadShort(r, 465);
  for (std::size_t i = 0; i < 3; ++i) s.CuspOffsets[i] = ReadSingle(r, 467 + 4 * i);
  s.SignShift = ReadShort(r, 479);
  s.SectRule = ReadShort(r, 481);
  s.PeregrineWeight = ReadShort(r, 483);
  s.PartsFile = TrimmedText(r, 485, 80);
  out = s;
  return true;
}

bool ReadAlmutenSchemeFile(const std::string& path, std::vector<AlmutenScheme>& out, bool quiet) {
  out.clear();
  const std::string found = MatchFileNameNoCase(path);
  // A missing scheme file is reported and stays missing: opening it must not create it empty.
  if (!FileExists(found)) {
    if (!quiet) ShowMessage("Almuten/dignity scheme file not found:\n\n" + path, kMbIconExclamation, "Halcyra");
    return false;
  }
  std::string bytes;
  if (quiet) {
    FileHandle f = OpenFileChecked(found, kOpenTextRead, 0, false, false);
    if (!f) return false;
    bytes = f.Read(static_cast<std::size_t>(std::max<std::int64_t>(0, f.Size())));
  } else if (!ReadTableFile(found, bytes)) {
    return false;
  }
  for (std::size_t at = 0; at + kAlmutenSchemeSize <= bytes.size(); at += kAlmutenSchemeSize) {
    AlmutenScheme s;
    ParseAlmutenScheme(bytes.substr(at, kAlmutenSchemeSize), s);
    out.push_back(std::move(s));
  }
  return true;
}

std::string AlmutenSchemePath(const std::string& named, const std::string& default_name) {
  std::string name = named.substr(0, named.find('\0'));
  const auto b = name.find_first_not_of(' ');
  name = b == std::string::npos ? std::string() : name.substr(b, name.find_last_not_of(' ') - b + 1);
  if (!name.empty()) {
    // Only the name part of what the page names: a scheme never reaches outside its folder.
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    if (!name.empty() && IsPlainFileName(name + ".alm"))
      return FolderPath(kFolderAlmutensDignities) + name + ".alm";
  }
  return FolderPath(kFolderProgram) + default_name;
}

bool ReadFirstScheme(const std::string& path, AlmutenScheme& out, bool quiet) {
  std::vector<AlmutenScheme> all;
  if (!ReadAlmutenSchemeFile(path, all, quiet)) return false;
  if (all.empty()) {
    if (!quiet) ShowMessage("The almuten/dignity scheme file holds no scheme:\n\n" + path, kMbIconExclamation, "Halcyra");
    return false;
  }
  out = all.front();
  return true;
}

// ---- Scoring ----

namespace {

// While a scheme is applied the program's rulership set is the scheme's (the Arabic parts follow
// it); it is put back on every way out.
class RulershipSetScope {
 public:
  explicit RulershipSetScope(int set) : saved_(RulershipTables().RulershipLevel) { RulershipTables().RulershipLevel = set; }
  ~RulershipSetScope() { RulershipTables().RulershipLevel = saved_; }
  RulershipSetScope(const RulershipSetScope&) = delete;
  RulershipSetScope& operator=(const RulershipSetScope&) = delete;

 private:
  int saved_;
};

double PointLongitude(const ChartSlot& slot, int p) {
  return IsValidPointNumber(p) ? slot.Longitude[static_cast<std::size_t>(p)] : -1.0;
}

// The kind-k dignitary (k = 1, 2, 3, 6, 7) at the chart position of `r`; 0 when there is none.
int DispositorOf(const DignityTableSet& t, const AlmutenScheme& scheme, const ChartSlot& slot, int r, int k,
                 bool day) {
  const double l = PointLongitude(slot, r);
  if (l < 0) return 0;
  return DignitariesAt(t, scheme, l, day)[static_cast<std::size_t>(k)];
}

constexpr int kDispositorKinds[5] = {1, 2, 3, 6, 7};
int DispositorIndex(int k) {
  for (int i = 0; i < 5; ++i)
    if (kDispositorKinds[i] == k) return i + 1;
  return 0;
}

// The candidate points of the tables (points 1..50 the tables name), without the nodes.
std::array<bool, 51> Candidates(const DignityTableSet& t, const AlmutenScheme& scheme, std::initializer_list<int> more) {
  std::array<bool, 51> c{};
  auto add = [&](int code) {
    if (code >= 1 && code <= 50) c[static_cast<std::size_t>(code)] = true;
  };
  for (std::size_t s = 1; s <= 12; ++s)
    for (std::size_t k : {1u, 3u, 7u, 8u, 9u}) add(t.Signs[s][k]);
  const auto col = static_cast<std::size_t>(std::clamp(scheme.TriplicityScheme, 0, 2));
  for (std::size_t r = 1; r <= 4; ++r)
    for (std::size_t role = 0; role < 3; ++role) add(t.Triplicities[r][3 * role + col + 1]);
  const std::size_t term_byte = scheme.TermScheme == 0 ? 1 : scheme.TermScheme == 1 ? 2 : 3;
  for (std::size_t d = 1; d <= 360; ++d) add(t.Degrees[d][term_byte]);
  for (int m : more) add(m);
  c[20] = c[21] = false;
  return c;
}

bool IsDayChart(const ChartSlot& slot) { return !IsNightChart(slot); }

// Points 1..50 by score, highest first; equal scores keep the order `higher_first` asks for.
std::vector<int> ByScore(const std::array<int, 51>& scores, bool higher_first) {
  std::vector<int> order;
  for (int p = 1; p <= 50; ++p) order.push_back(p);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return scores[static_cast<std::size_t>(a)] < scores[static_cast<std::size_t>(b)];
  });
  if (higher_first) {
    std::reverse(order.begin(), order.end());
  } else {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return scores[static_cast<std::size_t>(a)] > scores[static_cast<std::size_t>(b)];
    });
  }
  return order;
}

struct CachedTables {
  bool Loaded = false;
  int Set = 0;
  DignityTableSet Tables;
};
CachedTables& TableCache() {
  static CachedTables cache;
  return cache;
}

// The place of one factor code; false for a void factor.
bool FactorPlace(const ChartSlot& slot, int slot_number, const AlmutenScheme& scheme, const DignityTableSet& t,
                 bool day, int code, double& at) {
  const int m = code / 1000, c = code % 1000;
  at = 0.0;
  const double asc = slot.Longitude[kAscendantPoint], mc = slot.Longitude[ChartPoint::kMidheaven];
  const double sun = slot.Longitude[kSun], moon = slot.Longitude[kMoon];
  if (c >= 1 && c <= 50) {
    at = c == ChartPoint::kPartOfFortune && scheme.FortuneByDayFormula ? Norm(asc + moon - sun) : PointLongitude(slot, c);
  } else if (c == 101) {
    at = Norm(asc + 180.0);
  } else if (c == 102) {
    at = Norm(mc + 180.0);
  } else if (c >= 103 && c <= 108) {
    const double ut = slot.JulianDayET - slot.DeltaTHours / 24.0;
    const double target = c == 107 || c == 108 ? 180.0 : 0.0;
    const bool half = c <= 105;
    double jd = 0, moon_at = 0, sun_at = 0;
    if (!FindLunarPhase(ut, slot.Record.Details.Latitude, slot.Record.Details.Longitude, -1.0, target, true, 0.0, 0.0,
                        half, jd, moon_at, sun_at))
      return false;
    if (c == 103 || c == 106 || c == 107) at = moon_at;
    else if (c == 104 || c == 108) at = sun_at;
    else {
      auto from_mc = [&](double x) { return std::fabs(Norm(mc - x + 180.0) - 180.0); };
      at = from_mc(sun_at) <= from_mc(moon_at) ? sun_at : moon_at;
    }
  } else if (c >= 201 && c <= 212) {
    at = slot.Cusps[static_cast<std::size_t>(c - 200)];
  } else if (c >= 301) {
    const int n = c - 300;
    const std::string file = FolderPath(kFolderPointsColors) + scheme.PartsFile + ".arp";
    ExtraPointHooks& parts = ExtraPointServices();
    if (!IsPlainFileName(scheme.PartsFile + ".arp") || !parts.LoadArabicPartsFile || !parts.ArabicPartCount ||
        !parts.LoadArabicPartsFile(file) || n < 1 || n > parts.ArabicPartCount())
      throw std::runtime_error("Almuten/diginity file contains an invalid reference to an Arabic Parts file:\n\n" + file +
                               "\n\nPart Number " + std::to_string(n) + " does not exist.");
    const int sect = parts.ArabicPartDayNight ? parts.ArabicPartDayNight(n) : 0;
    BodyPosition pos;
    if (slot_number < 1 || !parts.CalcArabicPart) return false;
    if (sect == 0 || (sect == 2 && !day) || (sect != 2 && day)) {
      if (!parts.CalcArabicPart(slot_number, n, pos)) return false;
      at = pos.Longitude;
    } else {
      return false;
    }
  }
  if (at < 0) return false;
  if (m > 0) {
    if (m > 6) return false;
    constexpr int kModifierKind[7] = {0, 1, 3, 6, 7, 4, 5};
    const int who = DignitariesAt(t, scheme, at, day)[static_cast<std::size_t>(kModifierKind[m])];
    if (who < 1) return false;
    at = PointLongitude(slot, who);
    if (at < 0) return false;
  }
  return true;
}

bool RunAlmutens(const ChartSlot& slot, AlmutenScheme& scheme, AlmutenResult& out, int slot_number,
                 std::size_t ranking_size, const DignityTableSet& t) {
  const bool day = IsDayChart(slot);
  // House frame: the scheme's own house system or the chart's cusps, moved back by the offsets.
  HouseArray<double> cusps = slot.Cusps;
  if (scheme.HouseSystem > 0 && scheme.HouseSystem != slot.Record.HouseSystem) {
    ChartSlot own = slot;
    CalcHouses(own, slot.RAMC, slot.Obliquity, slot.Record.Details.Latitude, scheme.HouseSystem, slot.ZodiacOffset);
    cusps = own.Cusps;
  }
  for (std::size_t h = 1; h <= 12; ++h) cusps[h] = Norm(cusps[h] - scheme.CuspOffsets[(h - 1) % 3]);
  // Factors, gathered before any scoring so that a bad reference leaves the outputs alone.
  std::vector<double> factors;
  if (scheme.AllPoints) {
    for (int p = 1; p <= 50; ++p) factors.push_back(PointLongitude(slot, p));
  } else {
    for (std::size_t i = 1; i <= 36 && scheme.FactorCodes[i] != 0; ++i) {
      double at = 0.0;
      factors.push_back(FactorPlace(slot, slot_number, scheme, t, day, scheme.FactorCodes[i], at) ? at : -1.0);
    }
  }
  const bool hours = scheme.DignityWeights[15] != 0 || scheme.DignityWeights[16] != 0;
  const PlanetaryHour ph = hours ? CalcPlanetaryHour(slot) : PlanetaryHour{};
  std::array<bool, 51> candidate = Candidates(t, scheme, {ph.DayRuler, ph.HourRuler});
  std::array<int, 51>& score = out.Scores;
  for (std::size_t p = 1; p <= 50; ++p)
    if (!candidate[p]) score[p] = -99;
  std::array<bool, 51> peregrine;
  peregrine.fill(true);
  std::array<int, 51> hits{};
  constexpr char kMarks[] = "+++  ++--";
  for (std::size_t i = 0; i < factors.size(); ++i) {
    if (factors[i] < 0) continue;
    hits.fill(0);
    const std::array<int, 10> d = DignitariesAt(t, scheme, factors[i], day);
    if (i + 1 <= 50)
      for (std::size_t k = 1; k <= 9; ++k) out.Dignitaries[i + 1][k] = d[k];
    const int first = scheme.AllPoints ? static_cast<int>(i) + 1 : 1, last = scheme.AllPoints ? first : 50;
    for (int p = first; p <= last; ++p) {
      const auto pi = static_cast<std::size_t>(p);
      if (!candidate[pi]) continue;
      for (int k = 1; k <= 9; ++k) {
        const auto ki = static_cast<std::size_t>(k);
        const int before = score[pi];
        if (d[ki] == p) {
          score[pi] = static_cast<std::int16_t>(score[pi] + scheme.DignityWeights[ki]);
          if (kMarks[k - 1] != ' ') out.Marks[pi][ki] = kMarks[k - 1];
          if (DispositorIndex(k) > 0) peregrine[pi] = false;
        } else if (const int x = DispositorIndex(k); x > 0 && d[ki] >= 1) {
          const int r = d[ki];
          if (DispositorOf(t, scheme, slot, r, k, day) == p) {
            score[pi] = static_cast<std::int16_t>(score[pi] + scheme.DignityWeights[static_cast<std::size_t>(9 + x)]);
            if (scheme.DispositorCounts[static_cast<std::size_t>(x)]) peregrine[pi] = false;
            out.Marks[pi][ki] = 'm';
            if (r <= 50) out.Marks[static_cast<std::size_t>(r)][ki] = 'm';
          }
        }
        if (score[pi] > before) ++hits[pi];
      }
      if (peregrine[pi]) {
        score[pi] = static_cast<std::int16_t>(score[pi] + scheme.PeregrineWeight);
        out.Marks[pi][10] = 'p';
      }
    }
    for (std::size_t p = 1; p <= 50; ++p)
      if (hits[p] < scheme.MinDignities) {
        score[p] = 0;
        candidate[p] = false;
      }
  }
  if (ph.DayRuler >= 1 && ph.DayRuler <= 50)
    score[static_cast<std::size_t>(ph.DayRuler)] += scheme.DignityWeights[15];
  if (ph.HourRuler >= 1 && ph.HourRuler <= 50)
    score[static_cast<std::size_t>(ph.HourRuler)] += scheme.DignityWeights[16];
  for (std::size_t p = 1; p <= 50; ++p) {
    if (hits[p] < scheme.MinDignities) {
      score[p] = 0;
      candidate[p] = false;
    }
    if (!candidate[p]) continue;
    const double l = slot.Longitude[p];
    if (l < 0) continue;
    const int h = HouseOfLongitude(l, cusps);
    if (h >= 1 && h <= 12) score[p] += scheme.HouseWeights[static_cast<std::size_t>(h)];
  }
  // Equal scores: the higher point number first.
  const std::vector<int> order = ByScore(score, true);
  out.Ranking.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(50, ranking_size)));
  return true;
}

}  // namespace

bool CalcAlmutens(const ChartSlot& slot, AlmutenScheme& scheme, AlmutenResult& result, int slot_number,
                  std::size_t ranking_size) {
  const bool day = IsDayChart(slot);
  if ((scheme.SectRule == 1 && !day) || (scheme.SectRule != 0 && scheme.SectRule != 1 && day)) return false;
  if (scheme.RulershipSetNo == 0) scheme.RulershipSetNo = 1;
  RulershipSetScope rulerships(scheme.RulershipSetNo);
  DignityTableSet tables;
  if (!LoadDignityTables(scheme.RulershipSetNo, tables)) return false;
  try {
    return RunAlmutens(slot, scheme, result, slot_number, ranking_size, tables);
  } catch (const std::exception& e) {
    std::string notes = scheme.SchemeNotes;
    while (!notes.empty() && notes.back() == ' ') notes.pop_back();
    ShowMessage("Error during almuten calculation: \n" + notes + "\n\n" + e.what(), kMbIconExclamation, "Halcyra");
    return false;
  }
}

std::vector<int> CalcDignityScores(const ChartSlot& slot, double longitude, const AlmutenScheme& scheme,
                                   std::size_t max_results) {
  // The tables stay loaded for the run; a scheme naming another rulership set reloads them.
  CachedTables& cache = TableCache();
  const int set = std::max(1, scheme.RulershipSetNo);
  if (!cache.Loaded || cache.Set != set) {
    cache.Loaded = false;
    if (!LoadDignityTables(set, cache.Tables)) return {};
    cache.Loaded = true;
    cache.Set = set;
  }
  const DignityTableSet& t = cache.Tables;
  const bool day = IsDayChart(slot);
  const std::array<bool, 51> candidate = Candidates(t, scheme, {});
  std::array<int, 51> score{};
  std::array<bool, 51> peregrine;
  peregrine.fill(true);
  std::size_t cap = 50;
  if (scheme.AllPoints) {
    cap = 0;
    for (int p = 1; p <= 50; ++p) cap += slot.Longitude[static_cast<std::size_t>(p)] >= 0 ? 1 : 0;
  }
  const std::array<int, 10> d = DignitariesAt(t, scheme, longitude, day);
  for (std::size_t p = 1; p <= 50; ++p) {
    if (!candidate[p]) {
      score[p] = -99;
      continue;
    }
    for (int k = 1; k <= 9; ++k) {
      const auto ki = static_cast<std::size_t>(k);
      if (d[ki] == static_cast<int>(p)) {
        score[p] += scheme.DignityWeights[ki];
        if (DispositorIndex(k) > 0) peregrine[p] = false;
      } else if (const int x = DispositorIndex(k); x > 0 && d[ki] >= 1) {
        if (DispositorOf(t, scheme, slot, d[ki], k, day) == static_cast<int>(p)) {
          score[p] += scheme.DignityWeights[static_cast<std::size_t>(9 + x)];
          if (scheme.DispositorCounts[static_cast<std::size_t>(x)]) peregrine[p] = false;
        }
      }
    }
    if (peregrine[p]) score[p] += scheme.PeregrineWeight;
  }
  const std::vector<int> order = ByScore(score, false);
  std::vector<int> out;
  int best = -999;
  for (std::size_t j = 0; j < std::min({max_results, cap, order.size()}); ++j) {
    const int q = order[j];
    if (score[static_cast<std::size_t>(q)] < best) break;
    out.push_back(q);
    best = score[static_cast<std::size_t>(q)];
  }
  return out;
}

std::vector<int> HouseAlmutensOf(const ChartSlot& slot, double longitude) {
  AlmutenScheme scheme;
  if (!ReadFirstScheme(FolderPath(kFolderProgram) + "house.alm", scheme, true)) return {};
  return CalcDignityScores(slot, longitude, scheme);
}

void ResetDignityTableCache() { TableCache() = CachedTables{}; }

std::array<AlmutenScheme, 4> DefaultHylegSchemes() {
  std::array<AlmutenScheme, 4> s{};
  s[0].SchemeName = "Ptolemy";
  s[1].SchemeName = "Ptolemy (dignitary)";
  s[2].SchemeName = "Sect Light";
  s[3].SchemeName = "Sect Light (night)";
  constexpr int kWeights[10] = {0, 5, 4, 3, 0, 0, 2, 1, -5, -4};
  for (std::size_t i = 0; i < 4; ++i) {
    AlmutenScheme& one = s[i];
    for (std::size_t k = 1; k <= 9; ++k) one.DignityWeights[k] = kWeights[k];
    // The places of life: Sun, Moon, Ascendant, Part of Fortune; the traditional rulerships.
    one.FactorCodes[1] = kSun;
    one.FactorCodes[2] = kMoon;
    one.FactorCodes[3] = kAscendantPoint;
    one.FactorCodes[4] = ChartPoint::kPartOfFortune;
    one.MinDignities = 1;
    one.RulershipSetNo = 2;
    one.SectRule = i == 2 ? 1 : i == 3 ? 2 : 0;
  }
  // The hylegical places begin five degrees before the angles in the two aspect methods.
  s[0].CuspOffsets[0] = s[1].CuspOffsets[0] = 5.0f;
  return s;
}

std::array<AlmutenScheme, 4> ReadHylegSchemes() {
  std::vector<AlmutenScheme> read;
  if (!ReadAlmutenSchemeFile(FolderPath(kFolderProgram) + "hyleg.alm", read, true) || read.size() < 4)
    return DefaultHylegSchemes();
  return {read[0], read[1], read[2], read[3]};
}

namespace {

bool AspectedByDignitary(const ChartSlot& slot, double longitude, const AlmutenScheme& scheme,
                         const DignityTableSet& tables, const AspectSet& aspects, int exclude_point) {
  const bool day = !IsNightChart(slot);
  const std::array<int, 10> d = DignitariesAt(tables, scheme, longitude, day);
  // Kinds 1..7 may qualify the degree: ruler, exaltation, the three triplicity rulers, term, face.
  for (std::size_t k = 1; k <= 7; ++k) {
    const int who = d[k];
    if (who == 20 || who == 21 || who == exclude_point || who < 1 || who > 50) continue;
    if (scheme.DignityWeights[k] == 0) continue;
    BodyPosition degree;
    degree.Longitude = Norm(longitude);
    const BodyPosition dignitary = GetPointPosition(slot, who);
    if (dignitary.Longitude < 0) continue;
    AspectTestOptions o;
    o.Kind = kOrbNatal;
    if (FindAspectCore(aspects, false, 1, who, degree, dignitary, o).Code > 0) return true;
  }
  return false;
}

}  // namespace

bool IsAspectedByDignitary(const ChartSlot& slot, double longitude, const AlmutenScheme& scheme,
                           const AspectSet& aspects, int exclude_point) {
  DignityTableSet tables;
  if (!LoadDignityTables(scheme.RulershipSetNo, tables)) return false;
  return AspectedByDignitary(slot, longitude, scheme, tables, aspects, exclude_point);
}

HylegResult CalcHylegCandidates(const ChartSlot& slot, int method, const AlmutenScheme& scheme,
                                const AlmutenScheme& night_scheme) {
  HylegResult r;
  r.MethodName = scheme.SchemeName;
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
        Norm(cusps[static_cast<std::size_t>(h)] - scheme.CuspOffsets[static_cast<std::size_t>((h - 1) % 3)]);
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
  if (scheme.FortuneByDayFormula != CalcOptions().DayPartOnly)
    fortune = scheme.FortuneByDayFormula || !night ? Norm(asc + moon - sun) : Norm(asc + sun - moon);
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
    // The scheme's dignity tables, read once for all the candidates.
    DignityTableSet tables;
    const bool have_tables = LoadDignityTables(scheme.RulershipSetNo, tables);
    auto qualifies = [&](double l, int exclude) {
      return have_tables && AspectedByDignitary(slot, l, scheme, tables, aspects, exclude);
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
    // The almuten of the places of life by the scheme of the chart's sect, through the one engine.
    AlmutenScheme sect_scheme = night ? night_scheme : scheme;
    sect_scheme.SectRule = 0;
    if (sect_scheme.FactorCodes[1] == 0) {
      sect_scheme.FactorCodes[1] = kSun;
      sect_scheme.FactorCodes[2] = kMoon;
      sect_scheme.FactorCodes[3] = kAscendantPoint;
      sect_scheme.FactorCodes[4] = ChartPoint::kPartOfFortune;
    }
    AlmutenResult almutens;
    int almuten = 0, almuten_score = 0;
    if (CalcAlmutens(slot, sect_scheme, almutens, 0, 1) && !almutens.Ranking.empty()) {
      almuten = almutens.Ranking[0];
      almuten_score = almutens.Scores[static_cast<std::size_t>(almuten)];
    }
    if (in_any(slot.Longitude[sect_light], {1, 7, 9, 10, 11})) {
      pick(sect_light, slot.Longitude[sect_light]);
    } else if (in_any(slot.Longitude[other], {1, 7, 9, 10, 11})) {
      pick(other, slot.Longitude[other]);
    } else if (almuten >= 1 && almuten_score > 0 && slot.Longitude[static_cast<std::size_t>(almuten)] >= 0) {
      pick(almuten, slot.Longitude[static_cast<std::size_t>(almuten)]);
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
