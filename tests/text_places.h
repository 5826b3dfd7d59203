#pragma once
// For drawing tests: a paint device that keeps every text drawn on it, where its ink stands, and the
// cell it belongs to, and every line and open polyline with its colour. The calendar outlines each
// cell before it writes in it, so a text belongs to the rectangle drawn last; a wheel turns the
// painter for its texts, so each text's ink centre is also kept in device pixels.
#include <vector>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPolygonF>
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
    QFont Font;      // as the text was drawn
    // The height the text was set at, in points on a device of `dpi` dots to the inch.
    double Points(int dpi) const {
      if (Font.pixelSize() > 0) return Font.pixelSize() * 72.0 / dpi;
      return Font.pointSizeF();
    }
  };
  // A line or an open polyline as drawn, in device pixels, with its pen's colour.
  struct Line {
    QPolygonF Points;
    QColor Colour;
  };
  std::vector<Line> Lines;
  // `dpi`: the dots to the inch the device says it has (a printer's 600 or 1200, a screen's 96).
  explicit TextPlaces(QSize size, int dpi = 96) : size_(size), dpi_(dpi), engine_(this) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  std::vector<Text> Texts;

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return dpi_;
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
      if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen().color();
    }
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
      if (mode != PolylineMode) return;
      QPolygonF line;
      for (int i = 0; i < count; ++i) line << transform_.map(points[i]);
      owner_->Lines.push_back({line, pen_});
    }
    void drawPath(const QPainterPath&) override {}
    void drawEllipse(const QRectF&) override {}
    void drawLines(const QLineF* lines, int count) override {
      for (int i = 0; i < count; ++i)
        owner_->Lines.push_back({QPolygonF{transform_.map(lines[i].p1()), transform_.map(lines[i].p2())}, pen_});
    }
    void drawRects(const QRect* rects, int count) override { cell_ = rects[count - 1]; }
    void drawRects(const QRectF* rects, int count) override { cell_ = rects[count - 1].toRect(); }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
      // The ink of the text, from its baseline's left end (a size in points measured on this device).
      const QFontMetricsF metrics = owner_->dpi_ == 96 ? QFontMetricsF(item.font()) : QFontMetricsF(item.font(), owner_);
      const QRectF ink = metrics.tightBoundingRect(item.text()).translated(at);
      owner_->Texts.push_back({ink, cell_, item.text(), transform_.map(ink.center()), item.font()});
    }

   private:
    TextPlaces* owner_;
    QRect cell_;
    QTransform transform_;
    QColor pen_;
  };
  QSize size_;
  int dpi_;
  mutable Engine engine_;
};

}  // namespace hy::test
