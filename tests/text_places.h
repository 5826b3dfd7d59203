#pragma once
// For drawing tests: a paint device that keeps every text drawn on it, where its ink stands, and the
// cell it belongs to. The calendar outlines each cell before it writes in it, so a text belongs to
// the rectangle drawn last; a wheel turns the painter for its texts, so each text's ink centre is
// also kept in device pixels.
#include <vector>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTextItem>
#include <QTransform>

namespace hy::test {

class TextPlaces : public QPaintDevice {
 public:
  struct Text {
    QRectF Rect;  // the ink of the text, as the painter placed it before its transform
    QRect Cell;
    QString Words;
    QPointF Centre;  // the centre of the ink in device pixels
  };
  explicit TextPlaces(QSize size) : size_(size), engine_(this) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  std::vector<Text> Texts;

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default: return QPaintDevice::metric(m);
    }
  }

 private:
  class Engine : public QPaintEngine {
   public:
    explicit Engine(TextPlaces* owner) : QPaintEngine(QPaintEngine::AllFeatures), owner_(owner) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
      if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
    }
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawEllipse(const QRectF&) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRect* rects, int count) override { cell_ = rects[count - 1]; }
    void drawRects(const QRectF* rects, int count) override { cell_ = rects[count - 1].toRect(); }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
      // The ink of the text, from its baseline's left end.
      const QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(item.text()).translated(at);
      owner_->Texts.push_back({ink, cell_, item.text(), transform_.map(ink.center())});
    }

   private:
    TextPlaces* owner_;
    QRect cell_;
    QTransform transform_;
  };
  QSize size_;
  mutable Engine engine_;
};

}  // namespace hy::test
