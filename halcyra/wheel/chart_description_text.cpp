#include "halcyra/wheel/chart_description_text.h"

#include <cmath>

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/wheel/font_manager.h"

namespace hy {
namespace {

std::string CutAtNull(const std::string& s) {
  const std::size_t at = s.find('\0');
  return at == std::string::npos ? s : s.substr(0, at);
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

std::string WeekdayName(const DateTimeRecord& m) {
  const double jd = JulianDayEx(m.Day + 0.5, m.Month, m.Year, false);
  const long n = static_cast<long>(std::floor(jd + 1.5)) % 7;  // 0 Sunday
  const int qt_day = n == 0 ? 7 : static_cast<int>(n);
  return QLocale().dayName(qt_day, QLocale::LongFormat).toStdString();
}

}  // namespace

TextPicture::TextPicture(QPainter* painter, double scale_left, double scale_top, double scale_width,
                         double scale_height)
    : ScaleLeft(scale_left), ScaleTop(scale_top), ScaleWidth(scale_width), ScaleHeight(scale_height),
      painter_(painter) {
  CurrentX = scale_left;
  CurrentY = scale_top;
  if (painter_) Font = painter_->font();
}

double TextPicture::TextWidth(const std::string& text) const {
  return QFontMetricsF(Font, painter_ ? painter_->device() : nullptr).horizontalAdvance(QString::fromStdString(text));
}

double TextPicture::TextHeight(const std::string&) const {
  return QFontMetricsF(Font, painter_ ? painter_->device() : nullptr).lineSpacing();
}

void TextPicture::Print(const std::string& text) {
  const double h = TextHeight(text);
  if (painter_) {
    painter_->save();
    painter_->setFont(Font);
    painter_->setPen(ForeColor);
    const QFontMetricsF fm(Font, painter_->device());
    painter_->drawText(QPointF(CurrentX, CurrentY + fm.ascent()), QString::fromStdString(text));
    painter_->restore();
  }
  lines_.push_back({text, CurrentX, CurrentY, Font.bold(), Font.italic(), Font.pointSizeF()});
  CurrentX = ScaleLeft;
  CurrentY += h;
}

void PrintTextAt(TextPicture& printer, const std::string& text, int alignment, int same_line, double width) {
  if (same_line == kSameLine) printer.CurrentY -= printer.TextHeight("X");
  switch (alignment) {
    case kAlignLeft: printer.CurrentX = printer.ScaleLeft; break;
    case kAlignRight: printer.CurrentX = printer.ScaleLeft + width - printer.TextWidth(text + " "); break;
    case kAlignCentre: printer.CurrentX = printer.ScaleLeft + (width - printer.TextWidth(text + " ")) * 0.5; break;
    default: break;
  }
  const double x = printer.CurrentX;
  printer.CurrentX = x;
  printer.Print(text);
  if (same_line == kSameLine) printer.CurrentY -= printer.TextHeight("X");
}

void PrintAlignedLine(const std::string& text, TextPicture& object, int alignment, int same_line) {
  PrintTextAt(object, text, alignment, same_line, object.ScaleWidth);
}

void DescribeChartForList(TextPicture& object, int slot, int alignment, bool show_id, bool no_date_time,
                          int same_line) {
  if (!IsValidSlot(slot)) return;
  const ChartSlot& s = ChartTable(slot);
  const ChartRecord& r = s.Record;
  auto line = [&](const std::string& text) { PrintAlignedLine(text, object, alignment, same_line); };
  if (same_line == kBlockTop) object.CurrentY = object.ScaleTop;
  object.Font.setFamily(QString::fromStdString(FontManager().ScreenFont()));
  object.Font.setPointSizeF(9);
  const double size = object.Font.pointSizeF();
  object.Font.setBold(true);
  object.Font.setPointSizeF(size * 1.3);
  const std::string base_name = TrimRight(CutAtNull(r.BaseDetails.Name));
  if (!base_name.empty()) line(base_name);
  const std::string own_name = TrimRight(CutAtNull(r.Details.Name));
  if (!own_name.empty()) line(own_name);
  object.Font.setPointSizeF(size);
  std::string type = ChartTypeText(r);
  if (show_id) {
    const std::string id = std::to_string(s.ChartId);
    type = alignment == kAlignRight ? "(" + id + ") " + type : type + " (" + id + ")";
  }
  line(type);
  if (IsConverse(r) || IsPrecessionCorrected(r)) {
    line(std::string(IsConverse(r) ? "Converse " : "") + (IsPrecessionCorrected(r) ? "Precession Corrected" : ""));
  }
  object.Font.setBold(false);
  const bool combined = r.ChartType == 5;
  if (!no_date_time && !(combined && r.Method != 15)) {
    std::string date = DateText(r.Details.Moment, r.Details.CalendarFlag);
    if (r.ChartType == 4) date += "  " + TrimRight(ChartRateText(slot));
    line(date + ", " + WeekdayName(r.Details.Moment));
    line(TimeText(r.Details.Moment) + "  " + ZoneText(r.Details.Zone));
  }
  if (combined && r.Method == 2) return;
  std::string place = TrimRight(CutAtNull(r.Details.Place));
  const std::string country = TrimBlanks(CutAtNull(r.Details.Country));
  if (!country.empty()) place += ", " + country;
  line(place);
  line(ChartLatitudeText(r.Details.Latitude, s.GeocentricLat) + " " + FormatLongitude(r.Details.Longitude));
}

void ChartDetailsCaption(TextPicture& object, int slot, int alignment, int same_line) {
  if (!IsValidSlot(slot)) return;
  const ChartSlot& s = ChartTable(slot);
  const ChartRecord& r = s.Record;
  auto line = [&](const std::string& text) { PrintAlignedLine(text, object, alignment, same_line); };
  if (same_line == kBlockTop) object.CurrentY = object.ScaleTop;
  std::string rating_line;
  const std::string rating = TrimBlanks(CutAtNull(r.Rating));
  if (!rating.empty()) rating_line = " Rating: " + rating;
  const std::string source = TrimBlanks(CutAtNull(r.Source));
  if (!source.empty()) {
    if (!rating_line.empty()) rating_line += ", ";
    rating_line += source;
  }
  object.Font.setItalic(true);
  const std::string coords = r.Coordinates == 2 ? "Heliocentric" : r.Coordinates == 1 ? "Geocentric" : "";
  const std::string zodiac(ZodiacName(r.Zodiac));
  const std::string houses(HouseSystemName(r.HouseSystem));
  const std::string node = s.TrueNode ? "True Node" : "Mean Node";
  if (!rating_line.empty()) {
    line(coords + ", " + zodiac);
    line(houses + ", " + node);
  } else {
    line(coords);
    line(zodiac);
    line(houses);
    line(node);
  }
  if (s.ParallaxMoon) line("Parallax Moon");
  object.Font.setItalic(false);
  if (!rating_line.empty()) line(rating_line);
}

void DrawCenteredText(TextPicture& object, double x, double y, const QColor& colour, const QColor& back_colour,
                      const std::string& text) {
  QColor c = colour;
  // A colour that would vanish on the background is printed in its contrast.
  if (c == back_colour) c = back_colour.lightness() > 127 ? Qt::black : Qt::white;
  object.ForeColor = c;
  object.CurrentX = x - object.TextWidth(text) / 2;
  object.CurrentY = y - object.TextHeight(text) / 2;
  object.Print(text);
}

void PrintTextAtFraction(TextPicture& object, const std::string& text, int alignment, double x_fraction,
                         double y_fraction, bool shadow, const QColor& shadow_colour) {
  const double w = object.TextWidth(text);
  double x = object.CurrentX;
  switch (alignment) {
    case kAlignLeft: x = object.ScaleLeft + (object.ScaleWidth - w) * x_fraction; break;
    case kAlignRight: x = object.ScaleLeft + object.ScaleWidth * x_fraction - w; break;
    case kAlignCentre: x = object.ScaleLeft + object.ScaleWidth * x_fraction - w / 2; break;
    default: break;
  }
  const double y = object.ScaleTop + object.ScaleHeight * y_fraction;
  if (!shadow) {
    object.CurrentX = x;
    object.CurrentY = y;
    object.Print(text);
    return;
  }
  const QColor c = object.ForeColor;
  for (int k = -1; k <= 1; ++k) {
    object.CurrentX = x - k;
    object.CurrentY = y - k;
    object.ForeColor = k < 1 ? shadow_colour : c;
    object.Print(text);
  }
  object.ForeColor = c;
}

std::vector<int> GetSelectedListItems(const std::vector<bool>& selected) {
  std::vector<int> ids;
  const CalculatedChartList& list = ChartList();
  for (std::size_t i = 0; i < selected.size() && i < list.ListChartIds.size(); ++i) {
    if (selected[i]) ids.push_back(list.ListChartIds[i]);
  }
  return ids;
}

int ChartDetailsPictureHeight(int slot, int width) {
  if (!IsValidSlot(slot)) return 0;
  TextPicture object(nullptr, 6, 4, width - 12, 0);
  DescribeChartForList(object, slot, kAlignLeft, true, false, kBlockTop);
  object.CurrentY += object.TextHeight("X") * 0.4;
  ChartDetailsCaption(object, slot, kAlignLeft, 0);
  return static_cast<int>(std::ceil(object.CurrentY)) + 4;
}

QImage ChartDetailsPicture(int slot, int width, int height, double dpr, const QColor& text_colour) {
  QImage image(std::max(1, static_cast<int>(width * dpr)), std::max(1, static_cast<int>(height * dpr)),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  if (!IsValidSlot(slot)) {
    // Nothing chosen yet: a quiet hint in the middle.
    TextPicture hint(&painter, 0, 0, width, height);
    hint.ForeColor = QColor(150, 150, 150);
    PrintTextAtFraction(hint, "Click a chart to see its details", kAlignCentre, 0.5, 0.45, true, QColor(235, 235, 235));
    return image;
  }
  TextPicture object(&painter, 6, 4, width - 12, height - 8);
  object.ForeColor = text_colour;
  DescribeChartForList(object, slot, kAlignLeft, true, false, kBlockTop);
  object.CurrentY += object.TextHeight("X") * 0.4;
  ChartDetailsCaption(object, slot, kAlignLeft, 0);
  return image;
}

}  // namespace hy
