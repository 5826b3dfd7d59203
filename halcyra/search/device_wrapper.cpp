#include "halcyra/search/device_wrapper.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_fonts.h"

namespace hy {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

long RoundLong(double x) { return static_cast<long>(std::nearbyint(x)); }

QFont WithGlyphFallback(QFont font, const std::string& name) {
  QStringList families = FontManagerClass::FamiliesFor(name.empty() ? FontManagerClass::StdScreenFont() : name);
  for (const QString& f : GlyphFontFamilies())
    if (!families.contains(f)) families << f;
  font.setFamilies(families);
  return font;
}

std::uint32_t Bgr(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

// A stored colour as it shows against a window's background: black contrasts with it (white on a
// dark one), white takes the background's colour, and a dark colour on a dark background is
// turned bright, so that no text is drawn in the background's own darkness.
std::uint32_t ColourOn(std::uint32_t colour, std::uint32_t background) {
  const std::uint32_t c = colour & 0xFFFFFFu, bg = background & 0xFFFFFFu;
  const bool light_background = ColourBrightness(bg) > 128;
  if (c == 0) return light_background ? 0u : 0xFFFFFFu;
  if (c == 0xFFFFFFu) return bg;
  if (light_background || ColourBrightness(c) > 128) return c;
  return InverseBrightnessColour(c);
}

}  // namespace

QFont ReportPrinterFont() {
  QFont font;
  font.setPointSizeF(MainSettings().RepFontSize > 0 ? MainSettings().RepFontSize : 10.0);
  return WithGlyphFallback(font, FontManager().ScreenFont());
}

QPainter* DeviceWrapper::Painter() const {
  if (type_ == kScreen) return screen_ ? screen_->painter : nullptr;
  if (type_ == kPrinter) return printer_painter_;
  return nullptr;
}

QFont DeviceWrapper::DeviceFont() const {
  QFont font;
  if (font_set_) {
    font = font_;
  } else if (type_ == kScreen && screen_) {
    font = screen_->font;
  } else {
    font = printer_font_;
  }
  font.setBold(bold_);
  return font;
}

long DeviceWrapper::CurrentX() const {
  if (type_ == kScreen) return screen_ ? RoundLong(screen_->x) : 0;
  if (type_ == kPrinter) return RoundLong(printer_x_);
  return 0;
}

void DeviceWrapper::SetCurrentX(long x) {
  if (type_ == kScreen && screen_) screen_->x = x;
  if (type_ == kPrinter) printer_x_ = x;
}

long DeviceWrapper::CurrentY() const {
  if (type_ == kScreen) return screen_ ? RoundLong(screen_->y) : 0;
  if (type_ == kPrinter) return RoundLong(printer_y_);
  return 0;
}

void DeviceWrapper::SetCurrentY(long y) {
  if (type_ == kScreen && screen_) screen_->y = y;
  if (type_ == kPrinter) printer_y_ = y;
}

void DeviceWrapper::PrepareToWriteTo(int type) {
  type_ = type == kScreen || type == kPrinter ? type : kTextBuffer;
  font_set_ = false;
  fore_set_ = false;
  if (type_ == kTextBuffer) text_.clear();
}

void DeviceWrapper::SetPrinter(QPaintDevice* device, QPainter* painter) {
  printer_device_ = device;
  printer_painter_ = painter;
  printer_x_ = printer_y_ = 0;
}

bool DeviceWrapper::PrinterWorking() const { return printer_device_ ? true : PrinterIsAvailable(); }

bool DeviceWrapper::PreparePrinter(bool measure_only) {
  lines_per_page_ = 0;
  page_height_ = page_width_ = line_height_ = 0;
  if (!printer_device_ || printer_device_->width() <= 0 || printer_device_->height() <= 0) return false;
  printer_font_ = ReportPrinterFont();
  const MainSettingsRecord& m = MainSettings();
  const double w = printer_device_->width(), h = printer_device_->height();
  const double left = w * (m.LMargin + 0.005), right = w * (m.RMargin + 0.005);
  const double top = h * (m.TMargin + 0.005), bottom = h * (m.BMargin + 0.005);
  page_width_ = static_cast<float>(w - left - right);
  page_height_ = static_cast<float>(h - top - bottom);
  line_height_ = static_cast<float>(QFontMetricsF(printer_font_, printer_device_).height());
  if (line_height_ <= 0 || page_width_ <= 0 || page_height_ <= 0) return false;
  lines_per_page_ = static_cast<int>(std::floor(page_height_ / line_height_));
  if (!measure_only && printer_painter_) {
    printer_painter_->resetTransform();
    printer_painter_->translate(left, top);
    printer_painter_->setFont(printer_font_);
    printer_x_ = printer_y_ = 0;
  }
  return true;
}

bool DeviceWrapper::ScalePrinterFont(double factor) {
  if (!printer_device_ || !(factor > 0) || !(page_height_ > 0)) return false;
  printer_font_.setPointSizeF(std::max(1.0, printer_font_.pointSizeF() * factor));
  line_height_ = static_cast<float>(QFontMetricsF(printer_font_, printer_device_).height());
  if (!(line_height_ > 0)) return false;
  lines_per_page_ = static_cast<int>(std::floor(page_height_ / line_height_));
  if (printer_painter_ && printer_painter_->isActive()) printer_painter_->setFont(printer_font_);
  return true;
}

bool DeviceWrapper::NewPage() {
  auto* paged = dynamic_cast<QPagedPaintDevice*>(printer_device_);
  if (!paged || !paged->newPage()) return false;
  printer_x_ = printer_y_ = 0;
  return true;
}

void DeviceWrapper::SetForeColor(bool use_colour, std::uint32_t colour) {
  if (type_ != kScreen && type_ != kPrinter) return;
  const QColor given(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                     static_cast<int>((colour >> 16) & 0xFF));
  if (type_ == kScreen) {
    if (use_colour && screen_) {
      const std::uint32_t shown = ColourOn(colour, Bgr(screen_->back));
      fore_ = QColor(static_cast<int>(shown & 0xFF), static_cast<int>((shown >> 8) & 0xFF),
                     static_cast<int>((shown >> 16) & 0xFF));
    } else {
      fore_ = use_colour ? given : (screen_ ? screen_->fore : QColor(Qt::black));
    }
  } else {
    // Black-only printing prints no colours.
    fore_ = use_colour && PrintColourDepth() != 2.0f ? given : QColor(Qt::black);
  }
  fore_set_ = true;
}

void DeviceWrapper::SetFont(bool standard, const std::string& name) {
  if (type_ != kScreen && type_ != kPrinter) return;
  font_set_ = false;
  // Without a name the box's (or the report's) own font stands for the standard one: it carries
  // the glyph fonts behind it, so text and symbols print alike on both devices.
  if (standard && !name.empty()) {
    font_ = WithGlyphFallback(type_ == kScreen && screen_ ? screen_->font : printer_font_, name);
    font_set_ = true;
  }
}

double DeviceWrapper::TextWidth(const std::string& text) const {
  if (type_ == kScreen) return QFontMetricsF(DeviceFont()).horizontalAdvance(Q(text));
  if (type_ == kPrinter) {
    if (!printer_device_) return 0;
    return QFontMetricsF(DeviceFont(), printer_device_).horizontalAdvance(Q(text));
  }
  return static_cast<double>(Q(text).size());
}

double DeviceWrapper::TextHeight(const std::string&) const {
  if (type_ == kScreen) return QFontMetricsF(DeviceFont()).height();
  if (type_ == kPrinter) return printer_device_ ? QFontMetricsF(DeviceFont(), printer_device_).height() : 0;
  return 1;
}

double DeviceWrapper::ScaleFactor() const {
  if (type_ == kScreen) return 15.0 / std::max(1, ScreenTwips().x);
  if (type_ == kPrinter) return screen_ && screen_->width > 0 ? page_width_ / screen_->width : 1.0;
  return 1;
}

void DeviceWrapper::PrintLine() {
  if (type_ == kScreen && screen_) {
    screen_->x = 0;
    screen_->y += TextHeight("X");
  } else if (type_ == kPrinter) {
    printer_x_ = 0;
    printer_y_ += TextHeight("X");
  } else if (type_ == kTextBuffer) {
    text_ += "\r\n";
  }
}

void DeviceWrapper::PrintString(const std::string& text, int alignment) {
  if (type_ != kScreen && type_ != kPrinter) {
    text_ += text;
    return;
  }
  if (alignment != -1) SetAlignment(alignment, static_cast<int>(std::nearbyint(TextWidth(text))));
  const std::string shown = type_ == kPrinter && clip_width_ > 0 ? TrimToFitBox(text, false) : text;
  const QFont font = DeviceFont();
  double& x = type_ == kScreen ? screen_->x : printer_x_;
  double& y = type_ == kScreen ? screen_->y : printer_y_;
  if (QPainter* p = Painter()) {
    p->setFont(font);
    p->setPen(fore_set_ ? fore_ : (type_ == kScreen ? screen_->fore : QColor(Qt::black)));
    const QFontMetricsF metrics(font, p->device());
    p->drawText(QPointF(x, y + metrics.ascent()), Q(shown));
  }
  x += TextWidth(shown);
}

void DeviceWrapper::SetDrawingBox(long left, long top, long right, long bottom) {
  box_left_ = left;
  box_top_ = top;
  box_right_ = right;
  box_bottom_ = bottom;
}

void DeviceWrapper::DrawBox(long x1, long y1, long x2, long y2, std::uint32_t colour) {
  if (type_ != kScreen) return;
  if (QPainter* p = Painter()) {
    const QColor c(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                   static_cast<int>((colour >> 16) & 0xFF));
    p->fillRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)), c);
  }
}

