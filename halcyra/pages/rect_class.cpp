#include "halcyra/pages/rect_class.h"

#include <QPainter>
#include <QPointF>

#include <cmath>

#include "halcyra/pages/page_math.h"

namespace hy {

void RectClass::InitTo(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void RectClass::Move(std::int32_t dx, std::int32_t dy) {
  left_ += dx;
  top_ += dy;
}

void RectClass::GrowBy(std::int32_t n) {
  left_ -= n;
  top_ -= n;
  width_ += 2 * n;
  height_ += 2 * n;
  if (width_ < 1) width_ = 1;
  if (height_ < 1) height_ = 1;
}

void RectClass::ConvertToPixels(int scale_mode, double tx, double ty) {
  if (scale_mode != 1 || tx <= 0 || ty <= 0) return;
  left_ = RoundEven(left_ / tx);
  width_ = RoundEven(width_ / tx);
  top_ = RoundEven(top_ / ty);
  height_ = RoundEven(height_ / ty);
}

std::string RectClass::ToString() const {
  return "(" + std::to_string(left_) + "," + std::to_string(top_) + ")-(" + std::to_string(Right()) + "," +
         std::to_string(Bottom()) + ")";
}

bool RectClass::Contains(std::int32_t x, std::int32_t y) const {
  return left_ <= x && x <= Right() && top_ <= y && y <= Bottom();
}

float RectClass::PropX(float x) const { return width_ == 0 ? 0.0f : (x - left_) / static_cast<float>(width_); }
float RectClass::PropY(float y) const { return height_ == 0 ? 0.0f : (y - top_) / static_cast<float>(height_); }

std::int32_t RectClass::CircleRadius() const { return std::min(width_, height_) / 2; }

void RectClass::DrawShape(QPainter& painter, int shape) const {
  switch (shape) {
    case 0:
      painter.drawRect(left_, top_, width_, height_);
      break;
    case 1: {
      const int r = CircleRadius();
      painter.drawEllipse(QPointF(CenterX(), CenterY()), r, r);
      break;
    }
    case 2:
      painter.drawLine(left_, top_, Right(), Bottom());
      painter.drawLine(Right(), Bottom(), left_, Bottom());
      painter.drawLine(left_, Bottom(), left_, top_);
      break;
    default:
      break;
  }
}

bool RectClass::HitTestShape(int shape, float x, float y) const {
  if (!Contains(RoundEven(x), RoundEven(y))) return false;
  switch (shape) {
    case 0:
      return true;
    case 1: {
      const double dx = x - CenterX();
      const double dy = y - CenterY();
      const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
      return d < CircleRadius();
    }
    case 2:
      if (width_ == 0 || height_ == 0) return false;
      return PropY(y) >= PropX(x);
    default:
      return false;
  }
}

}  // namespace hy
