#pragma once
// An option button whose caption wraps onto further lines when the button is narrower than the
// caption, with the indicator at the left, centred on the lines, as a narrow panel needs.
#include <QRadioButton>

namespace hy {

class WrappingRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The caption's lines answer a click as the indicator does.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  // Where the caption stands in a button `width` pixels wide, and the indicator's width with the gap after it.
  int IndicatorRoom() const;
  QRect TextRect(int width, int height) const;
};

}  // namespace hy
