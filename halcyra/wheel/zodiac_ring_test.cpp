#include "halcyra/wheel/zodiac_ring.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/design_checks.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/nakshatra_mgr.h"
#include "halcyra/wheel/wheel_test_fixture.h"

namespace hy {
namespace {

constexpr int kSize = 800;

class ZodiacRingTest : public test::WheelTest {
 protected:
  void SetUp() override {
    WheelTest::SetUp();
    WheelStartSettings settings;
    InitWheelServices(settings, home() + "none.ini");
  }

  QImage Draw(const WheelDesignRecord& d, int size = kSize, bool with_circles = false, double rotation = 0) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const WheelProjector wheel(QPointF(size / 2.0, size / 2.0), size * 0.47, rotation);
    RingDrawContext context;
    context.pen_scale = size / 800.0;
    context.pixels_per_point = (96.0 / 72.0) * 1.0;
    if (with_circles) DrawDesignCircles(painter, d, wheel, context);
    DrawZodiacRing(painter, d, wheel, context);
    return image;
  }

  // True when some pixel within `reach` pixels of the point is dark.
  static bool DarkNear(const QImage& image, QPointF p, int reach = 1) {
    for (int dx = -reach; dx <= reach; ++dx) {
      for (int dy = -reach; dy <= reach; ++dy) {
        const int x = static_cast<int>(std::lround(p.x())) + dx;
        const int y = static_cast<int>(std::lround(p.y())) + dy;
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
        if (qGray(image.pixel(x, y)) < 160) return true;
      }
    }
    return false;
  }

