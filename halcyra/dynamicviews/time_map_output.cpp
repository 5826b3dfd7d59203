/*
 * Puts a current position, fore colour, line style and font on top of a QPainter, so that map rows
 * and the scale can be drawn alike on screen and paper. Font changes go to the painter at once,
 * while colour, style and width are held here and turned into a pen at each drawing call. Text is
 * measured with the same font and device that draw it, which keeps CurrentX in step with the
 * printed glyphs.
 */
#include "halcyra/dynamicviews/time_map_output.h"

#include <algorithm>

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include "halcyra/foundation/system_services.h"

namespace hy {

namespace {
// The low byte is red, the reverse of Qt's usual 0xRRGGBB order, so the channels are taken apart
// by hand.
QColor ToColor(std::uint32_t c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }
}  // namespace

std::uint32_t MapDeviceColor(std::uint32_t colour, std::uint32_t background, bool colour_output) {
  // The top byte is dropped so that the exact comparisons with black and white below hold.
  colour &= 0xFFFFFFu;
  background &= 0xFFFFFFu;
  const bool dark = ColourBrightness(background) < 129;
  if (colour == 0) return dark ? Rgb(255, 255, 255) : 0u;
  if (!colour_output) return dark ? Rgb(255, 255, 255) : 0u;
  if (colour == Rgb(255, 255, 255)) return background;
  if (dark && ColourBrightness(colour) < 129) return InverseBrightnessColour(colour);
  return colour;
}

// Only the pointer is kept, so the painter must outlive this object.
MapOutput::MapOutput(QPainter& painter, bool printer, const QFont& font, std::uint32_t back_colour)
    : painter_(&painter), printer_(printer), font_(font), back_(back_colour) {
  painter_->setFont(font_);
}

void MapOutput::SetFontSize(double points) {
  // Qt requires a positive point size; other values leave the font unchanged.
  if (points <= 0) return;
  font_.setPointSizeF(points);
  painter_->setFont(font_);
}

void MapOutput::SetBold(bool on) {
  font_.setBold(on);
  painter_->setFont(font_);
}

double MapOutput::TextWidth(const QString& text) const {
  return QFontMetricsF(font_, painter_->device()).horizontalAdvance(text);
}

double MapOutput::TextHeight(const QString& text) const {
  (void)text;
  return QFontMetricsF(font_, painter_->device()).height();
}

void MapOutput::Print(const QString& text) {
  if (text.isEmpty()) return;
  const QFontMetricsF metrics(font_, painter_->device());
  painter_->setPen(ToColor(fore_));
  // drawText places the baseline, so the ascent is added to make CurrentY the top of the text.
  painter_->drawText(QPointF(CurrentX, CurrentY + metrics.ascent()), text);
  if (PrintLog) PrintLog->push_back({text, CurrentX, CurrentY, metrics.horizontalAdvance(text), font_.bold()});
  CurrentX += metrics.horizontalAdvance(text);
}

void MapOutput::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, fore_); }

void MapOutput::Line(double x1, double y1, double x2, double y2, std::uint32_t colour) {
  // At 600 dpi a width of 1 becomes 6.25 device units on paper. On screen widths up to 1 use 0,
  // Qt's cosmetic pen of one pixel.
  QPen pen(ToColor(colour));
  // On paper a width counts in screen pixels (1/96 inch), so a line keeps its weight at any resolution.
  if (printer_) pen.setWidthF(std::max(1.0, line_width_) * painter_->device()->logicalDpiX() / 96.0);
  else pen.setWidthF(line_width_ > 1 ? line_width_ : 0);
  pen.setStyle(draw_style_ == 2 ? Qt::DotLine : Qt::SolidLine);
  // Flat caps stop the line exactly at its end points, even when it is thick.
  pen.setCapStyle(Qt::FlatCap);
  painter_->setPen(pen);
  painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void MapOutput::FillBox(double x, double y, double width, double height, std::uint32_t colour) {
  painter_->fillRect(QRectF(x, y, width, height), ToColor(colour));
}

void MapOutput::Box(double x, double y, double width, double height, std::uint32_t colour) {
  QPen pen(ToColor(colour));
  pen.setWidthF(0);
  painter_->setPen(pen);
  painter_->setBrush(Qt::NoBrush);
  painter_->drawRect(QRectF(x, y, width, height));
}

}  // namespace hy
