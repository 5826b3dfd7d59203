/*
 * Checks the shadow builder on small squares: first the default settings with their growth and
 * placement, then a shadow without blur and the source scale. Expected values follow from the size
 * and alpha arithmetic in CreateShadow.
 */
#include "halcyra/wheel/drop_shadow.h"

#include <gtest/gtest.h>

namespace hy {
namespace {

QImage Square(int size, QRgb fill, QRgb background, int margin) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(background);
  for (int y = margin; y < size - margin; ++y) {
    for (int x = margin; x < size - margin; ++x) image.setPixel(x, y, fill);
  }
  return image;
}

TEST(DropShadowTest, DefaultsGrowThePictureAndPlaceTheSource) {
  cDIBShadowCreator shadow;
  EXPECT_FALSE(shadow.CreateShadow());  // no source yet
  EXPECT_EQ(shadow.TransparentColor(), 0xFFFFFF);
  // The white top-left pixel becomes the key colour, so the 2-pixel margin turns transparent and a
  // 6 by 6 square remains.
  shadow.SetDibSource(Square(10, qRgb(0, 0, 0), qRgb(255, 255, 255), 2));
  ASSERT_TRUE(shadow.CreateShadow());
  const QImage& result = shadow.DibResult();
  EXPECT_EQ(result.size(), QSize(22, 22));
  // The offset of 4 to the right needs no room on the left, while the offset of -4 moves the
  // source down by 4.
  EXPECT_EQ(shadow.SourceLeft(), 0);
  EXPECT_EQ(shadow.SourceTop(), 4);
  // Result pixel (4, 8) is source pixel (4, 4), as the source starts at (0, 4).
  EXPECT_EQ(qAlpha(result.pixel(4, 8)), 255);  // the opaque square, painted over its shadow
  // The blurred shadow lies to the right of and just below the square.
  EXPECT_GT(qAlpha(result.pixel(12, 9)), 0);
  EXPECT_EQ(qAlpha(result.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(result.pixel(21, 0)), 0);
}

TEST(DropShadowTest, HardShadowOpacityAndScale) {
  cDIBShadowCreator shadow;
  shadow.SetDibSource(Square(10, qRgb(0, 0, 255), qRgb(255, 255, 255), 0));
  // Without this the blue top-left pixel would be the key and the whole square would vanish.
  // Setting the colour rebuilds from the kept source, so the order of these two calls does not
  // matter.
  shadow.SetTransparentColor(0x00FF00);  // green: nothing of the blue square is transparent
  shadow.SetMatrixSize(0);
  shadow.SetOpacity(255);
  shadow.SetResizeToHoldShadow(false);
  shadow.SetOffsetX(0);
  shadow.SetOffsetY(0);
  shadow.SetShadowColor(0);
  ASSERT_TRUE(shadow.CreateShadow());
  EXPECT_EQ(shadow.DibResult().size(), QSize(10, 10));
  EXPECT_EQ(qAlpha(shadow.DibResult().pixel(5, 5)), 255);
  std::string error;
  EXPECT_FALSE(shadow.SetSourceScale(0, &error));
  EXPECT_EQ(error, "Scale must be greater than 0");
  EXPECT_EQ(shadow.SourceScale(), 1);
  EXPECT_TRUE(shadow.SetSourceScale(2));
  // The refused scale 0 left the old value 1; the accepted 2 halves the width of 10 at once,
  // without another CreateShadow.
  EXPECT_EQ(shadow.ScaledSourceDib().width(), 5);
}

}  // namespace
}  // namespace hy
