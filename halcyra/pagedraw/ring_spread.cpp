#include "halcyra/pagedraw/ring_spread.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace hy {

double Norm360(double a) {
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  return r >= 360.0 ? 0.0 : r;
}

std::vector<double> SpreadGlyphAngles(const std::vector<double>& angles, double gap) {
  const std::size_t n = angles.size();
  std::vector<double> out(n);
  if (n == 0) return out;
  if (n == 1) {
    out[0] = Norm360(angles[0]);
    return out;
  }
  gap = std::min(gap, 360.0 / static_cast<double>(n));
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::vector<double> a(n);
  for (std::size_t i = 0; i < n; ++i) a[i] = Norm360(angles[i]);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return a[x] < a[y]; });
  // Start the line after the widest empty stretch of the ring, so that no cluster is cut in two.
  std::size_t start = 0;
  double widest = -1;
  for (std::size_t k = 0; k < n; ++k) {
    const double next = k + 1 < n ? a[order[k + 1]] : a[order[0]] + 360.0;
    const double span = next - a[order[k]];
    if (span > widest) {
      widest = span;
      start = (k + 1) % n;
    }
  }
  std::vector<double> line(n);  // unwrapped, ascending
  for (std::size_t k = 0; k < n; ++k) {
    double v = a[order[(start + k) % n]];
    if (k > 0 && v < line[k - 1]) v += 360.0;
    line[k] = v;
  }
  // Clusters on a line: merge while a cluster runs into the next, each centred on its mean.
  struct Cluster {
    double sum;
    std::size_t first, count;
    double Begin(double g) const { return sum / static_cast<double>(count) - (static_cast<double>(count) - 1) * g / 2; }
  };
  std::vector<Cluster> clusters;
  for (std::size_t k = 0; k < n; ++k) {
    clusters.push_back({line[k], k, 1});
    while (clusters.size() >= 2) {
      Cluster& last = clusters.back();
      Cluster& prev = clusters[clusters.size() - 2];
      const double prev_end = prev.Begin(gap) + static_cast<double>(prev.count) * gap;
      if (prev_end <= last.Begin(gap) + 1e-9) break;
      prev.sum += last.sum;
      prev.count += last.count;
      clusters.pop_back();
    }
  }
  // The two ends meet across the start: when the last runs into the first, shift both halves apart.
  std::vector<double> placed(n);
  for (const Cluster& c : clusters) {
    const double b = c.Begin(gap);
    for (std::size_t i = 0; i < c.count; ++i) placed[c.first + i] = b + static_cast<double>(i) * gap;
  }
  const double overlap = placed[n - 1] + gap - (placed[0] + 360.0);
  if (overlap > 1e-9) {
    // Only possible when the whole ring is crowded: lay the points out evenly from the first.
    for (std::size_t k = 1; k < n; ++k) placed[k] = std::max(placed[k], placed[k - 1] + gap);
    const double excess = placed[n - 1] + gap - (placed[0] + 360.0);
    if (excess > 0) {
      for (std::size_t k = 0; k < n; ++k) placed[k] -= excess * static_cast<double>(k) / static_cast<double>(n);
    }
  }
  for (std::size_t k = 0; k < n; ++k) out[order[(start + k) % n]] = Norm360(placed[k]);
  return out;
}

std::vector<double> SpreadRingPositions(double gap, double dial_degrees, const std::vector<double>& longitudes) {
  const std::size_t n = longitudes.size();
  std::vector<double> pos(n);
  if (n == 0 || !(dial_degrees > 0)) return pos;
  const double factor = 360.0 / dial_degrees;
  for (std::size_t i = 0; i < n; ++i) pos[i] = Norm360(factor * longitudes[i]);
  if (n < 2) return pos;
  gap = std::min(gap, 360.0 / static_cast<double>(n) - 1.0);
  if (gap <= 0) return pos;
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return pos[x] < pos[y]; });
  const double limit = 360.0 - (static_cast<double>(n) - 1) * gap / 2;
  for (int pass = 0; pass < 100; ++pass) {
    bool moved = false;
    for (std::size_t j = 0; j < n; ++j) {
      const std::size_t a = order[j], b = order[(j + 1) % n];
      double d = Norm360(pos[b] - pos[a]);
      if (d > limit) d -= 360.0;
      if (d < gap * 0.99) {
        moved = true;
        const double s = (gap - d) / 2;
        pos[a] = Norm360(pos[a] - s);
        pos[b] = Norm360(pos[b] + s);
      }
    }
    if (!moved) break;
  }
  return pos;
}

double EqualHousePositionOf(int house, double longitude, const double* cusps) {
  const int h = std::clamp(house, 1, 12);
  const int next = (h % 12) + 1;
  const double span = Norm360(cusps[next] - cusps[h]);
  const double fraction = span > 0 ? Norm360(longitude - cusps[h]) / span : 0.0;
  return fraction * 30.0 + Norm360((h - 1) * 30.0 + cusps[1]);
}

int HouseOfLongitude(double longitude, const double* cusps) {
  for (int h = 1; h <= 12; ++h) {
    const int next = (h % 12) + 1;
    const double span = Norm360(cusps[next] - cusps[h]);
    if (Norm360(longitude - cusps[h]) < span) return h;
  }
  return 1;
}

}  // namespace hy