  // Pixels that are not white within the annulus sector [a0, a1] x [r0, r1] (fractions of 0.47 size).
  static int InkIn(const QImage& image, double a0, double a1, double r0, double r1) {
    const WheelProjector wheel(QPointF(image.width() / 2.0, image.height() / 2.0), image.width() * 0.47, 0);
    int ink = 0;
    for (double a = a0; a <= a1; a += 0.25) {
      for (double r = r0; r <= r1; r += 0.005) {
        const QPointF p = wheel.AtFraction(a, r);
        if (qGray(image.pixel(static_cast<int>(p.x()), static_cast<int>(p.y()))) < 200) ++ink;
      }
    }
    return ink;
  }
};

TEST_F(ZodiacRingTest, ProjectorPutsZeroLeftAndRunsCounterClockwise) {
  const WheelProjector w(QPointF(100, 100), 50, 0);
  EXPECT_NEAR(w.At(0, 50).x(), 50, 1e-9);
  EXPECT_NEAR(w.At(90, 50).y(), 150, 1e-9);  // 90 degrees: below the centre
  EXPECT_NEAR(w.AngleOf(w.At(123.5, 30)), 123.5, 1e-9);
  const WheelProjector turned(QPointF(0, 0), 10, 30);
  EXPECT_NEAR(turned.At(30, 10).x(), -10, 1e-9);
}

TEST_F(ZodiacRingTest, SignRingDrawsTwelveDivisionsAndAGlyphInEachSign) {
  WheelDesignRecord d = NewWheelDesign();
  ZodiacBlock& z = d.Zodiac(1, 1);
  z.GlyphsFontSize = 16.5f;
  z.LargeTickRatio = z.SmallTickRatio = 0;
  const QImage image = Draw(d);
  const WheelProjector wheel(QPointF(kSize / 2.0, kSize / 2.0), kSize * 0.47, 0);
  const double middle = 0.95;  // between circles 2 (0.9) and 1 (1.0)
  for (int sign = 0; sign < 12; ++sign) {
    EXPECT_TRUE(DarkNear(image, wheel.AtFraction(sign * 30.0, middle))) << "boundary " << sign;
    EXPECT_FALSE(DarkNear(image, wheel.AtFraction(sign * 30.0 + 7.5, middle), 0)) << "between " << sign;
    EXPECT_GT(InkIn(image, sign * 30 + 10, sign * 30 + 20, 0.91, 0.99), 5) << "glyph of sign " << sign + 1;
  }
}

TEST_F(ZodiacRingTest, TicksNakshatrasDialsAndAbsentRings) {
  // Ticks hang inwards from the outer circle when "Tick on Inner" is off.
  WheelDesignRecord d = NewWheelDesign();
  ZodiacBlock& z = d.Zodiac(1, 1);
  z.GlyphType = 1;
  z.DivisionTickRatio = 0;
  z.TickOnInner = 0;
  z.LargeTickRatio = 0.5f;
  z.SmallTickRatio = 0;
  QImage image = Draw(d);
  const WheelProjector wheel(QPointF(kSize / 2.0, kSize / 2.0), kSize * 0.47, 0);
  EXPECT_TRUE(DarkNear(image, wheel.AtFraction(20, 0.97)));   // a large tick near the outer circle
  EXPECT_FALSE(DarkNear(image, wheel.AtFraction(20, 0.92)));  // and none near the inner one
  EXPECT_FALSE(DarkNear(image, wheel.AtFraction(25, 0.97)));  // no small ticks at ratio 0

  // Nakshatra divisions stand at multiples of 13 deg 20', not at whole degrees.
  z.DivisionInterval = 13;
  z.DivisionTickRatio = 1;
  z.LargeTickRatio = 0;
  image = Draw(d);
  EXPECT_TRUE(DarkNear(image, wheel.AtFraction(40.0, 0.95)));          // 3 x 13 deg 20'
  EXPECT_TRUE(DarkNear(image, wheel.AtFraction(13.0 + 1.0 / 3, 0.95), 1));
  EXPECT_FALSE(DarkNear(image, wheel.AtFraction(13.0 - 1.0, 0.95), 0));

  // A 90-degree dial walks 90 steps round the circle: a large tick every 10 steps is every 40 degrees.
  d.DialDegrees = 90;
  z.DivisionInterval = 90;
  z.DivisionTickRatio = 0;
  z.TickOnInner = -1;
  z.LargeTickRatio = 0.6f;
  z.LargeTickInterval = 10;
  image = Draw(d);
  EXPECT_TRUE(DarkNear(image, wheel.AtFraction(40, 0.92)));
  EXPECT_TRUE(DarkNear(image, wheel.AtFraction(80, 0.92)));
  EXPECT_FALSE(DarkNear(image, wheel.AtFraction(60, 0.92), 0));

  // Ring 2 of chart 1 is not drawn when ring 1 is absent.
  WheelDesignRecord absent = NewWheelDesign();
  absent.Zodiac(1, 2) = absent.Zodiac(1, 1);
  absent.Zodiac(1, 1).InnerCircle = 0;
  image = Draw(absent);
  EXPECT_EQ(InkIn(image, 0, 359, 0.9, 1.0), 0);
}

// Every shipped design reads without repairs and draws its zodiac or dial ring. With
// HY_RING_PNG_DIR set, the rings are also written there as PNGs at 800 and 2400 pixels.
TEST_F(ZodiacRingTest, ShippedDesignsReadCleanAndDraw) {
  const QDir folder(QString::fromStdString(test::SourceDataDir() + "defaults/Wheels & Dials"));
  const QStringList files = folder.entryList({"*.wh?", "*.di?"}, QDir::Files, QDir::Name);
  ASSERT_GE(files.size(), 10);
  for (const char* required : {"uni2.wh1", "bi2.wh2", "tri2.wh3", "quad1.wh4", "quin1.wh5", "dial90b.di1",
                               "dial90.di2", "dial90.di3", "dial90.di4", "dial90.di5"}) {
    EXPECT_TRUE(files.contains(required)) << required;
  }
  const char* out_dir = std::getenv("HY_RING_PNG_DIR");
  // The same rings on a PDF page each, drawn in the writer's own units.
  std::unique_ptr<QPdfWriter> pdf;
  std::unique_ptr<QPainter> pdf_painter;
  if (out_dir) {
    pdf = std::make_unique<QPdfWriter>(QString("%1/designs.pdf").arg(out_dir));
    pdf->setPageSize(QPageSize(QPageSize::A4));
    pdf->setResolution(300);
    pdf_painter = std::make_unique<QPainter>(pdf.get());
  }
  bool first_page = true;
  for (const QString& file : files) {
    bool repaired = true;
    const auto d = ReadWheelDesignFile(folder.filePath(file).toStdString(), true, &repaired);
    ASSERT_TRUE(d.has_value()) << file.toStdString();
    EXPECT_FALSE(repaired) << file.toStdString();
    EXPECT_EQ(d->NumCharts, file.right(1).toInt()) << file.toStdString();
    EXPECT_EQ(d->IsDial(), file.contains(".di")) << file.toStdString();
    // The square charts' design holds the fields the square forms read, no round ring.
    if (file.startsWith("square")) continue;
    const QImage image = Draw(*d, kSize, true);
    const double outer = d->Radius[static_cast<std::size_t>(d->Zodiac(1, 1).OuterCircle - 1)];
    const double inner = d->Radius[static_cast<std::size_t>(d->Zodiac(1, 1).InnerCircle - 1)];
    EXPECT_GT(InkIn(image, 0, 359, inner + 0.01, outer - 0.01), 100) << file.toStdString();
    if (pdf_painter) {
      if (!first_page) pdf->newPage();
      first_page = false;
      const double side = std::min(pdf->width(), pdf->height());
      const WheelProjector wheel(QPointF(pdf->width() / 2.0, side / 2.0), side * 0.45,
                                 d->FixedAnchor != 0 ? d->AnchorDegrees : 0.0);
      RingDrawContext context;
      context.pen_scale = 300.0 / 96.0;
      DrawDesignCircles(*pdf_painter, *d, wheel, context);
      DrawZodiacRing(*pdf_painter, *d, wheel, context);
    }
    if (out_dir) {
      for (int size : {800, 2400}) {
        Draw(*d, size, true, d->FixedAnchor != 0 ? d->AnchorDegrees : 0.0).save(QString("%1/%2_%3.png").arg(out_dir, QString(file).replace('.', '_')).arg(size));
      }
    }
  }
  EXPECT_TRUE(messages().shown.empty());
}

// Every glyph type puts ink in every division of a sign ring; the images go to HY_RING_PNG_DIR.
TEST_F(ZodiacRingTest, EveryGlyphTypeDrawsInEverySign) {
  const char* out_dir = std::getenv("HY_RING_PNG_DIR");
  for (int type = 2; type <= 15; ++type) {
    WheelDesignRecord d = NewWheelDesign();
    d.Radius[1] = 0.86f;
    ZodiacBlock& z = d.Zodiac(1, 1);
    z.GlyphType = static_cast<std::int16_t>(type);
    z.GlyphsFontSize = 12.75f;
    z.GlyphsBold = 0;
    z.FillSigns = type % 2 == 0 ? -1 : 0;
    z.DivisionInterval = IsNakshatraRingText(type) ? 13 : (type >= 8 && type <= 11 ? 10 : 30);
    const QImage image = Draw(d, kSize, true);
    if (out_dir) image.save(QString("%1/glyph_type_%2.png").arg(out_dir).arg(type));
    const double step = 360.0 / (IsNakshatraRingText(type) ? 27 : (z.DivisionInterval == 10 ? 36 : 12));
    for (double a = 0; a < 359; a += step) {
      EXPECT_GT(InkIn(image, a + step * 0.2, a + step * 0.8, 0.88, 0.98), 2) << "type " << type << " at " << a;
    }
  }
}

TEST_F(ZodiacRingTest, RulerTables) {
  EXPECT_EQ(DecanateRuler(1), 7);   // Aries I: Mars
  EXPECT_EQ(DecanateRuler(36), 7);  // Pisces III: Mars
  EXPECT_EQ(NakshatraRuler(1), 21);
  EXPECT_EQ(NakshatraRuler(27), 5);
  EXPECT_FALSE(IsNakshatraRingText(11));
  EXPECT_TRUE(IsNakshatraRingText(12));
  EXPECT_TRUE(IsNakshatraRingText(15));
  EXPECT_FALSE(IsNakshatraRingText(16));
}

}  // namespace
}  // namespace hy
