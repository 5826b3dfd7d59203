#pragma once
// The chart-level painter of one wheel or dial: house lines, cusp texts, house numbers, planet
// rings, aspect lines and the dial pointer, laid out by a wheel design around a projector. It holds
// the QPainter of the paint pass (any device) and keeps no state beyond the wheel it draws.
#include <array>
#include <cstdint>
#include <string>
#include <functional>
#include <vector>

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QPointF>
#include <QString>

#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pagedraw/styled_text.h"
#include "halcyra/wheel/wheel_design.h"
#include "halcyra/wheel/wheel_projector.h"
#include "halcyra/wheel/zodiac_ring.h"

class QPainter;

namespace hy {

// Cusps 1..12 (element 0 unused).
using CuspSet = std::array<double, 13>;

// The houses of an expanded wheel: where each cusp line is drawn and where each point of the ring
// stands inside its own drawn house (the ring's order), before the glyphs are kept off the lines.
struct HouseSectors {
  CuspSet Cusps{};
  std::vector<double> Angles;
};

// One point to draw on a ring or to join by an aspect line.
struct RingPoint {
  int Point = 0;          // point number 1..100 (0: the dial's 0 point)
  double Longitude = 0;   // exact longitude
  bool Retrograde = false;
  // Near its station (a chart point, with the stations shown in wheels): the mark reads S.
  bool Station = false;
  double DrawAngle = -1;  // where it stands on the ring when not at its longitude (equal houses)
  // The longitude its texts show when it differs from where it stands: a superimposed chart turned
  // onto the inner one keeps its own degrees unless the superimposed positions are to be shown.
  double TextLongitude = -1;
  double Shown() const { return TextLongitude >= 0 ? TextLongitude : Longitude; }
  // A point of an extra ring brings its own look: its symbol (or abbreviation) and colour.
  QString OwnGlyph;
  std::uint32_t OwnColour = 0;
  int RingEntry = 0;  // 1-based entry of the extra-ring list; 0 a chart point
};

class WheelPainter {
 public:
  WheelPainter(QPainter& painter, const WheelDesignRecord& design, const WheelProjector& wheel,
               const RingDrawContext& context);

  bool IsDial() const { return dial_; }
  double CircleRadius(int circle) const;  // device units; 0 for a circle outside the design
  // Pixel size of a design font size (points at the design radius).
  double FontPixels(double points) const;

  void DrawHouseLines(int chart, const CuspSet& cusps);
  // Cusp texts of `values` written at `angles` (the same unless houses are drawn equal).
  void DrawCuspAnnotation(int chart, const CuspSet& angles, const CuspSet& values);
  void DrawHouseNumbers(int chart, const CuspSet& cusps);
  // Draws the chart's Planets ring and returns where each glyph went.
  std::vector<PlacedGlyph> DrawPlanetRing(int chart, const std::vector<RingPoint>& points);
  // House expansion: the next planet ring asks `sectors` for the drawn cusps and the spread places
  // of its points once it knows the angle its glyphs need (degrees), and keeps each glyph between
  // the drawn cusps of its house, whether or not the house lines run through the ring.
  void KeepGlyphsInHouseSectors(std::function<HouseSectors(double glyph_gap)> sectors) { sectors_ = std::move(sectors); }
  // Draws the chart's Extra Ring Points ring (points of an extra-ring file) in the same way.
  std::vector<PlacedGlyph> DrawPointRing(int chart, const std::vector<RingPoint>& points);
  // Lines between aspecting points of two charts (the same list twice: a chart with itself).
  std::vector<DrawnAspectLine> DrawAspectLines(int from_slot, int to_slot, const std::vector<RingPoint>& from,
                                              const std::vector<RingPoint>& to, int orb_kind);
  // The dial pointer and the points and midpoints within the pointer orb.
  void DrawChartPointer(int chart_slot, const std::vector<RingPoint>& points, double pointer, double dial_orb);
  void RedrawOuterCircle();

  // The ring angle of a longitude (a dial multiplies by 360 / Dial Degrees).
  double RingAngle(double longitude) const;
  // What was drawn so far, for the checks that nothing overlaps: the box of every text and the
  // lines of the angles (arrowheads as their outlines), in device units.
  const std::vector<QRectF>& TextBoxes() const { return text_boxes_; }
  // The boxes of the cusp-annotation texts alone (signs, degrees and minutes of the cusps).
  const std::vector<QRectF>& CuspTextBoxes() const { return cusp_text_boxes_; }
  // A dial's pointer line and the boxes of the texts in its hub.
  QLineF PointerLine() const { return pointer_line_; }
  const std::vector<QRectF>& PointerTextBoxes() const { return pointer_text_boxes_; }
  const std::vector<QLineF>& HouseLineSegments() const { return house_lines_; }

 private:
  // `station_marks`: a point near its station shows the station mark (the Planets ring of a
  // wheel); otherwise only a retrograde point has a mark.
  std::vector<PlacedGlyph> DrawRing(const PlanetRingBlock& b, int chart, const std::vector<RingPoint>& points,
                                    bool station_marks);
  void CentredText(QPointF at, const QString& text, const QFont& font, const QColor& colour,
                   int style = kPlainTextStyle);
  QRectF TextBox(QPointF at, const QString& text, const QFont& font) const;

  // A house line as drawn: its angle, the radii it runs between, and the half-angle its arrowhead
  // takes at its base (0 without one) with the base's radius.
  struct LineSpan {
    double Angle, Inner, Outer, ArrowHalfAngle, ArrowBase;
    bool Angular;
  };
  std::vector<LineSpan> line_spans_;
  std::function<HouseSectors(double)> sectors_;
  std::vector<QRectF> text_boxes_;
  std::vector<QRectF> cusp_text_boxes_;
  std::vector<QRectF> pointer_text_boxes_;
  QLineF pointer_line_;
  std::vector<QLineF> house_lines_;
  QPainter& p_;
  const WheelDesignRecord& d_;
  WheelProjector wheel_;
  const RingDrawContext& c_;
  bool dial_ = false;
  double scale_ = 1.0;  // wheel radius / design radius
};

// Texts of a position: degrees in the sign (or dial units), minutes.
QString DegreeText(double longitude_in_sign);
QString MinuteText(double longitude);

}  // namespace hy
