#include "halcyra/chartwindows/hit_testing.h"

#include <cmath>

#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/wheel/wheel_geometry.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/wheel_design.h"

namespace hy {
namespace {

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

double FMod360(double a) { return a - std::floor(a / 360.0) * 360.0; }

DrawnGlyphLongitude& GlyphSource() {
  static DrawnGlyphLongitude source;
  return source;
}

DrawnGlyphHit& GlyphHitSource() {
  static DrawnGlyphHit source;
  return source;
}

DrawnExtraRing& ExtraRingSource() {
  static DrawnExtraRing source;
  return source;
}

// An extra-ring point of a chart slot into the hit: its entry + 100 and the entry, its own longitude,
// the house of that longitude in the chart and its sign.
void SetExtraPoint(PageHitResult& hit, int slot, const DrawnRingPoint& p) {
  hit.Kind = 1;
  hit.Slot1 = hit.Slot2 = slot;
  hit.Point1 = p.Entry + 100;
  hit.Point2 = p.Entry;
  hit.ExtraName = p.Name;
  hit.Longitude = p.Longitude;
  hit.House = HouseOfLongitude(p.Longitude, ChartTable(slot).Cusps);
  hit.Sign = SignOfLongitude(p.Longitude);
}

// The design the wheel was drawn with, read the way the drawing reads it (the design read last stays
// loaded, as the next hit test on the same wheel needs it again).
struct LoadedDesign {
  std::string file;
  int charts = 0;
  int dial = -1;
  WheelDesignRecord design;
};
LoadedDesign& Loaded() {
  static LoadedDesign loaded;
  return loaded;
}

const WheelDesignRecord* DesignOf(const DisplayedWheel& w) {
  const int charts = w.SmallWheel ? 6 : std::max<int>(1, w.NumCharts);
  const std::string file = TrimBlanks(w.WheelFile);
  const int dial = ChartViewWheelType();
  LoadedDesign& loaded = Loaded();
  if (loaded.file != file || loaded.charts != charts || loaded.dial != dial) {
    loaded.file = file;
    loaded.charts = charts;
    loaded.dial = dial;
    loaded.design = ReadObjectDesign(file, charts, dial == 1);
  }
  return &loaded.design;
}

float CircleRadius(const WheelDesignRecord& d, int circle, float radius) {
  if (circle < 1 || circle > 20) return 0;
  return radius * d.Radius[static_cast<std::size_t>(circle - 1)];
}

bool RingHolds(const WheelDesignRecord& d, int inner, int outer, float radius, float dist, float& r1, float& r2) {
  if (inner < 1 || outer < 1) return false;
  r1 = CircleRadius(d, inner, radius);
  r2 = CircleRadius(d, outer, radius);
  if (r1 > r2) std::swap(r1, r2);
  return r1 <= dist && dist <= r2;
}

float AngularDistance(double a, double b) {
  float d = static_cast<float>(std::fabs(a - b));
  if (d > 270) d = 360 - d;
  return d;
}

int HouseHolding(double m, const ChartSlot& s) {
  if (EqualHouseDisplay()) return (static_cast<int>(FMod360(m - s.Cusps[1])) / 30) % 12 + 1;
  return HouseOfLongitude(m, s.Cusps);
}

// A point of a grid: its chart slot, number, house, longitude and sign into the hit.
void SetGridPoint(PageHitResult& hit, int slot, int point) {
  hit.Kind = 1;
  hit.Slot1 = hit.Slot2 = slot;
  hit.Point1 = hit.Point2 = point;
  const ChartSlot& s = ChartTable(slot);
  hit.House = s.House[static_cast<std::size_t>(point)];
  hit.Longitude = s.Longitude[static_cast<std::size_t>(point)];
  hit.Sign = SignOfLongitude(hit.Longitude);
}

// The aspect grids of a page: a header glyph names its point, a body cell the pair of points it
// crosses; a corner, an empty cell of a half grid or a place outside every grid names nothing. A later
// grid holding the point wins over an earlier one.
PageHitResult HitTestGrids(const DisplayedPageSlot& page, float x, float y) {
  PageHitResult hit;
  for (int g = 0; g < std::min<int>(page.PageGridCount, kPageWheelSlots); ++g) {
    const GridRecord& grid = page.PageGrids[static_cast<std::size_t>(g)];
    if (grid.CellWidth <= 0 || grid.CellHeight <= 0 || grid.ColumnPoints.empty()) continue;
    const int slot1 = ChartSlotFromRef(grid.ChartRef1);
    const int slot2 = grid.ChartRef2 == grid.ChartRef1 ? slot1 : ChartSlotFromRef(grid.ChartRef2);
    if (!IsValidSlot(slot1) || !IsValidSlot(slot2)) continue;
    const double dx = x - grid.Left, dy = y - grid.Top;
    const int cols = static_cast<int>(grid.ColumnPoints.size()), rows = static_cast<int>(grid.RowPoints.size());
    PageHitResult found;
    if (!grid.HalfGrid) {
      // Glyphs head the columns above the body and the rows at its left.
      if (dx <= -grid.CellWidth || dy <= -grid.CellHeight || dx >= grid.Width || dy >= grid.Height) continue;
      const int col = static_cast<int>(std::floor(dx / grid.CellWidth)) + 1;  // 0: the row glyphs
      const int row = static_cast<int>(std::floor(dy / grid.CellHeight)) + 1;  // 0: the column glyphs
      if (col > cols || row > rows || (col == 0 && row == 0)) continue;
      const int p = col > 0 ? grid.ColumnPoints[static_cast<std::size_t>(col - 1)] : 0;
      const int q = row > 0 ? grid.RowPoints[static_cast<std::size_t>(row - 1)] : 0;
      const bool two = slot1 != slot2;
      if (row == 0) {
        SetGridPoint(found, slot1, p);
      } else if (col == 0 || (!two && p == q)) {
        SetGridPoint(found, slot2, q);
      } else {
        // The row's chart first, as its glyph stands first on the row.
        SetGridPoint(found, slot2, q);
        found.Kind = 6;
        found.Slot2 = slot1;
        found.Point2 = p;
      }
    } else {
      // A staircase: row i (1..m-1) holds point i against the points before it; each point's glyph
      // stands at the end of its row, above the cells of its column, and the rows' points stand again
      // in the column at the left of the cells.
      if (dx < -grid.CellWidth || dy < -grid.CellHeight || dx >= grid.CellWidth * cols) continue;
      const int j = static_cast<int>(std::floor(dx / grid.CellWidth));
      const int i = static_cast<int>(std::floor(dy / grid.CellHeight)) + 1;
      if (j >= cols || i >= cols || j > i) continue;
      if (j < 0) {
        if (i < 1) continue;  // the corner above the left column
        SetGridPoint(found, slot1, grid.ColumnPoints[static_cast<std::size_t>(i)]);
      } else if (j == i) {
        SetGridPoint(found, slot1, grid.ColumnPoints[static_cast<std::size_t>(i)]);
      } else {
        // The pair in the chart's point order: the column's (earlier) point first, the row's second.
        SetGridPoint(found, slot1, grid.ColumnPoints[static_cast<std::size_t>(j)]);
        found.Kind = 6;
        found.Point2 = grid.ColumnPoints[static_cast<std::size_t>(i)];
      }
    }
    hit = found;
  }
  return hit;
}

}  // namespace

void SetDrawnGlyphLongitudeSource(DrawnGlyphLongitude source) { GlyphSource() = std::move(source); }
void SetDrawnGlyphHitSource(DrawnGlyphHit source) { GlyphHitSource() = std::move(source); }
void SetDrawnExtraRingSource(DrawnExtraRing source) { ExtraRingSource() = std::move(source); }

int ChartSlotFromRef(int ref) { return ref < 0 ? -ref : GetChartSlot(ref); }

std::optional<PageHitResult> PairOfPointHits(const PageHitResult& first, const PageHitResult& second) {
  auto on_point = [](const PageHitResult& h) { return h.Kind == 1 || h.Kind == 2; };
  if (!on_point(first) || !on_point(second) || (second.Point1 == first.Point1 && second.Slot1 == first.Slot1))
    return std::nullopt;
  PageHitResult pair = first;
  pair.Kind = 6;
  pair.Point2 = second.Point1;
  pair.Slot2 = second.Slot1;
  pair.ExtraName2 = second.ExtraName;
  return pair;
}

PageHitResult HitTestChartPage(int entry, float x, float y, float tolerance, float cusp_band) {
  PageHitResult hit;
  const DisplayedPageSlot* page = DisplayedPage(entry);
  const ChartViewEntry* view = ViewEntry(entry);
  if (!page || !view) return hit;

  // The first wheel holding the mouse, lower positions first.
  int w = 0;
  float dist = 0;
  for (int i = 1; i <= std::min<int>(page->PageWheelCount, kPageWheelSlots); ++i) {
    const DisplayedWheel& r = page->PageWheels[static_cast<std::size_t>(i - 1)];
    const float dx = x - r.CentreX, dy = y - r.CentreY;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d <= r.Radius) {
      w = i;
      dist = d;
      break;
    }
  }
  if (w == 0) return HitTestGrids(*page, x, y);

