#pragma once
// What lies under the mouse on a shown chart page: a point of a wheel ring, a house cusp, a house,
// a cell of an aspect grid, or a dial hub. Nothing is kept between clicks: the clicked wheel's
// geometry is rebuilt from what the page drawing left, the wheel design and the chart.
#include <optional>
#include <functional>
#include <string>
#include <vector>

namespace hy {

struct PageHitResult {
  // 0 nothing, 1 point on its glyph, 2 point off its glyph radius, 3 cusp, 4 near a cusp, 5 house,
  // 6 a pair of points (grid cell), 7 dial hub.
  int Kind = 0;
  int Point1 = 0, Point2 = 0;
  int House = 0;
  int Slot1 = 0, Slot2 = 0;
  double Longitude = 0;
  int Sign = 0;
  int Wheel = 0;         // the wheel position hit (1..12), 0 none
  float MouseLongitude = 0;
  float Reference = 0;   // the longitude drawn at the left of the wheel
  float CentreX = 0, CentreY = 0;  // the wheel's centre in the picture's pixels
  float DialDegrees = 360;         // the design's dial degrees (360 for a wheel)
  // An extra-ring point (Point1 = its entry + 100, Point2 = its entry): its name from the ring's file.
  std::string ExtraName;
  std::string ExtraName2;  // a pair's second point, when it is an extra-ring point
};

// A chart reference: minus a slot, or a chart id (reloaded into a slot when needed).
int ChartSlotFromRef(int ref);

// Hit test of page entry `entry` (1..17) at (x, y) in the picture's pixels. `tolerance` is the
// angular width (degrees) of a point glyph, `cusp_band` the extra degrees that count as near a cusp.
// `fallback_chart_id` is the chart whose pointer a dial follows when its wheel names none (the
// wheel's first chart).
PageHitResult HitTestChartPage(int entry, float x, float y, float tolerance = 6, float cusp_band = 5);

// Two clicks on points of a page make a pair (kind 6: the first click's point, then the second's);
// a click that is not on a point, or on the same point again, makes none.
std::optional<PageHitResult> PairOfPointHits(const PageHitResult& first, const PageHitResult& second);

// The placed glyph longitudes of a drawn wheel, published by the page drawing: for a wheel of a
// page entry and one of its charts (1..5), the longitude at which a point's glyph was drawn. Unset,
// the hit test spreads the points itself the way the drawing does.
using DrawnGlyphLongitude = std::function<bool(int entry, int wheel, int chart, int point, double& longitude)>;
void SetDrawnGlyphLongitudeSource(DrawnGlyphLongitude source);

// The glyph the page drawing placed under a device point of a page entry: its chart place on the
// wheel (1..5) and its point. Unset or finding nothing, the rings are searched by angle.
using DrawnGlyphHit = std::function<bool(int entry, float x, float y, int& chart_place, int& point)>;
void SetDrawnGlyphHitSource(DrawnGlyphHit source);

// The extra ring's points the page drawing placed on a wheel of a page entry: each with its chart
// place (1..5), its 1-based entry in the ring's file, its name, the longitude its texts show and the
// angle its glyph was drawn at, and whether its glyph box holds the device point (x, y).
struct DrawnRingPoint {
  int ChartPlace = 1;
  int Entry = 0;
  std::string Name;
  double Longitude = 0;
  double DisplayAngle = 0;
  bool UnderMouse = false;
};
using DrawnExtraRing = std::function<bool(int entry, int wheel, float x, float y, std::vector<DrawnRingPoint>& points)>;
void SetDrawnExtraRingSource(DrawnExtraRing source);

}  // namespace hy
