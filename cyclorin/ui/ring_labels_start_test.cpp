// The labels of a zodiac ring in Cyclorin's preview as a user meets them: the default design, its
// "Chart 1 Zodiac/Dial (1)" chosen and set from the property grid, the preview drawn. Each label is
// read back with the place it was drawn at, turned into the longitude of the sample chart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QStringList>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "cyclorin/design/design_files.h"
#include "cyclorin/design/editor_tables.h"
#include "cyclorin/design/wheel_preview.h"
#include "cyclorin/ui/wheel_widgets.h"
#include "cyclorin/ui/wheel_window.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/nakshatra_mgr.h"
#include "halcyra/wheel/wheel_projector.h"
#include "halcyra/wheel/wheel_test_fixture.h"
#include "plattera/editor/editor_shared.h"
#include "tests/text_places.h"

namespace hy {
namespace {

// The sample chart puts 12.75 degrees at the left of the wheel.
constexpr double kSampleRotation = 12.75;

struct RingLabel {
  QString Words;
  double Longitude = 0;  // where it stands, in the sample chart's zodiac
};

class RingLabelsStartTest : public test::WheelTest {
 protected:
  void SetUp() override {
    WheelTest::SetUp();
    ResetWheelEditor();
    InitEditorGlobals("cyclorin.html");
    InitWheelEditorGlobals();
    window_ = std::make_unique<WheelWindow>("");
    window_->SkipCloseQuestion = true;
    window_->resize(900, 640);
    window_->show();
    QApplication::processEvents();
    const int ring = window_->FindObject("Chart 1 Zodiac/Dial (1)");
    ASSERT_GE(ring, 0);
    window_->ChooseObject(ring);
  }
  void TearDown() override {
    window_.reset();
    ResetWheelEditor();
    WheelTest::TearDown();
  }
  void Choose(const std::string& row, const std::string& value) {
    window_->SelectPropertyRow(window_->FindPropertyRow(row));
    window_->ChoosePropertyValue(value);
  }
  void Type(const std::string& row, const std::string& value) {
    window_->SelectPropertyRow(window_->FindPropertyRow(row));
    window_->TypePropertyValue(value);
  }
  static WheelDesignRecord& Design() { return WheelEditor().CurrentDesign; }

  // The texts the preview writes on the ring's glyph circle, in drawing order.
  std::vector<RingLabel> Labels() {
    const QWidget* preview = window_->Preview();
    test::TextPlaces device(preview->size());
    {
      QPainter painter(&device);
      DrawWheelPreview(painter, Design(), preview->width(), preview->height());
    }
    const ZodiacBlock& z = Design().Zodiac(1, 1);
    const double R = PreviewScaleFor(preview->width(), preview->height()).Radius;
    const double r1 = R * Design().Radius[static_cast<std::size_t>(z.InnerCircle - 1)];
    const double r2 = R * Design().Radius[static_cast<std::size_t>(z.OuterCircle - 1)];
    const double glyph_r = r1 + (r2 - r1) * z.GlyphsPosition;
    const QPointF centre(preview->width() / 2.0, preview->height() / 2.0);
    const WheelProjector sample(centre, R, kSampleRotation);
    std::vector<RingLabel> out;
    for (const test::TextPlaces::Text& t : device.Texts) {
      const QPointF d = t.Centre - centre;
      if (std::fabs(std::hypot(d.x(), d.y()) - glyph_r) > 4.0) continue;
      out.push_back({t.Words.trimmed(), sample.AngleOf(t.Centre)});
    }
    return out;
  }

