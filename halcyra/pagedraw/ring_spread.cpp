#include "halcyra/pagedraw/ring_spread.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace hy {

double Norm360(double a) {
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  return r >= 360.0 ? 0.0 : r;
}

std::vector<double> SpreadGlyphAnglesAroundLines(const std::vector<double>& angles, double gap,
                                                 std::vector<RingObstacle> lines) {
  const std::size_t n = angles.size();
  if (n == 0) return {};
  if (lines.empty()) return SpreadGlyphAngles(angles, gap);
  // Glyphs and lines are laid out together around the ring, in the order of their angles: a glyph
  // half a gap wide, a line as wide as it is kept clear. Each takes a weight, the lines so heavy
  // that they stay where they are drawn; the glyphs move as little as the room lets them (pooling
  // adjacent violators on the positions less the room the members before them need). A glyph so
  // keeps to its side of every line, and only where lines stand closer than their glyphs need do
  // they give way, by as little as they must.
  struct Member {
    double wanted;
    double half;    // half the room it takes along the ring
    double weight;
    std::size_t glyph;  // index of the glyph, or n for a line
  };
  constexpr double kLineWeight = 1e6;
  // A line drawn twice (by two rings of house lines) is one obstacle, as wide and heavy as the most.
  for (RingObstacle& l : lines) l.Angle = Norm360(l.Angle);
  std::sort(lines.begin(), lines.end(), [](const RingObstacle& x, const RingObstacle& y) { return x.Angle < y.Angle; });
  std::vector<RingObstacle> distinct;
  for (const RingObstacle& l : lines) {
    if (!distinct.empty() && std::abs(distinct.back().Angle - l.Angle) < 1e-9) {
      distinct.back().Clear = std::max(distinct.back().Clear, l.Clear);
      distinct.back().Weight = std::max(distinct.back().Weight, l.Weight);
    } else {
      distinct.push_back(l);
    }
  }
  lines = std::move(distinct);
  std::vector<Member> members;
  for (std::size_t i = 0; i < n; ++i) members.push_back({Norm360(angles[i]), gap / 2, 1.0, i});
  for (const RingObstacle& l : lines)
    members.push_back({Norm360(l.Angle), std::max(0.0, l.Clear - gap / 2), kLineWeight * std::pow(1000.0, l.Weight), n});
  // Lines before glyphs at the same angle keep a glyph on a cusp inside the house that follows.
  std::stable_sort(members.begin(), members.end(), [n](const Member& x, const Member& y) {
    if (x.wanted != y.wanted) return x.wanted < y.wanted;
    return (x.glyph == n) > (y.glyph == n);
  });
  const std::size_t m = members.size();
  double total = 0;
  for (const Member& k : members) total += 2 * k.half;
  if (total > 360.0) return SpreadGlyphAngles(angles, gap);
  // The unwrapped line starts after the widest empty stretch of the ring.
  std::size_t start = 0;
  double widest = -1;
  for (std::size_t k = 0; k < m; ++k) {
    const double next = k + 1 < m ? members[k + 1].wanted : members[0].wanted + 360.0;
    const double span = next - members[k].wanted - members[k].half - members[(k + 1) % m].half;
    if (span > widest) {
      widest = span;
      start = (k + 1) % m;
    }
  }
  std::vector<Member> line;
  for (std::size_t k = 0; k < m; ++k) {
    Member member = members[(start + k) % m];
    if (k > 0 && member.wanted < line.back().wanted) member.wanted += 360.0;
    line.push_back(member);
  }
  // z = y - offset, where offset is the room the members before need; z must not decrease.
  std::vector<double> offset(m, 0.0);
  for (std::size_t k = 1; k < m; ++k) offset[k] = offset[k - 1] + line[k - 1].half + line[k].half;
  struct Pool {
    double sum, weight;
    std::size_t count;
    double Mean() const { return sum / weight; }
  };
  std::vector<Pool> pools;
  for (std::size_t k = 0; k < m; ++k) {
    pools.push_back({(line[k].wanted - offset[k]) * line[k].weight, line[k].weight, 1});
    while (pools.size() >= 2 && pools[pools.size() - 2].Mean() > pools.back().Mean()) {
      Pool& prev = pools[pools.size() - 2];
      prev.sum += pools.back().sum;
      prev.weight += pools.back().weight;
      prev.count += pools.back().count;
      pools.pop_back();
    }
  }
  std::vector<double> placed(m);
  std::size_t k = 0;
  for (const Pool& pool : pools)
    for (std::size_t i = 0; i < pool.count; ++i, ++k) placed[k] = pool.Mean() + offset[k];
  // The two ends must not run into each other across the start.
  if (placed[m - 1] + line[m - 1].half + line[0].half > placed[0] + 360.0 + 1e-9) return SpreadGlyphAngles(angles, gap);
  std::vector<double> out(n, 0.0);
  for (std::size_t j = 0; j < m; ++j)
    if (line[j].glyph < n) out[line[j].glyph] = Norm360(placed[j]);
  return out;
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
