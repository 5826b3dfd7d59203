#pragma once
// One set of text-writing routines for three outputs: a box of a window on the screen, the printer
// (or a PDF writer) and a text buffer. It keeps a current position, a drawing box that text is
// aligned in and clipped to, and the page metrics of the printer, and converts the screen's layout
// units to the device by a scale factor, so that the eclipse report's headings, lines and aspect
// lines are written by the same code wherever they go.
#include <cstdint>
#include <string>

#include <QColor>
#include <QFont>

class QPainter;
class QPaintDevice;

namespace hy {

// A box of a window being written on: the window fills it for every paint pass.
struct ScreenBox {
  QPainter* painter = nullptr;   // the paint pass's painter; null outside one (then only measured)
  double width = 0, height = 0;  // inner size, pixels
  QFont font;                    // the box's standard font
  QColor fore = Qt::black;       // its text colour
  QColor back = Qt::white;       // its background colour
  double x = 0, y = 0;           // the current position
};

class DeviceWrapper {
 public:
  static constexpr int kTextBuffer = 0;
  static constexpr int kScreen = 1;
  static constexpr int kPrinter = 2;

  int DeviceType() const { return type_; }
  bool IsScreen() const { return type_ == kScreen; }
  bool IsPrinter() const { return type_ == kPrinter; }
  // The box written to on the screen; on the printer its width is the reference of the scale.
  ScreenBox* ScreenControl() const { return screen_; }
  void SetScreenControl(ScreenBox* box) { screen_ = box; }
  bool ApplyScreenClipping() const { return apply_clipping_; }
  void SetApplyScreenClipping(bool on) { apply_clipping_ = on; }
  const std::string& TextOutput() const { return text_; }

  long CurrentX() const;
  void SetCurrentX(long x);
  long CurrentY() const;
  void SetCurrentY(long y);

  int PrinterLinesPerPage() const { return lines_per_page_; }
  float PrinterPageHeight() const { return page_height_; }
  float PrinterPageWidth() const { return page_width_; }
  float PrinterLineHeight() const { return line_height_; }

  // Switches the output; any type but screen and printer is the text buffer, which this empties.
  void PrepareToWriteTo(int type);
  // The printer's page device and, while a document is printed, the painter begun on it.
  void SetPrinter(QPaintDevice* device, QPainter* painter);
  // Measures the printable page inside the program's margins in the report font; unless measuring
  // only, moves the painter's origin to the top-left corner of that area. False (metrics 0 as far
  // as they were not set) when there is no usable printer.
  bool PreparePrinter(bool measure_only);
  // Makes the printer's report font `factor` times its size (never below 1 point) and measures the
  // lines again; false when there is no measured printer.
  bool ScalePrinterFont(double factor);
  // Starts a new printer page; false when the device cannot.
  bool NewPage();
  QPainter* PrinterPainter() const { return printer_painter_; }

  // Text colour: `colour` (0x00BBGGRR) when use_colour, else the box's (screen) or black (printer).
  void SetForeColor(bool use_colour, std::uint32_t colour);
  // The standard font (a name given: that family at the standard size), or the device's own.
  void SetFont(bool standard, const std::string& name);
  // Bold for the fonts set from now on (the report's bold switch).
  void SetBold(bool bold) { bold_ = bold; }

  double TextWidth(const std::string& text) const;
  double TextHeight(const std::string& text) const;
  double ScaleFactor() const;
  // True when there is a printer to print on, whatever the device in use.
  bool PrinterWorking() const;

  void PrintLine();
  // Alignment 0 left, 1 right, 2 centred in the drawing box; -1 at the current position.
  void PrintString(const std::string& text, int alignment);
  void SetDrawingBox(long left, long top, long right, long bottom);
  void DrawBox(long x1, long y1, long x2, long y2, std::uint32_t colour);
  void PrepareClip();
  void ReleaseClip();
  std::string TrimToFitBox(const std::string& text, bool add_dots) const;
  void SetAlignment(int alignment, int width);

 private:
  QFont DeviceFont() const;
  QPainter* Painter() const;

  int type_ = kTextBuffer;
  ScreenBox* screen_ = nullptr;
  bool apply_clipping_ = true;
  bool clip_held_ = false;  // screen: a clip box is set on the painter
  long clip_width_ = 0;     // printer: the box width while trimming is on
  std::string text_;
  long box_left_ = 0, box_right_ = 0, box_top_ = 0, box_bottom_ = 0;
  int lines_per_page_ = 0;
  float page_height_ = 0, page_width_ = 0, line_height_ = 0;
  QPaintDevice* printer_device_ = nullptr;
  QPainter* printer_painter_ = nullptr;
  double printer_x_ = 0, printer_y_ = 0;
  QFont printer_font_;
  QFont font_;
  bool font_set_ = false;
  bool bold_ = false;
  QColor fore_ = Qt::black;
  bool fore_set_ = false;
};

// The program's report font at the report font size, with the glyph fonts behind it for symbols.
QFont ReportPrinterFont();

}  // namespace hy