  const DisplayedWheel& r = page->PageWheels[static_cast<std::size_t>(w - 1)];
  const WheelDesignRecord* design = DesignOf(r);
  if (!design) return hit;
  hit.Wheel = w;

  const int design_charts = std::clamp<int>(r.NumCharts, 1, 5);
  std::array<int, 6> slots{};
  for (int c = 1; c <= design_charts; ++c) {
    int page_chart = r.ChartNum[static_cast<std::size_t>(c - 1)];
    if (page_chart < 1 || page_chart > view->NumCharts) page_chart = 1;
    slots[static_cast<std::size_t>(c)] = ChartSlotFromRef(view->ChartIds[static_cast<std::size_t>(page_chart - 1)]);
  }
  if (!IsValidSlot(slots[1])) return hit;

  const int anchor_chart = std::clamp<int>(design->HouseAnchorChart, 1, design_charts);
  const int anchor_slot = IsValidSlot(slots[static_cast<std::size_t>(anchor_chart)])
                              ? slots[static_cast<std::size_t>(anchor_chart)]
                              : slots[1];
  const float l0 = design->FixedAnchor ? design->AnchorDegrees
                                       : static_cast<float>(ChartTable(anchor_slot).Cusps[1]);
  const float dx = x - r.CentreX, dy = y - r.CentreY;
  const float m = static_cast<float>(FMod360(l0 + std::atan2(dy, -dx) * kRadToDeg));
  hit.MouseLongitude = m;
  hit.Reference = l0;
  hit.CentreX = r.CentreX;
  hit.CentreY = r.CentreY;
  hit.DialDegrees = design->DialDegrees > 0 ? design->DialDegrees : 360.0f;