void DeviceWrapper::PrepareClip() {
  if (type_ == kScreen) {
    if (!apply_clipping_) return;
    if (QPainter* p = Painter()) {
      p->setClipRect(QRectF(QPointF(box_left_, box_top_), QPointF(box_right_, box_bottom_)));
      clip_held_ = true;
    }
  } else if (type_ == kPrinter) {
    clip_width_ = box_right_ - box_left_;
  }
}

void DeviceWrapper::ReleaseClip() {
  if (type_ == kScreen && clip_held_ && apply_clipping_) {
    if (QPainter* p = Painter()) p->setClipping(false);
  }
  clip_held_ = false;
  clip_width_ = 0;
}

std::string DeviceWrapper::TrimToFitBox(const std::string& text, bool add_dots) const {
  const long room = box_right_ - box_left_;
  if (std::nearbyint(TextWidth(text)) <= room) return text;
  // Characters, not bytes: a glyph or a degree mark is never cut in half.
  const QString q = Q(text);
  for (qsizetype n = q.size(); n >= 0; --n) {
    const std::string candidate = q.left(n).toStdString() + (add_dots ? ".." : "");
    if (std::nearbyint(TextWidth(candidate)) <= room) return candidate;
  }
  return {};
}

void DeviceWrapper::SetAlignment(int alignment, int width) {
  long x = 0;
  if (alignment == 0) x = box_left_;
  else if (alignment == 1) x = box_right_ - width;
  else if (alignment == 2) x = (box_left_ + box_right_ - width) / 2;
  SetCurrentX(x);
}

}  // namespace hy
