#pragma once
// The two drawn controls of the wheel-design editor's window: the preview picture, with the chosen
// circle's highlight laid over it, and the property grid of label and value rows.
#include <QPixmap>
#include <QWidget>

#include <functional>

#include "cyclorin/design/property_table.h"

namespace hy {

class WheelPreviewWidget : public QWidget {
 public:
  explicit WheelPreviewWidget(QWidget* parent = nullptr);

  QPixmap Picture;
  // Radius in pixels of the highlighted circle; 0 none.
  double HighlightRadius = 0;
  // Mouse positions are given from the picture's centre.
  std::function<void(double x, double y)> OnPress;
  std::function<void(double x, double y, bool release)> OnDrag;
  std::function<void(int key)> OnKey;
  std::function<void()> OnResize;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

class WheelPropertyGrid : public QWidget {
 public:
  WheelPropertyGrid(const WheelPropertyTable& table, QWidget* parent = nullptr);
  int RowHeight() const;
  std::function<void(int row)> OnRowClicked;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  const WheelPropertyTable& table_;
};

}  // namespace hy
