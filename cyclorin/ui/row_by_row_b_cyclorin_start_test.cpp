// The extra-ring letters of Cyclorin's preview as a user meets them: the default design opened, its
// "Chart 1 Extra Ring Points" chosen, the preview drawn. Each sample point carries the letter of
// its own point number (point 1 "A", point 3 "C", point 20 "T"), not the letter of its place in
// the sample.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QTextItem>

#include <string>

#include "cyclorin/design/design_files.h"
#include "cyclorin/design/editor_tables.h"
#include "cyclorin/design/wheel_preview.h"
#include "cyclorin/ui/wheel_widgets.h"
#include "cyclorin/ui/wheel_window.h"
#include "halcyra/wheel/wheel_test_fixture.h"
#include "plattera/editor/editor_shared.h"

namespace hy {
namespace {

// A paint device that keeps the texts drawn on it, in drawing order.
class TextRecordingEngine : public QPaintEngine {
 public:
  TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  Type type() const override { return QPaintEngine::User; }
  QStringList texts;
};

class TextRecordingDevice : public QPaintDevice {
 public:
  TextRecordingDevice(int width, int height) : width_(width), height_(height) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  QStringList Texts() const { return engine_.texts; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return width_;
      case PdmHeight: return height_;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default: return 1;
    }
  }

 private:
  int width_, height_;
  mutable TextRecordingEngine engine_;
};

class RowByRowBCyclorinStartTest : public test::WheelTest {
 protected:
  void SetUp() override {
    WheelTest::SetUp();
    ResetWheelEditor();
    InitEditorGlobals("cyclorin.html");
    InitWheelEditorGlobals();
  }
  void TearDown() override {
    ResetWheelEditor();
    WheelTest::TearDown();
  }
};

TEST_F(RowByRowBCyclorinStartTest, ExtraRingPointsCarryTheLetterOfTheirPointNumber) {
  WheelWindow w("");
  w.SkipCloseQuestion = true;
  w.resize(900, 640);
  w.show();
  QApplication::processEvents();
  const int extra = w.FindObject(" - Chart 1 Extra Ring Points");
  ASSERT_GE(extra, 0);
  w.ChooseObject(extra);
  QApplication::processEvents();

  // The letters in both modes: alone, and followed by "aa" with Glyphs as Text.
  WheelDesignRecord& design = WheelEditor().CurrentDesign;
  PlanetRingBlock& ring = design.ExtraRingPoints[0];
  ASSERT_GT(ring.GlyphPosition, 0) << "the default design shows its extra ring points";
  // The ring placed between the circles of chart 1's planets, where the user would put it.
  ring.InnerCircle = design.Planets[0].InnerCircle;
  ring.OuterCircle = design.Planets[0].OuterCircle;
  for (const int as_text : {0, 1}) {
    ring.GlyphsAsText = static_cast<decltype(ring.GlyphsAsText)>(as_text);
    const QWidget* preview = w.Preview();
    TextRecordingDevice device(preview->width(), preview->height());
    {
      QPainter painter(&device);
      DrawWheelPreview(painter, design, preview->width(), preview->height());
    }
    // The sample points are the points 1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 20 and 13.
    QStringList letters;
    for (const char* l : {"A", "C", "E", "F", "G", "H", "I", "J", "K", "L", "T", "M"})
      letters << QString(l) + (as_text ? "aa" : "");
    const QStringList drawn = device.Texts();
    const qsizetype first = drawn.indexOf(letters.front());
    ASSERT_GE(first, 0) << drawn.join(' ').toStdString();
    QStringList shown;
    for (const QString& t : drawn) {
      if (letters.contains(t) || (t.size() == 1 + (as_text ? 2 : 0) && t[0].isUpper() && t.mid(1) == (as_text ? "aa" : "")))
        shown << t;
    }
    EXPECT_EQ(shown.join(' ').toStdString(), letters.join(' ').toStdString()) << "Glyphs as Text " << as_text;
  }
}

}  // namespace
}  // namespace hy
