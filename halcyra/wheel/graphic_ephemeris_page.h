#pragma once
// The graphic ephemeris page: a time-against-position chart. The horizontal axis is the period of
// the request, the vertical axis a band one modulus high; every plotted point is a curve that wraps
// from one edge of the band to the other when its value passes the modulus. The calculation fills
// GraphicEphemerisState; DrawGraphicEphemeris draws a whole page from it on any QPainter device
// (the window's picture, the printer, SVG, PDF) without calculating anything again.
#include <cstdint>
#include <string>
#include <vector>

#include <QFont>
#include <QRect>

class QPainter;

namespace hy {

// 1 the window's picture, 2 the printer, 3 a drawn-again file (SVG, PDF), 4 the clipboard's SVG.
enum EphemerisOutputKind { kEphemScreen = 1, kEphemPrinter = 2, kEphemFile = 3, kEphemClipboard = 4 };

// A plotted or radix point as the page names and colours it (the dynamic point's type and
// numbers, and its own symbol for the types that have no chart glyph).
struct EphemerisPlotPoint {
  int PType = 0, P1 = 0, P2 = 0;
  std::string SymChars;
};
struct EphemerisRadixPoint {
  EphemerisPlotPoint Point;
  double Longitude = 0, RA = 0, Decl = 0, Latitude = 0;
};
// A longitude aspect of the active set: its angle, one-character glyph and colour (0x00BBGGRR).
struct EphemerisAspect {
  double Angle = 0;
  std::string Glyph;
  std::uint32_t Colour = 0;
};
// 0 new moon, 1 full moon, 2 solar eclipse, 3 lunar eclipse.
struct EphemerisLunation {
  double Time = 0, Position = 0;
  int Kind = 0;
};
struct EphemerisDot {
  double Time = 0, Position = 0;
  int Point = 0;  // list entry, from 1
};
struct EphemerisWrap {
  double Time = 0;
  int Point = 0;  // list entry, from 1
  double Value = 0;
};
// One column of imported prices, its rows in date order (the rows Import kept); a value that is
// not a number is NaN and is skipped without breaking the line.
struct EphemerisFinancialColumn {
  std::vector<double> Dates, Values;
};
struct EphemerisFinancialData {
  double MinValue = 0, MaxValue = 0;
  bool DisplayVerticalScale = true;
  std::vector<EphemerisFinancialColumn> Columns;
};

struct GraphicEphemerisState {
  float Modulus = 45;
  float DrawSpan = 45;
  double StepDays = 1;
  int Coordinate = 0;  // 0 longitude, 1 right ascension, 2 declination, 3 latitude
  // The period, in local Julian days.
  double JulDayStart = 0, JulDayEnd = 0, Duration = 0;
  std::vector<EphemerisPlotPoint> PlotPoints;  // entry j at [j - 1]
  // The value of entry j at step k (k from 0) is element k * count + j (from 1): [k * count + j - 1].
  std::vector<double> PositionTable;
  std::vector<EphemerisLunation> Lunations;
  std::vector<EphemerisDot> Dots;
  std::vector<EphemerisWrap> Wraps;
  std::vector<EphemerisRadixPoint> RadixPoints;
  std::vector<EphemerisAspect> Aspects;
  bool ShowRadixPositions = true, ShowRadixAspects = true, ShowDegreeGrid = true, ShowBackShading = true,
       ShowDateGrid = true, ShowIngressDots = true, ShowSignLabels = true, ShowLunations = false;
  std::string TitleSubject, TitleSubjectDetail, TitleMethod, TitleMethodDetail;
  std::string LastTitleLine;
  // The title lines on printed and saved pages (the copy dialog's captions choice).
  bool IncludeCaptions = true;
  // Colour output of printed and saved pages (black-only printing, the copy's monochrome choice).
  bool PrintColour = true;
  bool HasFinancial = false;
  EphemerisFinancialData Financial;
  // The plot area of the last drawing, in that drawing's device units.
  QRect PlotRect;
  // Set to stop a redraw of the curves (the window's Cancel).
  bool StopRequested = false;