  std::unique_ptr<WheelWindow> window_;
};

// A nakshatra ring names the nakshatra each label stands in: with the "Default" and "Tropical"
// zodiacs the ring keeps the sample chart's zodiac, so Ashvini (the first) stands in the first
// 13 degrees 20 minutes of Aries; a "Sidereal" ring is turned 26 degrees against the sample chart.
class FullLookFaultNakshatraLabelsStartTest : public RingLabelsStartTest {};

TEST_F(FullLookFaultNakshatraLabelsStartTest, EachLabelNamesTheNakshatraItStandsIn) {
  Type("Division Interval", "13");
  ASSERT_EQ(Design().Zodiac(1, 1).DivisionInterval, 13);
  struct Case {
    const char* glyph_type;
    const char* zodiac_type;
    double turn;  // degrees the ring stands turned against the sample chart
  };
  const Case cases[] = {{"Nakshatra Abbr - Vertical", "Default", 0},   {"Nakshatra Abbr - Rotated", "Default", 0},
                        {"Nakshatra - Vertical", "Default", 0},        {"Nakshatra Abbr - Vertical", "Tropical", 0},
                        {"Nakshatra Abbr - Vertical", "Sidereal", 26}, {"Nakshatra - Rotated", "Sidereal", 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.glyph_type) + ", " + c.zodiac_type);
    Choose("Glyph Type", c.glyph_type);
    Choose("Zodiac Type", c.zodiac_type);
    const bool glyphs = std::string(c.glyph_type).find("Abbr") == std::string::npos;
    std::map<QString, int> nakshatra_of;
    for (int n = 1; n <= 27; ++n) {
      const QString words = glyphs ? NakshatraGlyphText(NakshatraMgr().Font(), NakshatraMgr().Code(n))
                                   : QString::fromStdString(NakshatraMgr().Abbr(n)).trimmed();
      nakshatra_of[words] = n;
    }
    std::map<int, int> times_shown;
    for (const RingLabel& l : Labels()) {
      const auto found = nakshatra_of.find(l.Words);
      if (found == nakshatra_of.end()) continue;
      ++times_shown[found->second];
      const double ring_longitude = FMod(l.Longitude - c.turn, 360.0);
      EXPECT_EQ(static_cast<int>(ring_longitude * 27.0 / 360.0) + 1, found->second)
          << l.Words.toStdString() << " stands at " << l.Longitude;
    }
    for (int n = 1; n <= 27; ++n) EXPECT_EQ(times_shown[n], 1) << "nakshatra " << n;
  }
}

// A "Constellations" ring, turned 26 degrees against the sample chart like a sidereal one, writes
// twelve labels, one for each 30-degree division: division s (from 1) labels the region that begins
// at the boundary counted from 0 as s (s + 1 from the eighth division on, the last one wrapping to
// Aries) at the region's middle, with the sign after s, so that every region shows its own sign. The
// region between Scorpius and Sagittarius gets no label.
class FullLookBConstellationLabelsStartTest : public RingLabelsStartTest {};

TEST_F(FullLookBConstellationLabelsStartTest, TwelveDivisionsLabelTheRegionsAfterTheirBoundaries) {
  Type("Division Interval", "30");
  Choose("Zodiac Type", "Constellations");
  ASSERT_EQ(Design().Zodiac(1, 1).ZodiacType, 3);
  const std::array<double, 13>& b = ConstellationBoundaries();
  for (const char* glyph_type : {"Vertical", "Vertical Text Abbr", "Rotated"}) {
    SCOPED_TRACE(glyph_type);
    Choose("Glyph Type", glyph_type);
    const bool abbreviations = std::string(glyph_type) == "Vertical Text Abbr";
    auto sign_text = [abbreviations](int sign) {
      return abbreviations ? QString::fromStdString(SignAbbrevs()[static_cast<std::size_t>(sign - 1)]).trimmed()
                           : GlyphText(Glyphs().Sign(sign));
    };
    std::vector<RingLabel> expected;
    for (int s = 1; s <= 12; ++s) {
      const int c = s < 8 ? s : s + 1;
      const double middle = NearMidpoint(b[static_cast<std::size_t>(c % 13)], b[static_cast<std::size_t>((c + 1) % 13)]);
      expected.push_back({sign_text(s % 12 + 1), FMod(middle + 26.0, 360.0)});
    }
    std::vector<RingLabel> shown;
    for (const RingLabel& l : Labels()) {
      bool a_sign = l.Words == QString(QChar(0x26CE));
      for (int sign = 1; sign <= 12; ++sign) a_sign = a_sign || l.Words == sign_text(sign);
      if (a_sign) shown.push_back(l);
    }
    auto words = [](const std::vector<RingLabel>& labels) {
      QStringList out;
      for (const RingLabel& l : labels) out << l.Words;
      return out.join(' ').toStdString();
    };
    auto places = [](const std::vector<RingLabel>& labels) {
      std::string out;
      for (const RingLabel& l : labels) out += std::to_string(std::lrint(l.Longitude)) + " ";
      return out;
    };
    ASSERT_EQ(words(shown), words(expected)) << "drawn at " << places(shown) << "where " << places(expected);
    for (std::size_t k = 0; k < expected.size(); ++k)
      EXPECT_NEAR(FMod(shown[k].Longitude - expected[k].Longitude + 180.0, 360.0) - 180.0, 0.0, 1.0) << k;
  }
}

}  // namespace
}  // namespace hy
