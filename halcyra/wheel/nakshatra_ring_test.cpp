// The nakshatra ring divides the sidereal zodiac: whatever zodiac its design names, it asks for the
// sidereal turn of the chart, while a sign ring keeps the zodiac of its design.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <vector>

#include "halcyra/wheel/wheel_design.h"
#include "halcyra/wheel/wheel_projector.h"
#include "halcyra/wheel/wheel_services.h"
#include "halcyra/wheel/wheel_test_fixture.h"
#include "halcyra/wheel/zodiac_ring.h"

namespace hy {
namespace {

class FirstHourTwoTest : public test::WheelTest {
 protected:
  void SetUp() override {
    WheelTest::SetUp();
    InitWheelServices(WheelStartSettings{}, home() + "none.ini");
  }
  // The zodiac types the ring drawing asks the turn of.
  std::vector<int> TypesAsked(const WheelDesignRecord& d) {
    QImage image(400, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    std::vector<int> asked;
    RingDrawContext context;
    context.rotation_offset = [&asked](int zodiac_type, int) {
      asked.push_back(zodiac_type);
      return 0.0;
    };
    DrawZodiacRing(painter, d, WheelProjector(QPointF(200, 200), 190, 0), context);
    return asked;
  }
};

TEST_F(FirstHourTwoTest, NakshatraRingTurnsByTheAyanamsa) {
  WheelDesignRecord d = NewWheelDesign();
  ZodiacBlock& z = d.Zodiac(1, 1);
  z.ZodiacType = 1;  // a design that names the tropical zodiac
  for (int type : {12, 13, 14, 15}) {
    z.GlyphType = static_cast<std::int16_t>(type);
    z.DivisionInterval = 13;
    const std::vector<int> asked = TypesAsked(d);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), 2) << "glyph type " << type;
  }
  z.GlyphType = 2;
  z.DivisionInterval = 30;
  const std::vector<int> asked = TypesAsked(d);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), 1);
}

}  // namespace
}  // namespace hy