  int PlotPointCount() const { return static_cast<int>(PlotPoints.size()); }
  int PositionTableCount() const { return static_cast<int>(PositionTable.size()); }
  bool SignLabelsOn() const { return ShowSignLabels && Coordinate == 0; }
  bool Signed() const { return Coordinate == 2 || Coordinate == 3; }
};

// The one page state of the run.
GraphicEphemerisState& GraphicEphemeris();

// The mark lists: `reset` empties the list, otherwise one entry is appended.
void AddLunationMark(bool reset, double time, double position, int kind);
void AddEventDotMark(bool reset, double time, double position, int point);
void AddPlotMark(bool reset, double time, int point, double value);
void AddLabelPosition(bool reset, double value);

// FMod as the page uses it: in [0, b) for negative a too.
double EphemFMod(double a, double b);
// The vertical fraction (0 top .. 1 bottom) of a value on a band of span S.
double EphemerisValueFraction(double value, double span, bool signed_coordinate);

// The colour (0x00BBGGRR) and symbol (glyph codes) of a point on the page.
std::uint32_t EphemerisPointColor(const EphemerisPlotPoint& point, bool colour_output);
std::string EphemerisPointSymbol(const EphemerisPlotPoint& point);

// The geometry of one drawing.
struct EphemerisPageRects {
  QRect Outer, Plot, Upper, Lower, Title, Date, Left, Right;
};

// One curve segment of list entry `point` between step k-1 and step k; the crossing fraction of a
// wrap, or -1. Nothing is drawn (and -1 returned) for a signed coordinate with both ends beyond
// the band.
double DrawEphemerisTrackLines(QPainter& painter, const QRect& plot, double span, double current_day,
                               double duration_days, double plot_width, double plot_height, int point,
                               double previous_value, double current_value, bool colour_output, int pen_width);

// The page geometry for a device of `width` x `height` units (glyph font height h).
EphemerisPageRects EphemerisPageGeometry(int output_kind, int margin_mode, int width, int height, int h,
                                         bool sign_labels, double margin_fraction);

// Date ticks (fractions of the band width, in order) for a period of D whole days: the labels
// below and above the middle line of the date band.
struct EphemerisDateTick {
  double Fraction = 0;
  std::string Lower, Upper;
};
std::vector<EphemerisDateTick> EphemerisDateTicks(double jd_start, double duration_days);

// Minor, major and label steps of a value scale spanning `span` degrees.
void EphemerisScaleSteps(int span, int& minor, int& major, int& label);
// The format of the financial labels: "(#0)", "(#0.0)" ... for a value range.
int EphemerisFinancialDecimals(double lowest, double highest);

// Spreads label positions (fractions of an axis, taken in the given order) at least g apart.
void SpreadEphemerisLabels(std::vector<double>& positions, double g);

// Where a curve crosses a radix line at one of the aspect angles (to 0.01 degree): list entry,
// radix point and aspect (indices into the state's lists), steps from the start and local time.
struct EphemerisAspectCrossing {
  int Entry = 0, Radix = 0, Aspect = 0;
  double Steps = 0, Time = 0, RadixValue = 0;
};
std::vector<EphemerisAspectCrossing> FindRadixAspectCrossings(const GraphicEphemerisState& state);

// The overlay of imported prices over the period (no-op without data or a period).
void DrawFinancialData(QPainter& painter, const QRect& plot, const GraphicEphemerisState& state);

// The whole page. `output_kind` as EphemerisOutputKind; margin_mode 2 keeps the printer's margins
// on a drawn-again page. Updates PlotRect and LastTitleLine.
void DrawGraphicEphemeris(QPainter& painter, int output_kind, int margin_mode, GraphicEphemerisState& state);

}  // namespace hy
