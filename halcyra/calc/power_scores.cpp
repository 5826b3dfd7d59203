#include "halcyra/calc/power_scores.h"

#include <cmath>
#include <span>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/index_sort.h"

namespace hy {

using calc_math::FMod;
using calc_math::SignedMod;
using calc_math::SignOfLongitude;

namespace {

struct AspectDef {
  std::int16_t Code = 0;
  double Angle = 0;
  float Orbs[2][3] = {};  // [kind A/B][house kind]
};
struct SignRecord {
  std::uint8_t RulerCount = 0, Ruler1 = 0, Ruler2 = 0, Exalted = 0, ExaltationDegree = 0, Harmonious = 0;
};
struct Tables {
  std::array<AspectDef, 10> Aspects{};          // 1..9
  std::array<float, 13> CuspPower{}, EndPower{};  // 1..12
  std::array<SignRecord, 13> Signs{};            // 1..12
};
Tables& T() {
  static Tables tables;
  return tables;
}

void MakeAspectDef(int order, int code, double angle, float a0, float a1, float a2, float b0, float b1, float b2) {
  AspectDef& d = T().Aspects[order];
  d.Code = static_cast<std::int16_t>(code);
  d.Angle = angle;
  d.Orbs[0][0] = a0; d.Orbs[0][1] = a1; d.Orbs[0][2] = a2;
  d.Orbs[1][0] = b0; d.Orbs[1][1] = b1; d.Orbs[1][2] = b2;
}
void MakeHousePowerPair(int house, float cusp, float end) {
  T().CuspPower[house] = cusp;
  T().EndPower[house] = end;
}
void MakeSignRecord(int sign, int count, int r1, int r2, int exalted, int degree, int harmonious) {
  T().Signs[sign] = {static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(r1), static_cast<std::uint8_t>(r2),
                     static_cast<std::uint8_t>(exalted), static_cast<std::uint8_t>(degree),
                     static_cast<std::uint8_t>(harmonious)};
}

int PointKind(int point) { return (point == 1 || point == 3 || point == 5) ? 0 : 1; }
int HouseKind(const ChartSlot& slot, int point) {
  int h = slot.House[point];
  if (h < 1 || h > 12) h = 1;
  return (h - 1) % 3;
}
int SignOf(const ChartSlot& slot, int point) { return SignOfLongitude(slot.Longitude[point]); }
std::array<int, 2> Rulers(int sign) {
  const SignRecord& s = T().Signs[sign];
  return {s.Ruler1, s.RulerCount == 2 ? s.Ruler2 : 0};
}

}  // namespace

std::array<std::string, 24>& AstroDynesLabels() {
  static std::array<std::string, 24> labels = {
      "",         "Fire",       "Earth",     "Air",      "Water",   "Cardinal", "Fixed",   "Mutable",
      "Masculine", "Feminine",  "Angular",   "Succedent", "Cadent", "Vitality", "Success", "Relating",
      "Intuition", "Private",   "Friendship", "Community", "Below", "Above",    "East",    "West"};
  return labels;
}

bool IsAstroDynesPoint(int p) { return p == 1 || p == 3 || (p >= 5 && p <= 12) || p == 22 || p == 23; }

void InitAstroDynesTables() {
  if (T().Aspects[1].Code != 0) return;
  MakeAspectDef(1, 1, 0, 15, 13, 11, 12, 10, 8);
  MakeAspectDef(2, 8, 30, 4, 3, 2, 3, 2, 1);
  MakeAspectDef(3, 6, 45, 6, 5, 4, 5, 4, 3);
  MakeAspectDef(4, 5, 60, 8, 7, 6, 7, 6, 5);
  MakeAspectDef(5, 4, 90, 12, 10, 8, 10, 8, 6);
  MakeAspectDef(6, 3, 120, 12, 10, 8, 10, 8, 6);
  MakeAspectDef(7, 7, 135, 6, 5, 4, 5, 4, 3);
  MakeAspectDef(8, 9, 150, 4, 3, 2, 3, 2, 1);
  MakeAspectDef(9, 2, 180, 15, 13, 11, 12, 10, 8);
  const float cusp[] = {0, 15, 8.5f, 8, 14, 7.5f, 7, 14.5f, 10.9f, 10, 15, 11.9f, 9.3f};
  const float end[] = {0, 13, 8, 7.5f, 12, 7, 6.5f, 12.5f, 10, 9.3f, 13, 10.9f, 8.6f};
  for (int h = 1; h <= 12; ++h) MakeHousePowerPair(h, cusp[h], end[h]);
  MakeSignRecord(1, 1, 7, 0, 3, 19, 12);
  MakeSignRecord(2, 1, 6, 0, 1, 3, 8);
  MakeSignRecord(3, 1, 5, 0, 10, 7, 0);
  MakeSignRecord(4, 1, 1, 0, 8, 15, 11);
  MakeSignRecord(5, 1, 3, 0, 12, 17, 7);
  MakeSignRecord(6, 1, 5, 0, 0, 0, 9);
  MakeSignRecord(7, 1, 6, 0, 9, 21, 10);
  MakeSignRecord(8, 2, 12, 7, 0, 0, 5);
  MakeSignRecord(9, 1, 8, 0, 11, 18, 3);
  MakeSignRecord(10, 1, 9, 0, 7, 28, 0);
  MakeSignRecord(11, 2, 10, 9, 5, 15, 6);
  MakeSignRecord(12, 2, 11, 8, 6, 27, 1);
}

void AspectScore(const ChartSlot& slot, int p1, int p2, std::int16_t& code, float& power) {
  code = 0;
  power = 0;
  InitAstroDynesTables();
  const double sep = std::fabs(SignedMod(slot.Longitude[p2] - slot.Longitude[p1], 360.0));
  const int k1 = PointKind(p1), k2 = PointKind(p2), h1 = HouseKind(slot, p1), h2 = HouseKind(slot, p2);
  for (int i = 1; i <= 9; ++i) {
    const AspectDef& d = T().Aspects[i];
    const float orb = std::max(d.Orbs[k1][h1], d.Orbs[k2][h2]);
    const double dist = std::fabs(d.Angle - sep);
    if (dist < orb) {
      code = d.Code;
      power = static_cast<float>(orb - dist);
      return;
    }
  }
}

void ParallelScore(const ChartSlot& slot, int p1, int p2, std::int16_t& code, float& power) {
  code = 0;
  power = 0;
  const double d = std::fabs(std::fabs(slot.Declination[p1]) - std::fabs(slot.Declination[p2]));
  if (d > 1.0) return;
  code = 25;
  const int m = std::min(HouseKind(slot, p1), HouseKind(slot, p2));
  const bool kind_a = PointKind(p1) == 0 || PointKind(p2) == 0;
  const float weight = static_cast<float>((kind_a ? 15 : 12) - 2 * m);
  power = static_cast<float>((1.0 - d) * weight);
}

int AspectHarmonySign(int code) {
  switch (code) {
    case 2: case 4: case 6: case 7: return -1;
    case 3: case 5: case 8: return 1;
    default: return 0;
  }
}

float BeneficWeight(int point) {
  switch (point) {
    case 6: return 0.25f;
    case 7: return -0.25f;
    case 8: return 0.5f;
    case 9: return -0.5f;
    default: return 0.0f;
  }
}

float AspectHarmony(int p1, int p2, int code, float power) {
  return power * static_cast<float>(AspectHarmonySign(code)) + BeneficWeight(p1) * power +
         BeneficWeight(p2) * power;
}

bool IsRulerOf(int sign, int point) {
  InitAstroDynesTables();
  if (sign < 1 || sign > 12 || point == 0) return false;
  const SignRecord& s = T().Signs[sign];
  return point == s.Ruler1 || (s.RulerCount == 2 && point == s.Ruler2);
}

float EssentialDignityScore(const ChartSlot& slot, int point) {
  InitAstroDynesTables();
  const double lon = slot.Longitude[point];
  const int s = SignOfLongitude(lon);
  const int o = ((s + 5) % 12) + 1;
  const int deg = static_cast<int>(FMod(lon, 30.0));
  const auto& signs = T().Signs;
  float score = 0;
  if (signs[s].Harmonious == point) score = 1;
  else if (signs[o].Harmonious == point) score = -1;
  if (IsRulerOf(s, point)) score = 2;
  else if (IsRulerOf(o, point)) score = -2;
  if (signs[s].Exalted == point) score = deg == signs[s].ExaltationDegree ? 4.0f : 3.0f;
  else if (signs[o].Exalted == point) score = deg == signs[o].ExaltationDegree ? -4.0f : -3.0f;
  return score;
}

void CalcAstroDynes(int slot, AstroDynesResult& result) { CalcAstroDynes(ChartTable(slot), result); }

void CalcAstroDynes(const ChartSlot& slot, AstroDynesResult& r) {
  r = AstroDynesResult{};
  r.Aspects.resize(1);
  r.AspectsByPower.resize(1);
  r.AspectsByHarmony.resize(1);
  InitAstroDynesTables();
  const auto& signs = T().Signs;
  auto add_entry = [&r](const AstroDynesAspect& a) {
    ++r.AspectCount;
    r.Aspects.push_back(a);
    r.AspectsByPower.push_back(0);
    r.AspectsByHarmony.push_back(0);
  };
  for (int i = 1; i <= 50; ++i) {
    if (!IsAstroDynesPoint(i)) continue;
    for (int j = i + 1; j <= 50; ++j) {
      if (!IsAstroDynesPoint(j)) continue;
      std::int16_t code = 0, pcode = 0;
      float power = 0, ppower = 0;
      AspectScore(slot, i, j, code, power);
      if (code != 0) {
        r.Power[i] += power;
        r.Power[j] += power;
        const float h = AspectHarmony(i, j, code, power);
        r.Harmony[i] += h;
        r.Harmony[j] += h;
        add_entry({static_cast<std::int16_t>(i), static_cast<std::int16_t>(j), code, 0, power, h});
      }
      ParallelScore(slot, i, j, pcode, ppower);
      if (pcode != 0) {
        r.Power[i] += ppower;
        r.Power[j] += ppower;
        const float h2 = AspectHarmony(i, j, 25, ppower);
        r.Harmony[i] += h2;
        r.Harmony[j] += h2;
        if (code == 0) add_entry({static_cast<std::int16_t>(i), static_cast<std::int16_t>(j), 0, 0, 0, 0});
        AstroDynesAspect& last = r.Aspects.back();
        last.ParallelCode = 25;
        last.Power += ppower;
        last.Harmony += h2;
      }
      const int si = SignOf(slot, i), sj = SignOf(slot, j);
      if ((IsRulerOf(si, j) || signs[si].Exalted == j) && (IsRulerOf(sj, i) || signs[sj].Exalted == i)) {
        r.Harmony[i] += 5;
        r.Harmony[j] += 5;
      }
    }
    int h = slot.House[i];
    if (h < 1 || h > 12) h = 1;
    const int n = h == 12 ? 1 : h + 1;
    const double width = FMod(slot.Cusps[n] - slot.Cusps[h], 360.0);
    // A house of zero width puts the point on its cusp.
    const double frac = width > 0 ? FMod(slot.Longitude[i] - slot.Cusps[h], 360.0) / width : 0.0;
    r.Power[i] += static_cast<float>(T().CuspPower[h] - (T().CuspPower[h] - T().EndPower[h]) * frac);
    r.Harmony[i] += EssentialDignityScore(slot, i);
    r.TotalPower += r.Power[i];
    r.TotalHarmony += r.Harmony[i];
  }
  for (int k = 1; k <= 50; ++k) r.PointOrder[k] = static_cast<std::int16_t>(k);
  SortIndexSingle(std::span<const float>(r.Power), std::span<std::int16_t>(r.PointOrder), 50, true, 1);
  if (r.AspectCount > 0) {
    std::vector<float> pk(r.AspectCount + 1), hk(r.AspectCount + 1);
    for (int k = 1; k <= r.AspectCount; ++k) {
      pk[k] = r.Aspects[k].Power;
      hk[k] = r.Aspects[k].Harmony;
      r.AspectsByPower[k] = r.AspectsByHarmony[k] = static_cast<std::int16_t>(k);
    }
    SortIndexSingle(pk, r.AspectsByPower, r.AspectCount, true, 1);
    SortIndexSingle(hk, r.AspectsByHarmony, r.AspectCount, true, 1);
  }
  for (int i = 1; i <= 50; ++i) {
    if (!IsAstroDynesPoint(i)) continue;
    int h = slot.House[i];
    if (h < 1 || h > 12) h = 1;
    const int s = SignOf(slot, i);
    r.HousePower[h] += r.Power[i];
    r.HouseHarmony[h] += r.Harmony[i];
    r.SignPower[s] += r.Power[i];
    r.SignHarmony[s] += r.Harmony[i];
  }
  // Each ruler of a sign gives `share` of its scores, split among the sign's rulers, to the house
  // and to the sign.
  auto add_ruler_shares = [&](int h, int sign, float share) {
    for (int ruler : Rulers(sign)) {
      if (ruler == 0) continue;
      const float c = static_cast<float>(signs[sign].RulerCount);
      r.HousePower[h] += r.Power[ruler] * share / c;
      r.SignPower[sign] += r.Power[ruler] * share / c;
      r.HouseHarmony[h] += r.Harmony[ruler] * share / c;
      r.SignHarmony[sign] += r.Harmony[ruler] * share / c;
    }
  };
  for (int h = 1; h <= 12; ++h) {
    const int s = SignOfLongitude(slot.Cusps[h]);
    add_ruler_shares(h, s, 0.5f);
    const int s2 = SignOfLongitude(slot.Cusps[h == 12 ? 1 : h + 1]);
    if (s2 != s) {
      for (int k = s + 1; k <= s + ((s2 - s + 11) % 12); ++k) {
        add_ruler_shares(h, ((k - 1) % 12) + 1, 0.25f);
      }
    }
    r.TotalHousePower += r.HousePower[h];
    r.TotalHouseHarmony += r.HouseHarmony[h];
  }
  for (int k = 1; k <= 12; ++k) r.HouseOrder[k] = r.SignOrder[k] = static_cast<std::int16_t>(k);
  SortIndexSingle(std::span<const float>(r.HousePower), std::span<std::int16_t>(r.HouseOrder), 12, true, 1);
  SortIndexSingle(std::span<const float>(r.SignPower), std::span<std::int16_t>(r.SignOrder), 12, true, 1);
  for (int s = 1; s <= 12; ++s) {
    r.ElementPower[(s - 1) % 4 + 1] += r.SignPower[s];
    r.ElementHarmony[(s - 1) % 4 + 1] += r.SignHarmony[s];
    r.QualityPower[(s - 1) % 3 + 1] += r.SignPower[s];
    r.QualityHarmony[(s - 1) % 3 + 1] += r.SignHarmony[s];
    r.PolarityPower[(s - 1) % 2 + 1] += r.SignPower[s];
    r.PolarityHarmony[(s - 1) % 2 + 1] += r.SignHarmony[s];
  }
  for (int h = 1; h <= 12; ++h) {
    const float p = r.HousePower[h], q = r.HouseHarmony[h];
    r.HouseKindPower[(h - 1) % 3 + 1] += p;
    r.HouseKindHarmony[(h - 1) % 3 + 1] += q;
    r.DepartmentPowerA[(h - 1) % 4 + 1] += p;
    r.DepartmentHarmonyA[(h - 1) % 4 + 1] += q;
    r.DepartmentPowerB[(h % 12) / 4 + 1] += p;
    r.DepartmentHarmonyB[(h % 12) / 4 + 1] += q;
    r.VerticalPower[(h - 1) / 6 + 1] += p;
    r.VerticalHarmony[(h - 1) / 6 + 1] += q;
    r.HorizontalPower[((h + 2) % 12) / 6 + 1] += p;
    r.HorizontalHarmony[((h + 2) % 12) / 6 + 1] += q;
  }
}

}  // namespace hy
