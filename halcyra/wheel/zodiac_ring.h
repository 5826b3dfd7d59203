#pragma once
// Draws the zodiac or dial rings of a wheel design on a QPainter over any paint device (widget,
// QImage, SVG, PDF, printer): division lines (signs, decanates, nakshatras, constellations, dignity
// divisions or dial sectors), sector fills, the glyph or text of each division and the degree scale.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <QColor>

#include "halcyra/wheel/wheel_design.h"
#include "halcyra/wheel/wheel_projector.h"

class QPainter;

namespace hy {

// A stored colour (0x00BBGGRR) as a QColor.
inline QColor ToQColor(std::uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

// What the page drawing tells the ring drawing about the device and the charts.
struct RingDrawContext {
  int device = 1;            // 1 screen, else printer (passed to the font manager)
  double pen_scale = 1.0;    // device units of a pen of width 1 (ScaledPenWidth(1))
  // Device units of one point of font size when the wheel's radius is DesignRadius device units;
  // as the radius is in device units, 96/72 holds for every device (screen, image, PDF, printer).
  double pixels_per_point = 96.0 / 72.0;
  bool fill_allowed = true;  // the output device's first fill switch
  bool fill_solid = true;    // its second fill switch
  // False on a monochrome output: circles are outlined only and no sector is filled.
  bool colour_output = true;
  // The colour an area is filled with on this device (MonoPrintColor); unset: as the lines.
  std::function<std::uint32_t(std::uint32_t)> fill_color;
  // The colour a stored colour is drawn in on this device (DeviceColor); unset: as stored.
  std::function<std::uint32_t(std::uint32_t)> device_color;
  // Extra turn of chart c's rings (WheelRotationOffset of the zodiac type, anchor chart and chart c).
  std::function<double(int zodiac_type, int chart)> rotation_offset;
  // A page's wheel turns a nakshatra ring as a sidereal ring whatever zodiac its design names, so
  // that the ring shows the chart's own nakshatras; false: the ring turns by the zodiac its design
  // names, as the design editor's preview of its sample chart shows it.
  bool nakshatras_sidereal = true;
  // Constellation boundary longitudes of the 13 constellations (zodiac type 3); unset: none drawn.
  const std::array<double, 13>* constellation_starts = nullptr;
  // How a constellation ring labels its regions. A page's wheel names each of the 13 regions after
  // its own constellation, Ophiuchus with a glyph of its own. True: the ring is labelled by its
  // divisions instead, as the design editor's preview shows it: the division whose middle lies in
  // sign s labels, at its middle, the region of the sign after s (Ophiuchus's region stays
  // unlabelled), with that sign, the ruler of s and the colours of the sign it shows.
  bool constellations_by_division = false;
  // The ruler (point number) of decanate 1..36; unset: DecanateRuler.
  std::function<int(int decanate)> decanate_ruler;
  // The ruler of sign 1..12, for divisions that are neither decanates, nakshatras nor dignity
  // divisions; unset: the ruler of the decanate their glyph stands in.
  std::function<int(int sign)> sign_ruler;
  // The per-degree dignity table's code characters (degree 0..359, which 1 or 2) for divisions
  // 351 and 352; unset: those rings have no divisions.
  std::function<char(int degree, int which)> dignity_code;
};

// Draws every present zodiac ring of the design around the projector's centre and radius, the
// projector's start angle being the wheel's rotation: the angle drawn at the left of the centre
// (for a design with "Fixed Anchor", its "Anchor Degrees"; 90 puts a dial's 0 at the top).
// Leaves the painter as it found it.
void DrawZodiacRing(QPainter& painter, const WheelDesignRecord& design, const WheelProjector& wheel,
                    const RingDrawContext& context = RingDrawContext());

// Draws one ring block (chart 1..5, ring 1..2) as DrawZodiacRing draws it, whether or not the
// chart's first ring is there; nothing when the block names no circles. The design editor's
// preview draws every block it shows this way.
void DrawZodiacRingBlock(QPainter& painter, const WheelDesignRecord& design, const WheelProjector& wheel, int chart,
                         int ring, const RingDrawContext& context = RingDrawContext());

// Draws the design's visible circles (fills from the outside in, then the lines); the frame that
// the other rings of the page drawing are laid on.
void DrawDesignCircles(QPainter& painter, const WheelDesignRecord& design, const WheelProjector& wheel,
                       const RingDrawContext& context = RingDrawContext());

// Paints the innermost circle once more, filled, over what the wheel drew inside it, when it is
// visible and filled and the aspect lines do not end on it: a design's centre disc stays clear.
void DrawCentreDisc(QPainter& painter, const WheelDesignRecord& design, const WheelProjector& wheel,
                    const RingDrawContext& context = RingDrawContext());

// True for the nakshatra glyph types 12 to 15.
bool IsNakshatraRingText(int glyph_type);

// The ruler (point number) of decanate 1..36 and of nakshatra 1..27.
int DecanateRuler(int decanate);
int NakshatraRuler(int nakshatra);

// Qt pen style of a design line style 0..5 (5 draws nothing).
Qt::PenStyle DesignPenStyle(int line_style);

}  // namespace hy
