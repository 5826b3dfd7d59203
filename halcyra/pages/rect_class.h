#pragma once
// The small integer rectangle of the page code (device pixels, preview pixels or twips), with the
// outline shapes of page-object types: 0 rectangle, 1 circle, 2 half-grid triangle.
#include <cstdint>
#include <string>

class QPainter;

namespace hy {

class RectClass {
 public:
  RectClass() = default;
  RectClass(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    InitTo(left, top, width, height);
  }

  std::int32_t Top() const { return top_; }
  void SetTop(std::int32_t v) { top_ = v; }
  std::int32_t Left() const { return left_; }
  void SetLeft(std::int32_t v) { left_ = v; }
  std::int32_t Width() const { return width_; }
  void SetWidth(std::int32_t v) { width_ = v; }
  std::int32_t Height() const { return height_; }
  void SetHeight(std::int32_t v) { height_ = v; }
  std::int32_t Right() const { return left_ + width_; }
  std::int32_t Bottom() const { return top_ + height_; }
  bool IsEmpty() const { return width_ < 1 || height_ < 1; }
  std::int32_t CenterX() const { return left_ + width_ / 2; }
  std::int32_t CenterY() const { return top_ + height_ / 2; }

  // Note the argument order: left before top.
  void InitTo(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  RectClass Clone() const { return *this; }
  void Move(std::int32_t dx, std::int32_t dy);
  // Grows every side by n (a negative n shrinks); width and height never fall below 1.
  void GrowBy(std::int32_t n);
  // Scale mode 1 converts from twips at the screen's twips per pixel; other modes change nothing.
  void ConvertToPixels(int scale_mode, double twips_per_pixel_x = 15.0, double twips_per_pixel_y = 15.0);
  // "(left,top)-(right,bottom)".
  std::string ToString() const;
  // All four edges belong to the rectangle.
  bool Contains(std::int32_t x, std::int32_t y) const;
  float PropX(float x) const;
  float PropY(float y) const;
  std::int32_t CircleRadius() const;

  // Outline of a shape with the painter's current pen and brush.
  void DrawShape(QPainter& painter, int shape) const;
  bool HitTestShape(int shape, float x, float y) const;

  bool operator==(const RectClass& o) const {
    return left_ == o.left_ && top_ == o.top_ && width_ == o.width_ && height_ == o.height_;
  }

 private:
  std::int32_t top_ = 0;
  std::int32_t left_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

}  // namespace hy