  const ZodiacBlock& zodiac = design->Zodiac(1, 1);
  const bool dial = zodiac.GlyphType == 4 || zodiac.GlyphType == 0 || design->DialDegrees != 360.0f;
  if (dial && dist <= r.InnerRadius) {
    hit.Kind = 7;
    hit.Slot1 = hit.Slot2 = slots[1];
    hit.Longitude = FMod360(design->DialDegrees * m / 360.0);
    return hit;
  }
  // A glyph box the drawing recorded under the mouse names its point at once.
  int glyph_place = 0, glyph_point = 0;
  if (GlyphHitSource() && GlyphHitSource()(entry, x, y, glyph_place, glyph_point) && glyph_place >= 1 &&
      glyph_place <= design_charts && IsValidSlot(slots[static_cast<std::size_t>(glyph_place)]) && glyph_point >= 1 &&
      glyph_point <= kMaxPoints) {
    const ChartSlot& s = ChartTable(slots[static_cast<std::size_t>(glyph_place)]);
    hit.Kind = 1;
    hit.Slot1 = hit.Slot2 = slots[static_cast<std::size_t>(glyph_place)];
    hit.Point1 = hit.Point2 = glyph_point;
    hit.House = s.House[static_cast<std::size_t>(glyph_point)];
    hit.Longitude = s.Longitude[static_cast<std::size_t>(glyph_point)];
    hit.Sign = SignOfLongitude(hit.Longitude);
    return hit;
  }
  // The extra ring's points as the drawing placed them; a glyph box under the mouse names its point.
  std::vector<DrawnRingPoint> ring_points;
  if (ExtraRingSource() && ExtraRingSource()(entry, w, x, y, ring_points)) {
    for (const DrawnRingPoint& p : ring_points) {
      if (!p.UnderMouse || p.ChartPlace < 1 || p.ChartPlace > design_charts) continue;
      const int slot = slots[static_cast<std::size_t>(p.ChartPlace)];
      if (!IsValidSlot(slot)) continue;
      SetExtraPoint(hit, slot, p);
      return hit;
    }
  }
  const bool both_circles = zodiac.InnerCircle > 0 && zodiac.OuterCircle > 0;
  EqualHouseDisplay() = both_circles ? false : !DisplayOptions().ProportionalHouses();

