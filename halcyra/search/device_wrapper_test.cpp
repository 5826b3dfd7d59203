#include "halcyra/search/device_wrapper.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace hy {
namespace {

TEST(DeviceWrapperTest, TheTextBufferCountsCharactersAndLines) {
  DeviceWrapper d;
  EXPECT_EQ(d.DeviceType(), DeviceWrapper::kTextBuffer);
  EXPECT_EQ(d.TextWidth("abc"), 3);
  EXPECT_EQ(d.TextWidth("12°Ar"), 5) << "characters, not bytes";
  EXPECT_EQ(d.TextHeight("X"), 1);
  EXPECT_EQ(d.ScaleFactor(), 1);
  d.SetCurrentX(40);
  EXPECT_EQ(d.CurrentX(), 0);
  d.PrintString("Lunar", 2);
  d.PrintLine();
  d.PrintString("Solar", -1);
  EXPECT_EQ(d.TextOutput(), "Lunar\r\nSolar");
  d.PrepareToWriteTo(DeviceWrapper::kScreen);
  EXPECT_EQ(d.TextOutput(), "Lunar\r\nSolar") << "switching to the screen keeps the buffer";
  d.PrepareToWriteTo(3);
  EXPECT_EQ(d.DeviceType(), DeviceWrapper::kTextBuffer);
  EXPECT_EQ(d.TextOutput(), "");
  // SetForeColor, SetFont and clipping do nothing to the buffer.
  d.SetForeColor(true, 255);
  d.SetFont(false, "");
  d.ReleaseClip();
  EXPECT_EQ(d.TextOutput(), "");
}

TEST(DeviceWrapperTest, TrimsToTheBoxAndAlignsInIt) {
  DeviceWrapper d;  // text buffer: one unit a character
  d.SetDrawingBox(10, 0, 16, 1);
  EXPECT_EQ(d.TrimToFitBox("Lunar", true), "Lunar") << "a text that fits stays";
  EXPECT_EQ(d.TrimToFitBox("Penumbral", false), "Penumb");
  EXPECT_EQ(d.TrimToFitBox("Penumbral", true), "Penu..");
  d.SetDrawingBox(0, 0, 1, 1);
  EXPECT_EQ(d.TrimToFitBox("Total", true), "") << "not even the dots fit";

  ScreenBox box;
  d.PrepareToWriteTo(DeviceWrapper::kScreen);
  d.SetScreenControl(&box);
  d.SetDrawingBox(100, 0, 200, 20);
  const struct {
    int alignment, expected_x;
  } cases[] = {{0, 100}, {1, 160}, {2, 130}, {3, 0}, {-5, 0}};
  for (const auto& c : cases) {
    d.SetAlignment(c.alignment, 40);
    EXPECT_EQ(d.CurrentX(), c.expected_x) << "alignment " << c.alignment;
  }
  d.SetCurrentX(17);
  const double width = d.TextWidth("Date");
  d.PrintString("Date", -1);
  EXPECT_NEAR(d.CurrentX(), 17 + width, 1) << "-1 writes at the current position";
}

TEST(DeviceWrapperTest, ClipsTextToItsBoxOnTheScreen) {
  QImage image(200, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  ScreenBox box;
  box.painter = &painter;
  box.width = 200;
  box.height = 40;
  DeviceWrapper d;
  d.PrepareToWriteTo(DeviceWrapper::kScreen);
  d.SetScreenControl(&box);
  d.SetDrawingBox(0, 0, 10, 20);
  d.PrepareClip();
  d.SetForeColor(true, 0x0000FF);  // red
  d.PrintString("WWWWWWWWWW", 0);
  d.ReleaseClip();
  painter.end();
  bool red_left = false, red_right = false;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 200; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 150 && c.green() < 100) (x < 10 ? red_left : red_right) = true;
    }
  }
  EXPECT_TRUE(red_left);
  EXPECT_FALSE(red_right) << "the text is clipped to its box";
  d.ReleaseClip();  // a second release without a clip does nothing
}

// Colours are drawn as they show against the box's background: black contrasts with a dark one,
// a dark colour there is turned bright, and on a light background every colour stays itself.
TEST(DeviceWrapperTest, ColoursContrastWithTheBoxBackground) {
  const struct {
    QColor back;
    std::uint32_t colour;  // 0x00BBGGRR
    QColor shown;
  } cases[] = {
      {Qt::black, 0x000000, Qt::white},
      {Qt::black, 0x400000, QColor(0, 0, 191)},      // dark blue turned bright
      {Qt::black, 0x0000FF, QColor(255, 0, 0)},      // a bright red stays
      {QColor(0, 0, 64), 0xFFFFFF, QColor(0, 0, 64)},  // white takes the background's colour
      {Qt::white, 0x400000, QColor(0, 0, 64)},
      {Qt::white, 0x000000, Qt::black},
  };
  for (const auto& c : cases) {
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(c.back);
    QPainter painter(&image);
    ScreenBox box;
    box.painter = &painter;
    box.width = 60;
    box.height = 30;
    box.back = c.back;
    box.font.setPixelSize(24);
    DeviceWrapper d;
    d.PrepareToWriteTo(DeviceWrapper::kScreen);
    d.SetScreenControl(&box);
    d.SetDrawingBox(0, 0, 60, 30);
    d.SetForeColor(true, c.colour);
    d.PrintString("\u2588\u2588", 0);  // full blocks
    painter.end();
    bool found = false;
    for (int y = 0; y < 30 && !found; ++y)
      for (int x = 0; x < 60 && !found; ++x) found = image.pixelColor(x, y) == c.shown && c.shown != c.back;
    if (c.shown == c.back) {
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(image.pixelColor(x, y), c.back) << "white on " << c.back.name().toStdString();
    } else {
      EXPECT_TRUE(found) << std::hex << c.colour << " on " << c.back.name().toStdString();
    }
  }
}

}  // namespace
}  // namespace hy
