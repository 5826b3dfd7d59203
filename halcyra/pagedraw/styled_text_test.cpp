// The five glyph text styles draw, each differently; other style numbers draw nothing.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "halcyra/pagedraw/styled_text.h"
#include "halcyra/wheel/glyph_fonts.h"

namespace hy {
namespace {

QImage Draw(int style) {
  QImage image(120, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  QFont font = GlyphFont(10);
  font.setPixelSize(40);
  StyledTextOut(p, QPointF(30, 55), QStringLiteral("\u2609"), font, QColor(200, 0, 0), style);
  return image;
}

TEST(StyledTextTest, FiveStylesDrawAndOthersDoNot) {
  const QImage blank = Draw(5);
  QImage white(120, 80, QImage::Format_RGB32);
  white.fill(Qt::white);
  EXPECT_EQ(blank, white);
  EXPECT_EQ(Draw(-1), white);
  QImage previous;
  for (int style = 0; style <= 4; ++style) {
    const QImage image = Draw(style);
    EXPECT_NE(image, white) << style;
    if (style > 0) EXPECT_NE(image, previous) << style;
    previous = image;
  }
}

}  // namespace
}  // namespace hy
