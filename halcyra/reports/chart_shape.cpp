#include "halcyra/reports/chart_shape.h"

#include <algorithm>
#include <cmath>

#include "halcyra/calc/chart_record.h"

namespace hy {

namespace {

// The ten planets the shape is read from: Moon, Sun, Mercury to Pluto.
constexpr int kShapePlanets[] = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12};

struct Placed {
  double lon;
  int point;
};

double Ahead(double from, double to) {
  double d = std::fmod(to - from, 360.0);
  return d < 0 ? d + 360.0 : d;
}

}  // namespace

std::string ChartShapeName(int code) {
  static const char* names[] = {"Unclassified", "Splash", "Bundle", "Bowl", "Locomotive", "Seesaw", "Sling", "Bucket", "Splay"};
  return code >= 0 && code <= 8 ? names[code] : names[0];
}

std::string ChartShapeLabel(int code) {
  if (code == 3 || code == 4) return "Lead Planet";
  if (code == 6 || code == 7) return "Handle Planet";
  return {};
}

ChartShape ClassifyChartShape(const ChartSlot& slot) {
  ChartShape shape;
  std::vector<Placed> v;
  for (int p : kShapePlanets)
    if (slot.Longitude[p] >= 0) v.push_back({slot.Longitude[p], p});
  const int n = static_cast<int>(v.size());
  if (n < 3) return shape;
  std::sort(v.begin(), v.end(), [](const Placed& a, const Placed& b) { return a.lon < b.lon; });
  // gap[i]: the empty arc from planet i to the next one in zodiac order.
  std::vector<double> gap(n);
  for (int i = 0; i < n; ++i) gap[i] = Ahead(v[i].lon, v[(i + 1) % n].lon);
  const int widest = static_cast<int>(std::max_element(gap.begin(), gap.end()) - gap.begin());
  const double span = 360.0 - gap[widest];
  // The planet that leads the group in the direction of the daily motion: the last one before the gap.
  const int leader = v[widest].point;
  if (span <= 120.0) {
    shape.Code = 2;
  } else if (span <= 180.0) {
    shape.Code = 3;
    shape.LeadPoints = {leader};
  } else {
    // A single planet standing alone across an empty half makes a bucket; two together, a sling.
    for (int i = 0; i < n && shape.Code == 0; ++i) {
      const double before = gap[(i + n - 1) % n], after = gap[i];
      if (before >= 60.0 && after >= 60.0 && before + after >= 180.0) {
        shape.Code = 7;
        shape.LeadPoints = {v[i].point};
      }
    }
    if (shape.Code == 0) {
      int wide = 0;
      for (double g : gap)
        if (g >= 60.0) ++wide;
      if (span <= 240.0) {
        shape.Code = 4;
        shape.LeadPoints = {leader};
      } else if (wide == 2) {
        shape.Code = 5;
      } else if (wide == 0) {
        shape.Code = 1;
      } else {
        shape.Code = 8;
      }
    }
  }
  return shape;
}

}  // namespace hy
