#pragma once
// The drawing surface of the time map: the window's pictures and the printer offer the same
// operations (current position, colour, dotted or solid lines, font size and weight, text output
// and measuring, lines and boxes), so that one routine draws a map line or the date scale on either.
#include <cstdint>
#include <vector>

#include <QFont>
#include <QString>

class QPainter;

namespace hy {

// The colour to draw with on a background (both 0x00BBGGRR): black turns white on a dark
// background, white becomes the background, a dark colour on a dark background is brightened;
// without colour output everything is black on a light background and white on a dark one.
std::uint32_t MapDeviceColor(std::uint32_t colour, std::uint32_t background, bool colour_output = true);

class MapOutput {
 public:
  // `painter` stays the caller's; the font's families are kept, its size and weight are set here.
  MapOutput(QPainter& painter, bool printer, const QFont& font, std::uint32_t back_colour);
  bool ToPrinter() const { return printer_; }
  QPainter& Painter() { return *painter_; }
  std::uint32_t BackColor() const { return back_; }

  // Top left of the next text.
  double CurrentX = 0;
  double CurrentY = 0;

  // Every text printed, with where it went and whether it was bold (set by tests that read a
  // drawing back).
  struct PrintedText {
    QString Text;
    double X = 0, Y = 0, Width = 0;
    bool Bold = false;
  };
  std::vector<PrintedText>* PrintLog = nullptr;

  void SetForeColor(std::uint32_t colour) { fore_ = colour; }
  std::uint32_t ForeColor() const { return fore_; }
  void SetDrawStyle(int style) { draw_style_ = style; }  // 0 solid, 2 dotted
  void SetLineWidth(double width) { line_width_ = width; }
  void SetFontSize(double points);
  double FontSize() const { return font_.pointSizeF(); }
  void SetBold(bool on);
  bool Bold() const { return font_.bold(); }

  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text = QStringLiteral("X")) const;
  // Draws the text with its top at CurrentY and moves CurrentX past it.
  void Print(const QString& text);
  // A line in the fore colour and draw style.
  void Line(double x1, double y1, double x2, double y2);
  void Line(double x1, double y1, double x2, double y2, std::uint32_t colour);
  void FillBox(double x, double y, double width, double height, std::uint32_t colour);
  void Box(double x, double y, double width, double height, std::uint32_t colour);

 private:
  QPainter* painter_;
  bool printer_;
  QFont font_;
  std::uint32_t back_;
  std::uint32_t fore_ = 0;
  int draw_style_ = 0;
  double line_width_ = 1;
};

}  // namespace hy
