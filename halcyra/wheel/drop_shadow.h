#pragma once
// Soft drop shadows for pictures with a transparent background (shadowed glyph text): a blurred,
// tinted copy of the picture's opaque shape behind it, offset by a set amount.
#include <cstdint>
#include <optional>
#include <string>

#include <QImage>

namespace hy {

class cDIBShadowCreator {
 public:
  bool ResizeToHoldShadow() const { return resize_; }
  void SetResizeToHoldShadow(bool v) { resize_ = v; }
  // -1: the colour of the source's top-left pixel (white without a source). Colours are 0x00BBGGRR.
  std::int32_t TransparentColor() const;
  void SetTransparentColor(std::int32_t colour);
  std::int32_t ShadowColor() const { return shadow_colour_; }
  void SetShadowColor(std::int32_t c) { shadow_colour_ = c; }
  int MatrixSize() const { return matrix_; }
  void SetMatrixSize(int m) { matrix_ = m < 0 ? 0 : m; }
  int OffsetX() const { return offset_x_; }
  void SetOffsetX(int v) { offset_x_ = v; }
  int OffsetY() const { return offset_y_; }
  void SetOffsetY(int v) { offset_y_ = v; }
  int Opacity() const { return opacity_; }
  void SetOpacity(int v) { opacity_ = v < 0 ? 0 : (v > 255 ? 255 : v); }
  const QImage& ScaledSourceDib() const { return scaled_; }
  void SetDibSource(const QImage& source);
  const QImage& DibResult() const { return result_; }
  int SourceScale() const { return scale_; }
  // A scale below 1 is refused with "Scale must be greater than 0" and the old value kept.
  bool SetSourceScale(int scale, std::string* error = nullptr);
  // Builds the result; false (nothing built) without a source.
  bool CreateShadow();
  // Where the source was painted in the result (top-left corner).
  int SourceLeft() const { return px_; }
  int SourceTop() const { return py_; }

 private:
  void RebuildScaledSource();
  bool resize_ = true;
  std::int32_t transparent_ = -1;
  std::int32_t shadow_colour_ = 0x808080;
  int matrix_ = 3;
  int offset_x_ = 4;
  int offset_y_ = -4;
  int opacity_ = 128;
  int scale_ = 1;
  std::optional<QImage> source_;
  QImage scaled_;
  QImage result_;
  int px_ = 0;
  int py_ = 0;
};

}  // namespace hy
