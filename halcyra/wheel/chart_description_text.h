#pragma once
// Texts printed on picture boxes beside the chart pickers: the description block of a chart (names,
// kind, moment, place), the caption block of its calculation settings, aligned lines, text at a
// fraction of the object (optionally embossed), text centred on a point, and the chart ids of the
// selected rows of a chart list.
#include <string>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>

class QPainter;

namespace hy {

// A drawing object addressed the way the routines below expect: a scale, a print position, a font
// and a fore colour. Print draws one line at the print position and moves it to the next line.
class TextPicture {
 public:
  // Draws with `painter` (nullptr: measures and records only) over the scale rectangle.
  TextPicture(QPainter* painter, double scale_left, double scale_top, double scale_width, double scale_height);

  double CurrentX = 0, CurrentY = 0;
  double ScaleLeft = 0, ScaleTop = 0, ScaleWidth = 0, ScaleHeight = 0;
  QFont Font;
  QColor ForeColor = Qt::black;

  double TextWidth(const std::string& text) const;
  double TextHeight(const std::string& text) const;
  void Print(const std::string& text);

  // What was printed, one entry a line, with where and how (tests and callers read it).
  struct Line {
    std::string Text;
    double X = 0, Y = 0;
    bool Bold = false, Italic = false;
    double PointSize = 0;
  };
  const std::vector<Line>& Lines() const { return lines_; }

 private:
  QPainter* painter_ = nullptr;
  std::vector<Line> lines_;
};

// Alignment codes and the same-line flag.
inline constexpr int kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2;
inline constexpr int kSameLine = 1, kBlockTop = -1;

void PrintAlignedLine(const std::string& text, TextPicture& object, int alignment, int same_line);
// The printer's twin: aligned within `width` instead of the scale width.
void PrintTextAt(TextPicture& printer, const std::string& text, int alignment, int same_line, double width);

// The chart's names, kind (with its id), converse/precession line, date with weekday, time and
// zone, place and coordinates. A composite (combined, method 2) stops after its kind; other combined
// charts but the Davison show no moment.
void DescribeChartForList(TextPicture& object, int slot, int alignment, bool show_id, bool no_date_time, int same_line);
// The calculation settings in italics (coordinates, zodiac, houses, node; "Parallax Moon"), then the
// rating and source line.
void ChartDetailsCaption(TextPicture& object, int slot, int alignment, int same_line);

// `colour` equal to the back colour prints in the back colour's contrast.
void DrawCenteredText(TextPicture& object, double x, double y, const QColor& colour, const QColor& back_colour,
                      const std::string& text);
// Text at a fraction of the object; with a shadow, the shadow colour printed at the place and one
// pixel right and below, the text one pixel left and above.
void PrintTextAtFraction(TextPicture& object, const std::string& text, int alignment, double x_fraction,
                         double y_fraction, bool shadow, const QColor& shadow_colour);

// The chart ids of the selected rows (row k of `selected` is list row k + 1).
std::vector<int> GetSelectedListItems(const std::vector<bool>& selected);

// The pickers' details picture: the chart's description and, below it, its settings caption, drawn
// at device pixels (dpr) on white, in `text_colour`. An invalid slot gives an empty white picture.
QImage ChartDetailsPicture(int slot, int width, int height, double dpr, const QColor& text_colour = Qt::black);
// The height ChartDetailsPicture needs at `width` to show every line of the chart in `slot`.
int ChartDetailsPictureHeight(int slot, int width);

}  // namespace hy
