#pragma once
// The seven rays: the colour of each ray, the ray of each of the first seventeen points and the
// one to three rays of each sign with their shares (defaults, then "rays.ini" or "raystolm.ini" of
// the program data folder over them).
#include <array>

namespace hy {

struct RaysTableRecord {
  std::array<unsigned, 8> RayColours{};          // [ray 1..7], 0x00BBGGRR
  std::array<int, 17> PointRays{};               // [point - 1]
  std::array<int, 12> SignRayCount{};            // [sign 0..11], 0 to 3
  std::array<std::array<int, 3>, 12> SignRays{};  // [sign][n], ray numbers 1..7, 0 beyond the count
  std::array<std::array<float, 3>, 12> SignRayRatios{};
};
RaysTableRecord& RaysTable();

// The defaults, then the rays file over them.
void InitColourDefaults();
// The rays file chosen by "UseRaysTolmen" over the current sign values; a count outside 0 to 3 is
// brought into that range, since the table holds three rays per sign.
void LoadRaysTable();

}  // namespace hy
