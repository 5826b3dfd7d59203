#pragma once
// What each drawn wheel leaves for the hit tests: where every point glyph was placed, so that a
// click on the chart view can name the planet under the mouse.
#include <array>
#include <string>
#include <vector>

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace hy {

struct PlacedGlyph {
  int ChartPlace = 1;      // the chart's place in the wheel (1..5)
  int ChartSlot = 0;       // its slot of the calculated-charts table
  int Point = 0;           // point number 1..100 (0 for an extra-ring point)
  int RingEntry = 0;       // an extra-ring point: its 1-based entry in the ring's file
  double Longitude = 0;    // exact longitude (as drawn: a superimposed chart's turned one)
  double TextLongitude = 0;  // the longitude its texts show
  double DisplayAngle = 0; // the angle the glyph was drawn at (after spreading)
  QPointF Centre;          // glyph centre in device units
  QRectF Box;              // the glyph's box in device units
  QString Mark;            // the retrograde or station mark drawn with it ("" for none)
  QColor MarkColour;       // and its colour
};

// One drawn aspect line: the two points (chart places and point numbers) and its ends.
struct DrawnAspectLine {
  int FromPlace = 1, FromPoint = 0, ToPlace = 1, ToPoint = 0;
  int FromEntry = 0, ToEntry = 0;  // an extra-ring point's entry (its point number then 0)
  int AspectId = 0;
  QPointF From, To;
  QRectF GlyphBox;  // the aspect's glyph in the line's gap; empty when drawn without one
};

struct DrawnWheelRecord {
  int PageSlot = 0;  // displayed-page slot (0: a page drawn to a file or printer)
  QPointF Centre;
  double Radius = 0;
  bool Dial = false;
  std::array<double, 6> TurnedBy{};  // superimposition angle of each chart place (1..5), 0 unturned
  std::vector<PlacedGlyph> Glyphs;
  // The extra ring's points (their names in ExtraRingNames, by RingEntry), kept apart from the
  // chart points so that a point hit never names an extra-ring entry as a chart point.
  std::vector<PlacedGlyph> RingGlyphs;
  std::vector<std::string> ExtraRingNames;
  std::vector<DrawnAspectLine> AspectLines;
  // Every text drawn on the wheel (its ink box) and the lines of the angles with their arrowheads, in
  // device units: what the checks that nothing overlaps measure.
  std::vector<QRectF> TextBoxes;
  std::vector<QRectF> CuspTextBoxes;  // of them, the cusp annotation's
  std::vector<QRectF> PointerTextBoxes;  // and a dial hub's
  QLineF PointerLine;                    // a dial's pointer (null on a wheel)
  std::vector<QLineF> HouseLines;
};

// Every wheel drawn since the list was cleared; a wheel drawn again at the same place and page slot
// replaces its record.
std::vector<DrawnWheelRecord>& DrawnWheels();
void ClearDrawnWheels(int page_slot = -1);  // -1: all
void RecordDrawnWheel(DrawnWheelRecord record);
// The glyph under a device point on a page slot's wheels; nullptr when none.
const PlacedGlyph* HitTestWheelGlyph(int page_slot, QPointF point);

}  // namespace hy
