#pragma once
// Power and harmony scores of a chart's twelve main points, gathered by house, sign and group.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hy {

struct ChartSlot;

struct AstroDynesAspect {
  std::int16_t Point1 = 0;
  std::int16_t Point2 = 0;
  std::int16_t AspectCode = 0;    // 0 when only a parallel was found
  std::int16_t ParallelCode = 0;  // 25 or 0
  float Power = 0.0f;
  float Harmony = 0.0f;
};

struct AstroDynesResult {
  std::array<float, 51> Power{};  // [point] 1..50
  std::array<float, 51> Harmony{};
  std::array<float, 13> HousePower{}, HouseHarmony{}, SignPower{}, SignHarmony{};  // 1..12
  std::array<std::int16_t, 51> PointOrder{};
  std::array<std::int16_t, 13> HouseOrder{}, SignOrder{};
  float TotalPower = 0, TotalHarmony = 0, TotalHousePower = 0, TotalHouseHarmony = 0;
  std::int16_t AspectCount = 0;
  std::vector<AstroDynesAspect> Aspects;          // [1..AspectCount], element 0 unused
  std::vector<std::int16_t> AspectsByPower;      // indices into Aspects, highest first
  std::vector<std::int16_t> AspectsByHarmony;
  std::array<float, 5> ElementPower{}, ElementHarmony{};        // fire, earth, air, water
  std::array<float, 4> QualityPower{}, QualityHarmony{};        // cardinal, fixed, mutable
  std::array<float, 3> PolarityPower{}, PolarityHarmony{};      // masculine, feminine
  std::array<float, 4> HouseKindPower{}, HouseKindHarmony{};    // angular, succedent, cadent
  std::array<float, 5> DepartmentPowerA{}, DepartmentHarmonyA{};
  std::array<float, 4> DepartmentPowerB{}, DepartmentHarmonyB{};
  std::array<float, 3> VerticalPower{}, VerticalHarmony{};      // below, above
  std::array<float, 3> HorizontalPower{}, HorizontalHarmony{};  // east, west
};

// The 23 group labels, in result order (element, quality and house-kind names from the start-up
// tables; the English defaults until they are set).
std::array<std::string, 24>& AstroDynesLabels();

bool IsAstroDynesPoint(int point);
void AspectScore(const ChartSlot& slot, int p1, int p2, std::int16_t& code, float& power);
void ParallelScore(const ChartSlot& slot, int p1, int p2, std::int16_t& code, float& power);
int AspectHarmonySign(int code);
float BeneficWeight(int point);
float AspectHarmony(int p1, int p2, int code, float power);
bool IsRulerOf(int sign, int point);
float EssentialDignityScore(const ChartSlot& slot, int point);
void InitAstroDynesTables();
void CalcAstroDynes(const ChartSlot& slot, AstroDynesResult& result);
void CalcAstroDynes(int slot, AstroDynesResult& result);

}  // namespace hy
