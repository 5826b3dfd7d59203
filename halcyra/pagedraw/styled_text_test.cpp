// The five glyph text styles draw, each differently; other style numbers draw nothing.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>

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

// The soft drop shadow greys the page beside the glyph only: the picture it is made in stays
// transparent around the glyph, so the page keeps its colour away from it.
TEST(StyledTextTest, TheSoftShadowGreysOnlyBesideTheGlyph) {
  const QImage plain = Draw(0);
  const QImage shadowed = Draw(1);
  if (const char* dir = std::getenv("HY_SCREENSHOT_DIR")) shadowed.save(QString::fromUtf8(dir) + "/soft_shadow_glyph.png");
  const QRgb white = qRgb(255, 255, 255);
  for (const QPoint corner : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 79), QPoint(119, 79)})
    EXPECT_EQ(shadowed.pixel(corner), white) << corner.x() << "," << corner.y();
  int grey = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) {
      const QRgb c = shadowed.pixel(x, y);
      if (plain.pixel(x, y) == white && c != white && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 64)
        ++grey;
    }
  EXPECT_GT(grey, 0);  // a soft grey edge beside the glyph
}

}  // namespace
}  // namespace hy
