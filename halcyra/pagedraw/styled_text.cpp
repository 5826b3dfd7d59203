#include "halcyra/pagedraw/styled_text.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "halcyra/pagedraw/device_style.h"
#include "halcyra/wheel/drop_shadow.h"

namespace hy {

void StyledTextOut(QPainter& p, QPointF origin, const QString& text, const QFont& font, const QColor& colour,
                   int style) {
  if (style < 0 || style > 4 || text.isEmpty()) return;
  p.save();
  p.setFont(font);
  const QFontMetricsF fm(font);
  auto write = [&](QPointF at, const QColor& c) {
    p.setPen(c);
    p.drawText(at, text);
  };
  switch (style) {
    case 0:
      write(origin, colour);
      break;
    case 1: {
      // A blurred black copy, offset by a tenth of the letter width (at least 1, blur at most 5).
      const double w = std::max(1.0, fm.horizontalAdvance('X'));
      const int s = std::max(8, static_cast<int>(6 * w));
      QImage picture(s, s, QImage::Format_RGB32);
      picture.fill(Qt::white);
      {
        QPainter q(&picture);
        q.setFont(font);
        q.setPen(Qt::black);
        const QRectF ink = fm.tightBoundingRect(text);
        q.drawText(QPointF(s / 2.0 - ink.center().x(), s / 2.0 - ink.center().y()), text);
      }
      cDIBShadowCreator shadow;
      shadow.SetDibSource(picture);
      shadow.SetTransparentColor(0xFFFFFF);
      const int offset = std::max(1, static_cast<int>(w) / 10);
      shadow.SetOffsetX(offset);
      shadow.SetOffsetY(offset);
      shadow.SetMatrixSize(std::min(offset, 5));
      shadow.SetOpacity(64);
      shadow.SetShadowColor(0);
      shadow.SetResizeToHoldShadow(false);
      if (shadow.CreateShadow()) {
        // The result is transparent but for the shadow and the glyph over it: it goes on the page
        // as it is, its glyph where the text goes, which then covers it in its own colour.
        const QRectF ink = fm.tightBoundingRect(text);
        const QPointF centre = origin + ink.center();
        p.drawImage(QPointF(centre.x() - s / 2.0, centre.y() - s / 2.0), shadow.DibResult());
      }
      write(origin, colour);
      break;
    }
    case 2: {
      const double d = std::nearbyint(fm.tightBoundingRect("X").height() / 20.0);
      const QColor grey = DeviceQColor(0x808080);
      write(origin + QPointF(d, d), grey);
      write(origin + QPointF(0, d), grey);
      write(origin, colour);
      break;
    }
    case 3: {
      QPainterPath path;
      path.addText(origin, font, text);
      QPen pen(colour);
      pen.setWidthF(std::max(0.6, ScaledPenWidth(1)));
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawPath(path);
      break;
    }
    case 4:
      write(origin + QPointF(-1, 0), QColor(128, 128, 128));
      write(origin + QPointF(-1, -1), QColor(128, 128, 128));
      write(origin + QPointF(1, 0), Qt::white);
      write(origin + QPointF(1, 1), Qt::white);
      write(origin, colour);
      break;
  }
  p.restore();
}

}  // namespace hy
