#include "halcyra/program/rays_table.h"

#include <algorithm>
#include <string>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/program/main_settings.h"
#include "platform/folders.h"

namespace hy {

RaysTableRecord& RaysTable() {
  static RaysTableRecord table;
  return table;
}

namespace {
unsigned Rgb(int r, int g, int b) { return static_cast<unsigned>(r | (g << 8) | (b << 16)); }
}  // namespace

void InitColourDefaults() {
  RaysTableRecord& t = RaysTable();
  t = RaysTableRecord{};
  t.RayColours = {0, Rgb(255, 0, 0), Rgb(0, 0, 255), Rgb(0, 255, 0), Rgb(255, 255, 0),
                  Rgb(255, 128, 0), Rgb(0, 255, 255), Rgb(255, 0, 255)};
  t.PointRays = {4, 3, 2, 1, 4, 5, 6, 2, 3, 7, 6, 1, 2, 6, 3, 7, 2};
  const std::array<std::array<int, 3>, 12> rays = {{{1, 7, 0}, {4, 0, 0}, {2, 0, 0}, {3, 7, 0},
                                                    {1, 5, 0}, {2, 6, 0}, {3, 0, 0}, {4, 0, 0},
                                                    {6, 5, 4}, {7, 3, 1}, {5, 0, 0}, {2, 6, 0}}};
  for (std::size_t s = 0; s < 12; ++s) {
    t.SignRays[s] = rays[s];
    t.SignRayCount[s] = static_cast<int>(std::count_if(rays[s].begin(), rays[s].end(), [](int r) { return r != 0; }));
    t.SignRayRatios[s] = {1.0f, 1.0f, 1.0f};
  }
  LoadRaysTable();
}

void LoadRaysTable() {
  RaysTableRecord& t = RaysTable();
  // The file is looked for once: without it (as shipped) the table keeps its defaults, where each
  // key read would look for the file again.
  const std::string path = MatchFileNameNoCase(FolderPath(kFolderProgram) +
                                               (MainSettings().UseRaysTolmen ? "raystolm.ini" : "rays.ini"));
  if (!FileExists(path)) return;
  for (int s = 1; s <= 12; ++s) {
    const std::string section = "Sign" + std::to_string(s);
    const auto i = static_cast<std::size_t>(s - 1);
    const int count = static_cast<int>(ReadIniNumber(section, "NumRays", t.SignRayCount[i], path));
    t.SignRayCount[i] = std::clamp(count, 0, 3);
    for (int n = 1; n <= t.SignRayCount[i]; ++n) {
      const auto k = static_cast<std::size_t>(n - 1);
      t.SignRays[i][k] = static_cast<int>(ReadIniNumber(section, "Ray" + std::to_string(n), t.SignRays[i][k], path));
      t.SignRayRatios[i][k] = static_cast<float>(
          ReadIniNumber(section, "Ratio" + std::to_string(n), t.SignRayRatios[i][k], path));
    }
  }
}

}  // namespace hy
