// The wheel-design editor's model: its tables, the three file layouts it reads and the one it
// writes, the change test, the property rows and how values are applied, and the circle and chart
// edits with every reference following.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

#include "cyclorin/design/design_edits.h"
#include "cyclorin/design/design_files.h"
#include "cyclorin/design/editor_tables.h"
#include "cyclorin/design/property_table.h"
#include "cyclorin/design/wheel_preview.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/wheel/design_checks.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/wheel_test_fixture.h"
#include "platform/record_io.h"

namespace hy {
namespace {

class CyclorinModelTest : public test::WheelTest {
 protected:
  void SetUp() override {
    WheelTest::SetUp();
    ResetWheelEditor();
    Glyphs().InitAll();
  }
  void TearDown() override {
    ResetWheelEditor();
    WheelTest::TearDown();
  }
};

// A version 1 record (`oldest` false, 962 bytes) or one of the oldest layout (742 bytes): three
// circles, two charts with their planets between circles 2 and 3.
std::string OldDesignBytes(bool oldest) {
  RecordWriter w;
  w.I16(1);
  w.FixedText("Old wheel", 80);
  w.I16(3); w.I16(2); w.I16(200); w.I16(1); w.I16(0); w.I32(0); w.I16(0);
  w.Zeros(12);
  w.I32(0);
  for (int i = 0; i < 10; ++i) w.Single(i < 3 ? 1.0f - 0.3f * i : 0.0f);
  for (int i = 0; i < 10; ++i) w.I16(-1);
  for (int i = 0; i < 10; ++i) w.I16(0);
  for (int i = 0; i < 10; ++i) w.I16(1);
  for (int i = 0; i < 10; ++i) w.I32(0);
  for (int i = 0; i < 10; ++i) w.I16(0);
  for (int i = 0; i < 10; ++i) w.I32(0xFFFFFF);
  w.Zeros(32 + 42 + 14);
  w.I16(2); w.I16(1); w.I16(2); w.I16(0); w.Single(0.5f); w.Single(9); w.I16(0); w.I16(0); w.Single(1);
  w.Single(360); w.I16(0); w.Single(0); w.I16(0);
  w.I16(30); w.Single(1); w.I16(-1); w.I32(0); w.Single(0.3f); w.Single(0.15f); w.I16(10); w.I16(1);
  w.Zeros(20);
  for (int c = 0; c < 5; ++c) {
    w.I16(c < 2 ? 3 : 0); w.I16(c < 2 ? 2 : 0);
    for (int k = 0; k < 5; ++k) w.Single(0.5f);
    w.Single(12.75f); w.I16(-1); w.I16(0); w.Single(9); w.I16(0); w.Single(8.25f); w.Single(0); w.Single(0);
    w.I16(2);
    if (!oldest) {
      w.Single(11.25f);
      w.Zeros(8 + 12);
    }
  }
  if (!oldest) w.Zeros(100);
  return w.data();
}

TEST_F(CyclorinModelTest, TablesTakeSignGlyphsFromTheCatalogueAndTheAngleRoutinesHoldTheirEdges) {
  // Gemini 130 ... Pisces 139: Pisces is not the retrograde mark (140).
  for (int sign = 3; sign <= 12; ++sign) {
    ASSERT_EQ(SignGlyphChars(sign).size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(SignGlyphChars(sign)[0]), 127 + sign) << sign;
  }
  EXPECT_NE(SignGlyphChars(12), Glyphs().Retrograde());
  EXPECT_EQ(SignAbbreviations(4), "Cn");
  EXPECT_EQ(PointAbbreviations(23), "MC ");
  const double pi = std::numbers::pi;
  EXPECT_DOUBLE_EQ(ArcTan2(0, 0), 0);
  EXPECT_DOUBLE_EQ(ArcTan2(-1, 0), 0);
  EXPECT_DOUBLE_EQ(ArcTan2(-1, 1), 3 * pi / 4);
  EXPECT_DOUBLE_EQ(ArcTan2(-1, -1), -3 * pi / 4);
  EXPECT_DOUBLE_EQ(ArcSine(-1), -pi / 2);
  // The preview's measures.
  EXPECT_EQ(PreviewScaleFor(421, 600).Radius, 206);
  EXPECT_DOUBLE_EQ(PreviewScaleFor(421, 600).FontScale, 1.0);
  EXPECT_EQ(PreviewScaleFor(200, 600).Radius, 98);
  EXPECT_NEAR(PreviewScaleFor(200, 600).FontScale, 0.475, 0.0002);
  EXPECT_DOUBLE_EQ(ScaledFontSize(6, 0.475), 6.75);
  EXPECT_DOUBLE_EQ(ScaledFontSize(9, 0.5), 4.5);
}

TEST_F(CyclorinModelTest, ShippedAndOlderLayoutsOpenAndSaveAsTheCurrentOne) {
  MakeFolderPath(FolderPath(kFolderWheelsDials));
  EnsureUserFile("tri2.wh3", kFolderWheelsDials);
  const std::string shipped = DesignFolderFile("tri2.wh3");
  const std::string original = ReadFile(shipped);
  ASSERT_EQ(original.size(), kWheelDesignSize);
  std::string error;
  WheelEditorState& state = WheelEditor();
  auto design = ReadDesignForEditing(shipped, error);
  ASSERT_TRUE(design) << error;
  state.CurrentDesign = state.SavedDesign = *design;
  // Redrawing rewrites the radius; that alone is no change, and the file keeps the one it had.
  state.CurrentDesign.DesignRadius = 123;
  EXPECT_FALSE(DesignChanged(state));
  const std::string copy = home() + "copy.wh3";
  ASSERT_TRUE(WriteEditedDesign(state, copy));
  EXPECT_EQ(ReadFile(copy), original);
  EXPECT_EQ(state.CurrentDesign.DesignRadius, 123);

  struct Layout {
    const char* name;
    std::string bytes;
    float signs_font;
  };
  for (const Layout& l : {Layout{"v1.wh2", OldDesignBytes(false), 11.25f}, Layout{"oldest.wh2", OldDesignBytes(true), 8.25f}}) {
    const std::string path = WriteFile(l.name, l.bytes);
    auto old = ReadDesignForEditing(path, error);
    ASSERT_TRUE(old) << l.name << ": " << error;
    EXPECT_EQ(old->NumCharts, 2) << l.name;
    EXPECT_EQ(old->Planets[1].InnerCircle, 3) << l.name;
    EXPECT_FLOAT_EQ(old->Planets[0].SignsFontSize, l.signs_font) << l.name;
    EXPECT_EQ(old->Planets[0].GlyphsAsText, 0) << l.name;
    WheelEditorState s;
    s.CurrentDesign = s.SavedDesign = *old;
    ASSERT_TRUE(WriteEditedDesign(s, path));
    const std::string saved = ReadFile(path);
    ASSERT_EQ(saved.size(), kWheelDesignSize) << l.name;
    EXPECT_EQ(saved[0], 2);
    auto again = ReadWheelDesignFile(path, false);
    ASSERT_TRUE(again);
    EXPECT_FALSE(DesignsDiffer(*again, *old)) << l.name;
  }

  // A byte more or less is no design; the file is left as it is.
  for (std::size_t size : {kWheelDesignSize - 1, kWheelDesignSize + 1}) {
    const std::string path = WriteFile("odd.wh1", original.substr(0, std::min(size, original.size())) +
                                                     std::string(size > original.size() ? 1 : 0, 'x'));
    error.clear();
    EXPECT_FALSE(ReadDesignForEditing(path, error)) << size;
    EXPECT_NE(error.find("2964"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path).size(), size);
  }
  EXPECT_FALSE(ReadDesignForEditing(home() + "none.wh1", error));
}

// Counts of circles or charts beyond the record's arrays: the editor and the main program both
// refuse the design instead of reading past its arrays, and the file stays as it is.
TEST_F(CyclorinModelTest, ARecordWhoseCountsOverrunItsArraysIsRefused) {
  struct Case {
    int circles, charts;
    bool usable;
  };
  for (const Case& c : {Case{20, 5, true}, Case{21, 1, false}, Case{5, 6, false}}) {
    WheelDesignRecord d = NewWheelDesign();
    d.NumCircles = static_cast<std::int16_t>(c.circles);
    d.NumCharts = static_cast<std::int16_t>(c.charts);
    const std::string bytes = WheelDesignToBytes(d);
    const std::string path = WriteFile("counts.wh1", bytes);
    std::string error;
    EXPECT_EQ(ReadDesignForEditing(path, error).has_value(), c.usable) << c.circles << " " << c.charts;
    if (!c.usable) EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadWheelDesignFile(path, false).has_value(), c.usable) << c.circles << " " << c.charts;
    EXPECT_EQ(ReadFile(path), bytes);
  }
}

TEST_F(CyclorinModelTest, AFailedSaveKeepsTheSavedCopyAndLaterSavesCutALongerFile) {
  WheelEditorState& state = WheelEditor();
  state.CurrentDesign = state.SavedDesign = DefaultWheelDesign();
  state.CurrentDesign.NumCircles = 4;
  ASSERT_TRUE(DesignChanged(state));
  EXPECT_FALSE(WriteEditedDesign(state, home() + "no such folder/x.wh1"));
  EXPECT_TRUE(DesignChanged(state));
  // A longer file is replaced whole: it still opens afterwards.
  const std::string longer = WriteFile("long.wh1", std::string(4000, '\x01'));
  ASSERT_TRUE(WriteEditedDesign(state, longer));
  EXPECT_EQ(ReadFile(longer).size(), kWheelDesignSize);
  EXPECT_FALSE(DesignChanged(state));
  std::string error;
  EXPECT_TRUE(ReadDesignForEditing(longer, error)) << error;
}

TEST_F(CyclorinModelTest, CommandLineNamesAndSaveNames) {
  MakeFolderPath(FolderPath(kFolderWheelsDials));
  EnsureUserFile("bi2.wh2", kFolderWheelsDials);
  EXPECT_EQ(ResolveCommandLineDesign("BI2.WH2"), DesignFolderFile("bi2.wh2"));
  EXPECT_EQ(ResolveCommandLineDesign("/Some/Where/My.wh1"), "/Some/Where/My.wh1");
  EXPECT_EQ(ResolveCommandLineDesign("  "), "");
  WheelDesignRecord d = DefaultWheelDesign();
  d.NumCharts = 3;
  EXPECT_EQ(ProposedDesignName("/w/mine.wh1", d), "/w/mine.wh3");
  EXPECT_EQ(DesignExtension(d), "wh3");
  d.DialDegrees = 90;
  EXPECT_EQ(DesignExtension(d), "di3");
}

TEST_F(CyclorinModelTest, PropertyRowsShowClampedValuesAndApplyChoicesAndTypedText) {
  WheelDesignRecord d = DefaultWheelDesign();
  d.CuspAnnotation[0].GlyphsFontSize = 30;
  WheelPropertyTable t;
  const int cusps = WheelObjectCode::Encode(kObjectCusps, 1, 1);
  BuildWheelPropertyList(d, cusps, t);
  ASSERT_EQ(t.Count(), 16);
  EXPECT_EQ(t.Row(8).Name, "Glyphs FontSize");
  EXPECT_EQ(WheelPropertyValueText(t.Row(8)), "22.5");

  struct Typed {
    const char* text;
    double stored;
  };
  for (const Typed& c : {Typed{"10", 11.25}, Typed{"30", 3.75}, Typed{"abc", 3.75}, Typed{"22.5", 22.5}}) {
    std::string text = c.text;
    ApplyWheelPropertyValue(t.Row(8), 0, text);
    EXPECT_DOUBLE_EQ(t.Row(8).Value, c.stored) << c.text;
  }
  std::string ratio = "2";
  ASSERT_TRUE(ApplyWheelPropertyValue(t.Row(5), 0, ratio));
  EXPECT_EQ(ratio, "1");
  std::string same = "1";
  EXPECT_FALSE(ApplyWheelPropertyValue(t.Row(5), 0, same));
  std::string none;
  EXPECT_TRUE(ApplyWheelPropertyValue(t.Row(3), 3, none));  // "Teardrop"
  EXPECT_EQ(WheelPropertyValueText(t.Row(3)), "Teardrop");
  StoreWheelPropertyList(d, cusps, t);
  EXPECT_FLOAT_EQ(d.CuspAnnotation[0].GlyphsFontSize, 22.5f);
  EXPECT_FLOAT_EQ(d.CuspAnnotation[0].InnerTickLength, 1.0f);
  EXPECT_EQ(d.CuspAnnotation[0].CuspStyle, 3);

  // Circle 1 has no radius row; storing it leaves its radius alone. A custom colour stays custom.
  const int circle1 = WheelObjectCode::Encode(kObjectCircle, 0, 1);
  BuildWheelPropertyList(d, circle1, t);
  EXPECT_EQ(t.Row(1).Name, "Visible");
  t.Row(4).Value = 0x030201;
  EXPECT_EQ(WheelPropertyValueText(t.Row(4)), "Custom");
  std::string text;
  EXPECT_TRUE(ApplyWheelPropertyValue(t.Row(4), 17, text));
  EXPECT_EQ(t.Row(4).Value, 0x030201);
  EXPECT_TRUE(ApplyWheelPropertyValue(t.Row(4), 13, text));  // "Red"
  StoreWheelPropertyList(d, circle1, t);
  EXPECT_EQ(d.LineColor[0], 0x0000FF);
  EXPECT_FLOAT_EQ(d.Radius[0], 1.0f);

  // A circle's radius keeps 0.001 from its neighbours; a tick ratio is held to -1..1.
  BuildWheelPropertyList(d, WheelObjectCode::Encode(kObjectCircle, 0, 3), t);
  EXPECT_NEAR(t.Row(1).Min, 0.301, 1e-6);
  EXPECT_NEAR(t.Row(1).Max, 0.899, 1e-6);
  BuildWheelPropertyList(d, WheelObjectCode::Encode(kObjectAspectLines, 0, 0), t);
  std::string tick = "-5";
  ApplyWheelPropertyValue(t.Row(5), 0, tick);
  EXPECT_DOUBLE_EQ(t.Row(5).Value, -1);
  EXPECT_EQ(FillWheelValueChoices(t.Row(3)).Items, std::vector<std::string>{"1"});  // From Chart, one chart

  // The zodiac rows list the large tick's ratio before its interval; they are stored by name.
  BuildWheelPropertyList(d, WheelObjectCode::Encode(kObjectZodiac, 1, 1), t);
  EXPECT_EQ(t.Row(14).Name, "Large Tick Ratio");
  EXPECT_EQ(t.Row(15).Name, "Large Tick Interval");
  t.Row(14).Value = 0.4;
  t.Row(15).Value = 15;
  StoreWheelPropertyList(d, WheelObjectCode::Encode(kObjectZodiac, 1, 1), t);
  EXPECT_FLOAT_EQ(d.Zodiac(1, 1).LargeTickRatio, 0.4f);
  EXPECT_EQ(d.Zodiac(1, 1).LargeTickInterval, 15);
}

TEST_F(CyclorinModelTest, CirclesAndChartsKeepEveryReferenceInStep) {
  WheelDesignRecord d = DefaultWheelDesign();
  std::string refusal;
  // On an existing circle, or at the centre: refused, nothing changes.
  EXPECT_EQ(AddCircleAtRadius(d, 0.8 * 200, 200, refusal), 0);
  EXPECT_NE(refusal.find("circle 3"), std::string::npos) << refusal;
  EXPECT_EQ(AddCircleAtRadius(d, 0.05, 200, refusal), 0);
  EXPECT_NE(refusal.find("centre"), std::string::npos);
  EXPECT_EQ(d.NumCircles, 5);
  // Outside the wheel: just inside circle 1, as circle 2; the rings' references move up.
  EXPECT_EQ(AddCircleAtRadius(d, 300, 200, refusal), 2);
  EXPECT_EQ(d.NumCircles, 6);
  EXPECT_FLOAT_EQ(d.Radius[1], 0.999f);
  EXPECT_EQ(d.Zodiac(1, 1).InnerCircle, 3);
  EXPECT_EQ(d.Zodiac(1, 1).OuterCircle, 1);
  EXPECT_EQ(d.Planets[0].InnerCircle, 5);
  EXPECT_EQ(d.AspectLines.FromCircle, 6);
  EXPECT_EQ(d.Planets[1].InnerCircle, 0);  // unused slots stay unused
  DeleteCircle(d, 2);
  EXPECT_EQ(d.Zodiac(1, 1).InnerCircle, 2);
  EXPECT_EQ(d.Planets[0].InnerCircle, 4);

  // A second chart between circles 2 and 3 (passed either way round), outside the first: in order.
  bool sorted = true;
  ASSERT_TRUE(AddChartBetweenCircles(d, 2, 3, refusal, sorted));
  EXPECT_FALSE(sorted);
  EXPECT_EQ(d.Planets[1].InnerCircle, 3);
  EXPECT_EQ(d.Planets[1].OuterCircle, 2);
  EXPECT_EQ(d.ExtraRingPoints[1].InnerCircle, 0);
  EXPECT_FALSE(AddChartBetweenCircles(d, 3, 2, refusal, sorted));
  EXPECT_NE(refusal.find("already a chart"), std::string::npos);
  // One inside the first is sorted to the front.
  ASSERT_TRUE(AddChartBetweenCircles(d, 5, 4, refusal, sorted));
  EXPECT_TRUE(sorted);
  EXPECT_EQ(d.Planets[0].InnerCircle, 5);
  EXPECT_EQ(d.Planets[2].OuterCircle, 2);
  d.AspectLines.FromChart = 3;
  d.AspectLines.ToChart = 1;
  DeleteSelectedWheelObject(d, 2);
  EXPECT_EQ(d.NumCharts, 2);
  EXPECT_EQ(d.Planets[1].OuterCircle, 2);
  EXPECT_EQ(d.AspectLines.FromChart, 2);
  EXPECT_EQ(d.AspectLines.ToChart, 1);
}

TEST_F(CyclorinModelTest, ThePreviewWritesItsRadiusAndDrawsEveryRing) {
  WheelDesignRecord d = DefaultWheelDesign();
  d.CuspAnnotation[0].CuspStyle = 3;
  d.Radius[4] = 0;  // a teardrop ring on the centre draws without dividing by zero
  d.CuspAnnotation[0].InnerCircle = 5;
  QImage image(421, 600, QImage::Format_RGB32);
  QPainter p(&image);
  DrawWheelPreview(p, d, 421, 600);
  p.end();
  EXPECT_EQ(d.DesignRadius, 206);
  int dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
  }
  EXPECT_GT(dark, 2000);
  EXPECT_EQ(qGray(image.pixel(2, 2)), 255);
}

}  // namespace
}  // namespace hy