  // Cusp annotation rings: the first ring holding the mouse decides.
  for (int c = 1; c <= design_charts; ++c) {
    const int slot = slots[static_cast<std::size_t>(c)];
    if (!IsValidSlot(slot)) continue;
    for (int k = 1; k <= 2; ++k) {
      const CuspBlock& cb = design->CuspAnnotation[static_cast<std::size_t>((c - 1) + 5 * (k - 1))];
      float r1 = 0, r2 = 0;
      if (!RingHolds(*design, cb.InnerCircle, cb.OuterCircle, r.Radius, dist, r1, r2)) continue;
      const ChartSlot& s = ChartTable(slot);
      hit.Slot1 = hit.Slot2 = slot;
      const int h = HouseHolding(m, s);
      for (int house : {h, h % 12 + 1}) {
        const double cusp = EqualHouseDisplay() ? FMod360((house - 1) * 30.0 + s.Cusps[1]) : s.Cusps[house];
        const float a = AngularDistance(m, cusp);
        const int kind = a < tolerance / 2 ? 3 : (a < tolerance / 2 + cusp_band ? 4 : 0);
        if (kind) {
          hit.Kind = kind;
          hit.House = house;
          hit.Longitude = s.Cusps[house];
          hit.Sign = SignOfLongitude(s.Cusps[house]);
          return hit;
        }
      }
      hit.Kind = 5;
      hit.House = h;
      hit.Longitude = s.Cusps[h];
      hit.Sign = SignOfLongitude(s.Cusps[h]);
      return hit;
    }
  }

  // Planet rings: of overlapping rings the last chart decides.
  for (int c = 1; c <= design_charts; ++c) {
    const int slot = slots[static_cast<std::size_t>(c)];
    if (!IsValidSlot(slot)) continue;
    const PlanetRingBlock& ring = design->Planets[static_cast<std::size_t>(c - 1)];
    float r1 = 0, r2 = 0;
    if (!RingHolds(*design, ring.InnerCircle, ring.OuterCircle, r.Radius, dist, r1, r2)) {
      // Not the planet ring: the chart's extra ring, searched the same way by the drawn angles.
      const PlanetRingBlock& extra = design->ExtraRingPoints[static_cast<std::size_t>(c - 1)];
      if (!RingHolds(*design, extra.InnerCircle, extra.OuterCircle, r.Radius, dist, r1, r2)) continue;
      hit.Slot1 = hit.Slot2 = anchor_slot;
      hit.Kind = 5;
      hit.House = HouseHolding(m, ChartTable(anchor_slot));
      hit.Longitude = ChartTable(anchor_slot).Cusps[hit.House];
      hit.Sign = SignOfLongitude(hit.Longitude);
      hit.ExtraName.clear();
      const float glyph_r = r1 + (r2 - r1) * extra.GlyphPosition;
      const float glyph_band = r.Radius * extra.GlyphsFontSize / 300.0f;
      for (const DrawnRingPoint& p : ring_points) {
        if (p.ChartPlace != c || AngularDistance(m, p.DisplayAngle) >= tolerance / 2) continue;
        SetExtraPoint(hit, slot, p);
        if (std::fabs(dist - glyph_r) > glyph_band) hit.Kind = 2;
        break;
      }
      continue;
    }
    ChartSlot& s = ChartTable(slot);
    if (s.DisplayedCount <= 0) BuildDisplayedPoints(s, false);
    // Where the drawing placed each glyph: from the drawing when it tells, else spread the same way.
    PointArray<double> placed = s.DisplayLongitude;
    bool from_drawing = static_cast<bool>(GlyphSource());
    if (from_drawing) {
      for (int k = 1; k <= s.DisplayedCount; ++k) {
        const int p = s.DisplayList[static_cast<std::size_t>(k)];
        double lon = 0;
        if (!GlyphSource()(entry, w, c, p, lon)) {
          from_drawing = false;
          break;
        }
        placed[static_cast<std::size_t>(p)] = lon;
      }
    }
    if (!from_drawing) {
      HouseArray<float> shifts{};
      ExpandHouseSectors(6.0f, s.Cusps[1], s.Longitude, placed, s.DisplayList, s.House, s.DisplayedCount, s.Cusps,
                         shifts, DisplayOptions().HouseExpansion());
    }
    hit.Slot1 = hit.Slot2 = slot;
    hit.Kind = 5;
    hit.ExtraName.clear();
    hit.House = HouseHolding(m, s);
    hit.Longitude = s.Cusps[hit.House];
    hit.Sign = SignOfLongitude(hit.Longitude);
    const float glyph_r = r1 + (r2 - r1) * ring.GlyphPosition;
    const float glyph_band = r.Radius * ring.GlyphsFontSize / 300.0f;
    for (int k = 1; k <= s.DisplayedCount; ++k) {
      const int p = s.DisplayList[static_cast<std::size_t>(k)];
      if (AngularDistance(m, placed[static_cast<std::size_t>(p)]) < tolerance / 2) {
        hit.Kind = std::fabs(dist - glyph_r) <= glyph_band ? 1 : 2;
        hit.Point1 = hit.Point2 = p;
        hit.House = s.House[static_cast<std::size_t>(p)];
        hit.Longitude = s.Longitude[static_cast<std::size_t>(p)];
        hit.Sign = SignOfLongitude(hit.Longitude);
        break;
      }
    }
  }
  return hit;
}

}  // namespace hy
