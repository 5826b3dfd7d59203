#include "halcyra/pagedraw/chart_texts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QFontMetricsF>
#include <QPainter>

#include "halcyra/pages/device_layout.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/rect_class.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/zodiac_ring.h"

namespace hy {

bool DrawChartDetailsTextObject(const PageDrawArgs& args, int chart_slot, const std::string& caption, int variant,
                                bool with_source, std::string& /*error*/) {
  std::vector<std::string> lines = PlainChartDetailsLines(chart_slot, variant, with_source);
  if (args.page.NumCharts() > 1 && !caption.empty()) lines.insert(lines.begin(), caption);
  if (lines.empty()) return true;
  PageObject object = args.object;
  const PageOutputState& out = PageOutput();
  const RectClass box = object.GetRect(out.DrawLeft, out.DrawTop, out.DrawWidth, out.DrawHeight);
  int x = 0, y = 0, align = 0;
  GetObjectDeviceRect(object, x, y, align);
  QFont font(WheelTextFamily());
  double px = std::max(1.0, PagePointsToPixels(object.FontSize()));
  // The lines must fit the object's box: shrink (not below 60 %) when they would not.
  auto fits = [&](double size) {
    QFont f = font;
    f.setPixelSize(std::max(1, static_cast<int>(std::lrint(size))));
    QFont b = f;
    b.setBold(true);
    const double line = QFontMetricsF(f).height() * 1.1;
    double widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
      widest = std::max(widest, QFontMetricsF(i == 0 ? b : f).horizontalAdvance(QString::fromStdString(lines[i])));
    return line * static_cast<double>(lines.size()) <= box.Height() * 1.15 + 1 && widest <= box.Width() + 1;
  };
  const double full = px;
  while (px > full * 0.6 && !fits(px)) px *= 0.95;
  font.setPixelSize(std::max(1, static_cast<int>(std::lrint(px))));
  QPainter& painter = args.painter;
  painter.save();
  painter.setPen(ToQColor(out.OutputForeColour));
  const bool up = object.TextBottomUp();
  const int horizontal = align & 6;
  double yy = y;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t k = up ? lines.size() - 1 - i : i;
    QFont f = font;
    f.setBold(k == 0);
    painter.setFont(f);
    const QFontMetricsF fm(f);
    const QString text = QString::fromStdString(lines[k]);
    const double w = fm.horizontalAdvance(text);
    double left = x;
    if (horizontal == 6) left = x - w / 2;
    else if (horizontal == 2) left = x - w;
    const double line = fm.height() * 1.1;
    if (up) {
      painter.drawText(QPointF(left, yy - fm.descent()), text);
      yy -= line;
    } else {
      painter.drawText(QPointF(left, yy + fm.ascent()), text);
      yy += line;
    }
  }
  painter.restore();
  return true;
}

}  // namespace hy
