#pragma once
// The least chart-shape classification the chart analysis needs: the planets' spread around the
// zodiac as one of the eight classic shapes, with the lead or handle planet.
#include <string>
#include <vector>

namespace hy {

struct ChartSlot;

struct ChartShape {
  int Code = 0;  // 0 Unclassified, 1 Splash, 2 Bundle, 3 Bowl, 4 Locomotive, 5 Seesaw, 6 Sling, 7 Bucket, 8 Splay
  std::vector<int> LeadPoints;
};

ChartShape ClassifyChartShape(const ChartSlot& slot);
std::string ChartShapeName(int code);
// "Lead Planet" for shapes 3 and 4, "Handle Planet" for 6 and 7, else "".
std::string ChartShapeLabel(int code);

}  // namespace hy
