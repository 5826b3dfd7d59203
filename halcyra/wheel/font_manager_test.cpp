/*
 * Exercises the shared font manager on four sides: the strategy's name mapping, created font sizes
 * with the painter's font stack, the catalogue of a drawing job, and the look of chart points.
 * Each test drives the instance returned by FontManager(), so state such as the strategy, the
 * catalogue and the user point source is set up inside the test that needs it. The expected pixel
 * sizes rest on the default device of 96 pixels per inch and scale 1.
 */
#include "halcyra/wheel/font_manager.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/wheel_test_fixture.h"

namespace hy {
namespace {

class FontManagerTest : public test::WheelTest {
 protected:
  // CurrentFontDevice() returns a reference to shared state, so assigning a fresh FontDevice puts
  // the default resolution and scales back for whichever test runs next.
  void TearDown() override {
    CurrentFontDevice() = FontDevice{};
    WheelTest::TearDown();
  }
};

TEST_F(FontManagerTest, StrategyMapsTheProgramFontNames) {
  FontManagerClass& fm = FontManager();
  struct Case {
    int strategy;
    int device;
    const char* name;
    double size;
    bool truetype;
    const char* expected;
  };
  // On the screen under strategy 1 the size decides: the symbol face gives way to the sans serif
  // one at 9 points but stays at 16, and the sans serif face gives way at 6. The printer keeps the
  // symbol face even at 9.
  const Case cases[] = {
      {1, 1, "KV Symbol 3", 9, false, "KV Sans Serif 3"},
      {1, 1, "KV Symbol 3", 16, false, "KV Symbol 3"},
      {1, 2, "KV Symbol 3", 9, false, "KV Symbol 3"},
      {1, 1, "KV Sans Serif 3", 6, false, "KV Symbol 3"},
      {1, 1, "KV Sans Serif 3", 9, false, "KV Sans Serif 3"},
      {2, 1, "kv sans serif", 9, true, "KV Symbol 3"},
      {3, 1, "KV Symbol", 9, false, "KV Symbol 3"},
      {3, 1, "Noto Serif", 9, false, "Noto Serif"},
      {1, 1, "", 9, false, "KV Sans Serif 3"},  // the screen font
  };
  for (const Case& c : cases) {
    fm.SetFontStrategy(c.strategy);
    std::string name = c.name;
    fm.GetActualFontName(c.device, name, c.size, c.truetype);
    EXPECT_EQ(name, c.expected) << c.strategy << " " << c.name << " " << c.size;
  }
  // The loose form accepts a lower-case name with another final digit; the strict form rejects a
  // name that differs from StdTTFont() only in case.
  EXPECT_TRUE(FontManagerClass::IsVeltraneFont("kv symbol 9", true));
  EXPECT_FALSE(FontManagerClass::IsVeltraneFont("kv symbol 3", false));
}

TEST_F(FontManagerTest, CreateFontSizesAndTheFontStack) {
  FontManagerClass& fm = FontManager();
  fm.SetFontStrategy(2);
  const QFont at10 = fm.CreateFont(1, 10, false, false, 0, 1, "KV Symbol 3", false);
  // 10 * 96 / 72 is 13.33, which becomes 13.
  EXPECT_EQ(at10.pixelSize(), 13);  // 10 pt at 96 pixels per inch
  // The recorded height is 14 while the font itself is 13 pixels, so the two values are not
  // interchangeable.
  EXPECT_EQ(fm.LastFontHeight(), 14);
  const QFont at105 = fm.CreateFont(1, 10.5, true, false, 0, 1, "KV Symbol 3", false);
  EXPECT_EQ(at105.pixelSize(), 12);  // 14 - 2 above 10 points
  EXPECT_TRUE(at105.bold());
  EXPECT_EQ(at10.families(), GlyphFontFamilies());

  QImage image(10, 10, QImage::Format_ARGB32);
  QPainter painter(&image);
  // Kept to prove that ResetFont gives the painter back the font it had before the first SetFont.
  const QFont original = painter.font();
  fm.SetFont(&painter, 1, 3, 12, false, false, 0, 1, "");
  const QFont first = painter.font();
  EXPECT_NE(first.pixelSize(), original.pixelSize());
  fm.PushFont();
  fm.SetFont(&painter, 1, 2, 20, true, false, 0, 1, "");
  EXPECT_TRUE(painter.font().bold());
  fm.PopFont();
  EXPECT_EQ(painter.font().pixelSize(), first.pixelSize());
  fm.ResetFont();
  EXPECT_EQ(painter.font(), original);
  EXPECT_EQ(fm.StackDepth(), 0);
  fm.ResetFont();  // nothing recorded: nothing happens
  fm.PushFont();   // no current font: nothing pushed
  EXPECT_EQ(fm.StackDepth(), 0);
}

TEST_F(FontManagerTest, CatalogueMatchesGrowsScalesAndClears) {
  FontManagerClass& fm = FontManager();
  const int a = fm.CatalogFont("Arial", 8, false, false);
  EXPECT_EQ(fm.CatalogFont("Arial", 8, false, false), a);
  // Names are compared with their case, so this adds a second entry.
  EXPECT_NE(fm.CatalogFont("arial", 8, false, false), a);
  fm.ClearCatalog();
  // The sizes 5 to 25 all differ, so no call finds an earlier entry; the 21st font exceeds the 20
  // places and the capacity becomes 40.
  for (int i = 0; i < 21; ++i) fm.CatalogFont("F", 5 + i, false, false);
  EXPECT_EQ(fm.CatalogCapacity(), 40);
  fm.ClearCatalog();
  EXPECT_EQ(fm.CatalogCapacity(), 20);
  EXPECT_EQ(fm.CatalogCount(), 0);

  fm.CatalogFont("A", 8, false, false);
  fm.CatalogFont("B", 12, false, false);
  fm.CatalogFont("C", 10, false, true);
  // The largest size is 12, so every entry is multiplied by 9 / 12 = 0.75, and the proportions
  // between the fonts stay as they were.
  fm.ScaleCatalogToMaxSize(9);
  EXPECT_DOUBLE_EQ(fm.Catalog(1).FSize(), 6);
  EXPECT_DOUBLE_EQ(fm.Catalog(2).FSize(), 9);
  EXPECT_DOUBLE_EQ(fm.Catalog(3).FSize(), 7.5);
  // An index outside the catalogue yields the first entry.
  EXPECT_EQ(&fm.Catalog(99), &fm.Catalog(1));

  fm.ClearCatalog();
  const int text = fm.CatalogFont("Arial", 10, false, false);
  const int kept = fm.CatalogFont("Arial", 10, false, true);
  const int forced = fm.CatalogFont("KvForceTrueType", 9, false, false);
  // Handles and width factors are worked out only here, so the checks below must follow this call.
  fm.PrepareAllHandles(1);
  EXPECT_EQ(fm.Catalog(text).FontHandle()->pixelSize(), 10);
  EXPECT_DOUBLE_EQ(fm.Catalog(text).WidthFactor(), 0.4);
  EXPECT_DOUBLE_EQ(fm.Catalog(kept).WidthFactor(), 0);
  EXPECT_EQ(fm.Catalog(forced).FontHandle()->families(), GlyphFontFamilies());
  fm.ReleaseAllHandles();
  EXPECT_FALSE(fm.Catalog(text).FontHandle().has_value());
  EXPECT_EQ(FontManagerClass::BitmapFontSizeForCatalog(12), 13);
  EXPECT_EQ(FontManagerClass::BitmapFontPixelHeight(8.5), 9);
}

TEST_F(FontManagerTest, PointInfoFromTablesAndUserPoints) {
  Glyphs().InitAll();
  FontManagerClass& fm = FontManager();
  // Point 55 arrives as user point 5, which comes back as the colour; the blanks around the texts
  // show that GetPointInfo trims them.
  fm.SetUserPointSource([](int u) {
    FontManagerClass::UserPointLook look;
    look.colour = static_cast<std::uint32_t>(u);
    look.glyph = " Q ";
    look.glyph_font = " Noto Serif ";
    look.abbreviation = "U5 ";
    return look;
  });
  std::uint32_t colour = 0;
  std::string text, font;
  fm.GetPointInfo(55, true, colour, text, font);
  EXPECT_EQ(colour, 5u);
  EXPECT_EQ(text, "Q");
  EXPECT_EQ(font, "Noto Serif");
  fm.GetPointInfo(55, false, colour, text, font);
  EXPECT_EQ(text, "U5");
  fm.GetPointInfo(3, true, colour, text, font);
  EXPECT_EQ(text, Glyphs().Point(3));
  EXPECT_TRUE(font.empty());
}

}  // namespace
}  // namespace hy
