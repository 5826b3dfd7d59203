#include "halcyra/dynamic/dynamic_extra_points.h"

#include <cstring>
#include <fstream>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/degree_math.h"

namespace hy {

namespace {
std::string Field(const char* p, std::size_t width) {
  std::string s(p, width);
  auto z = s.find('\0');
  if (z != std::string::npos) s.resize(z);
  s.erase(0, s.find_first_not_of(' '));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
std::int16_t Int16(const char* p) {
  std::int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
std::string Ordinal(int n) {
  const char* suffix = "th";
  if (n % 100 < 11 || n % 100 > 20) {
    if (n % 10 == 1) suffix = "st";
    else if (n % 10 == 2) suffix = "nd";
    else if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}
}  // namespace

bool ReadExtraPointSelection(std::istream& in, ExtraPointSelection& s) {
  char buf[kExtraSelectionV2Size] = {};
  in.seekg(0);
  if (!in.read(buf, 2)) return false;
  const bool v1 = Int16(buf) == 1;
  const std::size_t size = v1 ? kExtraSelectionV1Size : kExtraSelectionV2Size;
  if (!in.read(buf + 2, static_cast<std::streamsize>(size - 2))) return false;
  s = ExtraPointSelection{};
  s.Version = 2;
  s.Title = Field(buf + 2, 80);
  s.StarFileName = Field(buf + 82, 255);
  s.PartsFileName = Field(buf + 337, 255);
  s.AsteroidFileName = Field(buf + 592, 255);
  s.MidpointCount = Int16(buf + 847);
  s.FixedCount = Int16(buf + 849);
  if (!v1) {
    s.ExtraBodyFileName = Field(buf + 851, 255);
    for (int k = 1; k <= 12; ++k) s.CuspFlags[static_cast<std::size_t>(k)] = Int16(buf + 1106 + 2 * (k - 1));
  }
  return true;
}

bool ReadExtraPointFile(const std::string& path, ExtraPointSelection& s, std::vector<std::pair<int, int>>& pairs,
                        std::vector<double>& fixed, std::string& error) {
  pairs.clear();
  fixed.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "The extra-point selection \"" + path + "\" cannot be opened.";
    return false;
  }
  in.seekg(0, std::ios::end);
  const auto length = static_cast<long long>(in.tellg());
  if (!ReadExtraPointSelection(in, s)) {
    error = "The extra-point selection \"" + path + "\" is damaged: its header is incomplete.";
    return false;
  }
  const long long header = static_cast<long long>(in.tellg());
  if (s.MidpointCount < 0 || s.FixedCount < 0 ||
      header + 4LL * s.MidpointCount + 8LL * s.FixedCount > length) {
    error = "The extra-point selection \"" + path + "\" is damaged: it lists more points than it holds.";
    return false;
  }
  for (int i = 0; i < s.MidpointCount; ++i) {
    char b[4];
    in.read(b, 4);
    const int p1 = Int16(b), p2 = Int16(b + 2);
    if (p1 >= 1 && p2 >= 1 && p1 <= NumPoints() && p2 <= NumPoints() && p1 != p2) pairs.emplace_back(p1, p2);
  }
  for (int i = 0; i < s.FixedCount; ++i) {
    double v;
    in.read(reinterpret_cast<char*>(&v), 8);
    if (std::isfinite(v)) fixed.push_back(Norm360(v));
  }
  return true;
}

int AddHouseCuspExtras(const std::array<std::int16_t, 13>& flags, int slot, DynamicPointSet& set, bool radix,
                       int first, int& count) {
  ChartSlot& S = ChartTable(slot);
  for (int k = 1; k <= 12; ++k) {
    if (!flags[static_cast<std::size_t>(k)]) continue;
    const double lon = S.Cusps[static_cast<std::size_t>(k - 1)];
    double ra = 0, decl = 0;
    EquatorialOfPosition(lon, 0, S.Obliquity, S.ZodiacOffset, ra, decl);
    const std::string name = Ordinal(k) + " House Cusp";
    if (radix) set.AddRadixUserPoint(kDynHouseCusp, k, 0, lon, 0, ra, decl, name, "H" + std::to_string(k), std::to_string(k));
    else set.AddDynamicUserPoint(kDynHouseCusp, k, 0, lon, 0, ra, decl, name, "H" + std::to_string(k), std::to_string(k));
  }
  count = set.PointCount(radix) + 1 - first;
  return count;
}

bool AddRadixExtraPoints(const std::string& path, DynamicPointSet& set, int slot, int column, std::string& error) {
  ExtraPointSelection s;
  std::vector<std::pair<int, int>> pairs;
  std::vector<double> fixed;
  if (!ReadExtraPointFile(path, s, pairs, fixed, error)) return false;
  ChartSlot& S = ChartTable(slot);
  for (auto [p1, p2] : pairs) {
    if (column == 2) {
      // No heliocentric meaning for the Moon, the nodes and the angles; the Sun becomes the Earth.
      auto interpretable = [](int& p) {
        if (p == 1 || (p >= 20 && p <= 26) || (p >= 36 && p <= 44) || p == 48) return false;
        if (p == 3) p = 2;
        return true;
      };
      if (!interpretable(p2) || !interpretable(p1)) continue;
    }
    if (S.Longitude[p1] < 0 || S.Longitude[p2] < 0) continue;
    double lon, lat, ra, decl;
    CalcPointMidpoint(p1, p2, slot, lon, lat, ra, decl);
    set.AddRadixUserPoint(kDynMidpoint, p1, p2, lon, lat, ra, decl, PointName(p1) + "/" + PointName(p2),
                          PointAbbreviation(p1) + "/" + PointAbbreviation(p2), "");
  }
  int i = 0;
  for (double lon : fixed) {
    ++i;
    double ra = 0, decl = 0;
    EquatorialOfPosition(lon, 0, S.Obliquity, S.ZodiacOffset, ra, decl);
    set.AddRadixUserPoint(kDynFixedPosition, 0, 0, lon, 0, ra, decl, "Fixed " + std::to_string(i),
                          "Fix" + std::to_string(i), "f" + std::to_string(i));
  }
  int count = 0;
  AddHouseCuspExtras(s.CuspFlags, slot, set, true, 1, count);
  return true;
}

}  // namespace hy
